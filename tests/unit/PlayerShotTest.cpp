/*
 * Follows the player's shots from the trigger to the boss: the hold rhythm counted in fireCounter,
 * the bullets of a volley, their flight and removal, and the damage that Update returns. A volley
 * fills the lowest free records of one shared pool, four main bullets first and then the
 * satellites' shots, so tests on an empty pool address them by index. A new shot stays at its
 * muzzle in its firing frame but can already hit there, and it moves from the next frame on.
 */
#include <cmath>

#include "PlayerFixture.h"
#include "engine/FloatMath.h"

namespace {

using PlayerShotTest = PlayerFixture;

struct ExpectedShot {
    float x;
    float y;
    float angle;
    int32_t damage;
    int32_t look;
};

// Holds only in the firing frame: one frame later age is 1 and the shot has moved 20 pixels.
// Positions get a few rounding steps of tolerance, while the angle must match exactly.
void ExpectShot(const PlayerShot& s, const ExpectedShot& e) {
    EXPECT_EQ(s.active, 1);
    EXPECT_EQ(s.age, 0);
    EXPECT_EQ(s.speed, 20.0f);
    EXPECT_FLOAT_EQ(s.x, e.x);
    EXPECT_FLOAT_EQ(s.y, e.y);
    EXPECT_EQ(s.angle, e.angle);
    EXPECT_EQ(s.damage, e.damage);
    EXPECT_EQ(s.look, e.look);
}

TEST_F(PlayerShotTest, VolleyOnEveryThirdFrameOfHoldingShot) {
    // Z per frame, and the volleys fired so far after that frame.
    struct Step {
        bool z;
        int volleys;
    };
    const Step steps[] = {
        {true, 0},  {true, 0},  {true, 1}, {true, 1}, {true, 1},  {true, 2},  // held
        {false, 2},                                                           // released: rhythm reset
        {true, 2},  {true, 2},  {true, 3},                                    // third frame again
        {true, 3},  {false, 3}, {true, 3}, {true, 3}, {false, 3},             // taps of 1-2 frames
    };
    int frame = 0;
    for (const Step& s : steps) {
        ++frame;
        rec::SetKey(kKeyZ, s.z);
        Frame();
        // Both counts run from the start of the test. The bullets of all volleys are still in
        // flight at frame 15, the first volley having climbed only 12 * 20 = 240 pixels.
        EXPECT_EQ(Plays(player.shotSound), s.volleys) << "frame " << frame;
        EXPECT_EQ(ActiveShots(), 7 * s.volleys) << "frame " << frame;
    }
}

TEST_F(PlayerShotTest, HitReportOrConversationCancelsTheVolleyAndKeepsTheCount) {
    struct Case {
        const char* name;
        int32_t hit;
        bool dialogue;
        bool zDuringPause;
    };
    const Case cases[] = {
        {"hit absorbed by invincibility", 1, false, true},
        {"conversation", 0, true, true},
        {"conversation with Z released", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        rec::SetKey(kKeyZ, true);
        Frame();
        Frame();
        ASSERT_EQ(player.fireCounter, 2);
        rec::SetKey(kKeyZ, c.zDuringPause);
        // With Z held, the first of these frames would have been the third and fired, yet the
        // counter stays at 2. Releasing Z, which otherwise resets it, goes unnoticed during a
        // conversation, so the first frame after the pause completes the volley.
        for (int i = 0; i < 5; ++i) Frame(c.hit, false, c.dialogue);
        EXPECT_EQ(player.fireCounter, 2);
        EXPECT_EQ(ActiveShots(), 0);
        EXPECT_EQ(Plays(player.shotSound), 0);
        EXPECT_EQ(player.lives, 3);
        rec::SetKey(kKeyZ, true);
        Frame();
        EXPECT_EQ(Plays(player.shotSound), 1);
        EXPECT_EQ(ActiveShots(), 7);
    }
}

TEST_F(PlayerShotTest, HitReportWhileRespawningDoesNotCancelTheVolley) {
    RunUntilVulnerable();
    Frame(1);  // death; the ship is put at (336, 670)
    // The 150 frames bring lockTimer from -150 to 0, so shooting is allowed again while the
    // 300-frame respawn is still running.
    for (int i = 0; i < 150; ++i) Frame();
    ASSERT_EQ(player.lockTimer, 0);
    rec::SetKey(kKeyZ, true);
    for (int i = 0; i < 3; ++i) Frame(1);
    EXPECT_EQ(player.state, PlayerState::Respawning);
    EXPECT_EQ(Plays(player.shotSound), 1);
}

// The four main bullets of a ship at (336, 540), in firing order.
void ExpectMainBullets(const Player& p, bool slow) {
    const float ox[] = {-10.0f, 10.0f, -30.0f, 30.0f};
    const float oy[] = {-30.0f, -30.0f, -10.0f, -10.0f};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Slow divides the sideways offset by 3 but only halves the height: bullet 0 goes from
        // (326, 510) to (332.67, 525).
        float x = slow ? 336.0f + ox[i] / 3.0f : 336.0f + ox[i];
        float y = slow ? 540.0f + oy[i] * 0.5f : 540.0f + oy[i];
        ExpectShot(p.shots[i], {x, y, -fm::kHalfPi, 14, 0});
    }
}

TEST_F(PlayerShotTest, EveryShotTypeFiresItsBullets) {
    struct Case {
        int32_t shotType;
        bool fighting;
        int bullets;
        int32_t volleyDamage;
    };
    // The damage is 4 * 14 = 56 from the main bullets plus the satellites' share: 3 * 24, 3 * 48,
    // or 15 * 16 for five directions from three satellites.
    const Case cases[] = {
        {0, true, 7, 56 + 72}, {0, false, 7, 56 + 72}, {1, true, 7, 56 + 144}, {2, true, 19, 56 + 240}};
    // Straight up, then 15 degrees left and right of it, then 22.5 degrees left and right.
    const float wideAngles[] = {-fm::kHalfPi, -1.8325958f, -1.3089969f, -1.9634955f, -1.1780972f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shotType);
        SCOPED_TRACE(c.fighting);
        SetUp();
        player.StartBattle(c.shotType);
        bossX = 200.0f;
        bossY = 150.0f;
        rec::SetKey(kKeyZ, true);
        for (int i = 0; i < 3; ++i) Frame(0, c.fighting);
        ASSERT_EQ(ActiveShots(), c.bullets);
        ExpectMainBullets(player, false);
        int32_t damage = 0;
        for (int i = 0; i < c.bullets; ++i) damage += player.shots[i].damage;
        EXPECT_EQ(damage, c.volleyDamage);
        // The satellites take turns within one direction: k = 7 is satellite 1 (7 % 3) with
        // direction 2 (7 / 3), which is -75 degrees.
        for (int k = 0; k + 4 < c.bullets; ++k) {
            SCOPED_TRACE(k);
            const PlayerOption& o = player.options[k % 3];
            float angle = -fm::kHalfPi;
            int32_t each = 48;
            if (c.shotType == 0) {
                each = 24;
                // Computed in double and narrowed once, because ExpectShot compares the angle
                // exactly. Without a fighting boss these shots go straight up.
                if (c.fighting) angle = static_cast<float>(std::atan2(double(bossY - o.y), double(bossX - o.x)));
            } else if (c.shotType == 2) {
                each = 16;
                angle = wideAngles[k / 3];
            }
            ExpectShot(player.shots[4 + k], {o.x, o.y, angle, each, 1});
        }
        EXPECT_EQ(Plays(player.shotSound), 1);
    }
}

TEST_F(PlayerShotTest, HomingShotsKeepTheirFiringDirection) {
    player.StartBattle(0);
    bossX = 336.0f;
    bossY = 150.0f;
    rec::SetKey(kKeyZ, true);
    for (int i = 0; i < 3; ++i) Frame(0, true);
    EXPECT_EQ(player.shots[5].angle, -fm::kHalfPi);  // the middle satellite sits right below the boss
    // Shot 4 comes from satellite 0, below and to the right of the ship, so a boss straight above
    // the ship lies to its left.
    float before = player.shots[4].angle;
    EXPECT_LT(before, -fm::kHalfPi);  // aimed up and to the left
    bossX = 600.0f;
    Frame(0, true);
    EXPECT_EQ(player.shots[4].angle, before);
}

TEST_F(PlayerShotTest, SlowTightensTheMainBullets) {
    Keys({kKeyZ, kKeyLeftShift});
    for (int i = 0; i < 3; ++i) Frame();
    ExpectMainBullets(player, true);
    EXPECT_FLOAT_EQ(player.shots[0].x, 332.66666f);
    EXPECT_EQ(player.shots[0].y, 525.0f);
}

TEST_F(PlayerShotTest, FullPoolFiresNothingButStillSounds) {
    // Speed 0 keeps the fillers in place, and damage 0 tells them from fired bullets, which carry
    // 14 or more.
    for (int i = 0; i < Player::kShotCount; ++i) player.shots[i] = PlayerShot{1, 0, 0, 0, 100.0f, 100.0f, 0.0f, 0.0f};
    rec::SetKey(kKeyZ, true);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(Plays(player.shotSound), 1);
    for (int i = 0; i < Player::kShotCount; ++i) ASSERT_EQ(player.shots[i].damage, 0) << i;
    EXPECT_EQ(player.FindFreeShot(), -1);

    // Two free records: the first two main bullets take them, lowest index first.
    player.shots[300].active = 0;
    player.shots[10].active = 0;
    // The other five bullets of this volley find no free record and are dropped.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(Plays(player.shotSound), 2);
    EXPECT_EQ(player.shots[10].x, 326.0f);
    EXPECT_EQ(player.shots[300].x, 346.0f);
    EXPECT_EQ(ActiveShots(), Player::kShotCount);
}

TEST_F(PlayerShotTest, ShotsLeaveBeyondTheirLimits) {
    struct Case {
        float x;
        float y;
        float angle;
        bool kept;
    };
    // The starting points lie one 20-pixel step before the limit, so each pair straddles it after
    // the move. A shot exactly on the limit is kept.
    const Case cases[] = {
        {699.5f, 360.0f, 0.0f, true},
        {699.6f, 360.0f, 0.0f, false},  // right: 719.5
        {-27.5f, 360.0f, fm::kPi, true},
        {-27.6f, 360.0f, fm::kPi, false},  // left: -47.5
        {336.0f, -55.0f, -fm::kHalfPi, true},
        {336.0f, -55.1f, -fm::kHalfPi, false},  // top: -75
        // The bottom limit is 747, reckoned from 672: a shot well below the screen is kept.
        {336.0f, 727.0f, fm::kHalfPi, true},
        {336.0f, 727.1f, fm::kHalfPi, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        SetUp();
        player.shots[0] = PlayerShot{1, 14, 0, 0, c.x, c.y, c.angle, 20.0f};
        Frame();
        EXPECT_EQ(player.shots[0].active, c.kept ? 1 : 0);
        if (c.kept) {
            EXPECT_EQ(player.shots[0].age, 1);
            EXPECT_FLOAT_EQ(player.shots[0].x, c.x + 20.0f * std::cos(c.angle));
            EXPECT_FLOAT_EQ(player.shots[0].y, c.y + 20.0f * std::sin(c.angle));
        }
    }
}

TEST_F(PlayerShotTest, HitBossOnlyWhileTheBossFights) {
    auto place = [&]() {
        player.shots[0] = PlayerShot{1, 14, 0, 0, 300.0f, 250.0f, 0.0f, 0.0f};  // exactly 50 away
        player.shots[1] = PlayerShot{1, 48, 0, 1, 329.0f, 240.0f, 0.0f, 0.0f};  // 2441 < 2500
        player.shots[2] = PlayerShot{1, 24, 0, 1, 330.0f, 240.0f, 0.0f, 0.0f};  // 2500: a miss
        player.shots[3] = PlayerShot{1, 16, 0, 1, 300.0f, 249.9f, 0.0f, 0.0f};  // just inside
        // Sits on the boss's centre with damage 99, so counting an inactive record would show
        // plainly in the sum.
        player.shots[4] = PlayerShot{0, 99, 0, 0, 300.0f, 200.0f, 0.0f, 0.0f};  // free record
    };
    place();
    // Without a fighting boss the shots within reach are neither counted nor used up.
    EXPECT_EQ(player.HitBoss(300.0f, 200.0f, false), 0);
    EXPECT_EQ(ActiveShots(), 4);

    EXPECT_EQ(player.HitBoss(300.0f, 200.0f, true), 48 + 16);
    EXPECT_EQ(player.shots[0].active, 1);
    EXPECT_EQ(player.shots[1].active, 0);
    EXPECT_EQ(player.shots[2].active, 1);
    EXPECT_EQ(player.shots[3].active, 0);
    EXPECT_EQ(player.HitBoss(300.0f, 200.0f, true), 0);  // a shot hits once

    // Through a frame: the shots are tested after moving, also when just fired.
    place();
    bossX = 300.0f;
    bossY = 200.0f;
    EXPECT_EQ(Frame(0, false), 0);
    EXPECT_EQ(Frame(0, true), 48 + 16);
}

TEST_F(PlayerShotTest, AFreshVolleyCanHitInItsFiringFrame) {
    bossX = 336.0f;
    bossY = 540.0f;  // on the ship: every main bullet is within reach
    rec::SetKey(kKeyZ, true);
    EXPECT_EQ(Frame(0, true), 0);
    EXPECT_EQ(Frame(0, true), 0);
    // The four main bullets are within 32 pixels; the satellites' shots, 57 and 60 away, miss.
    EXPECT_EQ(Frame(0, true), 4 * 14);
    // The hit uses up the main bullets; one shot from each satellite remains.
    EXPECT_EQ(ActiveShots(), 3);
}

}  // namespace
