#pragma once

#include <cstdint>

#include "Singleton.h"

enum class PadButton : int { Left = 0, Up = 1, Right = 2, Down = 3, Shot = 4, Bomb = 5, Slow = 6, Abort = 7 };

// Logical buttons merged from the first joypad and the keyboard: each count is the longest
// current hold among the button's joypad bit and its keys.
class Pad : public Singleton<Pad> {
public:
    void Update();  // after Keyboard::Update
    int32_t HeldFrames(PadButton button) const;
    bool Pressed(PadButton button) const { return HeldFrames(button) == 1; }  // on this very frame
    bool Held(PadButton button) const { return HeldFrames(button) > 0; }
    void Clear();

private:
    friend class Singleton<Pad>;
    Pad();
    int32_t slotOf[16] = {};
    int32_t slotCount[16] = {};
};
