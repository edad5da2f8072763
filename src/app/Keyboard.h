#pragma once

#include <cstdint>

#include "Singleton.h"

// Key codes the game reads (DirectInput scan codes).
enum KeyCode : int {
    kKeyEscape = 1,
    kKeyEnter = 28,
    kKeyLeftControl = 29,
    kKeyLeftShift = 42,
    kKeyZ = 44,
    kKeyX = 45,
    kKeyUp = 200,
    kKeyLeft = 203,
    kKeyRight = 205,
    kKeyDown = 208,
};

// Frames each key has been held without a break; 0 = up.
class Keyboard : public Singleton<Keyboard> {
public:
    void Update();
    int32_t HeldFrames(int keyCode) const;
    void Clear();  // all keys up (a new run, or a test starting clean)

private:
    friend class Singleton<Keyboard>;
    Keyboard() = default;
    int32_t heldFrames[256] = {};
};
