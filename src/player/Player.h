#pragma once

#include <cstdint>
#include <memory>

#include "player/PlayerOption.h"
#include "player/PlayerShot.h"
#include "player/PlayerState.h"

// The ship the user steers: movement, lives and invincibility, satellites, shots, the bomb
// and the drawing of all of it. One per run, owned by the Game.
class Player {
public:
    static constexpr int kShotCount = 500;
    static constexpr int kShotLooks = 2;  // main and satellite shot pictures
    static constexpr int kOptionCount = 3;
    static constexpr int32_t kGameOver = -999;

    Player();     // construction values and the shot pool; no platform calls
    void Load();  // pictures, then sounds with their volumes
    void StartBattle(int32_t chosenShotType);
    // One play frame; returns the damage dealt to the boss, or kGameOver once the game-over
    // delay has run out.
    int32_t Update(float bossX, float bossY, int32_t hitReported, bool bossFighting, bool dialogueActive);
    int32_t HitBoss(float bossX, float bossY, bool bossFighting);
    int FindFreeShot() const;
    void Draw();

    int32_t bombsPerLife = 2;
    std::unique_ptr<PlayerShot[]> shots;
    PlayerOption options[kOptionCount] = {};
    PlayerState state = PlayerState{};  // meaningful from StartBattle on
    int32_t stateTimer = 0;             // runs up towards 0
    int32_t lockTimer = 0;              // shooting and bombing only while >= 0
    int32_t fireCounter = 0;            // frames of holding Shot, for the volley rhythm
    int32_t markerSpin = 0;             // hitbox-marker rotation, in 1/40 radian
    int32_t shotType = 0;               // 0 homing, 1 forward, 2 wide
    int32_t power = 200;                // 200 gives the full four-bullet main volley
    int32_t invincibleTimer = 0;        // runs down; hits are ignored while >= 0
    int32_t lives = 0;                  // spare lives
    int32_t bombs = 0;
    bool beamOn = false;
    int32_t hitboxImage = -1;
    int32_t shipImage = -1;
    int32_t shipSlowImage = -1;
    int32_t shotImages[kShotLooks] = {-1, -1};
    int32_t beamImage = -1;
    int32_t optionImage = -1;
    int32_t shotSound = -1;
    int32_t deathSound = -1;
    int32_t bombSound = -1;
    float x = 336.0f;
    float y = 540.0f;

private:
    void RunTimers();
    bool Die(int32_t hitReported);
    void Move();
    void PlaceOptions();
    void MoveShots();
    bool TriggerBomb(bool dialogueActive);
    void FireVolley(float bossX, float bossY, int32_t hitReported, bool bossFighting, bool dialogueActive);
    void FireMainBullets();
    void FireOptionBullets(float bossX, float bossY, bool bossFighting);
    void Spawn(float shotX, float shotY, float angle, int32_t damage, int32_t look);
    void DrawShip();
    void DrawOptions();
    void DrawShots();
    void DrawBeam();
    void DrawHitbox();
};
