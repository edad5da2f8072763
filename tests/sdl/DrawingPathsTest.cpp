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
        font = CreateTextFont("\x83\x81\x83" "C\x83\x8a\x83I", 30, 2, 3, -1, -1, 0, -1);  // メイリオ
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
    // A frame of everything the backend draws, crossing band edges everywhere.
    void Scene(int frame) {
        ClearScreen();
        SetBilinear(1);
        DrawImageRotatedF(480, 360, 1.7, 0.01 * frame, big, 0, 0, 0);  // turned on the fly
        DrawImageQuadF(100, 50, 800, 80, 700, 650, 150, 700, big, 1);
        for (int i = 0; i < 3000; ++i) {
            float x = static_cast<float>((i * 37 + frame * 3) % 1000) - 20, y = static_cast<float>((i * 53) % 760) - 20;
            if (i % 7 == 0) SetBlendMode(kBlendAlpha, 64);
            if (i % 11 == 0) SetBlendMode(kBlendAdd, 150);
            DrawImageRotatedF(x, y, i % 13 == 0 ? 1.5 : 1.0, 0.1 * i + frame, i % 5 == 0 ? beam : ball, 1, i % 3 == 0, 0);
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

}  // namespace
