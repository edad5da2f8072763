/*
 * Runs a boss battle one frame at a time as a state machine on phase, and draws it. Drive lets a
 * bomb clear bullets and shots hit familiars, then passes the frame to the step for the current
 * phase. While fighting, that step runs the attack, then the boss's own timer, movement and
 * damage, then the hit test and grazes, and draws last, so each part works on what the earlier
 * ones left. The timer is the shared clock: negative in the pause before an attack, counting up
 * from 0 during it, and restarted for the clear picture after the last one. StartBattle has to
 * come before the first Drive of a battle.
 */
#include "engine/Boss.h"

#include <cassert>
#include <cstring>
#include <string>

#include "attacks/AttackTable.h"
#include "engine/Field.h"
#include "engine/FloatMath.h"
#include "platform.h"
#include "player/Player.h"

namespace {

// --- the battle's geometry -------------------------------------------------------------
constexpr float kHomeX = field::kHomeX;
constexpr float kHomeY = field::kHomeY;
// EndAttack picks between the two exits with x < kHomeX, so a boss standing exactly at home leaves
// to the right.
constexpr float kExitLeftX = -100.0f;
constexpr float kExitRightX = 772.0f;
constexpr float kExitY = -200.0f;
// A flight ordered at timer t moves in the 60 updates after it. The return from -120 covers -119
// to -60 and the flight home from -90 covers -89 to -30, so both are over before the attack starts
// at 0.
constexpr int kMoveFrames = 60;

// --- the driver's timeline -------------------------------------------------------------
constexpr int kBattleStartTimer = -180;
// Long enough for the 60 frames of flying out (-239 to -180) and a stay outside before
// kReturnTimer can bring the boss back.
constexpr int kPauseAfterExit = -240;
constexpr int kPauseInPlace = -120;
constexpr int kReturnTimer = -120;  // exit mode 1 comes back, the battle-start fly-in
constexpr int kFlyHomeTimer = -90;  // move mode 2 flies home
constexpr int kLastCostume = 4;
constexpr int kClearGrowFrom = 120;
constexpr int kClearHoldFrom = 180;
constexpr int kClearEnd = 300;

// --- pictures and sounds ---------------------------------------------------------------
struct Sheet {
    const char* file;  // under ./dat/img/bullet/
    int columns, rows, cellWidth, cellHeight;
};

// The position in this table is the bullet kind. A row's columns times rows cells go into
// kindImages[kind]: kind 13 has 4 by 2, so 8, and kind 18 has 9, so a kindImages row must hold at
// least 9 handles.
constexpr Sheet kKindSheets[19] = {
    {"00.small.png", 8, 1, 16, 16},  {"01.barrier.png", 8, 1, 28, 30}, {"02.sparkSmall.png", 8, 1, 38, 38},
    {"03.kome.png", 8, 1, 18, 31},   {"04.umaibo.png", 8, 1, 64, 64},  {"05.sparkBig.png", 8, 1, 76, 76},
    {"06.kodama.png", 8, 1, 32, 32}, {"07.yosei.png", 8, 1, 54, 54},   {"08.ring.png", 8, 1, 36, 36},
    {"09.ame.png", 8, 1, 30, 57},    {"10.tama.png", 8, 1, 62, 62},    {"11.odama.png", 8, 1, 108, 108},
    {"12.laser.png", 8, 1, 12, 240}, {"13.ofuda.png", 4, 2, 30, 49},   {"14.star.png", 8, 1, 34, 34},
    {"15.rain.png", 8, 1, 20, 34},   {"16.rainbow.png", 8, 1, 20, 20}, {"17.bkumaibo.png", 8, 1, 28, 40},
    {"18.tubu.png", 9, 1, 12, 18},
};
// The order of kLaserSheets is tied to these rows: three bodies, then three roots. Image set 2
// draws its body from row 22 and its root from row 25.
constexpr int kFirstLaserRow = 20;
constexpr int kLaserBodyRow = 20;  // + imageSet
constexpr int kLaserRootRow = 23;  // + imageSet
constexpr Sheet kLaserSheets[6] = {
    {"laserBody0.png", 2, 1, 60, 920}, {"laserBody1.png", 2, 1, 60, 920}, {"laserBody2.png", 8, 1, 12, 240},
    {"laserRoot0.png", 2, 1, 60, 60},  {"laserRoot1.png", 2, 1, 10, 10},  {"laserRoot2.png", 2, 1, 60, 60},
};
// Nominal radius of each kind's shape; the hit circle is 0.99 of it. Kind 19 has no sheet.
constexpr double kNominalRadius[Boss::kBulletKinds] = {
    5.5, 4, 4, 5, 4.5, 9, 11, 6.5, 9, 11, 21.5, 32, 2.8, 10, 5, 6, 9, 3, 4, 5.5,
};

constexpr const char* kSeasonPictures[4] = {
    "./dat/img/char/minmin/shunmin0.png",
    "./dat/img/char/minmin/kamin0.png",
    "./dat/img/char/minmin/akikaze0.png",
    "./dat/img/char/minmin/toumin0.png",
};

void LoadSheet(const Sheet& sheet, int32_t* handlesOut) {
    std::string path = std::string("./dat/img/bullet/") + sheet.file;
    LoadImageCells(path.c_str(), sheet.columns * sheet.rows, sheet.columns, sheet.rows, sheet.cellWidth,
                   sheet.cellHeight, handlesOut, 0);
}

int32_t LoadSound(const char* path, int volume) {
    int32_t sound = LoadSoundFile(path, 3, -1);
    SetSoundVolume(volume, sound);
    return sound;
}

Colour White() { return MakeColor(255, 255, 255); }

// --- hits and grazes -------------------------------------------------------------------
constexpr float kBodyRadiusSquared = 900.0f;  // the boss's body, radius 30
constexpr float kGrazeReach = 15.0f;          // beyond a bullet's hit circle
// A familiar's state holds two things: 10 or more means it can hit and be hit, and the last digit
// chooses how it is drawn. State 12 is alive and drawn additively; state 1 is drawn but touches
// nothing.
constexpr int32_t kFamiliarAlive = 10;

float SquaredDistance(float ax, float ay, float bx, float by) {
    float dx = ax - bx;
    float dy = ay - by;
    return dx * dx + dy * dy;
}

// The two faded states are still drawn, but they neither hit the player nor give grazes.
bool CanTouch(const Bullet& b) { return b.state == BulletState::Active || b.state == BulletState::Sturdy; }

// A bullet faster than its radius would jump over the player between frames, so it is tested
// as a row of circles along its last polar move, from one move behind it; its own current
// centre is not among them, and its vx/vy drift is not part of the row.
bool BulletTouches(const Bullet& b, float r, float px, float py) {
    float r2 = r * r;
    if (b.speed <= r) return SquaredDistance(px, py, b.x, b.y) < r2;
    float back = b.angle + fm::kPi;
    float startX = b.x + fm::Cos(back) * b.speed;
    float startY = b.y + fm::Sin(back) * b.speed;
    float stepX = fm::Cos(b.angle) * r;
    float stepY = fm::Sin(b.angle) * r;
    // Being here means speed is above r, so there is at least one circle. With speed 10 and r 4
    // there are two, centred 10 and 6 behind the bullet; one radius apart, they overlap and leave
    // no gap along the path.
    int circles = static_cast<int>(b.speed / r);
    for (int k = 0; k < circles; ++k) {
        float along = static_cast<float>(k);
        if (SquaredDistance(px, py, startX + stepX * along, startY + stepY * along) < r2) return true;
    }
    return false;
}

// --- lasers ----------------------------------------------------------------------------
struct Heading {
    float x = 0.0f;
    float y = 0.0f;
};

Heading Towards(float angle) { return {fm::Cos(angle), fm::Sin(angle)}; }

// Turns laser coordinates, a distance to one side and a distance along the beam, into field
// coordinates.
LaserPoint FromRoot(const Laser& l, float across, Heading side, float along, Heading beam) {
    return {l.rootX + across * side.x + along * beam.x, l.rootY + across * side.y + along * beam.y};
}

// The body picture's top edge lies across the root (P1 top-left, P2 top-right) and its height
// runs along the beam. The hit rectangle narrows with hitScale and its ends pull in towards
// a tenth and five sixths of the length, so an opening or fading beam looks dangerous first.
void PlaceCorners(Laser& l) {
    Heading left = Towards(l.angle + fm::kHalfPi);
    Heading right = Towards(l.angle - fm::kHalfPi);
    Heading beam = Towards(l.angle);
    float w = l.halfWidth;
    float length = l.length;
    float f = l.hitScale;
    l.drawCorners[0] = FromRoot(l, w, left, 0.0f, beam);
    l.drawCorners[1] = FromRoot(l, w, right, 0.0f, beam);
    l.drawCorners[2] = FromRoot(l, w, right, length, beam);
    l.drawCorners[3] = FromRoot(l, w, left, length, beam);
    // For a length of 600, hitScale 0 gives ends at 60 and 500, 0.5 gives 30 and 550, and 1 gives
    // the full 0 to 600.
    float near = length * (1.0f - f) / 10.0f;
    float far = length * (f + (1.0f - f) * 5.0f / 6.0f);
    float hitW = w * f;
    l.hitCorners[0] = FromRoot(l, hitW, left, near, beam);
    l.hitCorners[1] = FromRoot(l, hitW, right, near, beam);
    l.hitCorners[2] = FromRoot(l, hitW, right, far, beam);
    l.hitCorners[3] = FromRoot(l, hitW, left, far, beam);
}

// The placed angle is held (or swept) from startAngle for ages 0 to sweepFrames + 1, whatever
// the attack writes meanwhile; after that the attack's angle stands.
void Sweep(Laser& l) {
    float age = static_cast<float>(l.age);
    // Zero frames means no sweep, and the test also keeps the division defined. With a sweep of 1
    // radian over 10 frames each age adds 0.1, and age 11 still writes startAngle + 1.1 before the
    // next line ends the sweep.
    if (l.sweepFrames != 0.0f) l.angle = l.startAngle + l.sweepAngle / l.sweepFrames * age;
    if (age > l.sweepFrames) l.sweepFrames = 0.0f;
}

// Seen from corner `from`, the edge to `to` and the point make an angle strictly between 0
// and a right angle: the point is past that end of the rectangle and inside both its sides.
bool WithinCorner(LaserPoint from, LaserPoint to, float px, float py) {
    float ex = to.x - from.x;
    float ey = to.y - from.y;
    float qx = px - from.x;
    float qy = py - from.y;
    // The cross product gives the side of the edge and the dot product the direction along it, so
    // the range asks for both to be positive. From (0,0) to (2,0), point (1,3) gives 6 and 2 and
    // passes; (-1,3) gives a dot product of -2 and fails.
    float angle = fm::Atan2(ex * qy - ey * qx, ex * qx + ey * qy);
    return angle > 0.0f && angle < fm::kHalfPi;
}

bool InsideHitRectangle(const Laser& l, float px, float py) {
    // Two opposite corners are enough: the first checks the near end and the left side, the second
    // the far end and the right side. This depends on the corner order PlaceCorners writes;
    // reversing an edge flips the sign of its cross product. Points exactly on an edge are
    // outside.
    return WithinCorner(l.hitCorners[0], l.hitCorners[1], px, py) &&
           WithinCorner(l.hitCorners[2], l.hitCorners[3], px, py);
}

}  // namespace

// =========================================================================================
// Construction and pools

Boss::Boss()
    : lasers(new Laser[kLaserCount]),
      familiars(new Familiar[kFamiliarCount]),
      attackTable(std::make_unique<AttackTable>()) {
    static_assert(kAttackSlots == AttackTable::kSlots);
    FillHitRadii();
    phase = BossPhase::Interval;
    timer = -120;
    timeLeft = -99;
    attackIndex = 0;
}

// Defined here and not in the header because unique_ptr needs the complete AttackTable type to
// delete it, and the header only declares that class.
Boss::~Boss() = default;

void Boss::Load() {
    LoadPictures();
    LoadSounds();
}

void Boss::LoadPictures() {
    for (int kind = 0; kind < 19; ++kind) LoadSheet(kKindSheets[kind], kindImages[kind]);
    for (int i = 0; i < 6; ++i) LoadSheet(kLaserSheets[i], kindImages[kFirstLaserRow + i]);
    for (int i = 0; i < 4; ++i) bossImages[i] = LoadImageFile(kSeasonPictures[i], 0);
    bossImages[4] = LoadImageFile("./dat/img/char/minmin/tomei.png", 0);
    circleImages[0] = LoadImageFile("./dat/img/back/image0.png", 0);
    circleImages[1] = LoadImageFile("./dat/img/back/image1.png", 0);
    markerImage = LoadImageFile("./dat/img/char/enex.png", 0);
    clearImage = LoadImageFile("./dat/img/back/clear.png", 0);
    familiarImages[0] = LoadImageFile("./dat/img/char/shikigami/sun.png", 0);
    // Familiar image 0 is the sun, so season i is image i + 1 here but costume i in bossImages.
    for (int i = 0; i < 4; ++i) familiarImages[1 + i] = LoadImageFile(kSeasonPictures[i], 0);
}

void Boss::LoadSounds() {
    shotSound1 = LoadSound("./dat/se/enemy_shot1.wav", 100);
    shotSound2 = LoadSound("./dat/se/enemy_shot2.wav", 100);
    deathSound = LoadSound("./dat/se/boss_death.wav", 200);
    hitSound = LoadSound("./dat/se/hit.wav", 50);
    finalHitSound = LoadSound("./dat/se/final_hit.wav", 100);
    countdownSound = LoadSound("./dat/se/endtime.wav", 200);
    laserSound = LoadSound("./dat/se/lazer.wav", 100);
}

void Boss::FillHitRadii() {
    // Kind 11, for example, gets 0.99 * 32 = 31.68.
    for (int kind = 0; kind < kBulletKinds; ++kind) hitRadius[kind] = static_cast<float>(0.99 * kNominalRadius[kind]);
}

int Boss::FindFreeLaser() const {
    for (int i = 0; i < kLaserCount; ++i)
        if (lasers[i].state == 0) return i;
    return -1;
}

int Boss::PlaceLaser(const LaserSpec& spec) {
    assert(spec.imageSet >= 0 && spec.imageSet < kLaserImageSets);
    assert(spec.colour >= 0 && spec.colour < kKindCells);
    int index = FindFreeLaser();
    // With all lasers in use nothing is written and the caller gets -1, which must not be used as
    // an index.
    if (index < 0) return -1;
    Laser& l = lasers[index];
    l.state = 1;
    l.age = 0;
    l.imageSet = spec.imageSet;
    l.colour = spec.colour;
    l.halfWidth = spec.halfWidth;
    l.angle = spec.angle;
    l.length = spec.length;
    l.hitScale = spec.hitScale;
    l.rootX = spec.rootX;
    l.rootY = spec.rootY;
    l.startAngle = spec.angle;
    l.sweepAngle = 0.0f;
    l.sweepFrames = 10.0f;
    // The corners are not set here. Until UpdateLasers runs, the slot still has those of the laser
    // that used it before, so a laser should be placed before that call in its frame.
    return index;
}

void Boss::UpdateLasers() {
    for (int i = 0; i < kLaserCount; ++i) {
        Laser& l = lasers[i];
        // A state above 1 still ages and sweeps here, but DrawLasers and HitLasers accept only
        // state 1.
        if (l.state <= 0) continue;
        // Corners come first, so they use the angle the attack left; the angle Sweep writes shows
        // in the corners one update later.
        PlaceCorners(l);
        Sweep(l);
        l.age = l.age + 1;
    }
}

void Boss::FreeEverything() {
    bullets.FreeAll();
    for (int i = 0; i < kLaserCount; ++i) lasers[i].state = 0;
    for (int i = 0; i < kFamiliarCount; ++i) familiars[i].state = 0;
}

// =========================================================================================
// The driver

void Boss::StartBattle(int newDifficulty) {
    assert(newDifficulty >= 0 && newDifficulty <= 2);
    x = kHomeX;
    y = -300.0f;
    moveSpeed = 0.0f;
    moveFrames = 0;
    phase = BossPhase::Interval;
    timer = kBattleStartTimer;
    timeLeft = -99;
    hp = 0;
    maxHp = 0;
    costume = 0;
    attackIndex = 0;
    moveMode = kMoveFree;
    grazeCount = 0;
    // The boss waits above the field until the timer has gone from -180 to -120; UpdateBoss then
    // sees this mode, clears it and starts the flight home.
    exitMode = ExitMode::kFlyIn;
    difficulty = newDifficulty;
    exitSignal = -1;
    spellTexture = -1;
    FreeEverything();
    for (Bullet& b : bullets) b.grazeLeft = 0;
}

void Boss::SkipToSlot(int slot) {
    assert(slot >= 0 && slot <= kLastSlot);
    attackIndex = slot;
    costume = 0;
    // Replays the costume changes of the passed slots with the same cap as UpdateBoss: three
    // passed rows with newCostume give costume 3, and five give 4. Timer and exit mode are left
    // alone, so the fly-in still happens.
    for (int passed = 0; passed < slot; ++passed)
        if (attackTable->Row(passed).setUp.exit.newCostume && costume != kLastCostume) costume = costume + 1;
}

DriveResult Boss::Drive(float playerX, float playerY, PlayerShot* shots, int damage, bool bombActive, bool talking) {
    // This comes before the attack runs, so bullets fired in this frame last at least until the
    // next one, even under a bomb.
    ClearBulletsForBomb(bombActive);
    // Also ahead of the attack, which can therefore read this frame's damageTaken.
    HitFamiliarsWithShots(shots);
    // Reset every frame, so an attack that wants a picture behind it has to set it again each time
    // it runs.
    spellTexture = -1;
    // Bodiless is driven exactly like a fight; the difference lies in the hit test and the
    // drawing, which leave out the boss's body, sprite and circle.
    switch (phase) {
        case BossPhase::Interval:
        case BossPhase::Fight:
        case BossPhase::Bodiless:
            return DriveFight(playerX, playerY, damage, talking);
        case BossPhase::Defeated:
            return DriveDefeated();
        case BossPhase::Clearing:
            return DriveClearing();
    }
    return kDriveNothing;
}

DriveResult Boss::DriveFight(float playerX, float playerY, int damage, bool talking) {
    // The attack runs before the timer moves on, so its first call sees timer 0. A conversation
    // stops both the attack and the timer, while the boss goes on moving.
    if (timer >= 0 && !talking) attackTable->Run(attackIndex, *this, playerX, playerY);
    UpdateBoss(damage, talking);
    // If UpdateBoss has just ended an attack, the pools are empty and the phase is Interval, so
    // nothing hits in that frame. After the last slot it only sets Defeated, and the remaining
    // bullets are tested once more.
    lastResult = TestPlayerHit(playerX, playerY);
    // In a frame with a hit, bullets keep their grazeLeft as well, since CountGrazes is what
    // spends it.
    if (lastResult != kDrivePlayerHit) grazeCount += CountGrazes(playerX, playerY);
    DrawBattle();
    return lastResult;
}

DriveResult Boss::DriveDefeated() {
    FreeEverything();
    phase = BossPhase::Clearing;
    timer = 0;
    PlayOnce(deathSound);
    lastResult = kDriveNothing;
    DrawBattle();
    return kDriveNothing;
}

DriveResult Boss::DriveClearing() {
    timer = timer + 1;
    DrawClearPicture();
    if (timer == kClearEnd) {
        // The timer stays at 300 and attackIndex at the last slot, so another Drive without
        // StartBattle would run that last attack again.
        phase = BossPhase::Interval;
        lastResult = kDriveBattleOver;
    } else {
        lastResult = kDriveNothing;
    }
    DrawBattle();
    return lastResult;
}

// The clear picture grows from nothing to just under twice its size in one turn, then holds.
void Boss::DrawClearPicture() {
    if (timer >= kClearGrowFrom && timer < kClearHoldFrom) {
        float frames = static_cast<float>(timer - kClearGrowFrom);
        // At timer 150 the picture is at scale 1 after half a turn; at 179 it reaches 59/30, about
        // 1.97, and the hold then continues at 2 without a visible jump.
        float scale = frames / 30.0f;
        float angle = frames * fm::kPi / 30.0f;
        DrawImageRotatedF(field::kCentreX, field::kCentreY, scale, angle, clearImage, 1, 0, 0);
    } else if (timer >= kClearHoldFrom && timer <= kClearEnd) {
        DrawImageRotatedF(field::kCentreX, field::kCentreY, 2.0, 0.0, clearImage, 1, 0, 0);
    }
}

// =========================================================================================
// Hits and grazes

void Boss::ClearBulletsForBomb(bool bombActive) {
    if (!bombActive) return;
    for (int i = 0; i < BulletPool::kSize; ++i) {
        BulletState state = bullets[i].state;
        // Sturdy and SturdyFaded bullets survive a bomb.
        if (state == BulletState::Active || state == BulletState::Faded) bullets.Free(i);
    }
}

// A familiar is looked at once, before its shots: shots later in the loop still hit one that
// an earlier shot freed. Familiars not alive keep last frame's damageTaken.
void Boss::HitFamiliarsWithShots(PlayerShot* shots) {
    for (int i = 0; i < kFamiliarCount; ++i) {
        Familiar& f = familiars[i];
        if (f.state < kFamiliarAlive) continue;
        f.damageTaken = 0;
        // Tested after the reset, so damageTaken is cleared even when there are no shots.
        if (shots == nullptr) continue;  // a battle driven without a player
        float r2 = f.radius * f.radius;
        for (int s = 0; s < Player::kShotCount; ++s) {
            PlayerShot& shot = shots[s];
            if (shot.active <= 0 || SquaredDistance(shot.x, shot.y, f.x, f.y) >= r2) continue;
            shot.active = 0;
            // With hp 5 and three touching shots of damage 3, hp goes to 2, -1 and -4. The second
            // shot frees the familiar, the third is still used up, and damageTaken ends at 9.
            f.hp = f.hp - shot.damage;
            f.damageTaken = f.damageTaken + shot.damage;
            if (f.hp <= 0) f.state = 0;
        }
    }
}

DriveResult Boss::TestPlayerHit(float px, float py) {
    // Touching the body returns before HitBullets, so bullets at the same spot are not freed in
    // that frame.
    if (phase == BossPhase::Fight && SquaredDistance(px, py, x, y) < kBodyRadiusSquared) return kDrivePlayerHit;
    if (HitBullets(px, py)) return kDrivePlayerHit;
    if (HitLasers(px, py)) return kDrivePlayerHit;
    if (HitFamiliars(px, py)) return kDrivePlayerHit;
    return kDriveNothing;
}

// Every bullet touching the player is handled, so several Active ones can vanish at once.
float Boss::HitRadiusOf(const Bullet& b) const {
    assert(b.kind >= 0 && b.kind < kBulletKinds);
    return hitRadius[b.kind];
}

bool Boss::HitBullets(float px, float py) {
    bool hit = false;
    for (int i = 0; i < BulletPool::kSize; ++i) {
        const Bullet& b = bullets[i];
        if (!CanTouch(b) || !BulletTouches(b, HitRadiusOf(b), px, py)) continue;
        hit = true;
        // A Sturdy bullet stays after a hit and can hit again in the next frame.
        if (b.state == BulletState::Active) bullets.Free(i);
    }
    return hit;
}

bool Boss::HitLasers(float px, float py) const {
    for (int i = 0; i < kLaserCount; ++i) {
        const Laser& l = lasers[i];
        // A laser with hitScale 0 is drawn but harmless, which lets an attack show a beam before
        // it becomes dangerous.
        if (l.state == 1 && l.hitScale > 0.0f && InsideHitRectangle(l, px, py)) return true;
    }
    return false;
}

bool Boss::HitFamiliars(float px, float py) const {
    for (int i = 0; i < kFamiliarCount; ++i) {
        const Familiar& f = familiars[i];
        if (f.state >= kFamiliarAlive && SquaredDistance(f.x, f.y, px, py) < f.radius * f.radius) return true;
    }
    return false;
}

int Boss::CountGrazes(float px, float py) {
    int grazes = 0;
    for (Bullet& b : bullets) {
        if (!CanTouch(b)) continue;
        float ring = HitRadiusOf(b) + kGrazeReach;
        // Only the current centre counts here, not the row of circles used for hits. A bullet
        // gives at most one graze per frame, so grazeLeft 3 takes three frames within the ring to
        // use up.
        if (SquaredDistance(px, py, b.x, b.y) < ring * ring && b.grazeLeft > 0) {
            b.grazeLeft = b.grazeLeft - 1;
            grazes = grazes + 1;
        }
    }
    return grazes;
}

// =========================================================================================
// The boss's own step

void Boss::UpdateBoss(int damage, bool talking) {
    if (!talking) timer = timer + 1;
    ApplyMove();
    CountDownSeconds();
    exitSignal = 0;
    TakeDamage(damage);
    // hp is also 0 throughout the pause, so without the phase test every paused frame would end
    // another attack. For the same reason hp must be above 0 by the time the phase leaves
    // Interval.
    if (hp == 0 && phase != BossPhase::Interval) EndAttack();
    // After an exit that leaves, this waits until the timer has climbed from -240 to -120. After a
    // pause in place, EndAttack has just set -120, so the costume changes in the same frame.
    if (hp == 0 && ExitMode::Of(exitMode).newCostume && timer == kReturnTimer) {
        if (costume != kLastCostume) costume = costume + 1;
        MoveTo(kHomeX, kHomeY, kMoveFrames);
    }
    if (exitMode == ExitMode::kFlyIn && timer == kReturnTimer) {
        exitMode = 0;
        MoveTo(kHomeX, kHomeY, kMoveFrames);
    }
    if (moveMode == kMoveFliesHome && timer == kFlyHomeTimer) MoveTo(kHomeX, kHomeY, kMoveFrames);
    // Measured after EndAttack may have advanced attackIndex, so the width belongs to the name
    // DrawStatus will show.
    const char* name = attackTable->Name(attackIndex);
    nameWidth = TextWidthDefaultFont(name, static_cast<int>(std::strlen(name)), 0);
}

void Boss::ApplyMove() {
    // In kMoveStill the remaining frames are not used up, so an interrupted move continues once
    // the mode changes.
    if (moveFrames <= 0 || moveMode == kMoveStill) return;
    moveFrames = moveFrames - 1;
    x = x + fm::Cos(moveAngle) * moveSpeed;
    y = y + fm::Sin(moveAngle) * moveSpeed;
}

void Boss::CountDownSeconds() {
    // The remainder of a negative timer is never positive in C++, so no second passes during the
    // pause. During an attack they pass at 59, 119 and so on; a limit of 60 runs out at 3599. A
    // timeLeft of 0 or less, such as -99, is not counted down.
    if (timer % 60 != 59 || timeLeft <= 0) return;
    timeLeft = timeLeft - 1;
    if (timeLeft <= 5) PlayOnce(countdownSound);
}

// Defeat and time-out are one event: either leaves hp at 0.
void Boss::TakeDamage(int damage) {
    hp = hp - damage;
    // Uses the hp left after this hit: with maxHp 1000 the final sound starts at 99.
    if (damage > 0) PlayOnce(hp < maxHp / 10 ? finalHitSound : hitSound);
    // Only exactly 0 is a time-out, so the -99 set at the start of a battle does not end anything.
    if (hp < 0 || timeLeft == 0) hp = 0;
}

void Boss::EndAttack() {
    if (attackIndex >= kLastSlot) {
        phase = BossPhase::Defeated;
        return;
    }
    phase = BossPhase::Interval;
    // Drops what is left of a hop, which would otherwise carry on through a pause in place.
    moveFrames = 0;
    if (ExitMode::Of(exitMode).leaves) {
        MoveTo(x < kHomeX ? kExitLeftX : kExitRightX, kExitY, kMoveFrames);
        exitSignal = 1;
        timer = kPauseAfterExit;
    } else {
        timer = kPauseInPlace;
    }
    // Moves on only after the exit has been chosen; exitMode keeps its value, because the return
    // at -120 still reads it.
    attackIndex = attackIndex + 1;
    FreeEverything();
}

void Boss::MoveTo(float tx, float ty, int frames) {
    moveFrames = frames;
    float dx = tx - x;
    float dy = ty - y;
    moveAngle = fm::Atan2(dy, dx);
    // frames must be above 0. From (100,100) to (400,500) in 60 frames the distance is 500, so
    // ApplyMove adds about 8.33 per frame along moveAngle.
    moveSpeed = fm::Sqrt(dx * dx + dy * dy) / static_cast<float>(frames);
}

// A random hop near the current position, mirrored two times in three when it would carry
// the boss further into an outer quarter of the field; it stays within the ship's frame
// across and in the top third of the field.
void Boss::Wander(int frames) {
    moveFrames = frames;
    // The target lies within 100 to either side, and from 60 above to 40 below, so hops lean
    // upward.
    float tx = x + static_cast<float>(RandomUpTo(2000)) / 10.0f - 100.0f;
    float ty = y + static_cast<float>(RandomUpTo(1000)) / 10.0f - 60.0f;
    bool outward = (x < 168.0f && tx < x) || (x > 504.0f && tx > x);
    // Mirroring reflects the target about the boss: from x 150, a target of 90 becomes 210. The
    // third random number is drawn only for an outward hop, so the count of draws per call varies.
    if (outward && RandomUpTo(2) != 0) tx = 2.0f * x - tx;
    // The limits apply before the speed is worked out, so a shortened hop is slower but still
    // takes all its frames.
    if (tx < field::kShipMinX) tx = field::kShipMinX;
    if (tx > field::kShipMaxX) tx = field::kShipMaxX;
    if (ty < field::kShipMinY) ty = field::kShipMinY;
    if (ty > 230.0f) ty = 230.0f;
    float dx = tx - x;
    float dy = ty - y;
    moveAngle = fm::Atan2(dy, dx);
    moveSpeed = fm::Sqrt(dx * dx + dy * dy) / static_cast<float>(frames);
}

void Boss::PlayOnce(int32_t sound) { PlaySoundHandle(sound, kPlayOnce, 1); }

// =========================================================================================
// Drawing, back to front

void Boss::DrawBattle() {
    SetBilinear(1);
    DrawCircle();
    DrawBossSprite();
    DrawFamiliars();
    DrawLasers();
    DrawBullets();
    DrawStatus();
    DrawImageAt(static_cast<int>(x) - 10, 700, markerImage, 1);
    SetBilinear(0);
}

// Spell cards (odd exit modes) turn the second circle; it breathes and turns with the timer.
void Boss::DrawCircle() {
    if (phase != BossPhase::Fight) return;
    float t = static_cast<float>(timer);
    // The scale swings between 0.2 and 0.4, and the circle takes about 565 frames for a full turn.
    float scale = 0.3f + 0.1f * fm::Sin(t / 100.0f);
    float angle = t / 90.0f;
    DrawImageRotatedF(x, y, scale, angle, circleImages[ExitMode::Of(exitMode).spellCard ? 1 : 0], 1, 0, 0);
}

void Boss::DrawBossSprite() {
    if (phase != BossPhase::Interval && phase != BossPhase::Fight) return;
    assert(costume >= 0 && costume < kCostumes);
    DrawImageRotatedF(x, y, 1.0, 0.0, bossImages[costume], 1, 0, 0);
}

void Boss::DrawFamiliars() {
    for (int i = 0; i < kFamiliarCount; ++i) {
        const Familiar& f = familiars[i];
        int look = f.state % 10;
        if (look != 1 && look != 2) continue;
        assert(f.image >= 0 && f.image < kFamiliarImages);
        if (look == 2) SetBlendMode(kBlendAdd, 100);
        DrawImageRotatedF(f.x, f.y, 1.0, f.angle + fm::kHalfPi, familiarImages[f.image], 1, 0, 0);
        // Blending is global drawing state, so it is put back before the next picture.
        if (look == 2) SetBlendMode(kBlendNone, 0);
    }
}

// Each beam's root picture, then its body stretched over the drawn corners.
void Boss::DrawLasers() {
    for (int i = 0; i < kLaserCount; ++i) {
        const Laser& l = lasers[i];
        if (l.state != 1) continue;
        assert(l.imageSet >= 0 && l.imageSet < kLaserImageSets);
        assert(l.colour >= 0 && l.colour < kKindCells);
        DrawImageRotatedF(l.rootX, l.rootY, 1.0, 0.0, kindImages[kLaserRootRow + l.imageSet][l.colour], 1, 0, 0);
        const LaserPoint* p = l.drawCorners;
        DrawImageQuadF(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y,
                       kindImages[kLaserBodyRow + l.imageSet][l.colour], 1);
    }
}

void Boss::DrawBullets() {
    for (const Bullet& b : bullets) {
        if (!b.IsLive()) continue;
        assert(b.kind >= 0 && b.kind < kBulletKinds && b.colour >= 0 && b.colour < kKindCells);
        bool faded = b.state == BulletState::Faded || b.state == BulletState::SturdyFaded;
        if (faded) SetBlendMode(kBlendAlpha, 64);
        // Angles are counted from the x axis, so the added quarter turn lines a picture stored
        // upright up with its heading.
        DrawImageRotatedF(b.x, b.y, 1.0, b.angle + fm::kHalfPi, kindImages[b.kind][b.colour], 1, 0, 0);
        if (faded) SetBlendMode(kBlendNone, 0);
    }
}

void Boss::PrepareNames() const {
    for (int slot = 0; slot < AttackTable::kSlots; ++slot)
        platform_hooks::PrepareText(attackTable->Name(slot), White(), 0, 0);
}

// Hit-point bar, seconds left and, while an attack runs, its name right-aligned at 626.
void Boss::DrawStatus() {
    // The test keeps maxHp 0 out of the division. The bar is 580 wide: 250 of 1000 ends at 191 and
    // a full one at 626, level with the right end of the name. hp * 580 is int arithmetic, so hp
    // has to stay below about 3.7 million.
    if (maxHp > 0) DrawRectangle(46, 15, 46 + hp * 580 / maxHp, 25, White(), 1);
    DrawTextFormattedDefaultFont(642, 10, White(), "%3d", timeLeft);
    if (timer >= 0) DrawTextDefaultFont(626 - nameWidth, 40, attackTable->Name(attackIndex), White(), 0);
}
