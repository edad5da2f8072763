// What the player's settings ask of the backend: the frame held under the menu (and what a
// screenshot then shows), the volume factors as the mixer applies them, and the joypad through
// SDL's game-controller layer, on SDL's virtual controller: plugged in and out at any time,
// its buttons bound by the player, its stick read with the player's dead zone.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StereoWav.h"
#include "app/Game.h"
#include "app/Keyboard.h"
#include "app/Pad.h"
#include "platform.h"
#include "sdl/Backend.h"

namespace {

// --- the held frame ---------------------------------------------------------------------

class HeldFrame : public ::testing::Test {
protected:
    void SetUp() override {
        platform_hooks::SetHeadless(true);
        ASSERT_EQ(PlatformInit(), 0) << PlatformLastError();
    }
    void TearDown() override { PlatformEnd(); }
};

uint32_t PngPixel(const std::string& path, int x, int y) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return 0xDEAD;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    uint32_t pixel = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(rgb->pixels) + y * rgb->pitch)[x] & 0xFFFFFF;
    SDL_FreeSurface(rgb);
    return pixel;
}

// F12 while the menu shows saves the frame as the game drew it, not the dimmed menu over it;
// the menu, drawn again over the held frame, never darkens it twice.
TEST_F(HeldFrame, AScreenshotUnderTheMenuIsTheGamesFrame) {
    ClearScreen();
    DrawRectangle(100, 100, 300, 300, MakeColor(200, 40, 40), 1);
    platform_hooks::HoldFrame();
    auto dim = [] {
        platform_hooks::ShowHeldFrame();
        SetBlendMode(kBlendAlpha, 160);
        DrawRectangle(0, 0, 960, 720, MakeColor(0, 0, 0), 1);
        SetBlendMode(kBlendNone, 0);
    };
    dim();
    const uint32_t dimmed = Sdl().canvas.PixelAt(150, 150);
    EXPECT_NE(dimmed, 0xC82828u);
    dim();
    EXPECT_EQ(Sdl().canvas.PixelAt(150, 150), dimmed);

    const std::string path = ::testing::TempDir() + "kiritou_held_frame.png";
    ASSERT_TRUE(platform_hooks::SaveScreenshot(path.c_str()));
    EXPECT_EQ(PngPixel(path, 150, 150), 0xC82828u);
    EXPECT_EQ(PngPixel(path, 50, 50), 0u);

    platform_hooks::ReleaseHeldFrame();  // the menu closed: F12 takes the back buffer again
    ASSERT_TRUE(platform_hooks::SaveScreenshot(path.c_str()));
    EXPECT_EQ(PngPixel(path, 150, 150), dimmed);
}

// --- the volume factors -----------------------------------------------------------------

std::string ConstantWav(const std::string& name, int frames, int16_t value) {
    return WriteStereoWav(
        ::testing::TempDir() + name, frames, [=](int) { return value; }, [=](int) { return value; });
}

class Factors : public ::testing::Test {
protected:
    void SetUp() override {
        platform_hooks::SetHeadless(true);
        platform_hooks::SetAudioCapture(true);
        ASSERT_EQ(PlatformInit(), 0) << PlatformLastError();
    }
    void TearDown() override {
        platform_hooks::SetVolumeFactors(100, 100);
        PlatformEnd();
        platform_hooks::SetAudioCapture(false);
    }
    static int16_t Next() {
        int16_t out[2] = {};
        platform_hooks::MixCapturedAudio(out, 1);
        return out[0];
    }
};

// The runner's captured mix is the device's: a tune at 50 % is half as loud, at once and while
// it plays; the sounds follow their own factor, and 100 % is the game's own volume exactly.
TEST_F(Factors, MusicAndSoundFactorsScaleWhatPlaysAtOnce) {
    const int32_t tune = LoadSoundFile(ConstantWav("kiritou_factors/music/tune.wav", 44100, 16000).c_str(), 3, -1);
    const int32_t sound = LoadSoundFile(ConstantWav("kiritou_factors/se/beep.wav", 44100, 1000).c_str(), 3, -1);
    ASSERT_GE(tune, 0);
    ASSERT_GE(sound, 0);
    SetSoundVolume(255, tune);
    SetSoundVolume(255, sound);
    PlaySoundHandle(tune, kPlayLoop, 1);
    EXPECT_EQ(Next(), 16000);
    platform_hooks::SetVolumeFactors(50, 100);
    EXPECT_EQ(Next(), 8000);
    PlaySoundHandle(sound, kPlayOnce, 1);
    EXPECT_EQ(Next(), 8000 + 1000);
    platform_hooks::SetVolumeFactors(50, 0);
    EXPECT_EQ(Next(), 8000);
    platform_hooks::SetVolumeFactors(0, 100);
    EXPECT_EQ(Next(), 1000);
    platform_hooks::SetVolumeFactors(100, 100);
    EXPECT_EQ(Next(), 16000 + 1000);
    EXPECT_EQ(Sdl().sounds.MixerVolumeOf(tune), 128);
}

// --- the joypad -------------------------------------------------------------------------

// A window on the offscreen driver with the game-controller layer up, and a virtual
// controller that the test plugs in, moves and pulls out.
class VirtualPad : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        platform_hooks::SetHeadless(false);
        platform_hooks::SetPadLayout({});
        ASSERT_EQ(PlatformInit(), 0) << PlatformLastError();
        Sdl().virtualClock = true;  // the game's pacing does not wait
        platform_hooks::TakeWindowKeys();
    }
    void TearDown() override {
        Unplug();
        platform_hooks::SetPadLayout({});
        PlatformEnd();
    }
    void Plug() {
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        stick = SDL_JoystickOpen(device);
        ASSERT_NE(stick, nullptr) << SDL_GetError();
        PumpMessages();
    }
    void Unplug() {
        if (!stick) return;
        const int index = device;
        SDL_JoystickClose(stick);
        stick = nullptr;
        SDL_JoystickDetachVirtual(index);
        PumpMessages();
    }
    void Button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(stick, button, down ? 1 : 0);
        PumpMessages();
    }
    void Axis(SDL_GameControllerAxis axis, int value) {
        SDL_JoystickSetVirtualAxis(stick, axis, static_cast<Sint16>(value));
        PumpMessages();
    }
    int device = -1;
    SDL_Joystick* stick = nullptr;
};

// Plugged in after start: read at once, in the README's layout; a layout of the player's own
// moves Shot, Bomb, Slow, Abort and the menu to other buttons and the game's bits stay put.
TEST_F(VirtualPad, APadPluggedInWorksAtOnceInTheLayoutChosen) {
    EXPECT_EQ(GetPadButtons(1), 0);
    Plug();
    const struct {
        SDL_GameControllerButton button;
        int bit;
    } readme[] = {{SDL_CONTROLLER_BUTTON_A, 5},
                  {SDL_CONTROLLER_BUTTON_B, 4},
                  {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 8},
                  {SDL_CONTROLLER_BUTTON_START, 13},
                  {SDL_CONTROLLER_BUTTON_DPAD_UP, 3}};
    for (auto [button, bit] : readme) {
        Button(button, true);
        EXPECT_EQ(GetPadButtons(1), 1 << bit) << SDL_GameControllerGetStringForButton(button);
        Button(button, false);
    }
    Button(SDL_CONTROLLER_BUTTON_BACK, true);
    Button(SDL_CONTROLLER_BUTTON_BACK, false);
    Button(SDL_CONTROLLER_BUTTON_GUIDE, true);
    Button(SDL_CONTROLLER_BUTTON_GUIDE, false);
    platform_hooks::WindowKeys keys = platform_hooks::TakeWindowKeys();
    EXPECT_EQ(keys.padMenu, 2);
    EXPECT_EQ(keys.padPressed, (1 << SDL_CONTROLLER_BUTTON_BACK) | (1 << SDL_CONTROLLER_BUTTON_GUIDE) |
                                   (1 << SDL_CONTROLLER_BUTTON_A) | (1 << SDL_CONTROLLER_BUTTON_B) |
                                   (1 << SDL_CONTROLLER_BUTTON_LEFTSHOULDER) | (1 << SDL_CONTROLLER_BUTTON_START) |
                                   (1 << SDL_CONTROLLER_BUTTON_DPAD_UP));

    platform_hooks::PadLayout layout;
    layout.shot = SDL_CONTROLLER_BUTTON_Y;
    layout.bomb = SDL_CONTROLLER_BUTTON_A;
    layout.menu = SDL_CONTROLLER_BUTTON_START;
    layout.abort = SDL_CONTROLLER_BUTTON_MAX;  // the left trigger
    platform_hooks::SetPadLayout(layout);
    Button(SDL_CONTROLLER_BUTTON_Y, true);
    EXPECT_EQ(GetPadButtons(1) & ((1 << 4) | (1 << 5)), 1 << 5);
    Button(SDL_CONTROLLER_BUTTON_Y, false);
    Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(GetPadButtons(1), 1 << 4);
    Button(SDL_CONTROLLER_BUTTON_A, false);
    Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000);
    EXPECT_EQ(GetPadButtons(1) & (1 << 13), 1 << 13);
    Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    platform_hooks::TakeWindowKeys();
    Button(SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_EQ(GetPadButtons(1), 0);  // Start is the menu's now, not Abort
    Button(SDL_CONTROLLER_BUTTON_START, false);
    EXPECT_EQ(platform_hooks::TakeWindowKeys().padMenu, 1);

    Unplug();
    EXPECT_EQ(platform_hooks::TakeWindowKeys().padLost, 1);
    EXPECT_EQ(GetPadButtons(1), 0);
}

TEST(StickBits, TheDeadZoneIsAShareOfTheStickTravel) {
    const struct {
        int x, y, deadZone, bits;
    } cases[] = {
        {0, 0, 25, 0},         {8000, 0, 25, 0},        {8300, 0, 25, 1 << 2},  {-8300, 0, 25, 1 << 1},
        {0, 8300, 25, 1 << 0}, {0, -8300, 25, 1 << 3},  {8300, 8300, 25, 5},    {16000, 0, 50, 0},
        {300, 0, 0, 1 << 2},   {-32768, 0, 90, 1 << 1}, {32767, 0, 90, 1 << 2}, {29000, 0, 90, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InputReader::StickBits(c.x, c.y, c.deadZone), c.bits) << c.x << "," << c.y << " at " << c.deadZone;
}

// A battle played with the virtual pad alone: its A button leaves the title and the menus and
// reads the conversation, its stick moves the ship, A shoots and B bombs.
TEST_F(VirtualPad, ABattleIsPlayedWithThePadsStickAndButtons) {
    Keyboard::Instance().Clear();
    Pad::Instance().Clear();
    auto game = std::make_unique<Game>();
    auto frame = [&game] {
        PumpMessages();
        ClearScreen();
        game->Update();
        PresentFrame();
    };
    Plug();
    auto tap = [&](SDL_GameControllerButton button) {
        Button(button, true);
        frame();
        Button(button, false);
        frame();
    };
    for (int i = 0; i < 400 && game->screen != Screen::Play; ++i) tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(game->screen, Screen::Play);
    for (int i = 0; i < 400 && game->dialogue.active; ++i) tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_FALSE(game->dialogue.active);
    for (int i = 0; i < 200; ++i) frame();  // the ship's start-up lock runs out

    const float x = game->player.x;
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
    for (int i = 0; i < 10; ++i) frame();
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    EXPECT_GT(game->player.x, x + 20.0f);

    auto flying = [&game] {
        int n = 0;
        for (int i = 0; i < Player::kShotCount; ++i) n += game->player.shots[i].active > 0;
        return n;
    };
    for (int i = 0; i < 60 && flying() > 0; ++i) frame();
    EXPECT_EQ(flying(), 0);
    Button(SDL_CONTROLLER_BUTTON_A, true);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_GT(flying(), 0);
    Button(SDL_CONTROLLER_BUTTON_A, false);

    const int bombs = game->player.bombs;
    ASSERT_GT(bombs, 0);
    tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(game->player.bombs, bombs - 1);
    game.reset();
}

}  // namespace
