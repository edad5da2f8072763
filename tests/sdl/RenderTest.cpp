// Drawing into the back buffer, read back pixel by pixel: turned sprites land where the
// angle says, blend modes mix as they should, shapes cover the pixels the game expects.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform.h"
#include "sdl/Backend.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// Writes a PNG whose pixels come from `pixel(x, y)` as 0xAARRGGBB.
std::string MakePng(const std::string& name, int w, int h, const std::function<uint32_t(int, int)>& pixel) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] = pixel(x, y);
    std::string path = ::testing::TempDir() + "kiritou_render_" + name + ".png";
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}

// A 32 x 32 transparent bullet with an opaque red 4 x 4 mark at the middle of its right edge.
uint32_t MarkRight(int x, int y) { return (x >= 28 && y >= 14 && y < 18) ? 0xFFFF0000u : 0x00000000u; }

class Render : public ::testing::Test {
protected:
    void SetUp() override {
        platform_hooks::SetHeadless(true);
        ASSERT_EQ(PlatformInit(), 0) << PlatformLastError();
    }
    void TearDown() override { PlatformEnd(); }

    static uint32_t At(int x, int y) { return Sdl().canvas.PixelAt(x, y); }
    static int Lit(int x0, int y0, int w, int h) {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) n += At(x, y) != 0;
        return n;
    }
    // The centre of the lit pixels in a rectangle, or (-1, -1).
    static std::pair<double, double> LitCentre(int x0, int y0, int w, int h) {
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                if (At(x, y) != 0) sx += x + 0.5, sy += y + 0.5, ++n;
        return n ? std::make_pair(sx / n, sy / n) : std::make_pair(-1.0, -1.0);
    }
};

TEST_F(Render, TurningByAQuarterMovesTheMarkFromRightToBelow) {
    int32_t bullet = LoadImageFile(MakePng("mark", 32, 32, MarkRight).c_str(), 0);
    ASSERT_GE(bullet, 0);
    struct Case {
        double angle, scale;
        int bilinear;
        double markX, markY;  // where the mark's centre must land, around the centre (200, 200)
    } cases[] = {
        {0.0, 1.0, 0, 214, 200},        {kPi / 2, 1.0, 0, 200, 214}, {kPi / 2, 1.0, 1, 200, 214},
        {-kPi / 2, 1.0, 0, 200, 186},   {kPi, 1.0, 1, 186, 200},     {kPi / 2 + 2 * kPi, 1.0, 0, 200, 214},
        {kPi / 2, 2.0, 0, 200, 228},     // a cached scale
        {kPi / 2, 1.25, 1, 200, 217.5},  // drawn directly
    };
    for (const Case& c : cases) {
        ClearScreen();
        SetBilinear(c.bilinear);
        DrawImageRotatedF(200, 200, c.scale, c.angle, bullet, 1, 0, 0);
        auto [x, y] = LitCentre(150, 150, 100, 100);
        EXPECT_NEAR(x, c.markX, 0.6) << "angle " << c.angle << " scale " << c.scale;
        EXPECT_NEAR(y, c.markY, 0.6) << "angle " << c.angle << " scale " << c.scale;
        EXPECT_EQ(At(static_cast<int>(c.markX), static_cast<int>(c.markY)), kRed);
    }
}

TEST_F(Render, FlipsMirrorBeforeTurning) {
    int32_t bullet = LoadImageFile(MakePng("flip", 32, 32, MarkRight).c_str(), 0);
    DrawImageRotatedF(200, 200, 1.0, 0.0, bullet, 1, 1, 0);
    auto [x, y] = LitCentre(150, 150, 100, 100);
    EXPECT_NEAR(x, 186, 0.6);
    EXPECT_NEAR(y, 200, 0.6);
    ClearScreen();
    DrawImageRotatedF(200, 200, 1.0, kPi / 2, bullet, 1, 1, 0);  // mark on the left, then turned: above
    std::tie(x, y) = LitCentre(150, 150, 100, 100);
    EXPECT_NEAR(x, 200, 0.6);
    EXPECT_NEAR(y, 186, 0.6);
    ClearScreen();
    DrawImageRotatedF(200, 200, 1.0, 0.0, bullet, 1, 0, 1);  // the mark sits on the middle rows: in place
    std::tie(x, y) = LitCentre(150, 150, 100, 100);
    EXPECT_NEAR(x, 214, 0.6);
    EXPECT_NEAR(y, 200, 0.6);
    EXPECT_EQ(Lit(150, 150, 100, 100), 16);
}

TEST_F(Render, BigPicturesTurnToo) {
    // 200 x 20, green with a red right end: longer than the cache's usual bullets.
    int32_t bar = LoadImageFile(
        MakePng("bar", 200, 20, [](int x, int) { return x >= 190 ? 0xFFFF0000u : 0xFF00FF00u; }).c_str(), 0);
    DrawImageRotatedF(480, 360, 1.0, kPi / 2, bar, 1, 0, 0);
    EXPECT_EQ(At(480, 360 + 95), kRed);  // the right end now points down
    EXPECT_EQ(At(480, 360 - 95), kGreen);
    EXPECT_EQ(At(480 + 15, 360), 0u);  // 20 wide once turned
    EXPECT_EQ(Lit(0, 0, 960, 720), 200 * 20);
}

TEST_F(Render, BeamsTurnedAheadMatchTheBeamDrawnOntoItsCorners) {
    // 12 x 240 like the beam bullets: soft sides, a colour that changes along the length, so a
    // lost row, a wrong end or a wrong angle shows.
    int32_t beam = LoadImageFile(MakePng("beam240", 12, 240,
                                         [](int x, int y) {
                                             const uint32_t alpha[6] = {3, 50, 147, 247, 255, 255};
                                             uint32_t a = alpha[std::min(x, 11 - x)];
                                             return (a << 24) | (uint32_t(y) << 16) | (uint32_t(239 - y) << 8) | 0x40u;
                                         })
                                     .c_str(),
                                 0);
    const double step = 2 * kPi / 512;  // the cache's angle step for pictures this long
    struct Case {
        double angle;
        int worst;  // the largest difference of a colour channel allowed
        int stark;  // how many pixels may differ by more than 64
    } cases[] = {
        {1 * step, 2, 0},
        {37 * step, 2, 0},
        {-100 * step, 2, 0},
        {101 * step, 2, 0},
        // Between two steps: the copy is off by half a step, under a pixel at the tips.
        {0.5 * step, 80, 30},
        {100.5 * step, 80, 30},
    };
    auto screen = [] {
        std::vector<uint32_t> pixels;
        for (int y = 200; y < 520; ++y)
            for (int x = 320; x < 640; ++x) pixels.push_back(At(x, y));
        return pixels;
    };
    SetBilinear(1);
    for (const Case& c : cases) {
        ClearScreen();
        DrawImageRotatedF(480, 360, 1.0, c.angle, beam, 1, 0, 0);
        std::vector<uint32_t> turned = screen();
        EXPECT_GT(Sdl().rotations.Bytes(), 0u) << "drawn from a turned copy";
        ClearScreen();
        double cosA = std::cos(c.angle), sinA = std::sin(c.angle);
        auto x = [&](double u, double v) { return float(480 + cosA * u - sinA * v); };
        auto y = [&](double u, double v) { return float(360 + sinA * u + cosA * v); };
        DrawImageQuadF(x(-6, -120), y(-6, -120), x(6, -120), y(6, -120), x(6, 120), y(6, 120), x(-6, 120), y(-6, 120),
                       beam, 1);
        std::vector<uint32_t> direct = screen();
        int worst = 0, stark = 0, lit = 0;
        for (size_t i = 0; i < turned.size(); ++i) {
            int d = 0;
            for (int shift : {16, 8, 0})
                d = std::max(d, std::abs(int((turned[i] >> shift) & 255) - int((direct[i] >> shift) & 255)));
            worst = std::max(worst, d);
            stark += d > 64;
            lit += turned[i] != 0;
        }
        EXPECT_GE(lit, 12 * 240 - 4) << c.angle;
        EXPECT_LE(worst, c.worst) << c.angle;
        EXPECT_LE(stark, c.stark) << c.angle;
    }
    SetBilinear(0);
}

TEST_F(Render, PlainDrawsPutTheTopLeftCornerAtThePosition) {
    int32_t red = LoadImageFile(MakePng("red", 4, 3, [](int, int) { return 0xFFFF0000u; }).c_str(), 0);
    DrawImageAt(10, 20, red, 1);
    DrawImageAtF(30.4f, 40.6f, red, 1);
    EXPECT_EQ(At(10, 20), kRed);
    EXPECT_EQ(At(13, 22), kRed);
    EXPECT_EQ(Lit(0, 0, 30, 40), 12);
    EXPECT_EQ(At(30, 41), kRed);
    EXPECT_EQ(At(30, 40), 0u);
}

TEST_F(Render, MirroredDrawsFlipLeftToRightInPlace) {
    int32_t half = LoadImageFile(
        MakePng("half", 10, 2, [](int x, int) { return x < 5 ? 0xFFFF0000u : 0xFF0000FFu; }).c_str(), 0);
    DrawImageMirroredF(100, 100, half, 0);
    EXPECT_EQ(At(100, 100), kBlue);
    EXPECT_EQ(At(109, 101), kRed);
    EXPECT_EQ(Lit(0, 0, 960, 720), 20);
}

TEST_F(Render, BlendModesMixAsTheGameExpects) {
    // 15 wide, 13 of them inside the clip: eight pixels of a row take the widest path, four the
    // wide one and one the narrow one.
    int32_t colour = LoadImageFile(MakePng("colour", 15, 8, [](int, int) { return 0xFF326446u; }).c_str(), 0);
    struct Case {
        int mode, parameter;
        uint32_t background, want;
    } cases[] = {
        {kBlendAdd, 255, 0x646464, 0x96C8AA},   // (100,100,100) + (50,100,70)
        {kBlendAdd, 128, 0x646464, 0x7D9687},   // half the picture added
        {kBlendAdd, 255, 0xF0F0F0, 0xFFFFFF},   // saturates
        {kBlendAlpha, 64, 0x000000, 0x0C1911},  // a quarter of the picture
        {kBlendNone, 0, 0x646464, 0x326446},
    };
    for (const Case& c : cases) {
        SetBlendMode(kBlendNone, 0);
        DrawRectangle(0, 0, 50, 50, c.background, 1);
        SetBlendMode(c.mode, c.parameter);
        SetClipArea(0, 0, 23, 50);
        DrawImageAt(10, 10, colour, 1);
        SetClipArea(0, 0, 960, 720);
        DrawImageRotatedF(30, 34, 1.0, kPi / 4, colour, 1, 0, 0);
        uint32_t plain = At(12, 12), turned = At(30, 34);
        for (int x = 10; x < 23; ++x) EXPECT_EQ(At(x, 12), plain) << "column " << x;
        EXPECT_EQ(At(23, 12), c.background);
        for (int shift : {16, 8, 0}) {
            EXPECT_NEAR(int((plain >> shift) & 255), int((c.want >> shift) & 255), 1) << c.mode << "/" << c.parameter;
            EXPECT_NEAR(int((turned >> shift) & 255), int((c.want >> shift) & 255), 1) << c.mode << "/" << c.parameter;
        }
    }
}

TEST_F(Render, TransparencyIsHonouredOnlyWhenAskedFor) {
    int32_t ghost = LoadImageFile(MakePng("ghost", 4, 4, [](int, int) { return 0x000000FFu; }).c_str(), 0);
    DrawImageAt(0, 0, ghost, 1);
    EXPECT_EQ(At(1, 1), 0u);
    DrawImageAt(0, 0, ghost, 0);
    EXPECT_EQ(At(1, 1), kBlue);
    DrawImageRotatedF(100, 100, 1.0, 0.5, ghost, 1, 0, 0);
    EXPECT_EQ(At(100, 100), 0u);
    DrawImageRotatedF(100, 100, 1.0, 0.5, ghost, 0, 0, 0);
    EXPECT_EQ(At(100, 100), kBlue);
    EXPECT_EQ(Lit(90, 90, 20, 20), 16);
}

TEST_F(Render, ClipAreaLimitsEveryDraw) {
    int32_t red = LoadImageFile(MakePng("clip", 40, 40, [](int, int) { return 0xFFFF0000u; }).c_str(), 0);
    SetClipArea(0, 0, 100, 100);
    DrawRectangle(50, 50, 150, 150, kGreen, 1);
    DrawImageRotatedF(100, 20, 1.0, 0.3, red, 1, 0, 0);
    DrawLineSegment(0, 120, 672, 120, kBlue, 3);
    EXPECT_EQ(At(99, 99), kGreen);
    EXPECT_EQ(At(100, 60), 0u);
    EXPECT_EQ(At(60, 100), 0u);
    EXPECT_EQ(Lit(100, 0, 860, 720), 0);
    EXPECT_EQ(Lit(0, 100, 960, 620), 0);
    SetClipArea(0, 0, 960, 720);
    DrawRectangle(50, 50, 150, 150, kGreen, 1);
    EXPECT_EQ(At(149, 149), kGreen);
}

TEST_F(Render, RectanglesAndLinesCoverTheirPixels) {
    DrawRectangle(10, 10, 20, 20, 0xFFFFFF, 0);  // outline of [10, 20) x [10, 20)
    EXPECT_EQ(At(10, 10), 0xFFFFFFu);
    EXPECT_EQ(At(19, 19), 0xFFFFFFu);
    EXPECT_EQ(At(20, 20), 0u);
    EXPECT_EQ(At(15, 15), 0u);
    EXPECT_EQ(Lit(0, 0, 30, 30), 36);
    DrawLineSegment(0, 359, 672, 359, 0x00FFFF, 3);  // the graph's axis: three rows centred on 359
    for (int y : {358, 359, 360}) EXPECT_EQ(At(300, y), 0x00FFFFu) << y;
    EXPECT_EQ(At(300, 357), 0u);
    EXPECT_EQ(At(300, 361), 0u);
    EXPECT_EQ(Lit(0, 300, 960, 100), 672 * 3);
    DrawLineSegment(46, 30, 626, 30, 0x004080);  // thickness 1: the end point is not drawn
    EXPECT_EQ(Lit(0, 30, 960, 1), 580);
}

TEST_F(Render, QuadrilateralsStretchThePictureOntoTheirCorners) {
    // Top half red, bottom half blue; drawn upside down onto a trapezoid that widens upward.
    int32_t beam = LoadImageFile(
        MakePng("beam", 16, 16, [](int, int y) { return y < 8 ? 0xFFFF0000u : 0xFF0000FFu; }).c_str(), 0);
    DrawImageQuadF(400, 500, 440, 500, 460, 400, 380, 400, beam, 1);
    EXPECT_EQ(At(420, 495), kRed);  // the picture's top edge lies on y 500
    EXPECT_EQ(At(420, 405), kBlue);
    EXPECT_EQ(At(385, 405), kBlue);  // wider at the top
    EXPECT_EQ(At(395, 495), 0u);
    // No gap or seam along the diagonal between the two triangles.
    for (int y = 401; y < 500; ++y) EXPECT_NE(At(420, y), 0u) << y;
}

// A shape queued when the queue is full: the queue is run first, not between the shape and
// its command, which then drew the next shape queued instead of its own.
TEST_F(Render, AShapeQueuedAsTheQueueFillsKeepsItsCorners) {
    const int32_t dot = LoadImageFile(MakePng("dot", 1, 1, [](int, int) { return 0xFF808080u; }).c_str(), 0);
    int32_t beam = LoadImageFile(MakePng("bar", 4, 4, [](int, int) { return 0xFF00FF00u; }).c_str(), 0);
    // However full the queue is when the shapes come (its size is the canvas's own business).
    for (int filler = (1 << 15) - 4; filler <= (1 << 15) + 2; ++filler) {
        ClearScreen();
        for (int i = 0; i < filler; ++i) DrawImageAt(0, 0, dot, 0);
        DrawRectangle(100, 100, 110, 110, kRed, 1);
        DrawImageQuadF(200, 100, 210, 100, 210, 110, 200, 110, beam, 0);
        DrawRectangle(300, 100, 310, 110, kBlue, 1);
        EXPECT_EQ(At(105, 105), kRed) << filler;
        EXPECT_EQ(At(205, 105), kGreen) << filler;
        EXPECT_EQ(At(305, 105), kBlue) << filler;
    }
}

TEST_F(Render, FailedAndUnknownPicturesDrawNothing) {
    ::testing::internal::CaptureStderr();
    int32_t missing = LoadImageFile("./dat/img/no-such-picture.png", 0);
    std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(missing, -1);
    EXPECT_NE(message.find("./dat/img/no-such-picture.png"), std::string::npos) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1);
    for (int32_t handle : {missing, int32_t{0}, int32_t{4711}}) {
        DrawImageAt(0, 0, handle, 1);
        DrawImageRotatedF(100, 100, 1.0, 1.0, handle, 1, 0, 0);
        DrawImageQuadF(0, 0, 10, 0, 10, 10, 0, 10, handle, 1);
        DrawImageMirroredF(0, 0, handle, 1);
    }
    EXPECT_EQ(Lit(0, 0, 960, 720), 0);
}

// Loading reads a picture and checks its header; the pixels are decoded where the picture is
// first drawn or ahead on the helper thread, once, and are the same either way.
TEST_F(Render, PicturesAreDecodedOnFirstUseOrAheadOnce) {
    const uint32_t colours[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    int32_t pictures[3];
    for (int i = 0; i < 3; ++i)
        pictures[i] = LoadImageFile(
            MakePng("ahead" + std::to_string(i), 8, 8, [&](int, int) { return colours[i]; }).c_str(), 0);
    ImageStore& images = Sdl().images;
    EXPECT_EQ(images.DecodedPictures(), 0);
    DrawImageAt(0, 0, pictures[0], 1);
    EXPECT_EQ(images.DecodedPictures(), 1);
    images.PrepareAhead();
    DrawImageAt(10, 0, pictures[2], 1);  // perhaps while the helper decodes it
    images.WaitForPrepared();
    EXPECT_EQ(images.DecodedPictures(), 3);
    DrawImageAt(20, 0, pictures[1], 1);
    DrawImageAt(30, 0, pictures[0], 1);
    EXPECT_EQ(images.DecodedPictures(), 3);
    for (int x : {0, 30}) EXPECT_EQ(At(x + 4, 4), colours[0] & 0xFFFFFF);
    EXPECT_EQ(At(14, 4), colours[2] & 0xFFFFFF);
    EXPECT_EQ(At(24, 4), colours[1] & 0xFFFFFF);
}

// A file whose header is sound but whose pixels are damaged is found out when first drawn:
// it draws nothing, and says so once.
TEST_F(Render, APictureDamagedBeyondItsHeaderDrawsNothingAndSaysSoOnce) {
    const std::string path = MakePng("damaged", 40, 40, [](int x, int y) { return 0xFF000000u | (x * 977 + y * 131); });
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 80u);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), 80);
    ::testing::internal::CaptureStderr();
    const int32_t damaged = LoadImageFile(path.c_str(), 0);
    EXPECT_GT(damaged, 0);
    for (int i = 0; i < 2; ++i) {
        DrawImageAt(0, 0, damaged, 1);
        DrawImageRotatedF(100, 100, 1.5, 1.0, damaged, 1, 0, 0);
        DrawImageQuadF(0, 0, 10, 0, 10, 10, 0, 10, damaged, 1);
        DrawImageMirroredF(0, 0, damaged, 1);
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string line = "kiritou: cannot load picture " + path + ": ";
    const size_t first = said.find(line);
    EXPECT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find(line, first + 1), std::string::npos) << said;  // libpng may add its own line
    EXPECT_EQ(Lit(0, 0, 960, 720), 0);
}

TEST_F(Render, CellsAreCutRowByRow) {
    const uint32_t colours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    std::string path = MakePng("cells", 20, 20, [&](int x, int y) { return colours[(y / 10) * 2 + x / 10]; });
    int32_t cells[4] = {};
    ASSERT_EQ(LoadImageCells(path.c_str(), 4, 2, 2, 10, 10, cells, 0), 0);
    for (int i = 0; i < 4; ++i) {
        DrawImageAt(100 + 20 * i, 100, cells[i], 1);
        EXPECT_EQ(At(105 + 20 * i, 105), colours[i] & 0xFFFFFF) << i;
        EXPECT_EQ(At(110 + 20 * i, 105), 0u) << "cell " << i << " is 10 wide";
    }
    int32_t tooMany[6] = {7, 7, 7, 7, 7, 7};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(LoadImageCells(path.c_str(), 6, 3, 2, 10, 10, tooMany, 0), -1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(path), std::string::npos);
    for (int32_t h : tooMany) EXPECT_EQ(h, -1);
}

TEST_F(Render, ScreenshotsHoldTheBackBuffer) {
    DrawRectangle(5, 6, 7, 8, 0x123456, 1);
    std::string path = ::testing::TempDir() + "kiritou_render_shot.png";
    ASSERT_TRUE(platform_hooks::SaveScreenshot(path.c_str()));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    EXPECT_EQ(argb->w, 960);
    EXPECT_EQ(argb->h, 720);
    auto pixel = [&](int x, int y) {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(argb->pixels) + y * argb->pitch)[x];
    };
    EXPECT_EQ(pixel(6, 7), 0xFF123456u);  // opaque, as the player sees it
    EXPECT_EQ(pixel(7, 7), 0xFF000000u);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(loaded);
}

}  // namespace
