/*
 * Checks where replays and screenshots are stored, first by parsing user-dirs text directly, then
 * by running the whole lookup against real environment variables and a scratch home under the test
 * temp folder. The second test changes the environment of the whole process, so it saves HOME at
 * the start and puts it back at the end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "session/UserFolders.h"

namespace {

// An empty result means that the text names no usable folder. Leading spaces, a carriage return
// and a trailing slash are tolerated, and $HOME counts only as a whole path component, so
// $HOMEWORK is refused.
TEST(UserFoldersTest, PicturesFolderFromUserDirs) {
    struct Case {
        const char* text;
        const char* want;
    };
    const Case cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/ai/Bilder"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"/srv/pics/\"\r\n", "/srv/pics"},
        {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/home/ai/B"},  // the last one holds
        {"XDG_PICTURES_DIR=\"Pictures\"\n", ""},                                         // relative: ignored
        {"XDG_PICTURES_DIR=$HOME/Pictures\n", ""},                                       // not quoted
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", ""},                                           // the home itself: none
        {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", ""},
        {"# XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(UserFolders::PicturesIn(c.text, "/home/ai"), c.want) << c.text;
    // With no home to put in place of $HOME, even a well-formed line gives nothing.
    EXPECT_EQ(UserFolders::PicturesIn("XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", ""), "");
}

// The environment as a desktop session sets it; each case sets or clears every variable read.
TEST(UserFoldersTest, FoldersFollowTheEnvironmentAndTheDesktopsSettings) {
    const char* savedHome = std::getenv("HOME");
    // Copied at once, because the setenv and unsetenv calls below can invalidate the pointer from
    // getenv.
    const std::string homeBefore = savedHome ? savedHome : "";
    const std::filesystem::path home = std::filesystem::path(::testing::TempDir()) / "kiritou_user_folders";
    // Leftovers of an earlier run would make mkfifo fail, as it refuses an existing path.
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home / "config");
    std::ofstream(home / "config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    const std::string h = home.string();
    // The case table keeps raw pointers into h, config and fifoConfig, so these strings must
    // outlive it.
    const std::string config = h + "/config";
    // A FIFO in the file's place is never waited on: nothing would ever be written into it.
    std::filesystem::create_directories(home / "fifo-config");
    ASSERT_EQ(mkfifo((home / "fifo-config/user-dirs.dirs").c_str(), 0600), 0);
    const std::string fifoConfig = h + "/fifo-config";

    struct Case {
        const char* data;
        const char* pictures;
        const char* config;
        const char* home;
        std::string replays, screenshots;
    };
    // An absolute XDG_PICTURES_DIR is used as it stands, and so is the folder from user-dirs.dirs;
    // only the fallback Pictures folder gets a kiritou subfolder. Relative values count as unset,
    // and without any home both results are empty.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, h.c_str(), h + "/.local/share/kiritou/replays", h + "/Pictures/kiritou"},
        {"/data", "/pics", nullptr, h.c_str(), "/data/kiritou/replays", "/pics"},
        {"relative", "relative", nullptr, h.c_str(), h + "/.local/share/kiritou/replays", h + "/Pictures/kiritou"},
        {nullptr, nullptr, config.c_str(), h.c_str(), h + "/.local/share/kiritou/replays", h + "/Bilder"},
        {nullptr, nullptr, fifoConfig.c_str(), h.c_str(), h + "/.local/share/kiritou/replays", h + "/Pictures/kiritou"},
        {nullptr, nullptr, nullptr, nullptr, "", ""},
    };
    for (const Case& c : cases) {
        // Null removes the variable, so that nothing set by the previous case or by the caller
        // leaks into this one.
        auto set = [](const char* name, const char* value) {
            if (value) {
                setenv(name, value, 1);
            } else {
                unsetenv(name);
            }
        };
        set("XDG_DATA_HOME", c.data);
        set("XDG_PICTURES_DIR", c.pictures);
        set("XDG_CONFIG_HOME", c.config);
        set("HOME", c.home);
        EXPECT_EQ(UserFolders::Replays(), c.replays);
        EXPECT_EQ(UserFolders::Screenshots(), c.screenshots);
    }
    // The last case leaves HOME unset, which would otherwise carry over to later tests in this
    // process.
    setenv("HOME", homeBefore.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_PICTURES_DIR");
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
