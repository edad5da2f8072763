/*
 * Runs the player's ship through one frame at a time and reports the damage dealt to the boss.
 * Update first steps the timers, then handles a death or movement, places the satellites, moves
 * the flying shots, and starts a bomb or fires a volley; hits are counted and everything is drawn
 * last. The timers carry most of the rules: a death or a bomb sets them to fixed values, and later
 * frames compare them with a few thresholds, so those values depend on one another. Shots live in
 * a fixed pool that is reused slot by slot.
 */
#include "player/Player.h"

#include <algorithm>
#include <cassert>

#include "app/Pad.h"
#include "engine/Field.h"
#include "engine/FloatMath.h"
#include "platform.h"

namespace {

constexpr float kMinX = field::kShipMinX;
constexpr float kMaxX = field::kShipMaxX;
constexpr float kMinY = field::kShipMinY;
constexpr float kMaxY = field::kShipMaxY;
constexpr float kShotSpeed = 20.0f;
constexpr float kFieldEdge = field::kWidth;

bool Held(PadButton button) { return Pad::Instance().Held(button); }
bool Pressed(PadButton button) { return Pad::Instance().Pressed(button); }

struct Offset {
    float x;
    float y;
};
constexpr Offset kMainOffsets[] = {{-10.0f, -30.0f}, {10.0f, -30.0f}, {-30.0f, -10.0f}, {30.0f, -10.0f}};

// Wide shot: bullets k 0..14 come from satellite k mod 3; each group of three shares an
// angle: -90, -105, -75, -112.5 and -67.5 degrees.
constexpr float kWideAngles[] = {-fm::kHalfPi, -1.8325958f, -1.3089969f, -1.9634955f, -1.1780972f};
constexpr int kWideBullets = 15;

}  // namespace

Player::Player() : shots(std::make_unique<PlayerShot[]>(kShotCount)) {}

// Must run before the first battle frame, as the handles are -1 until then. The normal and slow
// ship handles load the same picture.
void Player::Load() {
    hitboxImage = LoadImageFile("./dat/img/char/atari.png", 0);
    shipImage = LoadImageFile("./dat/img/char/shibuki/think.png", 0);
    shipSlowImage = LoadImageFile("./dat/img/char/shibuki/think.png", 0);
    shotImages[0] = LoadImageFile("./dat/img/char/bl_00.png", 0);
    shotImages[1] = LoadImageFile("./dat/img/char/bl_01.png", 0);
    beamImage = LoadImageFile("./dat/img/char/bom.png", 0);
    optionImage = LoadImageFile("./dat/img/char/velquin.png", 0);
    shotSound = LoadSoundFile("./dat/se/cshot.wav", 3, -1);
    SetSoundVolume(100, shotSound);
    deathSound = LoadSoundFile("./dat/se/char_death.wav", 3, -1);
    SetSoundVolume(200, deathSound);
    bombSound = LoadSoundFile("./dat/se/maspa.mp3", 3, -1);
    SetSoundVolume(200, bombSound);
}

void Player::StartBattle(int32_t chosenShotType) {
    state = PlayerState::Alive;
    stateTimer = 0;
    lockTimer = 0;
    shotType = chosenShotType;
    invincibleTimer = 180;
    lives = 3;
    bombs = bombsPerLife;
    beamOn = false;
    x = field::kCentreX;
    y = 540.0f;
    for (int i = 0; i < kShotCount; ++i) shots[i].active = 0;
}

// New shots appear after MoveShots, so they first move in the next frame, yet HitBoss can already
// count them in this one. A frame that starts a bomb fires no volley.
int32_t Player::Update(float bossX, float bossY, int32_t hitReported, bool bossFighting, bool dialogueActive) {
    RunTimers();
    if (state != PlayerState::GameOver) {
        if (!Die(hitReported)) Move();
        PlaceOptions();
        MoveShots();
        if (lockTimer >= 0 && !TriggerBomb(dialogueActive))
            FireVolley(bossX, bossY, hitReported, bossFighting, dialogueActive);
    }
    int32_t damage = HitBoss(bossX, bossY, bossFighting);
    // The beam needs no aim: it deals 100 in each frame of the fight while it is on, up to 18,000
    // over a bomb's 180 frames.
    if (beamOn && bossFighting) damage += 100;
    Draw();
    // This must be tested in the very frame the timer reaches 0, because the next RunTimers would
    // set the state back to Alive.
    if (state == PlayerState::GameOver && stateTimer == 0) return kGameOver;
    return damage;
}

// The state is tested before the timer is stepped. After a death sets -300, the timer reads 0 in
// the 300th frame that follows and the ship is Alive again in the 301st.
void Player::RunTimers() {
    // Also revives a ship whose game-over delay has run out; the play screen has left the
    // battle by then and never calls again.
    if (stateTimer == 0) state = PlayerState::Alive;
    lockTimer += 1;
    stateTimer += 1;
    invincibleTimer -= 1;
    // A bomb sets the lock to -240, so the beam lasts 180 frames and shooting stays locked for 60
    // more.
    if (lockTimer == -60) beamOn = false;
}

// Returns true when the ship died in this frame.
bool Player::Die(int32_t hitReported) {
    if (hitReported != 1 || state != PlayerState::Alive || invincibleTimer >= 0) return false;
    // A battle starts with 3 spare lives, so the fourth death brings this to -1 and ends the game.
    lives -= 1;
    state = PlayerState::Respawning;
    x = field::kCentreX;
    y = 670.0f;
    stateTimer = -300;
    lockTimer = -150;
    beamOn = false;
    bombs = bombsPerLife;
    // Outlasts the 300 frames of respawning, so the ship keeps about 120 frames of protection once
    // it is Alive.
    invincibleTimer = 420;
    PlaySoundHandle(deathSound, kPlayOnce, 1);
    if (lives < 0) {
        state = PlayerState::GameOver;
        for (int i = 0; i < kShotCount; ++i) shots[i].active = 0;
        // Replaces the respawn delay set above; Update reports the game over 60 frames later.
        stateTimer = -60;
        y = 820.0f;  // below the screen, still drawn there
    }
    return true;
}

void Player::Move() {
    float dx = 0.0f;
    float dy = 0.0f;
    if (Held(PadButton::Left)) dx = -6.0f;
    // Adding instead of assigning makes Left and Right held together cancel out; Up and Down do
    // the same.
    if (Held(PadButton::Right)) dx += 6.0f;
    if (Held(PadButton::Down)) dy = 6.0f;
    if (Held(PadButton::Up)) dy -= 6.0f;
    // Keeps a diagonal at 6 pixels per frame in total, about 4.24 on each axis.
    if (dx != 0.0f && dy != 0.0f) {
        dx /= fm::Sqrt(2.0f);
        dy /= fm::Sqrt(2.0f);
    }
    if (Held(PadButton::Slow)) {
        dx /= 3.0f;
        dy /= 3.0f;
        markerSpin += 1;
    }
    if (beamOn) {
        // The slowdowns multiply: 6 pixels per frame become 1.5 under the beam, and 0.5 with Slow
        // held as well.
        dx *= 0.25f;
        dy *= 0.25f;
    } else {
        markerSpin = 0;
    }
    x = std::clamp(x + dx, kMinX, kMaxX);
    y = std::clamp(y + dy, kMinY, kMaxY);
}

// The satellites sit at 45, 90 and 135 degrees, which is below the ship because y grows downward.
// The radius changes by 1 per frame, so going between 50 and 30 takes 20 frames. At 50 the middle
// one hangs 60 pixels under the ship.
void Player::PlaceOptions() {
    bool slow = Held(PadButton::Slow);
    for (int i = 0; i < kOptionCount; ++i) {
        PlayerOption& o = options[i];
        o.radius = slow ? std::max(o.radius - 1.0f, 30.0f) : std::min(o.radius + 1.0f, 50.0f);
        float theta = static_cast<float>(i + 1) * fm::kPi / 4.0f;
        o.x = x + o.radius * fm::Cos(theta);
        o.y = y + o.radius * fm::Sin(theta) + 10.0f;
    }
}

void Player::MoveShots() {
    for (int i = 0; i < kShotCount; ++i) {
        PlayerShot& s = shots[i];
        if (s.active <= 0) continue;
        s.x += s.speed * fm::Cos(s.angle);
        s.y += s.speed * fm::Sin(s.angle);
        s.age += 1;
        // The bottom limit is reckoned from 672, like the right-hand one, not from 720.
        if (s.x < -(s.speed + 27.5f) || s.x > kFieldEdge + s.speed + 27.5f || s.y < -(s.speed + 55.0f) ||
            s.y > kFieldEdge + s.speed + 55.0f)
            s.active = 0;
    }
}

// Returns true when a bomb started in this frame.
bool Player::TriggerBomb(bool dialogueActive) {
    if (!Pressed(PadButton::Bomb) || bombs <= 0 || dialogueActive) return false;
    PlaySoundHandle(bombSound, kPlayOnce, 1);
    lockTimer = -240;
    bombs -= 1;
    beamOn = true;
    // Longer than the 240-frame lock, so no hit can cut the beam short and the ship can shoot
    // again before it becomes vulnerable.
    invincibleTimer = 300;
    return true;
}

void Player::FireVolley(float bossX, float bossY, int32_t hitReported, bool bossFighting, bool dialogueActive) {
    // A hit report cancels the volley even when invincibility absorbed it.
    if ((hitReported == 1 && state == PlayerState::Alive) || dialogueActive) return;
    if (!Held(PadButton::Shot)) {
        fireCounter = 0;
        return;
    }
    fireCounter += 1;
    // Fires on the third, sixth and ninth frame of holding Shot and so on. Letting go restarts the
    // count, while a hit report or dialogue only pauses it.
    if (fireCounter % 3 != 0) return;
    FireMainBullets();
    FireOptionBullets(bossX, bossY, bossFighting);
    PlaySoundHandle(shotSound, kPlayOnce, 1);
}

// Slow draws the four muzzles together, for example from (-30, -10) to (-10, -5).
void Player::FireMainBullets() {
    bool slow = Held(PadButton::Slow);
    for (const Offset& o : kMainOffsets) {
        float ox = slow ? o.x / 3.0f : o.x;
        float oy = slow ? o.y * 0.5f : o.y;
        Spawn(x + ox, y + oy, -fm::kHalfPi, 14, 0);
    }
}

// For the wide shot, bullet 7 leaves satellite 7 % 3 = 1 at angle 7 / 3 = 2, which is -75 degrees.
// If every bullet hits, a volley deals 240 wide, 72 homing or 144 forward, besides 56 from the
// main bullets.
void Player::FireOptionBullets(float bossX, float bossY, bool bossFighting) {
    if (shotType == 2) {
        for (int k = 0; k < kWideBullets; ++k) {
            const PlayerOption& o = options[k % kOptionCount];
            Spawn(o.x, o.y, kWideAngles[k / kOptionCount], 16, 1);
        }
        return;
    }
    for (const PlayerOption& o : options) {
        if (shotType == 0) {
            // Homing shots are aimed once, at firing, and never steer.
            float angle = bossFighting ? fm::Atan2(bossY - o.y, bossX - o.x) : -fm::kHalfPi;
            Spawn(o.x, o.y, angle, 24, 1);
        } else {
            Spawn(o.x, o.y, -fm::kHalfPi, 48, 1);
        }
    }
}

void Player::Spawn(float shotX, float shotY, float angle, int32_t damage, int32_t look) {
    int i = FindFreeShot();
    // With all 500 slots in use the bullet is silently dropped.
    if (i < 0) return;
    PlayerShot& s = shots[i];
    s.active = 1;
    s.damage = damage;
    s.age = 0;
    s.look = look;
    s.x = shotX;
    s.y = shotY;
    s.angle = angle;
    s.speed = kShotSpeed;
}

int Player::FindFreeShot() const {
    for (int i = 0; i < kShotCount; ++i)
        if (shots[i].active == 0) return i;
    return -1;
}

// Sums all shots that land in this frame and frees their slots, so each one counts once. Distances
// are compared squared: a shot must be closer than 50 pixels, and one at (30, 40) from the boss
// still misses.
int32_t Player::HitBoss(float bossX, float bossY, bool bossFighting) {
    if (!bossFighting) return 0;
    int32_t damage = 0;
    for (int i = 0; i < kShotCount; ++i) {
        PlayerShot& s = shots[i];
        if (s.active <= 0) continue;
        float dx = bossX - s.x;
        float dy = bossY - s.y;
        if (dx * dx + dy * dy < 2500.0f) {
            s.active = 0;
            damage += s.damage;
        }
    }
    return damage;
}

// Later pictures cover earlier ones, so the hitbox marker comes last to stay visible over the
// beam.
void Player::Draw() {
    SetBilinear(1);
    DrawShip();
    DrawOptions();
    DrawShots();
    if (beamOn) DrawBeam();
    if (Held(PadButton::Slow)) DrawHitbox();
    SetBilinear(0);
}

// The timer keeps falling below 0, where a C++ remainder is never positive; without the >= 0 test
// the ship would blink forever.
void Player::DrawShip() {
    // While invincible the ship shows 10 additive frames in every 30.
    bool blink = invincibleTimer >= 0 && invincibleTimer % 30 < 10;
    if (blink) SetBlendMode(kBlendAdd, 100);
    int32_t image = Held(PadButton::Slow) ? shipSlowImage : shipImage;
    DrawImageRotatedF(x, y, 1.0, 0.0, image, 1, 0, 0);
    if (blink) SetBlendMode(kBlendNone, 0);
}

void Player::DrawOptions() {
    for (const PlayerOption& o : options) DrawImageRotatedF(o.x, o.y, 1.0, 0.0, optionImage, 1, 0, 0);
}

void Player::DrawShots() {
    // The shot pictures point upward, so a shot flying straight up is drawn unrotated.
    for (int i = 0; i < kShotCount; ++i) {
        const PlayerShot& s = shots[i];
        if (s.active <= 0) continue;
        assert(s.look >= 0 && s.look < kShotLooks);
        DrawImageRotatedF(s.x, s.y, 1.0, s.angle + fm::kHalfPi, shotImages[s.look], 1, 0, 0);
    }
}

void Player::DrawBeam() {
    // The picture's top edge sits on the ship and its bottom edge 1000 pixels higher, so it is
    // shown upside down, widening upward.
    DrawImageQuadF(x - 300.0f, y, x + 300.0f, y, x + 500.0f, y - 1000.0f, x - 500.0f, y - 1000.0f, beamImage, 1);
}

void Player::DrawHitbox() {
    DrawImageRotatedF(x, y, 1.5, static_cast<float>(markerSpin) / 40.0f, hitboxImage, 1, 0, 0);
}
