#pragma once

#include <cstdint>

#include "engine/BulletState.h"

class BulletPool;

// A bullet's state reads like a BulletState anywhere, but only the BulletPool can change it:
// the pool keeps its map of free slots in step with every change, so the lowest free slot is
// found without walking 10000 records. Use BulletPool::Spawn / Free / SetState (or the Boss's
// SpawnBullet / FreeBullet) to change it.
class BulletStateField {
public:
    BulletStateField() = default;
    BulletStateField(const BulletStateField&) = default;
    constexpr operator BulletState() const { return value; }

private:
    friend class BulletPool;
    BulletStateField& operator=(const BulletStateField&) = default;
    BulletStateField& operator=(BulletState s) {
        value = s;
        return *this;
    }
    BulletState value = BulletState::Free;
};

// One enemy bullet: a polar motion (speed along angle) plus a Cartesian one (vx, vy).
struct Bullet {
    // Kinds 0..18 have a picture sheet and 19 only a hit radius; a sheet has at most 10 cells.
    static constexpr int kKinds = 20;
    static constexpr int kColours = 10;

    float x = 0.0f;
    float y = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
    float angle = 0.0f;  // heading and drawn orientation
    float speed = 0.0f;
    BulletStateField state;
    int32_t age = 0;          // frames since spawn, advanced by the motion step
    int32_t graceFrames = 0;  // while age <= graceFrames, leaving the field does not remove it
    int32_t kind = 0;         // 0..18, row of the kind table
    int32_t colour = 0;       // cell of the kind's sheet
    int32_t tag = 0;          // free for the attack that spawned it
    int32_t grazeLeft = 0;    // grazes it can still give

    bool IsLive() const { return state != BulletState::Free; }
};
