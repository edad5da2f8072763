// Battles that start at a later attack slot (--attack N): the fly-in of a battle start, the
// earlier slots passed over, the costume the boss has reached by then, and the rest of the
// battle as usual.
#include <gtest/gtest.h>

#include "BossTestSupport.h"
#include "GameFixture.h"
#include "app/CommandLine.h"

namespace {

using boss_test::NewBoss;

// Spring picture through slot 2, summer 3-4, autumn 5-6, winter 7-8 and the graph card, the
// last picture for the final card.
constexpr int kCostumeAt[Boss::kAttackSlots] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 3, 4};

TEST(PracticeStart, EverySlotBeginsWithTheFlyInAndItsOwnFirstFrameOnDrive181) {
    for (int slot = 0; slot < Boss::kAttackSlots; ++slot) {
        auto boss = NewBoss();
        boss->StartBattle(1);
        boss->SkipToSlot(slot);
        EXPECT_EQ(boss->attackIndex, slot);
        EXPECT_EQ(boss->costume, kCostumeAt[slot]) << "slot " << slot;
        EXPECT_EQ(boss->timer, -180);
        EXPECT_EQ(boss->exitMode, 100);
        EXPECT_EQ(boss->x, 336.0f);
        EXPECT_EQ(boss->y, -300.0f);

        for (int frame = 1; frame < 181; ++frame) boss_test::Drive(*boss);
        EXPECT_EQ(boss->phase, BossPhase::Interval) << "slot " << slot;
        EXPECT_NEAR(boss->x, 336.0f, 1e-3) << "slot " << slot;
        EXPECT_NEAR(boss->y, 150.0f, 1e-3) << "slot " << slot;
        boss_test::Drive(*boss);
        const AttackSetUp& setUp = boss->attackTable->Row(slot).setUp;
        EXPECT_EQ(boss->attackIndex, slot);
        EXPECT_EQ(boss->phase, setUp.phase) << "slot " << slot;
        EXPECT_EQ(boss->maxHp, setUp.hp) << "slot " << slot;
        EXPECT_EQ(boss->timeLeft, setUp.seconds + setUp.secondsPerDifficulty) << "slot " << slot;
        EXPECT_EQ(boss->costume, kCostumeAt[slot]) << "slot " << slot;
    }
}

// From the graph card on Normal: its 50 seconds, the 240-frame pause with the return in the
// last picture, the final card's 120 seconds and the clear, as in a whole battle.
TEST(PracticeStart, TheBattleGoesOnAsUsualToTheClear) {
    auto boss = NewBoss();
    boss->StartBattle(1);
    boss->SkipToSlot(9);
    int finalStart = 0, end = 0, ends = 0;
    for (int frame = 1; frame <= 12000; ++frame) {
        bool first = boss->attackIndex == 10 && boss->timer == 0 && boss->phase == BossPhase::Interval;
        int result = boss_test::Drive(*boss);
        if (first) finalStart = frame;
        if (result == -999 && ends++ == 0) end = frame;
    }
    EXPECT_EQ(finalStart, 181 + 3239);
    EXPECT_EQ(end, finalStart + 7499);
    EXPECT_EQ(ends, 1);
}

class PracticeGameTest : public GameFixture {
protected:
    void StartBattle() {
        game->screen = Screen::Difficulty;
        game->difficultyCursor = 1;
        Press({kKeyZ});
        Frame();  // the start frame
    }
};

// Every battle of the run starts there, also the one after leaving the first.
TEST_F(PracticeGameTest, EveryBattleOfTheRunStartsAtThePracticeSlot) {
    game->practiceSlot = 5;
    for (int battle = 0; battle < 2; ++battle) {
        StartBattle();
        const Boss& boss = game->boss;
        ASSERT_EQ(game->screen, Screen::Play);
        EXPECT_EQ(boss.attackIndex, 5);
        EXPECT_EQ(boss.costume, 2);
        EXPECT_EQ(boss.timer, -180);
        EXPECT_EQ(boss.y, -300.0f);
        // The conversation holds the boss's timer; with no script here the first advance ends it.
        Press({kKeyZ});
        EXPECT_FALSE(game->dialogue.active);
        EXPECT_EQ(boss.timer, -180);
        for (int f = 0; f < 181; ++f) Frame();
        EXPECT_EQ(boss.attackIndex, 5);
        EXPECT_EQ(boss.timer, 1);
        EXPECT_EQ(boss.maxHp, 25000);
        Press({kKeyEscape});
        ASSERT_EQ(game->screen, Screen::Menu) << "battle " << battle;
    }
}

TEST_F(PracticeGameTest, WithoutAPracticeSlotTheBattleStartsAtTheFirstAttack) {
    game->boss.attackIndex = 7;  // left over from an earlier battle
    game->boss.costume = 3;
    StartBattle();
    EXPECT_EQ(game->boss.attackIndex, 0);
    EXPECT_EQ(game->boss.costume, 0);
}

// The game's command line.
TEST(CommandLine, ReadsTheAttackSlotAndRefusesAnythingElse) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
        int32_t slot;
        const char* error;
    };
    const char* const kRange = "--attack wants an attack slot from 0 to 10";
    const Case cases[] = {
        {{}, true, 0, ""},
        {{"--attack", "0"}, true, 0, ""},
        {{"--attack", "1"}, true, 1, ""},
        {{"--attack=10"}, true, 10, ""},
        {{"--attack", "07"}, true, 7, ""},
        {{"--attack", "3", "--attack", "4"}, true, 4, ""},
        {{"--attack", "11"}, false, 0, kRange},
        {{"--attack", "-1"}, false, 0, kRange},
        {{"--attack", "+1"}, false, 0, kRange},
        {{"--attack", "3x"}, false, 0, kRange},
        {{"--attack", " 3"}, false, 0, kRange},
        {{"--attack", ""}, false, 0, kRange},
        {{"--attack", "100"}, false, 0, kRange},
        {{"--attack="}, false, 0, kRange},
        {{"--attack"}, false, 0, "--attack wants a value"},
        {{"--attac", "1"}, false, 0, "unknown argument: --attac"},
        {{"3"}, false, 0, "unknown argument: 3"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"kiritou"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        LaunchOptions options;
        std::string error;
        std::string what = "kiritou";
        for (const char* arg : c.args) what.append(" '").append(arg).append("'");
        EXPECT_EQ(CommandLine::Parse(static_cast<int>(argv.size()), argv.data(), options, error), c.ok) << what;
        EXPECT_EQ(options.practiceSlot, c.slot) << what;
        EXPECT_EQ(error, c.error) << what;
    }
}

}  // namespace
