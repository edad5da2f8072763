/*
 * Checks the player apart from drawing and shooting: construction and loading, the battle reset,
 * movement, the satellites, and the way from a hit to respawn or game over. Two clocks count up
 * from a negative value to 0, stateTimer for the respawn or game-over delay and lockTimer for the
 * ban on shots and bombs, while invincibleTimer counts down. Tests that need a death first run
 * until the invincibility is over, since a report before that is ignored, and then count frames
 * from the death.
 */
#include <cmath>

#include "PlayerFixture.h"
#include "engine/FloatMath.h"

namespace {

using PlayerTest = PlayerFixture;

// A plain TEST without the fixture, whose SetUp would already have loaded the files and started a
// battle. StartBattle is what turns lives from 0 into 3 and fills bombs from bombsPerLife.
TEST(PlayerConstruction, ValuesBeforeAnyBattle) {
    Player p;
    EXPECT_EQ(p.bombsPerLife, 2);
    EXPECT_EQ(p.power, 200);
    EXPECT_EQ(p.markerSpin, 0);
    EXPECT_FALSE(p.beamOn);
    EXPECT_EQ(p.x, 336.0f);
    EXPECT_EQ(p.y, 540.0f);
    EXPECT_EQ(static_cast<int32_t>(p.state), 0);
    EXPECT_EQ(p.lives, 0);
    EXPECT_EQ(p.bombs, 0);
    EXPECT_EQ(p.fireCounter, 0);
    for (const PlayerOption& o : p.options) EXPECT_EQ(o.radius, 50.0f);
    ASSERT_NE(p.shots, nullptr);
    for (int i = 0; i < Player::kShotCount; ++i) EXPECT_EQ(p.shots[i].active, 0);
}

TEST(PlayerConstruction, LoadsPicturesThenSoundsWithVolumes) {
    rec::Reset();
    Player p;
    EXPECT_TRUE(rec::Calls().empty());  // the Game decides when the files are read
    p.Load();
    std::vector<std::string> got;
    for (const rec::Call& c : rec::Calls()) {
        if (c.op == "SetSoundVolume")
            got.push_back("volume " + std::to_string(int(c.num[0])) + " " + rec::PathOf(int32_t(c.num[1])));
        else
            got.push_back(c.op + " " + c.text);
    }
    std::vector<std::string> want = {
        "LoadImageFile ./dat/img/char/atari.png",
        "LoadImageFile ./dat/img/char/shibuki/think.png",
        "LoadImageFile ./dat/img/char/shibuki/think.png",
        "LoadImageFile ./dat/img/char/bl_00.png",
        "LoadImageFile ./dat/img/char/bl_01.png",
        "LoadImageFile ./dat/img/char/bom.png",
        "LoadImageFile ./dat/img/char/velquin.png",
        "LoadSoundFile ./dat/se/cshot.wav",
        "volume 100 ./dat/se/cshot.wav",
        "LoadSoundFile ./dat/se/char_death.wav",
        "volume 200 ./dat/se/char_death.wav",
        "LoadSoundFile ./dat/se/maspa.mp3",
        "volume 200 ./dat/se/maspa.mp3",
    };
    EXPECT_EQ(got, want);
    // The same picture file is loaded twice and must give two handles, so that the normal and the
    // slow ship can be told apart in the recorded draws. Index 1 names the second load.
    EXPECT_NE(p.shipImage, p.shipSlowImage);
    EXPECT_EQ(p.shipSlowImage, rec::HandleFor("./dat/img/char/shibuki/think.png", 1));
    EXPECT_EQ(p.shotImages[1], rec::HandleFor("./dat/img/char/bl_01.png"));
    EXPECT_EQ(p.bombSound, rec::HandleFor("./dat/se/maspa.mp3"));
}

TEST(PlayerConstruction, MissingFilesLeaveInvalidHandlesAndTheShipStillFlies) {
    rec::Reset();
    rec::MarkAllMissing(true);
    Player p;
    p.Load();
    EXPECT_EQ(p.shipImage, -1);
    EXPECT_EQ(p.shotSound, -1);
    p.StartBattle(0);
    EXPECT_EQ(p.Update(336.0f, 150.0f, 0, true, false), 0);
}

TEST_F(PlayerTest, StartBattleResetsTheBattleStateOnly) {
    player.state = PlayerState::GameOver;
    player.stateTimer = -7;
    player.lockTimer = -100;
    player.lives = -1;
    player.bombs = 0;
    player.beamOn = true;
    player.invincibleTimer = -50;
    player.x = 50.0f;
    player.y = 820.0f;
    player.fireCounter = 5;
    player.markerSpin = 9;
    player.options[0].radius = 31.0f;
    player.shots[499].active = 1;
    // A value other than the default 2 shows that bombs is refilled from this field and not from a
    // constant.
    player.bombsPerLife = 4;

    player.StartBattle(2);

    EXPECT_EQ(player.state, PlayerState::Alive);
    EXPECT_EQ(player.stateTimer, 0);
    EXPECT_EQ(player.lockTimer, 0);
    EXPECT_EQ(player.shotType, 2);
    EXPECT_EQ(player.invincibleTimer, 180);
    EXPECT_EQ(player.lives, 3);
    EXPECT_EQ(player.bombs, 4);
    EXPECT_FALSE(player.beamOn);
    EXPECT_EQ(player.x, 336.0f);
    EXPECT_EQ(player.y, 540.0f);
    EXPECT_EQ(ActiveShots(), 0);
    // Not touched by the reset: the firing count, the marker's spin and the satellites' distance
    // keep their earlier values.
    EXPECT_EQ(player.fireCounter, 5);
    EXPECT_EQ(player.markerSpin, 9);
    EXPECT_EQ(player.options[0].radius, 31.0f);
}

struct MoveCase {
    const char* name;
    std::vector<int> keys;
    bool beam;
    float dx;
    float dy;
};

TEST_F(PlayerTest, MovementSpeeds) {
    // Each axis gets 6 / sqrt(2), about 4.24, so a diagonal is no faster than a straight move. The
    // factors combine: slow is a third, the beam a quarter, both together 6 / 12 = 0.5. Opposite
    // keys cancel first, so left+right+up keeps the full 6.
    const float diagonal = 6.0f / std::sqrt(2.0f);
    const MoveCase cases[] = {
        {"still", {}, false, 0.0f, 0.0f},
        {"left", {kKeyLeft}, false, -6.0f, 0.0f},
        {"right", {kKeyRight}, false, 6.0f, 0.0f},
        {"up", {kKeyUp}, false, 0.0f, -6.0f},
        {"down", {kKeyDown}, false, 0.0f, 6.0f},
        {"left+right", {kKeyLeft, kKeyRight}, false, 0.0f, 0.0f},
        {"up+down", {kKeyUp, kKeyDown}, false, 0.0f, 0.0f},
        {"left+right+up: straight up, undivided", {kKeyLeft, kKeyRight, kKeyUp}, false, 0.0f, -6.0f},
        {"up+right diagonal", {kKeyUp, kKeyRight}, false, diagonal, -diagonal},
        {"down+left diagonal", {kKeyDown, kKeyLeft}, false, -diagonal, diagonal},
        {"slow", {kKeyLeftShift, kKeyLeft}, false, -2.0f, 0.0f},
        {"slow diagonal", {kKeyLeftShift, kKeyDown, kKeyRight}, false, diagonal / 3.0f, diagonal / 3.0f},
        {"beam", {kKeyDown}, true, 0.0f, 1.5f},
        {"slow beam", {kKeyLeftShift, kKeyRight}, true, 0.5f, 0.0f},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        player.beamOn = c.beam;
        Keys({kKeyLeft, kKeyRight, kKeyUp, kKeyDown, kKeyLeftShift}, false);
        for (int key : c.keys) rec::SetKey(key, true);
        Frame();
        EXPECT_EQ(player.x, 336.0f + c.dx);
        EXPECT_EQ(player.y, 540.0f + c.dy);
        Frame();
        // Added one step at a time so that it rounds as the two moves do, since the comparison is
        // exact.
        EXPECT_EQ(player.x, 336.0f + c.dx + c.dx);
        EXPECT_EQ(player.y, 540.0f + c.dy + c.dy);
    }
}

TEST_F(PlayerTest, PressingAgainstAnEdgeStopsExactlyOnIt) {
    struct EdgeCase {
        int key;
        float x;
        float y;
    };
    const EdgeCase cases[] = {
        {kKeyLeft, 46.0f, 540.0f}, {kKeyRight, 626.0f, 540.0f}, {kKeyUp, 336.0f, 30.0f}, {kKeyDown, 336.0f, 690.0f}};
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.key);
        SetUp();
        rec::SetKey(c.key, true);
        // 120 frames could cover 720 pixels, more than the distance to any of the edges. The left
        // edge is 290 away, 48 steps of 6 and a rest of 2, so the last step must be cut short.
        for (int i = 0; i < 120; ++i) Frame();
        EXPECT_EQ(player.x, c.x);
        EXPECT_EQ(player.y, c.y);
        rec::SetKey(c.key, false);
    }
}

TEST_F(PlayerTest, SatellitesHangBelowTheShipAndArePulledInOverTwentyFrames) {
    auto expectRadius = [&](float r) {
        for (int i = 0; i < 3; ++i) {
            // 45, 90 and 135 degrees; y grows downwards, so all three point below the ship, and a
            // further 10 pixels are added. With radius 50 the middle one is at 540 + 50 + 10 =
            // 600.
            float theta = static_cast<float>(i + 1) * fm::kPi / 4.0f;
            EXPECT_EQ(player.options[i].radius, r);
            EXPECT_FLOAT_EQ(player.options[i].x, player.x + r * std::cos(theta));
            EXPECT_FLOAT_EQ(player.options[i].y, player.y + r * std::sin(theta) + 10.0f);
        }
    };
    Frame();
    expectRadius(50.0f);
    EXPECT_FLOAT_EQ(player.options[1].x, 336.0f);  // straight below
    EXPECT_FLOAT_EQ(player.options[1].y, 600.0f);
    EXPECT_LT(player.options[2].x, 336.0f);  // below-left
    EXPECT_GT(player.options[0].x, 336.0f);  // below-right

    rec::SetKey(kKeyLeftShift, true);
    // The radius shrinks by one pixel per frame: 50 - 19 = 31, then 30, where it stops.
    for (int frame = 1; frame <= 19; ++frame) Frame();
    expectRadius(31.0f);
    Frame();
    expectRadius(30.0f);
    Frame();
    expectRadius(30.0f);

    rec::SetKey(kKeyLeftShift, false);
    Frame();
    expectRadius(31.0f);
    // 19 frames are enough to get from 31 back to 50; the rest show that it stops there.
    for (int frame = 0; frame < 30; ++frame) Frame();
    expectRadius(50.0f);
}

TEST_F(PlayerTest, HitsCountOnlyAfterTheOpeningInvincibility) {
    // A stale report from an earlier battle, repeated every frame: ignored for 180 frames,
    // including the frame in which invincibleTimer reaches 0.
    for (int frame = 1; frame <= 180; ++frame) {
        Frame(1);
        ASSERT_EQ(player.state, PlayerState::Alive) << frame;
    }
    EXPECT_EQ(player.invincibleTimer, 0);
    EXPECT_EQ(player.lives, 3);
    EXPECT_EQ(Plays(player.deathSound), 0);
    Frame(1);
    EXPECT_EQ(player.lives, 2);
    EXPECT_EQ(player.state, PlayerState::Respawning);
}

TEST_F(PlayerTest, OnlyAReportOfOneKills) {
    RunUntilVulnerable();
    // The report is compared with 1, not tested for being non-zero, so these two values pass
    // without effect.
    Frame(2);
    Frame(-999);
    EXPECT_EQ(player.lives, 3);
    Frame(1);
    EXPECT_EQ(player.lives, 2);
}

TEST_F(PlayerTest, DeathAndRespawnTimeline) {
    RunUntilVulnerable();
    player.bombs = 0;
    player.beamOn = true;
    player.shots[0] = PlayerShot{1, 14, 0, 0, 336.0f, 300.0f, -fm::kHalfPi, 20.0f};
    rec::SetKey(kKeyLeft, true);  // the death frame does not move the ship
    rec::ClearCalls();

    EXPECT_EQ(Frame(1), 0);
    EXPECT_EQ(player.lives, 2);
    EXPECT_EQ(player.state, PlayerState::Respawning);
    EXPECT_EQ(player.x, 336.0f);
    EXPECT_EQ(player.y, 670.0f);
    EXPECT_EQ(player.stateTimer, -300);
    EXPECT_EQ(player.lockTimer, -150);
    // The invincibility outlasts the 300 frames of respawning, so the ship is not exposed the
    // moment it is Alive again: 420 - 301 = 119 frames are left.
    EXPECT_EQ(player.invincibleTimer, 420);
    EXPECT_EQ(player.bombs, 2);
    EXPECT_FALSE(player.beamOn);
    EXPECT_EQ(Plays(player.deathSound), 1);
    EXPECT_EQ(rec::CallsNamed("PlaySoundHandle")[0].num[1], kPlayOnce);
    EXPECT_EQ(player.shots[0].active, 1);          // shots in flight survive a death
    EXPECT_FLOAT_EQ(player.options[1].y, 730.0f);  // satellites follow the new position at once

    // Respawning (death + 1, + 2): the ship moves, but a hit cannot kill it even without invincibility.
    Frame();
    EXPECT_EQ(player.x, 330.0f);
    rec::SetKey(kKeyLeft, false);
    int32_t timer = player.invincibleTimer;
    // Forced below 0 to show that the Respawning state alone blocks the hit. Afterwards the timer
    // is put back one lower, as the frame just run would have left it.
    player.invincibleTimer = -5;
    Frame(1);
    EXPECT_EQ(player.lives, 2);
    player.invincibleTimer = timer - 1;

    for (int after = 3; after <= 300; ++after) {
        Frame();
        ASSERT_EQ(player.state, PlayerState::Respawning) << after;
    }
    // The change to Alive comes on the frame after stateTimer reaches 0, not together with it.
    EXPECT_EQ(player.stateTimer, 0);
    Frame();  // death + 301
    EXPECT_EQ(player.state, PlayerState::Alive);
    EXPECT_EQ(player.invincibleTimer, 119);
}

TEST_F(PlayerTest, NoShotOrBombInTheHundredFiftyFramesAfterADeath) {
    RunUntilVulnerable();
    Frame(1);  // death
    rec::SetKey(kKeyZ, true);
    for (int after = 1; after <= 149; ++after) {
        // lockTimer rises from -150 by one a frame, so the lock ends on frame 150. Frame 149 is
        // odd and has X up, which makes the press on frame 150 a new one.
        rec::SetKey(kKeyX, after % 2 == 0);  // a fresh press every other frame
        Frame();
    }
    EXPECT_EQ(ActiveShots(), 0);
    EXPECT_EQ(Plays(player.bombSound), 0);
    EXPECT_EQ(player.bombs, 2);
    EXPECT_EQ(player.lockTimer, -1);
    rec::SetKey(kKeyX, true);  // death + 150: the lock is over
    Frame();
    EXPECT_EQ(Plays(player.bombSound), 1);
    EXPECT_EQ(player.bombs, 1);
}

TEST_F(PlayerTest, FourthDeathEndsTheGameSixtyFramesLater) {
    // After the third death lives is 0 and the ship still flies; it takes a fourth to reach -1.
    for (int death = 1; death <= 3; ++death) {
        RunUntilVulnerable();
        Frame(1);
        ASSERT_EQ(player.lives, 3 - death);
    }
    RunUntilVulnerable();
    rec::SetKey(kKeyZ, true);
    // Nine frames of Z give three volleys, so there is something in flight for the game over to
    // clear. An ordinary death leaves the shots flying.
    for (int frame = 0; frame < 9; ++frame) Frame();
    ASSERT_GT(ActiveShots(), 0);
    rec::ClearCalls();

    EXPECT_EQ(Frame(1), 0);
    EXPECT_EQ(player.lives, -1);
    EXPECT_EQ(player.state, PlayerState::GameOver);
    EXPECT_EQ(player.stateTimer, -60);
    EXPECT_EQ(player.x, 336.0f);
    EXPECT_EQ(player.y, 820.0f);
    EXPECT_EQ(ActiveShots(), 0);
    EXPECT_EQ(Plays(player.deathSound), 1);

    rec::SetKey(kKeyLeft, true);
    rec::SetKey(kKeyX, true);
    for (int frame = 1; frame <= 59; ++frame) {
        // Hit reports and the shot, bomb and movement keys are all offered during the delay to
        // show that none of them takes effect. The 60th frame returns kGameOver in place of the
        // damage done to the boss.
        ASSERT_EQ(Frame(1, true), 0) << frame;
        ASSERT_EQ(ActiveShots(), 0);
    }
    EXPECT_EQ(Frame(1, true), Player::kGameOver);
    EXPECT_EQ(player.x, 336.0f);  // the ship no longer moves
    EXPECT_EQ(player.y, 820.0f);
    EXPECT_EQ(Plays(player.deathSound), 1);
    EXPECT_EQ(Plays(player.bombSound), 0);
    EXPECT_EQ(Plays(player.shotSound), 0);
}

}  // namespace
