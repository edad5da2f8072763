/*
 * Turns the platform's snapshot of keys into hold lengths; counts equal frames only if Update runs
 * once per frame.
 */
#include "Keyboard.h"

#include "platform.h"

void Keyboard::Update() {
    char keys[256] = {};
    GetAllKeyStates(keys);
    for (int k = 0; k < 256; ++k) heldFrames[k] = keys[k] ? heldFrames[k] + 1 : 0;
}

int32_t Keyboard::HeldFrames(int keyCode) const {
    if (keyCode < 0 || keyCode > 255) return 0;
    return heldFrames[keyCode];
}

void Keyboard::Clear() {
    for (int32_t& h : heldFrames) h = 0;
}
