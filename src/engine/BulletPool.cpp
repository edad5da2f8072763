/*
 * Runs the bullets through their life: Spawn fills the lowest free record, MoveAll moves the live
 * ones and frees those that have strayed too far. The records and the map of free slots are two
 * views of one state, so changes go through SetState, while Hold, Release and FreeAll touch the
 * map directly.
 */
#include "engine/BulletPool.h"

#include <cassert>

#include "engine/FloatMath.h"

namespace {

// The field is 672 x 720; a bullet may stray 50 pixels beyond its left, right and bottom
// edges. There is no top limit: attacks throw bullets far above the field and let them fall.
constexpr float kLeftLimit = -50.0f;
constexpr float kRightLimit = 722.0f;
constexpr float kBottomLimit = 770.0f;

bool OutsideField(const Bullet& b) { return b.x < kLeftLimit || b.x > kRightLimit || b.y > kBottomLimit; }

}  // namespace

BulletPool::BulletPool() : records(new Bullet[kSize]) { freeSlots.MarkAllFree(); }

int BulletPool::Spawn(const BulletSpec& spec) {
    assert(spec.kind >= 0 && spec.kind < Bullet::kKinds);
    assert(spec.colour >= 0 && spec.colour < Bullet::kColours);
    int index = FindFree();
    if (index < 0) return -1;
    Bullet& b = records[index];
    b.x = spec.x;
    b.y = spec.y;
    b.vx = spec.vx;
    b.vy = spec.vy;
    b.angle = spec.angle;
    b.speed = spec.speed;
    b.kind = spec.kind;
    b.colour = spec.colour;
    b.graceFrames = spec.graceFrames;
    b.tag = spec.tag;
    b.grazeLeft = 1;
    b.age = 0;
    // Only this takes the slot out of the map; a spec with state Free would leave it open to the
    // next spawn.
    SetState(index, spec.state);
    return index;
}

void BulletPool::SetState(int index, BulletState state) {
    assert(index >= 0 && index < kSize);
    records[index].state = state;
    if (state == BulletState::Free)
        freeSlots.MarkFree(index);
    else
        freeSlots.MarkUsed(index);
}

int BulletPool::Hold() {
    int index = FindFree();
    if (index >= 0) freeSlots.MarkUsed(index);
    return index;
}

void BulletPool::Release(int index) {
    assert(index >= 0 && index < kSize && !records[index].IsLive() && !freeSlots.IsFree(index));
    freeSlots.MarkFree(index);
}

void BulletPool::FreeAll() {
    // A slot held across this call is free again, so a later Release of it would fail its
    // assertion.
    for (int i = 0; i < kSize; ++i) records[i].state = BulletState::Free;
    freeSlots.MarkAllFree();
}

void BulletPool::MoveAll() {
    for (int i = 0; i < kSize; ++i) {
        Bullet& b = records[i];
        if (!b.IsLive()) continue;
        b.x = b.x + (fm::Cos(b.angle) * b.speed + b.vx);
        b.y = b.y + (fm::Sin(b.angle) * b.speed + b.vy);
        b.age = b.age + 1;
        // Age has already risen: with graceFrames 0 a bullet outside goes on its first step, with
        // 60 on its 61st.
        if (OutsideField(b) && b.age > b.graceFrames) Free(i);
    }
}
