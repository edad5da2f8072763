#pragma once

#include <cassert>
#include <memory>

#include "engine/Bullet.h"
#include "engine/BulletSpec.h"
#include "engine/FreeSlotMap.h"

// The boss's 10000 bullets, allocated once, with an exact map of the free slots.
//
// The rule that keeps the map exact: a bullet's `state` changes only through this pool —
// Spawn (free -> live), Free (-> free), SetState (any change), FreeAll; Hold and Release
// take a free slot out of the map for a moment and put it back. The `state` field is
// read-only everywhere else, so the compiler holds the rule; every other field is free for
// the attacks to write.
class BulletPool {
public:
    static constexpr int kSize = 10000;

    BulletPool();
    BulletPool(const BulletPool&) = delete;
    BulletPool& operator=(const BulletPool&) = delete;

    // The smallest free index, else -1; as a walk from index 0 would find it.
    int FindFree() const { return freeSlots.Lowest(); }
    // Writes the given fields into the lowest free slot with grazeLeft 1 and age 0; the index, or -1
    // when the pool is full (the bullet is then skipped).
    int Spawn(const BulletSpec& spec);
    void Free(int index) { SetState(index, BulletState::Free); }
    void Free(Bullet& bullet) { Free(IndexOf(bullet)); }
    void SetState(int index, BulletState state);
    void FreeAll();

    // Keeps the lowest free slot from the spawns that follow, without making a bullet of it, so
    // they take the slots after it; the index, or -1 when the pool is full. Release gives the
    // slot back. While it is held the slot is neither free nor live: nothing draws, moves or
    // hits it, and FreeAll releases it too.
    int Hold();
    void Release(int index);

    // One frame of motion for every live bullet; removes those beyond the left, right or
    // bottom margin once they are older than their grace.
    void MoveAll();

    Bullet& operator[](int index) {
        assert(index >= 0 && index < kSize);
        return records[index];
    }
    const Bullet& operator[](int index) const {
        assert(index >= 0 && index < kSize);
        return records[index];
    }
    Bullet* begin() { return records.get(); }
    Bullet* end() { return records.get() + kSize; }
    const Bullet* begin() const { return records.get(); }
    const Bullet* end() const { return records.get() + kSize; }
    int IndexOf(const Bullet& bullet) const { return static_cast<int>(&bullet - records.get()); }

private:
    std::unique_ptr<Bullet[]> records;
    FreeSlotMap<kSize> freeSlots;
};
