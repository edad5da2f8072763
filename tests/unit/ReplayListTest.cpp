#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "session/ReplayList.h"
#include "session/ReplayMenu.h"
#include "session/ReplayRecorder.h"

namespace {

namespace fs = std::filesystem;

class ReplayListTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::path(::testing::TempDir()) / ("kiritou_replay_list-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "kept");
    }
    void TearDown() override { fs::remove_all(folder); }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    fs::path folder;
};

// Good, damaged, foreign, another version's and kept replays, newest first; none of the bad
// ones stops the list or can be started.
TEST_F(ReplayListTest, ListsEveryReplayNewestFirstWithWhyABadOneCannotBeWatched) {
    Write("2025-01-02_10-00-00.replay",
          "# kiritou replay: version 1.0, seed 5, attack 4, practice, shot 2, difficulty 2\n3-9 z\n# ended failed\n"
          "# frames 2700\n");
    Write("2025-01-03_09-00-00.replay", "# kiritou replay: version 1.0, seed 6, attack 0\n3 z\n# at frame 30\n");
    Write("2025-01-04_08-00-00.replay", "# kiritou replay: version 1.0, seed 7, attack 0\n3 z\nnonsense\n");
    Write("2025-01-05_07-00-00.replay", "\x89PNG\r\n\x1a\n...");
    Write("2025-01-06_06-00-00.replay", "# kiritou replay: version 0.9, seed 7, attack 0\n3 z\n# frames 9\n");
    Write("kept/2025-01-01_12-00-00.replay",
          "# kiritou replay: version 1.0, seed 8, attack 0\n3 z\n# ended cleared\n# frames 9000\n");
    // A run from the title says its last battle's shot type and difficulty at its end; a
    // restarted one in its header, unless a later battle of it says otherwise at its end.
    Write("kept/2024-12-31_12-00-00.replay",
          "# kiritou replay: version 1.0, seed 9, attack 0\n3 z\n# ended game-over, shot 2, difficulty 1\n"
          "# frames 9000\n");
    Write("2024-12-30_12-00-00.replay",
          "# kiritou replay: version 1.0, seed 9, attack 3, restart, shot 1, difficulty 0\n3 z\n# ended cleared\n"
          "# frames 9000\n");
    Write("2024-12-29_12-00-00.replay",
          "# kiritou replay: version 1.0, seed 9, attack 3, restart, shot 1, difficulty 0\n3 z\n"
          "# ended abandoned, shot 0, difficulty 2\n# frames 9000\n");
    Write("notes.txt", "not listed");
    Write("mine.replay", "# kiritou replay: version 1.0, seed 1, attack 2\n# frames 5\n");
    fs::create_directories(folder / "folder.replay");

    const std::vector<ReplayList::Entry> list = ReplayList::Read(folder.string(), "1.0");
    std::vector<std::string> names, shown;
    for (const auto& e : list) {
        names.push_back(e.name);
        shown.push_back(ReplayList::EndingShown(e));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"2025-01-06_06-00-00.replay", "2025-01-05_07-00-00.replay",
                                               "2025-01-04_08-00-00.replay", "2025-01-03_09-00-00.replay",
                                               "2025-01-02_10-00-00.replay", "2025-01-01_12-00-00.replay",
                                               "2024-12-31_12-00-00.replay", "2024-12-30_12-00-00.replay",
                                               "2024-12-29_12-00-00.replay", "mine.replay"}));
    EXPECT_EQ(shown, (std::vector<std::string>{"another version", "not a replay", "damaged", "cut short", "failed",
                                               "cleared", "game over", "cleared", "abandoned", "quit"}));
    // The shot type and difficulty as the list shows them: none where nothing says.
    std::vector<std::string> played;
    for (size_t i = 3; i < list.size(); ++i) played.push_back(ReplayMenu::Row(list[i]).played);
    EXPECT_EQ(played, (std::vector<std::string>{"battle", "Hard wide", "battle", "Normal wide", "Easy forward",
                                                "Hard homing", "battle"}));
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(list[i].playable) << list[i].name;
    for (size_t i = 3; i < list.size(); ++i) EXPECT_TRUE(list[i].playable) << list[i].name;
    const ReplayList::Entry& practice = list[4];
    EXPECT_EQ(practice.when, "2025-01-02 10:00:00");
    EXPECT_TRUE(practice.header.practice);
    EXPECT_EQ(practice.header.attackSlot, 4);
    EXPECT_EQ(practice.header.shotType, 2);
    EXPECT_EQ(practice.header.difficulty, 2);
    EXPECT_EQ(practice.frames, 2700);
    EXPECT_FALSE(practice.kept);
    EXPECT_TRUE(list[5].kept);
    EXPECT_TRUE(list[6].kept);
    EXPECT_EQ(list[3].frames, 30);  // cut short: to its last whole line
}

// Kept, a replay leaves the folder the pruning works on and stays listed.
TEST_F(ReplayListTest, AKeptReplayMovesToKeptAndOutlivesThePruning) {
    Write("2020-01-01_00-00-00.replay", "# kiritou replay: version 1.0, seed 8, attack 0\n3 z\n# frames 9\n");
    std::vector<ReplayList::Entry> list = ReplayList::Read(folder.string(), "1.0");
    ASSERT_EQ(list.size(), 1u);
    std::string error;
    ASSERT_TRUE(ReplayList::Keep(folder.string(), list[0], error)) << error;
    EXPECT_FALSE(fs::exists(folder / "2020-01-01_00-00-00.replay"));
    EXPECT_TRUE(fs::exists(folder / "kept/2020-01-01_00-00-00.replay"));

    // Fifty newer runs: the kept one is still there.
    for (int i = 0; i < ReplayRecorder::kKept + 1; ++i) {
        ReplayRecorder recorder;
        recorder.Start(folder.string(), Replay::Header{"1.0", 1, 0}, 1735689600 + i);
        recorder.Record(1, 1, 0);
        testing::internal::CaptureStderr();
        recorder.Finish(1);
        testing::internal::GetCapturedStderr();
    }
    list = ReplayList::Read(folder.string(), "1.0");
    ASSERT_EQ(list.size(), static_cast<size_t>(ReplayRecorder::kKept) + 1);
    EXPECT_TRUE(list.back().kept);
    EXPECT_EQ(list.back().name, "2020-01-01_00-00-00.replay");
}

}  // namespace
