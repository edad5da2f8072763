// The fast ways of drawing against the plain one, in the same build: the same scene drawn by
// the backend as the game uses it and drawn the plain way (one thread, every frame drawn) must
// give the same pixels.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform.h"
#include "sdl/Backend.h"

namespace {

std::string MakePng(const std::string& name, int w, int h, const std::function<uint32_t(int, int)>& pixel) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] = pixel(x, y);
    std::string path = ::testing::TempDir() + "kiritou_paths_" + name + ".png";
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}

// A soft round bullet, a long soft beam and a big opaque picture with a pattern.
uint32_t Ball(int x, int y) {
    double d = std::hypot(x - 15.5, y - 15.5);
    uint32_t a = d > 15 ? 0 : static_cast<uint32_t>(255 * (1 - d / 16));
    return (a << 24) | (uint32_t(x * 8) << 16) | (uint32_t(y * 8) << 8) | 0x80u;
}
uint32_t Beam(int x, int y) {
    const uint32_t alpha[6] = {3, 50, 147, 247, 255, 255};
    return (alpha[std::min(x, 11 - x)] << 24) | (uint32_t(y) << 16) | (uint32_t(239 - y) << 8) | 0x40u;
}
uint32_t Pattern(int x, int y) { return 0xFF000000u | (uint32_t(x ^ y) << 16) | (uint32_t(x * 3) << 8) | uint32_t(y); }

class DrawingPaths : public ::testing::Test {
protected:
    void SetUp() override {
        platform_hooks::SetHeadless(true);
        ASSERT_EQ(PlatformInit(), 0) << PlatformLastError();
        ball = LoadImageFile(MakePng("ball", 32, 32, Ball).c_str(), 0);
        beam = LoadImageFile(MakePng("beam", 12, 240, Beam).c_str(), 0);
        big = LoadImageFile(MakePng("big", 300, 200, Pattern).c_str(), 0);
        font = CreateTextFont(
            "\x83\x81\x83"
            "C\x83\x8a\x83I",
            30, 2, 3, -1, -1, 0, -1);  // メイリオ
    }
    void TearDown() override {
        Sdl().canvas.SetSerial(false);
        PlatformEnd();
    }
    static std::vector<uint32_t> Screen() {
        SDL_Surface* s = Sdl().canvas.Surface();
        std::vector<uint32_t> pixels;
        for (int y = 0; y < s->h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
            pixels.insert(pixels.end(), row, row + s->w);
        }
        return pixels;
    }
    // A frame of everything the backend draws, crossing band edges everywhere. Its big
    // stretched picture is drawn directly the first two times and from then on from the copy
    // a helper prepares meanwhile (waited for here, so the frames do not depend on timing).
    void Scene(int frame) {
        Sdl().quads.WaitForWork(Sdl().canvas);
        ClearScreen();
        SetBilinear(1);
        DrawImageRotatedF(480, 360, 1.7, 0.01 * frame, big, 0, 0, 0);  // turned on the fly
        DrawImageQuadF(100, 50, 800, 80, 700, 650, 150, 700, big, 1);
        for (int i = 0; i < 3000; ++i) {
            float x = static_cast<float>((i * 37 + frame * 3) % 1000) - 20, y = static_cast<float>((i * 53) % 760) - 20;
            if (i % 7 == 0) SetBlendMode(kBlendAlpha, 64);
            if (i % 11 == 0) SetBlendMode(kBlendAdd, 150);
            DrawImageRotatedF(x, y, i % 13 == 0 ? 1.5 : 1.0, 0.1 * i + frame, i % 5 == 0 ? beam : ball, 1, i % 3 == 0,
                              0);
            SetBlendMode(kBlendNone, 0);
        }
        SetClipArea(40, 100, 600, 500);
        DrawImageAt(-50 + frame, 300, big, 1);
        DrawImageMirroredF(250.5f, 120.25f, big, 0);
        DrawRectangle(30, 30, 900, 690, MakeColor(200, 40, 40), 0);
        SetClipArea(0, 0, 960, 720);
        SetBlendMode(kBlendAlpha, 128);
        DrawRectangle(600, 10, 950, 710, MakeColor(20, 200, 90), 1);
        DrawLineSegment(0, 719, 959, 0, MakeColor(255, 255, 0), 1);
        DrawLineSegment(10, 10, 900, 700, MakeColor(0, 255, 255), 3);
        SetBlendMode(kBlendNone, 0);
        DrawTextWithFont(20, 340 + frame, "Graze 1234", MakeColor(255, 255, 255), font, 0, 0);
        DrawTextFormattedDefaultFont(0, 0, MakeColor(255, 255, 255), "%04.1ffps", 59.9 + frame);
        SetBilinear(0);
    }
    int32_t ball = -1, beam = -1, big = -1, font = -1;
};

TEST_F(DrawingPaths, BandsOnSeveralThreadsDrawTheSamePixelsAsOneThread) {
    for (int helpers : {1, 3}) {
        for (int frame = 0; frame < 3; ++frame) {
            Sdl().canvas.SetSerial(true);
            Scene(frame);
            std::vector<uint32_t> plain = Screen();
            Sdl().canvas.SetSerial(false);
            Sdl().canvas.UseHelpers(helpers);
            Scene(frame);
            std::vector<uint32_t> banded = Screen();
            EXPECT_GT(Sdl().canvas.LastBandCount(), 1) << "the scene was drawn in bands";
            ASSERT_EQ(plain.size(), banded.size());
            size_t differing = 0;
            for (size_t i = 0; i < plain.size(); ++i) differing += plain[i] != banded[i];
            EXPECT_EQ(differing, 0u) << helpers << " helpers, frame " << frame;
        }
    }
}

TEST_F(DrawingPaths, EightPixelsAtATimeGiveThePixelsOfOneAtATime) {
    if (!Sdl().canvas.UseWideRows(true)) GTEST_SKIP() << "this processor draws four pixels at a time only";
    for (int frame = 0; frame < 2; ++frame) {
        Sdl().canvas.UseWideRows(false);
        Scene(frame);
        std::vector<uint32_t> narrow = Screen();
        Sdl().canvas.UseWideRows(true);
        Scene(frame);
        std::vector<uint32_t> wide = Screen();
        size_t differing = 0;
        for (size_t i = 0; i < narrow.size(); ++i) differing += narrow[i] != wide[i];
        EXPECT_EQ(differing, 0u) << "frame " << frame;
    }
}

// Big pictures turned and scaled straight onto the screen, as the season emblem and the
// background zoom are: sampled eight at a time, skipping what lies beyond the outline of a
// picture's visible pixels, and banded, against one pixel at a time, every pixel, one thread.
TEST_F(DrawingPaths, TurnedAndZoomedBigPicturesGiveThePixelsOfThePlainWay) {
    // Flat areas of a few faint alphas, hard and soft edges, rays and rings, and transparent
    // gaps, inside a transparent margin: the kinds of neighbourhood the sampler tells apart.
    const int32_t emblem = LoadImageFile(MakePng("emblem", 300, 300,
                                                 [](int x, int y) {
                                                     double dx = x - 149.5, dy = y - 149.5, r = std::hypot(dx, dy);
                                                     double turn = std::atan2(dy, dx);
                                                     uint32_t a = 0;
                                                     if (r < 140 && r > 128) a = 59;
                                                     if (r < 110 && std::cos(12 * turn) > 0.3 - r / 400) a = 23;
                                                     if (r < 60) a = r < 45 ? 37 : static_cast<uint32_t>(255 - 3 * r);
                                                     if (std::abs(r - 70) < 1.5) a = 255;
                                                     return (a << 24) | (uint32_t(x) << 16) | (uint32_t(y) << 8) |
                                                            uint32_t((x * y) & 255);
                                                 })
                                             .c_str(),
                                         0);
    const int32_t still = LoadImageFile(MakePng("still", 336, 360, Pattern).c_str(), 0);
    struct Draw {
        int32_t image;
        double scale, angle;
        int transparent, blend, bilinear;
    };
    std::vector<Draw> draws;
    for (int i = 0; i < 24; ++i) {
        const double angle = (i - 7) * 0.3779;  // both ways round, every octant
        draws.push_back(
            {emblem, 1.0, angle, 1, i % 3 == 0 ? kBlendAlpha : (i % 3 == 1 ? kBlendAdd : kBlendNone), i % 2});
        draws.push_back({emblem, 0.35 + 0.11 * i, angle, 1, kBlendNone, (i / 2) % 2});
        draws.push_back({still, (i + 1) / 25.0, 0.0, 0, kBlendNone, 1});  // growing from nothing
        draws.push_back({still, 1.0 + 0.37 * i, i % 4 == 0 ? 0.0 : angle, i % 2, kBlendAlpha, i % 2});
    }
    auto frame = [&](size_t first) {
        ClearScreen();
        DrawImageAt(0, 0, big, 0);  // something under the faint pictures
        for (size_t k = first; k < first + 4 && k < draws.size(); ++k) {
            const Draw& d = draws[k];
            SetBlendMode(d.blend, 160);
            SetBilinear(d.bilinear);
            const float x = 200.25f + 190.0f * static_cast<float>(k % 4), y = 330.5f + static_cast<float>(k % 3) * 7.0f;
            DrawImageRotatedF(x, y, d.scale, d.angle, d.image, d.transparent, static_cast<int>(k % 5 == 0), 0);
            // A thin beam across the screen, as the lasers are: a few pixels of each row.
            const float dx = 900.0f * std::cos(static_cast<float>(d.angle)),
                        dy = 700.0f * std::sin(static_cast<float>(d.angle));
            const float nx = -dy / 300.0f * static_cast<float>(1 + k % 4),
                        ny = dx / 300.0f * static_cast<float>(1 + k % 4);
            DrawImageQuadF(480 - dx + nx, 360 - dy + ny, 480 + dx + nx, 360 + dy + ny, 480 + dx - nx, 360 + dy - ny,
                           480 - dx - nx, 360 - dy - ny, d.image, 1);
        }
        SetBilinear(0);
        SetBlendMode(kBlendNone, 0);
        return Screen();
    };
    const bool wide = Sdl().canvas.UseWideRows(true);
    for (size_t first = 0; first < draws.size(); first += 4) {
        Sdl().canvas.SetSerial(true);
        Sdl().canvas.UseWideRows(false);
        const std::vector<uint32_t> plain = frame(first);
        Sdl().canvas.SetSerial(false);
        Sdl().canvas.UseWideRows(wide);
        const std::vector<uint32_t> fast = frame(first);
        size_t differing = 0;
        for (size_t i = 0; i < plain.size(); ++i) differing += plain[i] != fast[i];
        EXPECT_EQ(differing, 0u) << "draws " << first << " to " << first + 3;
    }
}

// Mappings that read beyond a picture's edges on every side read its nearest edge pixel in
// every way: the fast paths leave out clamping only where every pixel of a row reads inside
// the picture, and read whole rows of the picture only where a group of eight stays within
// them. Unturned (as the background zoom), turned a little (a group reads one or two picture
// rows) and flipped, shrunk and grown, nearest and mixed, opaque and with alpha.
TEST_F(DrawingPaths, MappingsBeyondAPictureReadItsEdgesInEveryWay) {
    auto picture = [](bool alpha) {
        Picture p;
        p.width = 37, p.height = 23;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                p.pixels.push_back((alpha ? uint32_t((x * 29 + y * 13) & 255) << 24 : 0xFF000000u) |
                                   (uint32_t(x * 7) << 16) | (uint32_t(y * 11) << 8) | uint32_t((x * y) & 255));
        p.ScanAlpha();
        return p;
    };
    const Picture pictures[2] = {picture(false), picture(true)};
    Canvas& canvas = Sdl().canvas;
    auto frame = [&](int variant) {
        canvas.SetClip(0, 0, canvas.Width(), canvas.Height());
        canvas.SetBlend(kBlendNone, 0);
        canvas.Clear();
        for (int k = 0; k < 36; ++k) {
            const Picture& p = pictures[k % 2];
            const double scale = (k / 2) % 3 == 0 ? 0.31 : ((k / 2) % 3 == 1 ? 0.53 : 1.0);  // picture pixels a pixel
            const double turn = (k / 6) % 2 == 0 ? 0.0 : 0.011 * (k % 5 - 2);
            const double flipU = (k / 9) % 2 == 0 ? 1.0 : -1.0, flipV = k / 18 == 0 ? 1.0 : -1.0;
            // Beyond the picture by a part of a pixel up to a few pixels, on every side or (rows
            // beginning inside) on the far ones.
            const double over = 0.35 + 0.8 * (k % 4), start = k % 3 == 0 ? -0.25 : over;
            const double w = (p.width + start + over) / scale, h = (p.height + start + over) / scale;
            const double left = 5.0 + 158.0 * (k % 6), top = 5.0 + 118.0 * (k / 6);
            Affine m;
            m.a = flipU * scale * std::cos(turn), m.b = -flipU * scale * std::sin(turn);
            m.d = flipV * scale * std::sin(turn), m.e = flipV * scale * std::cos(turn);
            const double u0 = flipU > 0 ? -start : p.width + start, v0 = flipV > 0 ? -start : p.height + start;
            m.c = u0 - m.a * left - m.b * top, m.f = v0 - m.d * left - m.e * top;
            const Point corners[4] = {{left, top}, {left + w, top}, {left + w, top + h}, {left, top + h}};
            canvas.SetBilinear((k + variant) % 3 != 0);
            canvas.SetBlend(k % 4 == 3 ? kBlendAlpha : kBlendNone, 200);
            canvas.MapPolygon(corners, 4, p, m, k % 3 != 2);
        }
        canvas.SetBilinear(false);
        canvas.SetBlend(kBlendNone, 0);
        return Screen();
    };
    const bool wide = canvas.UseWideRows(true);
    for (int variant = 0; variant < 3; ++variant) {
        canvas.SetSerial(true);
        canvas.UseWideRows(false);
        const std::vector<uint32_t> plain = frame(variant);
        canvas.SetSerial(false);
        canvas.UseWideRows(wide);
        const std::vector<uint32_t> fast = frame(variant);
        size_t differing = 0;
        for (size_t i = 0; i < plain.size(); ++i) differing += plain[i] != fast[i];
        EXPECT_EQ(differing, 0u) << "variant " << variant;
    }
}

// The blitting copies are made ahead on a helper once the pictures are loaded: those are the
// copies drawn, and the pixels are the same as with copies made on first use.
TEST_F(DrawingPaths, CopiesPreparedAheadAreTheOnesDrawnWithTheSamePixels) {
    auto scene = [&](int32_t wide) {
        Scene(0);
        DrawImageMirroredF(20.0f, 400.0f, wide, 0);
        DrawImageAt(500, 100, wide, 1);
        return Screen();
    };
    const std::vector<uint32_t> onFirstUse = scene(LoadImageFile(MakePng("wide", 320, 240, Pattern).c_str(), 0));

    PlatformEnd();
    SetUp();
    const int32_t wideAgain = LoadImageFile(MakePng("wide", 320, 240, Pattern).c_str(), 0);
    ImageStore& images = Sdl().images;
    images.PrepareAhead();
    images.WaitForPrepared();
    ImageStore::Entry* soft = images.Find(ball);
    ImageStore::Entry* opaque = images.Find(wideAgain);
    ImageStore::Entry* small = images.Find(big);
    ASSERT_TRUE(soft && opaque && small);
    const Sprite* softCopy = soft->blits[1][0].load();
    const Sprite* opaqueCopy = opaque->blits[1][0].load();
    const Sprite* mirroredCopy = opaque->blits[1][1].load();
    ASSERT_NE(softCopy, nullptr);
    ASSERT_NE(opaqueCopy, nullptr);
    ASSERT_NE(mirroredCopy, nullptr);  // a background-sized opaque picture, mirrored too
    EXPECT_EQ(small->blits[1][1].load(), nullptr);
    // An opaque picture has one copy, whichever way it is drawn.
    EXPECT_EQ(&images.Blit(*opaque, false, false), opaqueCopy);
    EXPECT_EQ(&images.Blit(*opaque, true, false), opaqueCopy);
    EXPECT_EQ(&images.Blit(*opaque, false, true), mirroredCopy);
    EXPECT_EQ(&images.Blit(*soft, true, false), softCopy);

    const std::vector<uint32_t> prepared = scene(wideAgain);
    ASSERT_EQ(onFirstUse.size(), prepared.size());
    size_t differing = 0;
    for (size_t i = 0; i < prepared.size(); ++i) differing += onFirstUse[i] != prepared[i];
    EXPECT_EQ(differing, 0u);
}

// The bomb beam: a 256 x 512 glow stretched onto the trapezoid that follows the ship.
TEST_F(DrawingPaths, AStretchedPictureDrawnAgainComesFromAPreparedCopyThatMatchesTheDirectOne) {
    // Soft stripes across, fading along, like the beam's glow.
    int32_t glow = LoadImageFile(MakePng("glow", 256, 512,
                                         [](int x, int y) {
                                             auto a = static_cast<uint32_t>(130 + 120 * std::sin(x / 9.0));
                                             auto g = static_cast<uint32_t>(128 + 120 * std::cos(x / 15.0));
                                             return (a << 24) | (uint32_t(y / 2) << 16) | (g << 8) | 0xF0u;
                                         })
                                     .c_str(),
                                 0);
    struct Case {
        float x, y;
        int worst;  // the largest difference of a colour channel allowed, away from the edges
        int stark;  // how many pixels may differ by more: the edges
    } cases[] = {
        // Whole pixels: the same sums, but for the last bit of a position here and there.
        {336, 540, 2, 0},
        {200, 690, 2, 0},  // another place: the same copy
        // Between pixels: the copy sits on the nearest whole pixel, under half a pixel away,
        // which moves the edges by a pixel.
        {336.7f, 540.2f, 48, 2 * 720 + 200},
    };
    auto draw = [&](const Case& c) {
        ClearScreen();
        SetBilinear(1);
        DrawImageQuadF(c.x - 300, c.y, c.x + 300, c.y, c.x + 500, c.y - 1000, c.x - 500, c.y - 1000, glow, 1);
        SetBilinear(0);
        return Screen();
    };
    Sdl().canvas.SetSerial(true);
    Sdl().plainDrawing = true;
    std::vector<std::vector<uint32_t>> direct;
    for (const Case& c : cases) direct.push_back(draw(c));
    Sdl().plainDrawing = false;
    Sdl().canvas.SetSerial(false);
    EXPECT_EQ(draw(cases[0]), direct[0]) << "the first time, drawn directly";
    EXPECT_EQ(draw(cases[0]), direct[0]) << "the second time too, while a helper prepares it";
    Sdl().quads.WaitForWork(Sdl().canvas);
    for (size_t k = 0; k < std::size(cases); ++k) {
        std::vector<uint32_t> prepared = draw(cases[k]);
        EXPECT_GT(Sdl().quads.Bytes(), 0u) << "drawn from the prepared copy";
        int stark = 0, lit = 0, litThere = 0;
        for (size_t i = 0; i < prepared.size(); ++i) {
            int d = 0;
            for (int shift : {16, 8, 0})
                d = std::max(d, std::abs(int((prepared[i] >> shift) & 255) - int((direct[k][i] >> shift) & 255)));
            stark += d > cases[k].worst;
            lit += (direct[k][i] & 0xFFFFFF) != 0;
            litThere += (prepared[i] & 0xFFFFFF) != 0;
        }
        EXPECT_GT(lit, 300000) << k;
        EXPECT_NEAR(litThere, lit, 2 * 720) << k;
        EXPECT_LE(stark, cases[k].stark) << k;
    }
}

TEST_F(DrawingPaths, AStillFrameIsNotDrawnAgainAndKeepsItsPixels) {
    auto frame = [&](int n) {
        ClearScreen();
        DrawImageAt(0, 0, big, 0);
        DrawTextWithFont(300, 200, "Press Z", MakeColor(255, 255, 255), font, 0, 0);
        DrawImageRotatedF(480, 500, 1.0, 0.5 * n, ball, 1, 0, 0);
        Sdl().canvas.Finish();
    };
    frame(0);
    uint64_t drawn = Sdl().canvas.Version();
    std::vector<uint32_t> first = Screen();
    frame(0);
    EXPECT_EQ(Sdl().canvas.Version(), drawn) << "the same frame again: nothing drawn";
    EXPECT_EQ(Screen(), first);
    frame(1);
    EXPECT_NE(Sdl().canvas.Version(), drawn) << "the ball turned: drawn";
    std::vector<uint32_t> turned = Screen();
    EXPECT_NE(turned, first);
    Sdl().canvas.SetSerial(true);
    frame(1);
    EXPECT_EQ(Screen(), turned) << "as the plain way draws it";
}

TEST(Presenter, AWindowOfAnySizeShowsThePictureUnderEachPixelCentreBetweenBlackBars) {
    SDL_Surface* back = SDL_CreateRGBSurfaceWithFormat(0, 960, 720, 32, SDL_PIXELFORMAT_RGB888);
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 960; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(back->pixels) +
                                        y * back->pitch)[x] = 0xFF000000u | (uint32_t(x) << 12) | uint32_t(y);
    struct Case {
        int w = 0, h = 0;
        Presenter::Place place;
    } cases[] = {
        {960, 720, {0, 0, 960, 720}},    {1920, 1440, {0, 0, 1920, 1440}},  {1920, 1080, {240, 0, 1440, 1080}},
        {1280, 720, {160, 0, 960, 720}}, {1000, 1000, {0, 125, 1000, 750}}, {640, 480, {0, 0, 640, 480}},
    };
    for (const Case& c : cases) {
        Presenter::Place p = Presenter::Fit(960, 720, c.w, c.h);
        EXPECT_EQ(std::vector<int>({p.x, p.y, p.width, p.height}),
                  std::vector<int>({c.place.x, c.place.y, c.place.width, c.place.height}))
            << c.w << "x" << c.h;
        SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_RGB888);
        SDL_FillRect(window, nullptr, 0xFF000000u);
        Presenter presenter;
        presenter.Scale(back, window, p);
        int wrong = 0;
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                uint32_t want = 0xFF000000u;
                if (x >= p.x && x < p.x + p.width && y >= p.y && y < p.y + p.height) {
                    int sx = static_cast<int>((x - p.x + 0.5) * 960 / p.width);
                    int sy = static_cast<int>((y - p.y + 0.5) * 720 / p.height);
                    want = 0xFF000000u | (uint32_t(sx) << 12) | uint32_t(sy);
                }
                wrong += reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(window->pixels) + y * window->pitch)[x] !=
                         want;
            }
        }
        EXPECT_EQ(wrong, 0) << c.w << "x" << c.h;
        SDL_FreeSurface(window);
    }
    SDL_FreeSurface(back);
}

// Full screen: whole multiples when at least twice the picture fits, else as large as fits.
TEST(Presenter, FullScreenShowsWholeMultiplesWhenTwiceThePictureFits) {
    struct Case {
        int w = 0, h = 0;
        Presenter::Place place;
    } cases[] = {
        {3840, 2160, {480, 0, 2880, 2160}},   {2560, 1440, {320, 0, 1920, 1440}}, {2000, 1500, {40, 30, 1920, 1440}},
        {3000, 2000, {540, 280, 1920, 1440}}, {1920, 1080, {240, 0, 1440, 1080}}, {1024, 768, {0, 0, 1024, 768}},
    };
    for (const Case& c : cases) {
        Presenter::Place p = Presenter::Fit(960, 720, c.w, c.h, true);
        EXPECT_EQ(std::vector<int>({p.x, p.y, p.width, p.height}),
                  std::vector<int>({c.place.x, c.place.y, c.place.width, c.place.height}))
            << c.w << "x" << c.h;
    }
}

}  // namespace
