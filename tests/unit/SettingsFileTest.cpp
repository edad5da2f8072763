/*
 * Checks that settings survive the trip from PlayerSettings to text or disk and back, and that
 * damaged input costs as little as possible. Format and Parse are tested in memory first, with
 * Parse adding its complaints to a vector the caller owns; Load and Save are then tested on a real
 * folder, where complaints go to stderr instead. Whole PlayerSettings values are compared, so a
 * field changed by accident fails a test as surely as one that was lost. The last test leaves
 * files aside and follows one object through a chain of key and button bindings, each step relying
 * on the state left by the one before.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "session/KeyNames.h"
#include "session/PlayerSettings.h"
#include "session/SettingsFile.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, so two results can be compared for an exact match.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A sample far from the defaults, with the awkward values included: a volume of zero, a negative
// window position, an action without a key and a refused binding.
PlayerSettings Changed() {
    PlayerSettings s;
    s.musicVolume = 50;
    s.soundVolume = 0;
    s.fullScreen = true;
    s.windowWidth = 1920;
    s.windowHeight = 1440;
    s.windowPlaced = true;
    s.windowX = -40;
    s.windowY = 12;
    s.pauseOnFocusLoss = true;
    s.BindKey(PlayerSettings::kShot, 0, KeyNames::KeyCode("a"));
    s.BindKey(PlayerSettings::kShot, 1, 0);  // refused: stays Enter
    // Written straight into the table rather than through BindKey; code 0 stands for no key and is
    // saved as "none".
    s.keys[PlayerSettings::kSkip][0] = 0;
    s.BindButton(PlayerSettings::kPadMenu, KeyNames::Button("guide"));
    s.deadZone = 40;
    return s;
}

TEST(SettingsFileTest, WhatIsWrittenReadsBackTheSame) {
    // The complaints must stay empty too: a file the program wrote itself may not cause a warning
    // when read back.
    for (const PlayerSettings& s : {PlayerSettings{}, Changed()}) {
        std::vector<std::string> complaints;
        const std::string text = SettingsFile::Format(s);
        EXPECT_EQ(SettingsFile::Parse(text, complaints), s) << text;
        EXPECT_EQ(complaints, std::vector<std::string>{}) << text;
    }
    const std::string text = SettingsFile::Format(Changed());
    // A comment above every setting.
    std::istringstream lines(text);
    std::string line, before;
    while (std::getline(lines, line)) {
        // Only setting lines contain " = " with its blanks. The line before must start with "# ",
        // and since it is empty at first, a setting on the very first line would fail as well.
        if (line.find(" = ") != std::string::npos) {
            EXPECT_EQ(before.rfind("# ", 0), 0u) << line;
        }
        before = line;
    }
    // The newlines on both sides pin the whole line, so an extra key or trailing text would not
    // match.
    EXPECT_NE(text.find("\nkey_shot = a enter\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nkey_skip = none\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nwindow_x = -40\n"), std::string::npos) << text;
    EXPECT_NE(SettingsFile::Format(PlayerSettings{}).find("\nwindow_x = centred\n"), std::string::npos);
}

// Each line that cannot be used keeps its default and is named once; the rest of the file holds.
TEST(SettingsFileTest, DamagedAndUnknownLinesCostOnlyThemselves) {
    const std::string text =
        "music_volume = 30\n"             // 1
        "sound_volume = 35\n"             // 2: not in tens
        "colour = blue\n"                 // 3
        "just some words\n"               // 4
        "full_screen = perhaps\n"         // 5
        "  window_width = 1000 ; wide\n"  // 6: blanks before and a comment after are fine
        "[extra]\n"                       // 7
        "key_bomb = c v b\n"              // 8: three keys
        "key_slow = p\n"                  // 9: the menu's own key
        "pad_shot = trumpet\n"            // 10
        "pad_dead_zone = 95\n"            // 11
        "window_height = 12x\n"           // 12
        "key_up = w\n" +                  // 13
        std::string(300, 'k') +
        " = 1\n" +                               // 14: overlong
        std::string("sound_volume = 2\0", 17) +  // 15: a zero byte
        "\nwindow_y = centred\n";                // 16
    std::vector<std::string> complaints;
    const PlayerSettings s = SettingsFile::Parse(text, complaints);
    PlayerSettings want;
    want.musicVolume = 30;
    want.windowWidth = 1000;
    want.keys[PlayerSettings::kUp][0] = KeyNames::KeyCode("w");
    EXPECT_EQ(s, want);
    std::vector<int> named;
    for (const std::string& c : complaints) named.push_back(std::stoi(c.substr(5)));
    EXPECT_EQ(named, (std::vector<int>{2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 14, 15}))
        << ::testing::PrintToString(complaints);
    EXPECT_EQ(complaints[1], "line 3: unknown setting \"colour\" ignored");
    EXPECT_EQ(complaints[0], "line 2: bad value \"35\" for sound_volume ignored");

    // One key for two actions: the file's keys are not used at all, its other settings are.
    complaints.clear();
    const PlayerSettings twice = SettingsFile::Parse("key_shot = z\nkey_bomb = z\nmusic_volume = 70\n", complaints);
    EXPECT_EQ(twice.keys[PlayerSettings::kBomb][0], KeyNames::KeyCode("x"));
    EXPECT_EQ(twice.musicVolume, 70);
    EXPECT_EQ(complaints.size(), 1u);
}

TEST(SettingsFileTest, RandomBytesGiveTheDefaults) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(5);
    for (int round = 0; round < 20; ++round) {
        std::string bytes(4096, '\0');
        for (char& b : bytes) b = static_cast<char>(random());
        std::vector<std::string> complaints;
        EXPECT_EQ(SettingsFile::Parse(bytes, complaints), PlayerSettings{});
        EXPECT_FALSE(complaints.empty());
    }
}

// Gives each test an empty folder of its own and removes it afterwards.
class SettingsFileOnDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per process: ctest runs the cases side by side.
        folder = fs::path(::testing::TempDir()) / ("kiritou_settings_file-" + std::to_string(::getpid()));
        // Process numbers come round again, so a folder left by an earlier run that was cut short
        // could still be here.
        fs::remove_all(folder);
        // The inner folder is deliberately not created: the first Save has to make it.
        path = (folder / "kiritou/settings.ini").string();
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
    std::string path;
};

TEST_F(SettingsFileOnDiskTest, MissingFileIsTheDefaultsAndSavingMakesTheFolder) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(SettingsFile::Load(path), PlayerSettings{});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_TRUE(SettingsFile::Save(path, Changed()));
    EXPECT_EQ(SettingsFile::Load(path), Changed());

    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // reads it.
    std::ofstream(path) << "music_volume = 40\nnonsense\n";
    testing::internal::CaptureStderr();
    EXPECT_EQ(SettingsFile::Load(path).musicVolume, 40);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "kiritou: " + path + " line 2: not a \"key = value\" line: ignored\n");
}

// A disk that fills up half way through leaves the old settings whole.
TEST_F(SettingsFileOnDiskTest, AFailedWriteKeepsTheOldFile) {
    ASSERT_TRUE(SettingsFile::Save(path, PlayerSettings{}));
    const std::string old = Slurp(path);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, which is what lets the process raise
    // the soft one again afterwards.
    small.rlim_cur = 100;  // bytes: less than a settings file
    // Going over the size limit raises SIGXFSZ, which ends the process by default; when it is
    // ignored, the write fails with an error that Save can report.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    testing::internal::CaptureStderr();
    const bool savedOk = SettingsFile::Save(path, Changed());
    const std::string said = testing::internal::GetCapturedStderr();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(savedOk);
    EXPECT_EQ(said.rfind("kiritou: settings not kept in " + path, 0), 0u) << said;
    EXPECT_EQ(Slurp(path), old);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder / "kiritou")) ++files;
    EXPECT_EQ(files, 1);  // no temporary file left behind
}

TEST(PlayerSettingsTest, BindingsSwapRefuseAndMapToTheGamesOwnKeys) {
    const int a = KeyNames::KeyCode("a"), z = KeyNames::KeyCode("z"), x = KeyNames::KeyCode("x");
    const int enter = KeyNames::KeyCode("enter"), esc = KeyNames::KeyCode("esc");
    PlayerSettings s;
    using Bind = PlayerSettings::Bind;
    for (const char* menuKey : {"p", "pause", "f11", "f12"})
        EXPECT_EQ(s.BindKey(PlayerSettings::kShot, 0, KeyNames::KeyCode(menuKey)), Bind::Refused) << menuKey;
    EXPECT_EQ(s.BindKey(PlayerSettings::kShot, 0, 0), Bind::Refused);
    EXPECT_EQ(s, PlayerSettings{});
    EXPECT_EQ(s.BindKey(PlayerSettings::kShot, 0, a), Bind::Bound);
    EXPECT_EQ(s.BindKey(PlayerSettings::kShot, 0, a), Bind::Unchanged);
    // X taken from Bomb: Bomb gets A in return.
    EXPECT_EQ(s.BindKey(PlayerSettings::kShot, 0, x), Bind::Swapped);
    EXPECT_EQ(s.keys[PlayerSettings::kBomb][0], a);
    EXPECT_EQ(s.keys[PlayerSettings::kShot][0], x);
    EXPECT_TRUE(s.KeysSound());

    // The game sees each action's own key: X (now Shot) reads as Z, A (now Bomb) as X; Enter
    // stays Enter; keys of no action, and the freed Z, are not seen.
    char live[256] = {}, game[256] = {};
    // Five keys are held, but only three may come through: Q belongs to no action and Z lost its
    // action to X.
    live[x] = live[a] = live[enter] = live[z] = live[KeyNames::KeyCode("q")] = 1;
    s.GameKeys(live, game);
    std::vector<int> down;
    for (int k = 0; k < 256; ++k)
        if (game[k]) down.push_back(k);
    EXPECT_EQ(down, (std::vector<int>{enter, z, x}));

    // Defaults: each of the game's keys is itself, nothing else passes.
    const PlayerSettings defaults;
    char all[256], seen[256];
    // Every key is held and seen is not cleared first, so GameKeys has to write all 256 entries,
    // including those that stay up.
    std::fill(all, all + 256, 1);
    defaults.GameKeys(all, seen);
    std::vector<int> own;
    for (int k = 0; k < 256; ++k)
        if (seen[k]) own.push_back(k);
    EXPECT_EQ(own, (std::vector<int>{esc, enter, 29, 42, z, x, 200, 203, 205, 208}));

    s.DefaultControls();
    EXPECT_EQ(s, PlayerSettings{});
    // B belonged to Bomb, so Bomb receives A, the button Shot gives up, just as with keys. The
    // left trigger below has no owner and is simply bound.
    EXPECT_EQ(s.BindButton(PlayerSettings::kPadShot, KeyNames::Button("b")), Bind::Swapped);
    EXPECT_EQ(s.padButtons[PlayerSettings::kPadBomb], KeyNames::Button("a"));
    EXPECT_EQ(s.BindButton(PlayerSettings::kPadMenu, KeyNames::Button("lefttrigger")), Bind::Bound);
    EXPECT_EQ(s.BindButton(PlayerSettings::kPadMenu, 99), Bind::Refused);
}

}  // namespace
