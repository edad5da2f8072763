/*
 * Checks what DrawBattle sends to the drawing library, by reading back the recorded calls with
 * their order and exact arguments. Each test sets the boss's fields directly, draws one frame and
 * compares. The first takes a full frame of the spring card from end to end; the others vary one
 * part each: the circle and sprite, the familiars, the bullets, the strength bar, and the text
 * with the marker. Arguments are recorded as doubles, so expected values computed in float must be
 * widened, not recomputed in double.
 */
#include <gtest/gtest.h>

#include "BossTestSupport.h"
#include "attacks/RainFlowerAttack.h"
#include "attacks/SeasonFamiliarsAttack.h"
#include "engine/FloatMath.h"

namespace {

using boss_test::NewBoss;
using boss_test::Ops;

constexpr double kWhite = 0xFFFFFF;
// The float value written out exactly as a double, since the recorded angle is compared with no
// tolerance.
constexpr double kHalfPi = 0x1.921fb6p+0;  // 1.5707964f

// A boss in the middle of the spring card: timer 100, hp 2750 of 27500, one familiar, one
// bullet, with its name width measured.
std::unique_ptr<Boss> SpringCardBoss(BossPhase phase) {
    // The fields must be set before UpdateBoss, which measures the name of the attack in
    // attackIndex, and the record is cleared last so that it holds only what DrawBattle adds.
    auto boss = NewBoss();
    boss->x = 123.9f;
    boss->y = 150.0f;
    boss->phase = phase;
    boss->timer = 100;
    boss->attackIndex = boss_test::SlotOf<RainFlowerAttack>();
    boss->exitMode = 1;
    boss->costume = 1;
    boss->maxHp = 27500;
    boss->hp = 2750;
    boss->timeLeft = 30;
    // The angle is 0 here and for the bullet below, so both are drawn at exactly a quarter turn:
    // sprites are turned by half pi from their direction of motion.
    boss->familiars[0] = Familiar{.x = 10, .y = 20, .angle = 0, .state = 11, .image = 3};
    boss->SpawnBullet({.x = 50, .y = 60, .angle = 0, .kind = 3, .colour = 2});
    boss->UpdateBoss(0, true);  // measures the name; talking keeps the timer
    rec::ClearCalls();
    return boss;
}

TEST(BossDraw, FightFrameDrawsEveryItemInOrder) {
    // The expected order is also the stacking order: circle, boss, familiar, bullet, then bar,
    // seconds, name and marker on top. Bilinear filtering is switched on for the frame and off
    // again at its end.
    auto boss = SpringCardBoss(BossPhase::Fight);
    boss->DrawBattle();
    const std::vector<std::string> expected = {"SetBilinear",
                                               "DrawImageRotatedF",
                                               "DrawImageRotatedF",
                                               "DrawImageRotatedF",
                                               "DrawImageRotatedF",
                                               "DrawRectangle",
                                               "DrawTextFormattedDefaultFont",
                                               "DrawTextDefaultFont",
                                               "DrawImageAt",
                                               "SetBilinear"};
    ASSERT_EQ(Ops(), expected);
    const auto& c = rec::Calls();
    EXPECT_EQ(c[0].num, (std::vector<double>{1}));
    // The circle: picture 1 for a spell card's exit, else 0; 0.3 + 0.1 sin(100/100) and 100/90 in float.
    EXPECT_EQ(c[1].num,
              (std::vector<double>{123.9f, 150, 0x1.895ddcp-2, 0x1.1c71c8p+0, double(boss->circleImages[1]), 1, 0, 0}));
    EXPECT_EQ(c[2].num, (std::vector<double>{123.9f, 150, 1, 0, double(boss->bossImages[1]), 1, 0, 0}));
    EXPECT_EQ(c[3].num, (std::vector<double>{10, 20, 1, kHalfPi, double(boss->familiarImages[3]), 1, 0, 0}));
    EXPECT_EQ(c[4].num, (std::vector<double>{50, 60, 1, kHalfPi, double(boss->kindImages[3][2]), 1, 0, 0}));
    // The full bar runs from x 46 to 626, 580 pixels. 2750 of 27500 is a tenth, 58 pixels, so the
    // right edge is 46 + 58 = 104.
    EXPECT_EQ(c[5].num, (std::vector<double>{46, 15, 104, 25, kWhite, 1}));
    EXPECT_EQ(c[6].num, (std::vector<double>{642, 10, kWhite}));
    EXPECT_EQ(c[6].text, " 30");
    EXPECT_EQ(boss->nameWidth, 176);  // 22 bytes
    // The name is right-aligned to x 626: 626 - 176 = 450.
    EXPECT_EQ(c[7].num, (std::vector<double>{450, 40, kWhite, 0}));
    EXPECT_EQ(c[7].text, boss->attackTable->attackNames[boss->attackIndex]);
    // The marker starts 10 pixels left of the boss's truncated x: 123.9 becomes 123, then 113.
    EXPECT_EQ(c[8].num, (std::vector<double>{113, 700, double(boss->markerImage), 1}));
    EXPECT_EQ(c[9].num, (std::vector<double>{0}));
}

TEST(BossDraw, CircleOnlyInFightAndSpriteOnlyInIntervalAndFight) {
    struct Case {
        BossPhase phase;
        int exitMode;
        int circle;  // picture number, -1 none
        bool sprite;
    };
    // In Fight, exit modes 0 and 2 take picture 0 and mode 3 takes picture 1; mode 1 is covered by
    // the test above. The familiar and the bullet are drawn in all of these phases.
    const Case cases[] = {
        {BossPhase::Fight, 0, 0, true},      {BossPhase::Fight, 3, 1, true},      {BossPhase::Fight, 2, 0, true},
        {BossPhase::Interval, 1, -1, true},  {BossPhase::Bodiless, 1, -1, false}, {BossPhase::Defeated, 0, -1, false},
        {BossPhase::Clearing, 0, -1, false},
    };
    for (const Case& k : cases) {
        auto boss = SpringCardBoss(k.phase);
        boss->exitMode = k.exitMode;
        boss->DrawBattle();
        std::vector<double> images;
        // Argument 4 is the image handle, which tells the circle, boss, familiar and bullet apart.
        for (const rec::Call& call : rec::CallsNamed("DrawImageRotatedF")) images.push_back(call.num[4]);
        std::vector<double> expected;
        if (k.circle >= 0) expected.push_back(boss->circleImages[k.circle]);
        // The helper sets costume 1, hence boss picture 1.
        if (k.sprite) expected.push_back(boss->bossImages[1]);
        expected.push_back(boss->familiarImages[3]);
        expected.push_back(boss->kindImages[3][2]);
        EXPECT_EQ(images, expected) << int(k.phase) << " exit " << k.exitMode;
    }
}

TEST(BossDraw, FamiliarsByStateModuloTen) {
    auto boss = NewBoss();
    // In this phase neither circle nor boss sprite is drawn, so every rotated image on record is a
    // familiar.
    boss->phase = BossPhase::Bodiless;
    // The last digit decides: 1 is drawn plainly (1, 11, 21), 2 with blend mode 2 at 100 (12, 2),
    // while 0 and 3 are not drawn (10, 0, 13).
    const int states[] = {1, 11, 12, 2, 10, 0, 13, 21};
    // x is set to the index, so the first argument of a draw names the familiar.
    for (int i = 0; i < 8; ++i)
        boss->familiars[i] = Familiar{.x = float(i), .y = 5, .angle = 1.0f, .state = states[i], .image = i % 5};
    boss->DrawBattle();
    std::vector<std::string> got;
    for (const rec::Call& c : rec::Calls()) {
        if (c.op == "SetBlendMode")
            got.push_back("blend " + std::to_string(int(c.num[0])) + " " + std::to_string(int(c.num[1])));
        if (c.op == "DrawImageRotatedF") got.push_back("familiar " + std::to_string(int(c.num[0])));
    }
    // The blend mode is put back after each blended familiar, even between 2 and 3, which are
    // neighbours with the same blend. Familiar 7 is therefore drawn plainly again.
    const std::vector<std::string> expected = {"familiar 0",  "familiar 1", "blend 2 100", "familiar 2", "blend 0 0",
                                               "blend 2 100", "familiar 3", "blend 0 0",   "familiar 7"};
    EXPECT_EQ(got, expected);
    auto draws = rec::CallsNamed("DrawImageRotatedF");
    EXPECT_EQ(draws[0].num[3], double(1.0f + fm::kHalfPi));
    EXPECT_EQ(draws[1].num[4], double(boss->familiarImages[1]));
}

TEST(BossDraw, FadedBulletsAtAlpha64InIndexOrder) {
    auto boss = NewBoss();
    boss->phase = BossPhase::Bodiless;
    const BulletState states[] = {BulletState::Active, BulletState::Faded, BulletState::Sturdy,
                                  BulletState::SturdyFaded};
    // x again serves as the bullet's index. The fifth bullet, at x 9, is freed before the draw, so
    // a "bullet 9" in the result would mean that a freed slot is still drawn.
    for (int i = 0; i < 4; ++i) boss->SpawnBullet({.state = states[i], .x = float(i), .kind = 18, .colour = 8});
    boss->SpawnBullet({.x = 9});
    boss->FreeBullet(4);
    boss->DrawBattle();
    std::vector<std::string> got;
    for (const rec::Call& c : rec::Calls()) {
        if (c.op == "SetBlendMode")
            got.push_back("blend " + std::to_string(int(c.num[0])) + " " + std::to_string(int(c.num[1])));
        if (c.op == "DrawImageRotatedF") got.push_back("bullet " + std::to_string(int(c.num[0])));
    }
    // Both faded states get blend mode 1 at 64, set and undone around each bullet; Active and
    // Sturdy are drawn without touching the blend mode.
    const std::vector<std::string> expected = {"bullet 0", "blend 1 64", "bullet 1", "blend 0 0",
                                               "bullet 2", "blend 1 64", "bullet 3", "blend 0 0"};
    EXPECT_EQ(got, expected);
    EXPECT_EQ(rec::CallsNamed("DrawImageRotatedF")[0].num[4], double(boss->kindImages[18][8]));
}

TEST(BossDraw, BarWidthTruncatesAndNoBarBeforeTheFirstAttack) {
    struct Case {
        int hp, maxHp;
        int right;  // -1: no bar
    };
    // The width is 580 x hp / maxHp, cut to whole pixels: 100 of 27500 gives 2.1, so 46 + 2 = 48;
    // 99999 of 100000 gives 579.99, so 625 and not 626. At hp 0 an empty bar is still drawn; only
    // maxHp 0 leaves it out.
    for (Case k : {Case{27500, 27500, 626}, Case{100, 27500, 48}, Case{1, 27500, 46}, Case{0, 20000, 46},
                   Case{99999, 100000, 625}, Case{0, 0, -1}}) {
        auto boss = NewBoss();
        boss->hp = k.hp;
        boss->maxHp = k.maxHp;
        boss->DrawBattle();
        auto bars = rec::CallsNamed("DrawRectangle");
        if (k.right < 0) {
            EXPECT_TRUE(bars.empty());
            continue;
        }
        ASSERT_EQ(bars.size(), 1u);
        EXPECT_EQ(bars[0].num[2], k.right) << k.hp << "/" << k.maxHp;
    }
}

TEST(BossDraw, SecondsNameAndMarker) {
    struct Case {
        int timeLeft, timer;
        float x;
        const char* seconds;
        bool name;
        int markerX;
    };
    // The seconds are padded to three characters, and the name appears from timer 0 on. The marker
    // cases fix the rounding: x is cut towards zero before 10 is taken off, so 0.5 gives -10
    // (cutting -9.5 would give -9) and -5.5 gives -15.
    for (Case k : {Case{-99, -120, 336.0f, "-99", false, 326}, Case{5, 0, -5.5f, "  5", true, -15},
                   Case{120, 1, 671.99f, "120", true, 661}, Case{0, -1, 0.5f, "  0", false, -10}}) {
        auto boss = NewBoss();
        boss->timeLeft = k.timeLeft;
        boss->timer = k.timer;
        boss->x = k.x;
        boss->attackIndex = boss_test::SlotOf<SeasonFamiliarsAttack>();
        // Set by hand because this test does not call UpdateBoss, which measures the name.
        boss->nameWidth = 160;
        boss->DrawBattle();
        EXPECT_EQ(rec::CallsNamed("DrawTextFormattedDefaultFont").at(0).text, k.seconds);
        auto names = rec::CallsNamed("DrawTextDefaultFont");
        EXPECT_EQ(names.size(), k.name ? 1u : 0u) << k.timer;
        if (k.name) {
            EXPECT_EQ(names[0].num[0], 626 - 160);
        }
        EXPECT_EQ(rec::CallsNamed("DrawImageAt").at(0).num[0], k.markerX) << k.x;
    }
}

}  // namespace
