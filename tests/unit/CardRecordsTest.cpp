/*
 * Checks the counters kept for cards and runs, the text they are written as, and their storage on
 * disk. Played builds a filled set of records, which the tests compare as a whole after a trip
 * through Format and Parse or through Save and Load. Text that fails to parse must leave the
 * target records as they were, and a damaged file must not stop later saves.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "session/CardRecords.h"

namespace {

namespace fs = std::filesystem;
using Kind = CardRecords::Kind;

// Reads in binary so that files can be compared byte for byte; a missing file gives an empty
// string.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The practice captures have 12, 21 and 17 left, so the best is neither first nor last, and the
// failed attempt's 30 must not replace it. The runs do the same for lives lost: 2, 1 and 3 in the
// clears, 4 in the failed run.
CardRecords Played() {
    CardRecords r;
    r.AddAttempt(Kind::Practice, 4, 2, 2, false, 30);
    r.AddAttempt(Kind::Practice, 4, 2, 2, true, 12);
    r.AddAttempt(Kind::Practice, 4, 2, 2, true, 21);
    r.AddAttempt(Kind::Practice, 4, 2, 2, true, 17);
    r.AddAttempt(Kind::Battle, 4, 2, 2, false, 0);
    r.AddAttempt(Kind::Battle, 9, 0, 1, true, 0);
    r.AddAttempt(Kind::Battle, 10, 1, 0, false, 5);
    r.AddRun(2, 2, false, 4);
    r.AddRun(2, 2, true, 2);
    r.AddRun(2, 2, true, 1);
    r.AddRun(2, 2, true, 3);
    return r;
}

TEST(CardRecordsTest, CountsAttemptsCapturesTheBestTimeAndClearsApartByKind) {
    const CardRecords r = Played();
    EXPECT_EQ(r.CardOf(Kind::Practice, 4, 2, 2), (CardRecords::Card{4, 3, 21}));
    EXPECT_EQ(r.CardOf(Kind::Battle, 4, 2, 2), (CardRecords::Card{1, 0, -1}));
    // A capture with 0 left is a real best time, which is why -1 marks a card without one.
    EXPECT_EQ(r.CardOf(Kind::Battle, 9, 0, 1), (CardRecords::Card{1, 1, 0}));
    EXPECT_EQ(r.CardOf(Kind::Practice, 4, 2, 1), CardRecords::Card{});
    EXPECT_EQ(r.ClearOf(2, 2), (CardRecords::Clear{4, 3, 1}));
    EXPECT_EQ(r.ClearOf(0, 2), CardRecords::Clear{});
}

TEST(CardRecordsTest, WhatIsWrittenReadsBackTheSame) {
    for (const CardRecords& r : {CardRecords{}, Played()}) {
        CardRecords back;
        back.AddAttempt(Kind::Battle, 0, 0, 0, true, 9);  // overwritten by what is read
        std::string error;
        const std::string text = r.Format();
        ASSERT_TRUE(CardRecords::Parse(text, back, error)) << error << "\n" << text;
        EXPECT_EQ(back, r) << text;
    }
    // The round trip would pass with any layout that Format and Parse share, so this pins the text
    // itself.
    EXPECT_NE(Played().Format().find("[practice.4.hard.wide]\nattempts = 4\ncaptures = 3\nbest_time_left = 21\n"),
              std::string::npos)
        << Played().Format();
}

// Anything but what the game writes makes the whole file damaged, and nothing of it is taken.
TEST(CardRecordsTest, RefusesDamagedText) {
    const std::string good = "[practice.4.hard.wide]\nattempts = 4\ncaptures = 3\nbest_time_left = 21\n";
    // Cases that begin with the good section show that one bad line spoils the valid part before
    // it.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"unknown key", good + "wins = 3\n"},
        {"unknown section", "[bonus]\nattempts = 1\n"},
        {"slot out of range", "[battle.11.hard.wide]\nattempts = 1\ncaptures = 0\n"},
        {"unknown shot", "[battle.1.hard.laser]\nattempts = 1\n"},
        {"not a number", "[battle.1.hard.wide]\nattempts = many\n"},
        {"negative", "[battle.1.hard.wide]\nattempts = -1\n"},
        {"more captures than attempts", "[battle.1.easy.wide]\nattempts = 1\ncaptures = 2\nbest_time_left = 3\n"},
        {"best time without a capture", "[battle.1.easy.wide]\nattempts = 1\ncaptures = 0\nbest_time_left = 3\n"},
        {"capture without a best time", "[battle.1.easy.wide]\nattempts = 1\ncaptures = 1\n"},
        {"more clears than runs", "[clear.easy.wide]\nruns = 1\nclears = 2\nfewest_lives_lost = 0\n"},
        {"not a line of ours", good + "garbage\n"},
        {"NUL byte", good + std::string(1, '\0') + "x = 1\n"},
        {"overlong line", good + "; " + std::string(300, 'x') + "\n"},
        {"key before any section", "attempts = 1\n" + good},
    };
    for (const auto& c : cases) {
        // Starts filled, so that both a partial write and a reset to empty would be noticed.
        CardRecords out = Played();
        std::string error;
        EXPECT_FALSE(CardRecords::Parse(c.text, out, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(out, Played()) << c.what;
    }
}

class CardRecordsOnDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = fs::path(::testing::TempDir()) / ("kiritou_card_records-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        // The subfolders do not exist yet, so Save has to create them.
        path = folder / "data/kiritou/records.ini";
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
    fs::path path;
};

TEST_F(CardRecordsOnDiskTest, SavedRecordsLoadBackAndNoFileIsNoRecords) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(CardRecords::Load(path.string()), CardRecords{});
    ASSERT_TRUE(Played().Save(path.string()));
    EXPECT_EQ(CardRecords::Load(path.string()), Played());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(fs::exists(path.string() + ".damaged"));
}

TEST_F(CardRecordsOnDiskTest, ADamagedFileIsSetAsideWithOneLineAndCountingStartsAgain) {
    ASSERT_TRUE(Played().Save(path.string()));
    std::string damaged = Slurp(path);
    // Nine captures in four attempts still reads as numbers but breaks the rule that captures
    // cannot exceed attempts.
    damaged.replace(damaged.find("captures = 3"), 12, "captures = 9");
    // The temporary stream closes at the end of this statement, so the text is written out before
    // Load reads it.
    std::ofstream(path, std::ios::binary) << damaged;

    testing::internal::CaptureStderr();
    const CardRecords loaded = CardRecords::Load(path.string());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(loaded, CardRecords{});
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("records.ini.damaged"), std::string::npos) << said;
    // Nothing stays at the old path, and the damaged bytes survive unchanged under the new name.
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(Slurp(path.string() + ".damaged"), damaged);

    CardRecords again = loaded;
    again.AddAttempt(Kind::Practice, 2, 1, 0, true, 40);
    ASSERT_TRUE(again.Save(path.string()));
    EXPECT_EQ(CardRecords::Load(path.string()), again);
}

}  // namespace
