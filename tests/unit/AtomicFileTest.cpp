#include "AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per process: ctest runs the cases side by side.
        folder = fs::path(::testing::TempDir()) / ("kiritou_atomic_file-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Nothing but the named files: no temporary file left behind.
    void ExpectOnly(std::initializer_list<const char*> names) const {
        size_t count = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            ++count;
            EXPECT_NE(
                std::find_if(names.begin(), names.end(), [&](const char* n) { return entry.path().filename() == n; }),
                names.end())
                << "left behind: " << entry.path();
        }
        EXPECT_EQ(count, names.size());
    }

    fs::path folder;
};

TEST_F(AtomicFileTest, WritesAndReplacesWholeFiles) {
    const std::string path = (folder / "settings.ini").string();
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(path, "first\n", error)) << error;
    EXPECT_EQ(Slurp(path), "first\n");
    ASSERT_TRUE(AtomicFile::Write(path, std::string(100000, 'x'), error)) << error;
    EXPECT_EQ(Slurp(path), std::string(100000, 'x'));
    ASSERT_TRUE(AtomicFile::Write(path, "", error)) << error;
    EXPECT_EQ(Slurp(path), "");
    ExpectOnly({"settings.ini"});
}

// A write that cannot be finished leaves the old file as it was, and no temporary file.
TEST_F(AtomicFileTest, FailedWriteKeepsTheOldFile) {
    const fs::path kept = folder / "records.ini";
    std::ofstream(kept) << "old\n";
    std::string error;
    // A folder in the way of the rename.
    fs::create_directories(folder / "taken");
    EXPECT_FALSE(AtomicFile::Write((folder / "taken").string(), "new\n", error));
    EXPECT_NE(error.find("taken"), std::string::npos) << error;
    // No folder to write in at all.
    error.clear();
    EXPECT_FALSE(AtomicFile::Write((folder / "missing/records.ini").string(), "new\n", error));
    EXPECT_NE(error.find("missing/records.ini"), std::string::npos) << error;
    // A FIFO (or a device) of that name is never replaced.
    ASSERT_EQ(mkfifo((folder / "fifo.ini").c_str(), 0600), 0);
    error.clear();
    EXPECT_FALSE(AtomicFile::Write((folder / "fifo.ini").string(), "new\n", error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_fifo(folder / "fifo.ini"));
    EXPECT_EQ(Slurp(kept), "old\n");
    ExpectOnly({"fifo.ini", "records.ini", "taken"});
}

TEST_F(AtomicFileTest, WriterOfItsOwnFileCommitsOrAbandons) {
    const std::string path = (folder / "shot.png").string();
    std::string error;
    {
        AtomicFile file;
        ASSERT_TRUE(file.Begin(path, error)) << error;
        std::ofstream(file.TempPath()) << "abandoned";
    }
    EXPECT_FALSE(fs::exists(path));
    AtomicFile file;
    ASSERT_TRUE(file.Begin(path, error)) << error;
    std::ofstream(file.TempPath()) << "committed";
    ASSERT_TRUE(file.Commit(error)) << error;
    EXPECT_EQ(Slurp(path), "committed");
    ExpectOnly({"shot.png"});
}

// What a killed writer left behind is swept once nobody can still be writing it: old
// leftovers of the file being written go, a young one (another copy of the game, mid-write)
// and the leftovers of other files and other names stay.
TEST_F(AtomicFileTest, OldLeftoversOfKilledWritesAreSwept) {
    const auto leave = [&](const char* name, int minutesAgo) {
        std::ofstream(folder / name) << "half";
        const auto when = fs::file_time_type::clock::now() - std::chrono::minutes(minutesAgo);
        fs::last_write_time(folder / name, when);
    };
    leave(".settings.ini.a1B2c3", 11);       // killed long ago: swept
    leave(".settings.ini.Zz9Yy8", 60 * 24);  // swept
    leave(".settings.ini.q7W8e9", 1);        // someone may be writing it: kept
    leave(".records.ini.a1B2c3", 60);        // another file's: kept
    leave(".settings.ini.toolong", 60);      // not one of ours: kept
    leave("settings.ini.a1B2c3", 60);        // not hidden: kept
    std::string error;
    ASSERT_TRUE(AtomicFile::Write((folder / "settings.ini").string(), "new\n", error)) << error;
    EXPECT_EQ(Slurp(folder / "settings.ini"), "new\n");
    ExpectOnly({"settings.ini", ".settings.ini.q7W8e9", ".records.ini.a1B2c3", ".settings.ini.toolong",
                "settings.ini.a1B2c3"});
}

}  // namespace
