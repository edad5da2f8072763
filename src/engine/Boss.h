#pragma once

#include <cstdint>
#include <memory>

#include "engine/BossModes.h"
#include "engine/BossPhase.h"
#include "engine/BulletPool.h"
#include "engine/BulletSpec.h"
#include "engine/Familiar.h"
#include "engine/Laser.h"
#include "engine/LaserSpec.h"

class AttackTable;
struct PlayerShot;

// The boss battle: the boss, its pools of bullets, lasers and familiars, its pictures and
// sounds, and the driver that runs the eleven attacks one after another.
class Boss {
public:
    static constexpr int kLaserCount = 100;
    static constexpr int kFamiliarCount = 10;
    static constexpr int kKindRows = 26;  // bullet kinds 0..18, 19 unused, laser sheets 20..25
    static constexpr int kKindCells = Bullet::kColours;
    static constexpr int kBulletKinds = Bullet::kKinds;
    static constexpr int kLaserImageSets = 3;
    static constexpr int kCostumes = 5;
    static constexpr int kFamiliarImages = 5;
    static constexpr int kAttackSlots = 11;
    static constexpr int kLastSlot = kAttackSlots - 1;

    Boss();  // pools, hit radii and the attack table; no platform calls
    ~Boss();
    Boss(const Boss&) = delete;
    Boss& operator=(const Boss&) = delete;
    void Load();                // pictures, then sounds with their volumes
    void PrepareNames() const;  // every attack's name, see platform_hooks::PrepareText

    // --- pools ---------------------------------------------------------------------------
    int FindFreeBullet() const { return bullets.FindFree(); }
    int FindFreeLaser() const;
    int SpawnBullet(const BulletSpec& spec) { return bullets.Spawn(spec); }
    void FreeBullet(int index) { bullets.Free(index); }
    // Writes state 1, age 0 and the given fields into the lowest free laser, holding the placed angle
    // for the first frames (startAngle = angle, sweepAngle 0, sweepFrames 10); index or -1.
    int PlaceLaser(const LaserSpec& spec);
    void MoveBullets() { bullets.MoveAll(); }
    // Corners of every live laser from its values as they are now, then one frame of its sweep
    // and age; attacks with lasers call it once per frame, next to MoveBullets.
    void UpdateLasers();

    // --- the battle ----------------------------------------------------------------------
    void StartBattle(int difficulty);
    // The battle just started begins at `slot` instead: the boss flies in as at any battle
    // start, the earlier slots are passed over and it wears the costume it would have reached
    // by then. Right after StartBattle.
    void SkipToSlot(int slot);
    // One battle frame, with the player's beam clearing bullets and the conversation holding the
    // attack.
    DriveResult Drive(float playerX, float playerY, PlayerShot* shots, int damage, bool bombActive, bool talking);
    void UpdateBoss(int damage, bool talking);
    void Wander(int frames);
    void MoveTo(float tx, float ty, int frames);
    // kDrivePlayerHit when the point touches the boss's body, a bullet, a laser or a familiar;
    // the Active bullets touching it are freed.
    DriveResult TestPlayerHit(float px, float py);
    // The grazes of this frame: bullets whose ring reaches the point and that still give one.
    // A step of Drive, only in frames without a hit; public for the benchmark.
    int CountGrazes(float px, float py);
    void DrawBattle();

    // --- pictures and sounds ----------------------------------------------------------------
    int32_t kindImages[kKindRows][kKindCells] = {};
    float hitRadius[kBulletKinds] = {};
    int32_t bossImages[kCostumes] = {};
    int32_t circleImages[2] = {};
    int32_t markerImage = 0;
    int32_t clearImage = 0;
    int32_t familiarImages[kFamiliarImages] = {};
    int32_t shotSound1 = 0;
    int32_t shotSound2 = 0;
    int32_t deathSound = 0;
    int32_t hitSound = 0;
    int32_t finalHitSound = 0;
    int32_t countdownSound = 0;
    int32_t laserSound = 0;

    // --- pools and attacks -----------------------------------------------------------------
    BulletPool bullets;
    std::unique_ptr<Laser[]> lasers;
    std::unique_ptr<Familiar[]> familiars;
    std::unique_ptr<AttackTable> attackTable;  // built once with the Boss

    // --- state -----------------------------------------------------------------------------
    float x = 0.0f;
    float y = 0.0f;
    float moveAngle = 0.0f;
    float moveSpeed = 0.0f;
    BossPhase phase = BossPhase::Interval;
    DriveResult lastResult = kDriveNothing;
    int32_t timer = -120;    // frames since the attack began; negative in the pause before it
    int32_t timeLeft = -99;  // seconds
    int32_t hp = 0;
    int32_t maxHp = 0;
    int32_t costume = 0;
    int32_t attackIndex = 0;
    MoveMode moveMode = kMoveStill;
    int32_t moveFrames = 0;
    int32_t difficulty = 0;
    int32_t grazeCount = 0;
    int32_t exitMode = 0;  // an ExitMode's Code, or ExitMode::kFlyIn
    int32_t nameWidth = 0;
    int32_t exitSignal = 0;    // 1 in the frame the boss starts to leave after an attack
    int32_t spellTexture = 0;  // -1, or the season picture behind this frame

private:
    void LoadPictures();
    void LoadSounds();
    void FillHitRadii();
    void FreeEverything();
    float HitRadiusOf(const Bullet& b) const;

    // Steps of Drive.
    void ClearBulletsForBomb(bool bombActive);
    void HitFamiliarsWithShots(PlayerShot* shots);
    DriveResult DriveFight(float playerX, float playerY, int damage, bool talking);
    DriveResult DriveDefeated();
    DriveResult DriveClearing();
    void DrawClearPicture();

    // Steps of TestPlayerHit.
    bool HitBullets(float px, float py);
    bool HitLasers(float px, float py) const;
    bool HitFamiliars(float px, float py) const;

    // Steps of UpdateBoss.
    void ApplyMove();
    void CountDownSeconds();
    void TakeDamage(int damage);
    void EndAttack();

    // Steps of DrawBattle.
    void DrawCircle();
    void DrawBossSprite();
    void DrawFamiliars();
    void DrawLasers();
    void DrawBullets();
    void DrawStatus();
    void PlayOnce(int32_t sound);
};
