#include "attacks/SeasonFamiliarsAttack.h"

#include "attacks/AttackHelpers.h"
#include "engine/Boss.h"
#include "engine/FloatMath.h"

namespace {

// --- the familiars -------------------------------------------------------------------------
constexpr int kSpring = 0;  // familiar records; each draws the season picture image = record + 1
constexpr int kSummer = 1;
constexpr int kAutumn = 2;
constexpr int kWinter = 3;
constexpr int kSeasons = 4;
constexpr int32_t kAliveOpaque = 11;
constexpr float kFamiliarRadius = 50.0f;
constexpr float kEllipseHalfWidth = 300.0f;
constexpr float kEllipseHalfHeight = 100.0f;
constexpr float kTurnFrames = 240.0f;  // half a turn

// --- the streams -------------------------------------------------------------------------------
constexpr int kQuietFrames = 120;  // nothing is fired in the first two seconds

struct Streams {
    int springEvery, springRing;
    int summerEvery, summerRing;
    int autumnPeriod, autumnCharms;
    int beamLife;
    int starsPerSpray;
};
constexpr attack::PerDifficulty<Streams> kStreams{
    {60, 4, 150, 4, 300, 2, 300, 1},
    {50, 5, 120, 8, 240, 4, 420, 3},
    {30, 6, 90, 12, 180, 6, 540, 6},
};

constexpr int kRainKind = 15;
constexpr int kRainColour = 2;
constexpr int kRainGrace = 100;
constexpr float kInnerRing = 15.0f;
constexpr float kOuterRing = 30.0f;
constexpr int kBarrierKind = 1;
constexpr int kThrownGrace = 180;
constexpr float kThrowGravity = 0.04f;
constexpr int kThrowFallsUntilAge = 240;

constexpr int kDropKind = 9;
constexpr int kDropColour = 4;
constexpr int kDropGrace = 300;
constexpr float kDropSpeed = 1.5f;
constexpr int kBallKind = 11;
constexpr int kBallColour = 3;

constexpr int kAutumnVolleysFor = 120;
constexpr int kAutumnVolleyEvery = 10;
constexpr int kCharmKind = 13;
constexpr float kCharmSpeed = 5.0f;
constexpr float kCharmTurn = 0.007f;

constexpr int kBeamEvery = 600;
constexpr float kBeamLength = 1200.0f;
constexpr float kBeamThinHalfWidth = 5.0f;
constexpr float kOpening = 150.0f;
constexpr float kOpeningLevel2 = 200.0f;
constexpr int kStarKind = 14;
constexpr float kStarSpeed = 4.0f;
constexpr float kStarSpin = 0.10471976f;

enum Tag : int32_t {
    kCharm = 0,
    kRainInner = 10,
    kRainOuter = 11,
    kThrown = 12,
    kDrop = 20,
    kBall = 21,
    kDropBack = 22,
    kCharmLeft = 30,  // curls the way the volleys turn during the first period of two
    kCharmRight = 31,
    kStar = 40,
};

}  // namespace

bool SeasonFamiliarsAttack::Level2(const Boss& boss) { return boss.hp <= (2 * boss.maxHp) / 3 || boss.timeLeft < 90; }

bool SeasonFamiliarsAttack::Level3(const Boss& boss) { return boss.hp <= boss.maxHp / 3 || boss.timeLeft < 60; }

void SeasonFamiliarsAttack::Run(Boss& boss, float playerX, float playerY) {
    const int t = boss.timer;
    if (t == 0) PlaceFamiliars(boss);
    const Streams s = kStreams[boss.difficulty];
    const float fullOpening = Level2(boss) ? kOpeningLevel2 : kOpening;
    if (t >= kQuietFrames) {
        if (t % s.springEvery == 0) Spring(boss);
        if (t % s.summerEvery == 0) Summer(boss);
        if (t % s.autumnPeriod < kAutumnVolleysFor) Autumn(boss);
        if (t % kBeamEvery == 0) Winter(boss, playerX, playerY);
    }
    CircleAndPassOnDamage(boss);
    SteerBeams(boss, fullOpening);
    RunScripts(boss, playerX, playerY);
    boss.UpdateLasers();
    boss.MoveBullets();
}

// Each starts on the boss, upright, with the boss's full hit points.
void SeasonFamiliarsAttack::PlaceFamiliars(Boss& boss) {
    for (int i = 0; i < kSeasons; ++i) {
        Familiar& f = boss.familiars[i];
        f.state = kAliveOpaque;
        f.image = i + 1;
        f.x = boss.x;
        f.y = boss.y;
        f.angle = -fm::kHalfPi;
        f.radius = kFamiliarRadius;
        f.hp = boss.maxHp;
        f.damageTaken = 0;
    }
}

// Rain drops that hang where they were fired; a second ring between them from level 2, and
// from level 3 a barrier bullet tossed up beside each drop.
void SeasonFamiliarsAttack::Spring(Boss& boss) {
    const Familiar& f = boss.familiars[kSpring];
    const int n = kStreams[boss.difficulty].springRing;
    const float base = attack::RandomAngle();
    for (int k = 0; k < n; ++k) {
        const float a = attack::RingAngle(k, n) + base;
        boss.SpawnBullet({.x = f.x + kInnerRing * fm::Cos(a),
                          .y = f.y + kInnerRing * fm::Sin(a),
                          .angle = a,
                          .kind = kRainKind,
                          .colour = kRainColour,
                          .graceFrames = kRainGrace,
                          .tag = kRainInner});
        if (Level2(boss)) {
            const float outer = attack::RingAngle(k, n) + fm::kPi / static_cast<float>(n) + base;
            boss.SpawnBullet({.x = f.x + kOuterRing * fm::Cos(outer),
                              .y = f.y + kOuterRing * fm::Sin(outer),
                              .angle = outer,
                              .kind = kRainKind,
                              .colour = kRainColour,
                              .graceFrames = kRainGrace,
                              .tag = kRainOuter});
        }
        if (Level3(boss)) {
            const float vx = static_cast<float>(RandomUpTo(400)) / 100.0f - 2.0f;
            const float vy = -static_cast<float>(RandomUpTo(300)) / 100.0f - 3.0f;
            boss.SpawnBullet({.x = f.x + kOuterRing,
                              .y = f.y,
                              .vx = vx,
                              .vy = vy,
                              .kind = kBarrierKind,
                              .colour = kRainColour,
                              .graceFrames = kThrownGrace,
                              .tag = kThrown});
        }
    }
    attack::PlayShotSound(boss.shotSound1);
}

// A ring of drops; from level 2 a great ball that waits and then rolls at the player, and
// from level 3 a second ring that turns round and flies back.
void SeasonFamiliarsAttack::Summer(Boss& boss) {
    const Familiar& f = boss.familiars[kSummer];
    const int n = kStreams[boss.difficulty].summerRing;
    const float base = attack::RandomAngle();
    // The second ring at level 3 lies on the first; only its tag (its script) differs.
    auto ring = [&](int32_t tag) {
        for (int k = 0; k < n; ++k)
            boss.SpawnBullet({.x = f.x,
                              .y = f.y,
                              .angle = attack::RingAngle(k, n) + base,
                              .speed = kDropSpeed,
                              .kind = kDropKind,
                              .colour = kDropColour,
                              .graceFrames = kDropGrace,
                              .tag = tag});
    };
    ring(kDrop);
    if (Level2(boss)) boss.SpawnBullet({.x = f.x, .y = f.y, .kind = kBallKind, .colour = kBallColour, .tag = kBall});
    if (Level3(boss)) ring(kDropBack);
    attack::PlayShotSound(boss.shotSound2);
}

// Twelve volleys at the start of every period, turning with +t/31 in the first period of
// two and with -t/31 in the second; at level 3 the charms curl the same way.
void SeasonFamiliarsAttack::Autumn(Boss& boss) {
    const int t = boss.timer;
    const int period = kStreams[boss.difficulty].autumnPeriod;
    if (t % period == 0) autumnPhase = RandomUpTo(62831);
    if (t % kAutumnVolleyEvery != 0) return;
    const Familiar& f = boss.familiars[kAutumn];
    const bool firstHalf = t % (2 * period) < period;
    const int s = firstHalf ? t : -t;
    int n = kStreams[boss.difficulty].autumnCharms;
    if (Level2(boss)) n = n + 1;
    if (Level3(boss)) n = n + 1;
    for (int k = 0; k < n; ++k) {
        const float angle = static_cast<float>(s) / 31.0f + attack::RingAngle(k, n) +
                            static_cast<float>(autumnPhase) / 10000.0f;
        const int colour = RandomUpTo(7);
        const int32_t tag = Level3(boss) ? (firstHalf ? kCharmLeft : kCharmRight) : kCharm;
        boss.SpawnBullet({.x = f.x,
                          .y = f.y,
                          .angle = angle,
                          .speed = kCharmSpeed,
                          .kind = kCharmKind,
                          .colour = colour,
                          .tag = tag});
    }
    attack::PlayShotSound(boss.shotSound1);
}

// Every ten seconds: a beam from the winter familiar aimed at where the player stands now.
void SeasonFamiliarsAttack::Winter(Boss& boss, float playerX, float playerY) {
    const Familiar& f = boss.familiars[kWinter];
    beamTargetX = playerX;
    beamTargetY = playerY;
    boss.PlaceLaser({.halfWidth = kBeamThinHalfWidth,
                     .angle = attack::Aim(f.x, f.y, beamTargetX, beamTargetY),
                     .length = kBeamLength,
                     .rootX = f.x,
                     .rootY = f.y});
    attack::PlayShotSound(boss.laserSound);
}

// One turn in 480 frames; spring leads, each season a quarter turn behind the one before.
// A familiar freed this frame by the player's shots is skipped, and its last damage with it.
void SeasonFamiliarsAttack::CircleAndPassOnDamage(Boss& boss) {
    const float turn = static_cast<float>(boss.timer) * fm::kPi / kTurnFrames;
    for (int i = 0; i < Boss::kFamiliarCount; ++i) {
        Familiar& f = boss.familiars[i];
        if (f.state < 1) continue;
        const float a = turn - static_cast<float>(f.image - 1) * fm::kPi / 2.0f;
        f.x = boss.x + kEllipseHalfWidth * fm::Cos(a);
        f.y = boss.y + kEllipseHalfHeight * fm::Sin(a);
        boss.hp = boss.hp - f.damageTaken;
    }
}

// The beam follows the winter familiar and pivots about the stored target. Thin and harmless
// at first, it opens over ages 60 to 180, hurts from 90, narrows over its last 60 frames and
// is harmless for its last 20.
void SeasonFamiliarsAttack::SteerBeams(Boss& boss, float fullOpening) {
    const int life = kStreams[boss.difficulty].beamLife;
    const Familiar& winter = boss.familiars[kWinter];
    for (int i = 0; i < Boss::kLaserCount; ++i) {
        Laser& l = boss.lasers[i];
        if (l.state < 1) continue;
        l.rootX = winter.x;
        l.rootY = winter.y;
        l.angle = attack::Aim(l.rootX, l.rootY, beamTargetX, beamTargetY);
        if (l.age >= 60 && l.age <= 180) {
            l.halfWidth = static_cast<float>(l.age - 60) * (fullOpening / 120.0f) + 5.0f;
            if (l.age == 90) l.hitScale = 0.6f;
        }
        if (l.age >= life - 60 && l.age < life) {
            l.halfWidth = static_cast<float>(life - l.age) * (fullOpening / 60.0f);
            if (l.age == life - 20) l.hitScale = 0.0f;
        }
        if (Level3(boss) && l.age >= 120 && l.age < life - 60 && l.age % 10 == 0) WinterStars(boss, l);
        if (l.age == life) l.state = 0;
    }
}

// Spinning stars sprayed from the root within 30 degrees either side of the beam.
void SeasonFamiliarsAttack::WinterStars(Boss& boss, const Laser& beam) {
    const int n = kStreams[boss.difficulty].starsPerSpray;
    for (int k = 0; k < n; ++k) {
        const float a = beam.angle + static_cast<float>(RandomUpTo(62831)) / 6.0f / 10000.0f - fm::kPi / 6.0f;
        const int colour = RandomUpTo(2) != 0 ? 7 : 0;
        boss.SpawnBullet({.x = beam.rootX,
                          .y = beam.rootY,
                          .vx = kStarSpeed * fm::Cos(a),
                          .vy = kStarSpeed * fm::Sin(a),
                          .angle = a,
                          .kind = kStarKind,
                          .colour = colour,
                          .tag = kStar});
    }
}

void SeasonFamiliarsAttack::RunScripts(Boss& boss, float playerX, float playerY) {
    for (Bullet& b : boss.bullets)
        if (b.IsLive()) StepBullet(b, playerX, playerY);
}

// By the bullet's age before this frame's motion.
void SeasonFamiliarsAttack::StepBullet(Bullet& b, float playerX, float playerY) {
    const bool launching = b.age >= 180 && b.age <= 209;
    switch (b.tag) {
        case kRainInner:
            if (launching) b.speed = b.speed + 0.13f;
            break;
        case kRainOuter:
            if (launching) b.speed = b.speed + 0.09f;
            break;
        case kThrown:
            if (b.age <= kThrowFallsUntilAge) b.vy = b.vy + kThrowGravity;
            b.angle = fm::Atan2(b.vy, b.vx);
            break;
        case kDrop:
            if (b.age == 90) b.speed = 0.0f;
            if (b.age == 180) {
                b.speed = 2.0f;
                b.angle = attack::Aim(b.x, b.y, playerX, playerY);
            }
            break;
        case kBall:
            if (b.age == 180) {
                b.speed = 2.0f;
                b.angle = attack::Aim(b.x, b.y, playerX, playerY);
            }
            break;
        case kDropBack:
            if (b.age == 90) b.speed = 0.0f;
            if (b.age == 180) b.angle = b.angle + fm::kPi;
            if (launching) b.speed = b.speed + 0.15f;
            break;
        case kCharmLeft:
            if (b.age >= 30) b.angle = b.angle + kCharmTurn;
            break;
        case kCharmRight:
            if (b.age >= 30) b.angle = b.angle - kCharmTurn;
            break;
        case kStar:
            b.angle = b.angle + kStarSpin;
            break;
        default:
            break;
    }
}
