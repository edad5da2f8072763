// The platform around the drawing: clock, random numbers, sounds, input, start-up failure,
// and the window's letterbox.
#include <gtest/gtest.h>

#include <filesystem>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "StereoWav.h"
#include "platform.h"
#include "sdl/Backend.h"

namespace {

// A silent 16-bit mono WAV file, a tenth of a second long unless told.
std::string MakeWav(const std::string& name, int samples = 4410) {
    return WriteWav(::testing::TempDir() + "kiritou_platform_" + name + ".wav", 1, samples,
                    [](int, int) { return int16_t{0}; });
}

class Headless : public ::testing::Test {
protected:
    void SetUp() override {
        platform_hooks::SetHeadless(true);
        ASSERT_EQ(PlatformInit(), 0) << PlatformLastError();
    }
    void TearDown() override {
        PlatformEnd();
        platform_hooks::SetRandomObserver(nullptr, nullptr);
        platform_hooks::SetSoundObserver(nullptr, nullptr);
        platform_hooks::SetInjectedInput(nullptr, 0);
    }
};

TEST_F(Headless, TheClockAdvancesASixtiethOfASecondPerPresentedFrame) {
    EXPECT_EQ(NowMilliseconds(), 0);
    SleepMilliseconds(500);  // returns at once and moves nothing
    EXPECT_EQ(NowMilliseconds(), 0);
    const int32_t want[] = {16, 33, 50};
    for (int32_t ms : want) {
        ASSERT_EQ(PresentFrame(), 0);
        EXPECT_EQ(NowMilliseconds(), ms);
    }
    for (int i = 3; i < 120; ++i) PresentFrame();
    EXPECT_EQ(NowMilliseconds(), 2000);
}

TEST_F(Headless, ASeedReplaysTheSameNumbersAndTheObserverSeesEach) {
    struct Seen {
        std::vector<std::pair<int, int>> draws;
    } seen;
    platform_hooks::SetRandomObserver(
        [](int max, int value, void* context) {
            static_cast<Seen*>(context)->draws.push_back({max, value});
        },
        &seen);
    platform_hooks::SetRandomSeed(1234);
    uint64_t reference = platform_detail::SeedState(1234);
    for (int max : {5, 100, 0, 359}) {
        int value = RandomUpTo(max);
        EXPECT_EQ(value, platform_detail::UniformUpTo(reference, max));
        EXPECT_GE(value, 0);
        EXPECT_LE(value, max);
    }
    ASSERT_EQ(seen.draws.size(), 4u);
    EXPECT_EQ(seen.draws[1].first, 100);
}

TEST_F(Headless, SilentSoundsStillCheckTheirFilesAndReportPlays) {
    std::vector<std::string> started;
    platform_hooks::SetSoundObserver(
        [](const char* path, void* context) { static_cast<std::vector<std::string>*>(context)->push_back(path); },
        &started);
    std::string path = MakeWav("silent");
    int32_t sound = LoadSoundFile(path.c_str(), 3, -1);
    ASSERT_GE(sound, 0);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(LoadSoundFile("./dat/se/no-such-sound.wav", 3, -1), -1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("./dat/se/no-such-sound.wav"), std::string::npos);
    SetSoundVolume(100, sound);
    PlaySoundHandle(sound, kPlayOnce, 1);
    PlaySoundHandle(-1, kPlayOnce, 1);
    PlaySoundHandle(999, kPlayLoop, 1);
    StopSoundHandle(sound);
    StopSoundHandle(-1);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], path);
    EXPECT_EQ(Sdl().sounds.Volume(sound), 100);
}

TEST_F(Headless, InjectedInputReplacesKeyboardAndPad) {
    char keys[256] = {};
    keys[44] = 1;
    platform_hooks::SetInjectedInput(keys, 1 << 5);
    char read[256];
    GetAllKeyStates(read);
    EXPECT_EQ(read[44], 1);
    EXPECT_EQ(read[45], 0);
    EXPECT_EQ(GetPadButtons(1), 1 << 5);
    platform_hooks::SetInjectedInput(nullptr, 0);
    GetAllKeyStates(read);
    EXPECT_EQ(read[44], 0);
    EXPECT_EQ(GetPadButtons(1), 0);  // no joypad in a headless run
}

TEST(KeyTable, EveryKeyTheGameReadsHasItsDirectInputCode) {
    const std::pair<SDL_Scancode, int> keys[] = {
        {SDL_SCANCODE_ESCAPE, 1},  {SDL_SCANCODE_RETURN, 28}, {SDL_SCANCODE_LCTRL, 29}, {SDL_SCANCODE_LSHIFT, 42},
        {SDL_SCANCODE_Z, 44},      {SDL_SCANCODE_X, 45},      {SDL_SCANCODE_UP, 200},   {SDL_SCANCODE_LEFT, 203},
        {SDL_SCANCODE_RIGHT, 205}, {SDL_SCANCODE_DOWN, 208},  {SDL_SCANCODE_A, 30},     {SDL_SCANCODE_1, 2},
        {SDL_SCANCODE_0, 11},      {SDL_SCANCODE_F1, 59},     {SDL_SCANCODE_F12, 88},   {SDL_SCANCODE_SPACE, 57},
    };
    for (auto [scancode, code] : keys)
        EXPECT_EQ(InputReader::KeyCodeOf(scancode), code) << SDL_GetScancodeName(scancode);
    EXPECT_EQ(InputReader::KeyCodeOf(SDL_SCANCODE_AUDIOPLAY), 0);
}

// The program's own keys are counted once a press; Enter pressed with Alt is the full-screen
// key, not the game's Enter, until it is let go.
TEST(WindowKeys, PressesAreCountedAndAltEnterIsNotTheGamesEnter) {
    InputReader reader;
    auto press = [&reader](SDL_Scancode key, Uint16 mod = KMOD_NONE, bool repeat = false) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.scancode = key;
        event.key.keysym.mod = mod;
        event.key.repeat = repeat ? 1 : 0;
        reader.HandleEvent(event);
    };
    char keys[256];
    press(SDL_SCANCODE_P);
    press(SDL_SCANCODE_PAUSE);
    press(SDL_SCANCODE_F11);
    press(SDL_SCANCODE_F12);
    press(SDL_SCANCODE_F12, KMOD_NONE, true);  // held down: no second screenshot
    press(SDL_SCANCODE_RETURN, KMOD_LALT);
    platform_hooks::WindowKeys taken = reader.TakeWindowKeys();
    EXPECT_EQ(taken.pause, 2);
    EXPECT_EQ(taken.fullScreen, 2);
    EXPECT_EQ(taken.screenshot, 1);
    reader.Keys(keys);
    EXPECT_EQ(keys[28], 0);  // Enter: not seen by the game
    EXPECT_EQ(keys[25], 1);  // P: a key like any other, which the game does not read

    taken = reader.TakeWindowKeys();
    EXPECT_EQ(taken.pause + taken.fullScreen + taken.screenshot, 0);  // each press once
    reader.Keys(keys);  // Enter is up now: the next press is the game's again
    press(SDL_SCANCODE_RETURN);
    reader.Keys(keys);
    EXPECT_EQ(keys[28], 1);
    EXPECT_EQ(reader.TakeWindowKeys().fullScreen, 0);
}

TEST(StartUp, AFailedStartSaysWhy) {
    platform_hooks::SetHeadless(false);
    const char* before = std::getenv("SDL_VIDEODRIVER");
    std::string saved = before ? before : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    EXPECT_NE(PlatformInit(), 0);
    EXPECT_NE(std::string(PlatformLastError()), "");
    EXPECT_EQ(PlatformEnd(), 0);
    if (before) {
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
}

// A real window on the offscreen video driver, with the dummy audio device.
class Windowed : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        platform_hooks::SetHeadless(false);
        SetWindowTitle("\x96\xb6\x93\x94\xe3Y\xe6\x9d");  // 霧灯綺譚
        ASSERT_EQ(PlatformInit(), 0) << PlatformLastError();
    }
    void TearDown() override { PlatformEnd(); }

    // The colour at a point of the window as last presented.
    static uint32_t WindowPixel(int x, int y) {
        SDL_Surface* shown = SDL_GetWindowSurface(Sdl().window);
        if (!shown || shown->format->format != SDL_PIXELFORMAT_RGB888) return 0xDEAD;
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(shown->pixels) + y * shown->pitch)[x] & 0xFFFFFF;
    }
};

TEST_F(Windowed, TheWindowIsTitledAndSized) {
    EXPECT_STREQ(SDL_GetWindowTitle(Sdl().window), "霧灯綺譚");
    int w = 0, h = 0;
    SDL_GetWindowSize(Sdl().window, &w, &h);
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 720);
    EXPECT_TRUE(SDL_GetWindowFlags(Sdl().window) & SDL_WINDOW_RESIZABLE);
}

TEST_F(Windowed, AWiderWindowLetterboxesThePictureAndChangesNoCoordinate) {
    SDL_SetWindowSize(Sdl().window, 1280, 720);
    PumpMessages();
    DrawRectangle(0, 0, 10, 10, 0xFFFFFF, 1);
    ASSERT_EQ(PresentFrame(), 0);
    EXPECT_EQ(Sdl().canvas.Width(), 960);
    EXPECT_EQ(Sdl().canvas.PixelAt(5, 5), 0xFFFFFFu);
    EXPECT_EQ(WindowPixel(5, 5), 0u);               // the black bar left of the picture
    EXPECT_EQ(WindowPixel(160 + 5, 5), 0xFFFFFFu);  // the picture starts 160 pixels in
    EXPECT_EQ(WindowPixel(160 + 15, 5), 0u);
}

TEST_F(Windowed, SoundsPlayAtMostThreeAtOnceAndStopTogether) {
    if (!Sdl().sounds.Audible()) GTEST_SKIP() << "no audio device, not even the dummy one";
    int32_t sound = LoadSoundFile(MakeWav("overlap").c_str(), 3, -1);
    int32_t other = LoadSoundFile(MakeWav("other").c_str(), 3, -1);
    for (int i = 0; i < 4; ++i) PlaySoundHandle(sound, kPlayLoop, 1);
    PlaySoundHandle(other, kPlayOnce, 1);
    EXPECT_EQ(Mix_Playing(-1), 4);
    StopSoundHandle(sound);
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(Windowed, TunesStreamOneAtATimeBesideTheSounds) {
    if (!Sdl().sounds.Audible()) GTEST_SKIP() << "no audio device, not even the dummy one";
    std::string folder = ::testing::TempDir() + "kiritou_music/";
    std::filesystem::create_directories(folder + "music");
    std::filesystem::copy_file(MakeWav("menu-tune"), folder + "music/0_0.wav",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(MakeWav("battle-tune"), folder + "music/1_0.wav",
                               std::filesystem::copy_options::overwrite_existing);
    int32_t menu = LoadSoundFile((folder + "music/0_0.wav").c_str(), 3, -1);
    int32_t battle = LoadSoundFile((folder + "music/1_0.wav").c_str(), 3, -1);
    int32_t effect = LoadSoundFile(MakeWav("effect").c_str(), 3, -1);
    ASSERT_GT(menu, 0);
    ASSERT_GT(battle, 0);
    SetSoundVolume(90, menu);
    SetSoundVolume(150, battle);
    PlaySoundHandle(menu, kPlayLoop, 1);
    PlaySoundHandle(effect, kPlayOnce, 1);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_Playing(-1), 1) << "the tune plays on no sound channel";
    EXPECT_EQ(Mix_VolumeMusic(-1), (90 * MIX_MAX_VOLUME + 127) / 255);
    StopSoundHandle(battle);  // not playing: nothing stops
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    StopSoundHandle(menu);
    PlaySoundHandle(battle, kPlayLoop, 1);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), (150 * MIX_MAX_VOLUME + 127) / 255);
    StopSoundHandle(battle);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(Mix_Playing(-1), 1) << "the sound plays on";
}

// The pause holds the tune with the sounds, where it stands, and the same tune goes on from
// there: paused, its place does not move; resumed, it plays on from that place, not from the
// start.
TEST_F(Windowed, PauseHoldsTheTuneWithTheSoundsAndResumesItWhereItStood) {
    if (!Sdl().sounds.Audible()) GTEST_SKIP() << "no audio device, not even the dummy one";
    std::string folder = ::testing::TempDir() + "kiritou_pause/";
    std::filesystem::create_directories(folder + "music");
    std::filesystem::copy_file(MakeWav("pause-tune", 44100 * 4), folder + "music/1_0.wav",
                               std::filesystem::copy_options::overwrite_existing);
    int32_t tune = LoadSoundFile((folder + "music/1_0.wav").c_str(), 3, -1);
    int32_t effect = LoadSoundFile(MakeWav("pause-effect", 44100 * 4).c_str(), 3, -1);
    ASSERT_GT(tune, 0);
    ASSERT_GT(effect, 0);
    PlaySoundHandle(tune, kPlayLoop, 1);
    PlaySoundHandle(effect, kPlayOnce, 1);
    Mix_Music* music = Sdl().sounds.PlayingTune();
    ASSERT_NE(music, nullptr);
    // The device's own thread moves the tune on; wait until it has, so that a restart shows.
    for (int i = 0; i < 400 && Mix_GetMusicPosition(music) <= 0.0; ++i) SDL_Delay(5);
    ASSERT_GT(Mix_GetMusicPosition(music), 0.0);

    platform_hooks::PauseSound(true);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    EXPECT_EQ(Mix_Paused(-1), 1);
    const double stood = Mix_GetMusicPosition(music);
    SDL_Delay(100);
    EXPECT_EQ(Mix_GetMusicPosition(music), stood) << "the paused tune went on";

    platform_hooks::PauseSound(false);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_GE(Mix_GetMusicPosition(music), stood) << "the tune started again";
}

// A game that replaces another (a practice try, a restart) loads the same files and fonts: it
// takes back what the old one loaded, as freshly loaded, so that a thousand tries hold no more
// files, decoded sounds, channels or faces open than one.
// A new game (practice, restart, watching a replay) loads what the one it replaced loaded: it
// takes back the same handles, the pictures with their blitting copies, the tune with its open
// file, the sounds with their channels, so that nothing grows with the number of games.
TEST_F(Windowed, ANewGameTakesBackTheSoundsFontsAndPicturesOfTheOneItReplaced) {
    const bool audible = Sdl().sounds.Audible();
    constexpr char kFace[] = "\x83\x81\x83\x43\x83\x8a\x83\x49";  // メイリオ
    std::string folder = ::testing::TempDir() + "kiritou_reuse-" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(folder + "music");
    std::filesystem::copy_file(MakeWav("reuse-tune"), folder + "music/1_0.wav",
                               std::filesystem::copy_options::overwrite_existing);
    const std::string tunePath = folder + "music/1_0.wav", effectPath = MakeWav("reuse-effect");
    // Two cells of 4 x 4, half see-through.
    const std::string picturePath = folder + "sheet.png";
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(sheet, nullptr);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(sheet->pixels) + y * sheet->pitch)[x] = (x + y) % 2
                                                                                                          ? 0xFF20A040u
                                                                                                          : 0x00000000u;
    ASSERT_EQ(IMG_SavePNG(sheet, picturePath.c_str()), 0);
    SDL_FreeSurface(sheet);
    const auto openFiles = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                             std::filesystem::directory_iterator{});
    };
    constexpr int kLoads = 7;
    const auto load = [&](int32_t handles[kLoads]) {
        handles[0] = CreateTextFont(kFace, 26, 2, 3, -1, -1, 0, -1);
        handles[1] = LoadImageFile(picturePath.c_str(), 0);
        handles[2] = LoadImageFile(picturePath.c_str(), 0);  // as the game loads a menu background twice
        LoadImageCells(picturePath.c_str(), 2, 2, 1, 4, 4, handles + 3, 0);
        handles[5] = audible ? LoadSoundFile(tunePath.c_str(), 3, -1) : 1;
        handles[6] = audible ? LoadSoundFile(effectPath.c_str(), 3, -1) : 1;
    };
    // The blitting copy each picture handle draws with.
    const auto copies = [](const int32_t handles[kLoads]) {
        std::vector<const Sprite*> made;
        for (int i = 1; i <= 4; ++i) {
            DrawImageAt(0, 0, handles[i], 1);
            made.push_back(Sdl().images.Find(handles[i])->blits[1][0].load());
        }
        return made;
    };
    int32_t first[kLoads] = {};
    load(first);
    for (int i = 0; i < kLoads; ++i) ASSERT_GT(first[i], 0) << i;
    const std::vector<const Sprite*> firstCopies = copies(first);
    ASSERT_EQ(std::count(firstCopies.begin(), firstCopies.end(), nullptr), 0);
    if (audible) SetSoundVolume(90, first[6]);
    const auto files = openFiles();
    const int channels = Mix_AllocateChannels(-1);
    const size_t pictures = Sdl().images.Handles();

    for (int game = 0; game < 20; ++game) {
        platform_hooks::ReuseLoadsOfReplacedGame();
        int32_t again[kLoads] = {};
        load(again);
        ASSERT_EQ(std::vector<int32_t>(again, again + kLoads), std::vector<int32_t>(first, first + kLoads));
    }
    EXPECT_EQ(Sdl().images.Handles(), pictures);
    EXPECT_EQ(copies(first), firstCopies) << "the pictures are taken back with their copies";
    EXPECT_EQ(openFiles(), files);

    // Within one game every load is its own, as before: no spare is left to take. A picture
    // loaded again is still decoded once.
    const int32_t picture = LoadImageFile(picturePath.c_str(), 0);
    EXPECT_NE(picture, first[1]);
    EXPECT_NE(picture, first[2]);
    EXPECT_EQ(Sdl().images.Find(picture), Sdl().images.Find(first[1]));
    EXPECT_EQ(Sdl().images.Handles(), pictures + 1);
    EXPECT_NE(CreateTextFont(kFace, 26, 2, 3, -1, -1, 0, -1), first[0]);
    std::filesystem::remove_all(folder);

    if (!audible) GTEST_SKIP() << "no audio device, not even the dummy one: the sounds are not tried";
    EXPECT_EQ(Sdl().sounds.Volume(first[6]), 255) << "taken back as freshly loaded";
    EXPECT_EQ(Mix_AllocateChannels(-1), channels);
    PlaySoundHandle(first[5], kPlayLoop, 1);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    const int32_t second = LoadSoundFile(effectPath.c_str(), 3, -1);
    EXPECT_NE(second, first[6]);
    EXPECT_GT(Mix_AllocateChannels(-1), channels);
}

TEST_F(Windowed, TheCloseRequestEndsTheLoop) {
    EXPECT_EQ(PumpMessages(), 0);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_NE(PumpMessages(), 0);
    EXPECT_NE(PumpMessages(), 0);
}

}  // namespace
