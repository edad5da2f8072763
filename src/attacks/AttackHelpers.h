// Small helpers every attack uses, so that the attacks' own files read as their patterns: the
// random full-circle angle, aiming, ring positions, per-difficulty values and the volley sound.
#pragma once

#include <cassert>
#include <cstdint>

#include "engine/Boss.h"
#include "engine/FloatMath.h"
#include "platform.h"

namespace attack {

// One draw of 0..62831, read as 0 .. 6.2831 radians.
inline float RandomAngle() { return static_cast<float>(RandomUpTo(62831)) / 10000.0f; }

// The heading from (fromX, fromY) towards (toX, toY); straight right when they coincide.
inline float Aim(float fromX, float fromY, float toX, float toY) { return fm::Atan2(toY - fromY, toX - fromX); }

// The angle of position i of a ring of n, as the attacks compute it: i × 2π / n in floats.
inline float RingAngle(int i, int n) { return static_cast<float>(i) * fm::kTwoPi / static_cast<float>(n); }

// True on frames t = from, from + period, from + 2 period, ... (t = 0 included when from is 0).
inline bool Every(int t, int period, int from = 0) { return t >= from && t % period == 0; }

// A value for each difficulty, Easy, Normal and Hard: PerDifficulty<int> interval{20, 12, 6};
template <typename T>
struct PerDifficulty {
    T easy;
    T normal;
    T hard;

    T operator[](int difficulty) const {
        assert(difficulty >= 0 && difficulty <= 2);
        return difficulty == 0 ? easy : difficulty == 1 ? normal : hard;
    }
};

// Volleys play their shot sound once, after their bullets, even when none could be spawned.
inline void PlayShotSound(int32_t sound) { PlaySoundHandle(sound, kPlayOnce, 1); }

// The sun the summer attacks leave where the boss stands in their first frame: scenery in the
// first free familiar (drawn, never hit, never hurting), so the volleys keep coming from there
// while the boss wanders. Its index, or `kept` when no familiar is free.
inline int LeaveSun(Boss& boss, int kept) {
    for (int i = 0; i < Boss::kFamiliarCount; ++i) {
        Familiar& f = boss.familiars[i];
        if (f.state != 0) continue;
        f.state = 1;
        f.x = boss.x;
        f.y = boss.y;
        f.angle = 0.0f;
        f.image = 0;
        return i;
    }
    return kept;
}

}  // namespace attack
