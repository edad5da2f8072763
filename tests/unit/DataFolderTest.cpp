// Where the game and the runner look for dat/: the installed place beside the program, the
// working directory, the program's own folder, in each one's order.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "DataFolder.h"

namespace {

namespace fs = std::filesystem;

// A tree with an installed program in prefix/bin and a working directory beside it; each case
// gives the folders that hold a dat/ and where each program should go.
struct Case {
    const char* name;
    std::vector<const char*> withDat;  // of "share" (prefix/share/kiritou), "bin", "here"
    const char* game;                  // "share", "bin", "here" or "" (not found)
    const char* runner;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class DataFolderTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("kiritou-datafolder-" + std::to_string(::getpid()));
        fs::remove_all(root);
        for (const char* f : {"prefix/bin", "prefix/share/kiritou", "here"}) fs::create_directories(root / f);
        saved = fs::current_path();
        fs::current_path(root / "here");
    }
    void TearDown() override {
        fs::current_path(saved);
        fs::remove_all(root);
    }
    std::string Folder(const std::string& name) const {
        if (name == "share") return (root / "prefix/share/kiritou").string();
        if (name == "bin") return (root / "prefix/bin").string();
        if (name == "here") return ".";
        return "";
    }
    fs::path root, saved;
};

TEST_P(DataFolderTest, EachProgramTakesTheFirstFolderInItsOrder) {
    const Case& c = GetParam();
    for (const char* f : c.withDat) fs::create_directory(fs::path(Folder(f)) / "dat");
    const std::string program = (root / "prefix/bin").string();
    EXPECT_EQ(DataFolder::ForGame(program), Folder(c.game));
    EXPECT_EQ(DataFolder::ForRunner(program), Folder(c.runner));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, DataFolderTest,
    ::testing::Values(Case{"Installed", {"share"}, "share", "share"}, Case{"BuildFolder", {"here"}, "here", "here"},
                      // The installed game keeps to its own files; the runner, a tool, to the folder it is run in.
                      Case{"InstalledAndHere", {"share", "here"}, "share", "here"},
                      // Programs in a build folder, started from elsewhere.
                      Case{"BesideTheProgram", {"bin"}, "bin", "bin"},
                      Case{"BesideTheProgramAndHere", {"bin", "here"}, "here", "here"}, Case{"Nowhere", {}, "", ""}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(DataFolder, TheInstalledPlaceIsShareKiritouBesideTheProgramsFolder) {
    EXPECT_EQ(DataFolder::Installed("/opt/kiritou/bin"), "/opt/kiritou/share/kiritou");
    EXPECT_EQ(DataFolder::Installed(""), "");  // program unknown: only the working directory is looked at
}

}  // namespace
