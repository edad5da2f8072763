#include "attacks/CurveGraphAttack.h"

#include "attacks/AttackHelpers.h"
#include "engine/Boss.h"
#include "engine/Field.h"
#include "engine/FloatMath.h"

namespace {

// --- the cycle: plot, transform, stop, burst ------------------------------------------------
constexpr int kCycleFrames = 600;
constexpr int kPlotUntil = 120;  // inclusive
constexpr int kTransformAt = 180;
constexpr int kStopAt = 240;
constexpr int kBurstAt = 300;
constexpr float kTransformMoves = 30.0f;  // 60 moves carry a point twice its distance to the line
constexpr int kCurves = 6;

// --- the graph's points ----------------------------------------------------------------------
constexpr float kOriginX = field::kCentreX;
constexpr float kOriginY = field::kCentreY;
constexpr int kPointKind = 0;  // small
constexpr int kPointColour = 1;
constexpr int kSineCopyGrace = 300;        // copy B starts left of the field and scrolls in
constexpr float kSineScrollSpeed = 11.2f;  // 60 moves: one field's width
constexpr float kScrolledOffRight = 673.0f;
constexpr int kFirstPointTag = 1;
constexpr int kLastPointTag = kCurves;

// --- the bursts --------------------------------------------------------------------------------
struct Bursts {
    int upperRight;  // barrier ring
    int upperLeft;   // drop ring
    int lowerLeft;   // rain ring
    int lowerRight;  // thin beams
};
constexpr attack::PerDifficulty<Bursts> kBursts{{3, 3, 2, 1}, {4, 5, 4, 1}, {6, 8, 6, 2}};

struct RingLook {
    int kind, colour, tag;
};
constexpr RingLook kBarrierRing{1, 2, 11};
constexpr RingLook kDropRing{9, 5, 12};
constexpr RingLook kRainRing{15, 3, 13};
constexpr float kRingSpeed = 1.0f;

constexpr int kBeamImageSet = 1;
constexpr float kBeamLength = 1200.0f;
constexpr float kBeamThinHalfWidth = 1.0f;
constexpr int kBeamHurtsFrom = 60;  // age
constexpr float kBeamHalfWidth = 10.0f;
constexpr float kBeamHitScale = 0.5f;
constexpr int kBeamGoneAt = 240;  // age

// --- the axes --------------------------------------------------------------------------------
constexpr int kAxisY = 359;
constexpr int kAxisX = 335;
constexpr int kAxisThickness = 3;

struct Point {
    float x = 0.0f;
    float y = 0.0f;
};

// Across the whole field's width over the 120 plotting frames.
float Across(int p) { return static_cast<float>(p * 672) / 120.0f; }

bool PlotsOn(int cycle, int p, int t) {
    switch (cycle) {
        case 0:
        case 1:
        case 3:
            return p % 2 == 0;
        case 2:
        case 4:
            return p % 3 == 0;
        case 5:
            return t % 3 != 2;
        default:
            return false;
    }
}

Point Line(int p) { return {Across(p), 720.0f - static_cast<float>(p * 720) / 120.0f}; }

Point Parabola(int p) {
    const float x = Across(p);
    return {x, 720.0f - fm::Pow(x - kOriginX, 2.0f) * 0.006f - 10.0f};
}

float SineY(int p) { return 360.0f - 330.0f * fm::Sin(static_cast<float>(p) * fm::kPi / 30.0f); }

Point Lissajous(int p) {
    const float s = static_cast<float>(p) * fm::kPi / 60.0f;
    return {336.0f * fm::Cos(3.0f * s) + 336.0f, 336.0f * fm::Sin(2.0f * s) + 360.0f};
}

float Bell(float x) { return 360.0f * fm::Exp(fm::Pow(336.0f - x, 2.0f) / -20000.0f); }

Point Spiral(int p) {
    const float r = 5.0f * static_cast<float>(p);
    const float a = static_cast<float>(p) * fm::kPi / 10.0f;
    return {336.0f + r * fm::Cos(a), 360.0f + r * fm::Sin(a)};
}

void PlotPoint(Boss& boss, Point at, int tag, int graceFrames = 0) {
    boss.SpawnBullet({.state = BulletState::Sturdy,
                      .x = at.x,
                      .y = at.y,
                      .kind = kPointKind,
                      .colour = kPointColour,
                      .graceFrames = graceFrames,
                      .tag = tag});
}

void Ring(Boss& boss, float x, float y, int n, const RingLook& look) {
    const float base = attack::RandomAngle();
    for (int k = 0; k < n; ++k)
        boss.SpawnBullet({.state = BulletState::Sturdy,
                          .x = x,
                          .y = y,
                          .angle = attack::RingAngle(k, n) + base,
                          .speed = kRingSpeed,
                          .kind = look.kind,
                          .colour = look.colour,
                          .tag = look.tag});
}

// The rain rings of one burst share the orientation t / 100; each drop adds its own 0 to 0.2.
void RainRing(Boss& boss, float x, float y, int n, int t) {
    for (int k = 0; k < n; ++k) {
        const float angle = static_cast<float>(RandomUpTo(20) + t) / 100.0f + attack::RingAngle(k, n);
        boss.SpawnBullet({.state = BulletState::Sturdy,
                          .x = x,
                          .y = y,
                          .angle = angle,
                          .speed = kRingSpeed,
                          .kind = kRainRing.kind,
                          .colour = kRainRing.colour,
                          .tag = kRainRing.tag});
    }
}

void Beams(Boss& boss, float x, float y, int n) {
    for (int k = 0; k < n; ++k)
        boss.PlaceLaser({.imageSet = kBeamImageSet,
                         .halfWidth = kBeamThinHalfWidth,
                         .angle = attack::RandomAngle(),
                         .length = kBeamLength,
                         .rootX = x,
                         .rootY = y});
}

}  // namespace

void CurveGraphAttack::Run(Boss& boss, float playerX, float playerY) {
    const int t = boss.timer;
    const int cycle = t / kCycleFrames;
    const int p = t % kCycleFrames;
    if (p <= kPlotUntil && PlotsOn(cycle, p, t)) {
        PlotCurve(boss, cycle, p);
        attack::PlayShotSound(boss.shotSound1);
    }
    AgeBeams(boss);
    RunScripts(boss, p, t, playerX, playerY);
    boss.UpdateLasers();
    boss.MoveBullets();
    DrawAxes();
}

// Each point takes its own slot; a full pool skips only that point.
void CurveGraphAttack::PlotCurve(Boss& boss, int cycle, int p) {
    const int tag = cycle + 1;
    switch (cycle) {
        case 0:
            PlotPoint(boss, Line(p), tag);
            break;
        case 1:
            PlotPoint(boss, Parabola(p), tag);
            break;
        case 2:
            PlotPoint(boss, {Across(p), SineY(p)}, tag);
            PlotPoint(boss, {Across(p) - field::kWidth, SineY(p)}, tag, kSineCopyGrace);
            break;
        case 3:
            PlotPoint(boss, Lissajous(p), tag);
            break;
        case 4: {
            const float x = Across(p);
            PlotPoint(boss, {x, 360.0f + Bell(x)}, tag);
            PlotPoint(boss, {x, 360.0f - Bell(x)}, tag);
            break;
        }
        case 5:
            PlotPoint(boss, Spiral(p), tag);
            break;
        default:
            break;
    }
}

// The thin beams turn dangerous at 60 frames and vanish at 240.
void CurveGraphAttack::AgeBeams(Boss& boss) {
    for (int i = 0; i < Boss::kLaserCount; ++i) {
        Laser& l = boss.lasers[i];
        if (l.state < 1) continue;
        if (l.age == kBeamHurtsFrom) {
            l.halfWidth = kBeamHalfWidth;
            l.hitScale = kBeamHitScale;
        }
        if (l.age == kBeamGoneAt) l.state = 0;
    }
}

// One pass in slot order. A burst's bullets land in the lowest free slots: those after the
// point being burst are stepped in this same pass, those before it wait for the next frame,
// so the rain drops of one ring do not all start equally fast.
void CurveGraphAttack::RunScripts(Boss& boss, int p, int t, float playerX, float playerY) {
    for (int i = 0; i < BulletPool::kSize; ++i) {
        Bullet& b = boss.bullets[i];
        if (!b.IsLive()) continue;
        if (b.tag >= kFirstPointTag && b.tag <= kLastPointTag)
            StepGraphPoint(boss, i, p, t);
        else
            StepRingBullet(b, playerX, playerY);
    }
}

// From 180 to 239 every point travels twice its distance to its curve's mirror line; the
// sine wave scrolls one field to the right instead, and the spiral stays.
void CurveGraphAttack::StepGraphPoint(Boss& boss, int index, int p, int t) {
    Bullet& b = boss.bullets[index];
    if (p == kTransformAt) {
        switch (b.tag) {
            case 1:
                b.vy = (kOriginY - b.y) / kTransformMoves;
                break;
            case 2:
                b.vx = (kOriginX - b.x) / kTransformMoves;
                break;
            case 3:
                b.vx = kSineScrollSpeed;
                break;
            case 4:
                b.vx = (kOriginX - b.x) / kTransformMoves;
                b.vy = (kOriginY - b.y) / kTransformMoves;
                break;
            case 5:
                b.vy = b.y < kOriginY ? (180.0f - b.y) / kTransformMoves : (540.0f - b.y) / kTransformMoves;
                break;
            default:
                break;
        }
    } else if (p == kStopAt) {
        b.vx = 0.0f;
        b.vy = 0.0f;
        if (b.tag == 3 && b.x > kScrolledOffRight) boss.FreeBullet(index);
    } else if (p == kBurstAt) {
        Burst(boss, b.x, b.y, t);
        boss.FreeBullet(index);
    }
}

// By quadrant: a point on x = 336 counts as left above the axis and as right below it, and a
// point on y = 360 counts as below.
void CurveGraphAttack::Burst(Boss& boss, float x, float y, int t) {
    const Bursts n = kBursts[boss.difficulty];
    if (y < kOriginY) {
        if (x > kOriginX)
            Ring(boss, x, y, n.upperRight, kBarrierRing);
        else
            Ring(boss, x, y, n.upperLeft, kDropRing);
    } else if (x < kOriginX) {
        RainRing(boss, x, y, n.lowerLeft, t);
    } else {
        Beams(boss, x, y, n.lowerRight);
    }
}

// Barrier bullets stop and turn back 120 degrees speeding up to 3; drops stop and are thrown
// at the player; rain speeds up to about 3 over its first second.
void CurveGraphAttack::StepRingBullet(Bullet& b, float playerX, float playerY) {
    switch (b.tag) {
        case kBarrierRing.tag:
            if (b.age == 60) b.speed = 0.0f;
            if (b.age >= 90 && b.age <= 119) {
                b.speed = b.speed + 0.1f;
                b.angle = b.angle - 0.06981317f;
            }
            break;
        case kDropRing.tag:
            if (b.age == 60) b.speed = 0.0f;
            if (b.age == 120) {
                b.speed = 2.5f;
                b.angle = attack::Aim(b.x, b.y, playerX, playerY);
            }
            break;
        case kRainRing.tag:
            if (b.age < 60) b.speed = b.speed + 0.033333335f;
            break;
        default:
            break;
    }
}

// Drawn from the attack's step, so they lie over the background and the ship and under
// everything the boss draws.
void CurveGraphAttack::DrawAxes() {
    const Colour cyan = MakeColor(0, 255, 255);
    DrawLineSegment(0, kAxisY, static_cast<int>(field::kWidth), kAxisY, cyan, kAxisThickness);
    DrawLineSegment(kAxisX, 0, kAxisX, static_cast<int>(field::kHeight), cyan, kAxisThickness);
}
