/*
 * Keeps one hold count per joypad bit and folds the keyboard's counts into the same slots, so
 * readers need not know which device was used. Keyboard::Update must run first in a frame, or the
 * key holds merged here are a frame old.
 */
#include "Pad.h"

#include <algorithm>

#include "Keyboard.h"
#include "platform.h"

namespace {

struct KeyBinding {
    PadButton button;
    int key;
};

// In table order; Shot has two keys.
constexpr KeyBinding kKeyBindings[] = {
    {PadButton::Left, kKeyLeft}, {PadButton::Up, kKeyUp},          {PadButton::Right, kKeyRight},
    {PadButton::Down, kKeyDown}, {PadButton::Shot, kKeyZ},         {PadButton::Shot, kKeyEnter},
    {PadButton::Bomb, kKeyX},    {PadButton::Slow, kKeyLeftShift}, {PadButton::Abort, kKeyEscape},
};

}  // namespace

Pad::Pad() {
    // Joypad bit of each button: down 0, left 1, right 2, up 3, button k + 1 at bit 4 + k.
    slotOf[static_cast<int>(PadButton::Left)] = 1;
    slotOf[static_cast<int>(PadButton::Up)] = 3;
    slotOf[static_cast<int>(PadButton::Right)] = 2;
    slotOf[static_cast<int>(PadButton::Down)] = 0;
    slotOf[static_cast<int>(PadButton::Shot)] = 5;
    slotOf[static_cast<int>(PadButton::Bomb)] = 4;
    slotOf[static_cast<int>(PadButton::Slow)] = 8;
    slotOf[static_cast<int>(PadButton::Abort)] = 13;
}

void Pad::Update() {
    int bits = GetPadButtons(1);
    // The old count may come from a key, so a joypad bit taking over continues that hold: 10
    // becomes 11.
    for (int i = 0; i < 16; ++i) slotCount[i] = (bits & (1 << i)) ? slotCount[i] + 1 : 0;
    const Keyboard& keyboard = Keyboard::Instance();
    for (const KeyBinding& b : kKeyBindings) {
        int32_t& count = slotCount[slotOf[static_cast<int>(b.button)]];
        // With Z held for 5 frames and Enter just down, Shot stays at 5, so Pressed does not fire
        // again.
        count = std::max(count, keyboard.HeldFrames(b.key));
    }
}

int32_t Pad::HeldFrames(PadButton button) const {
    int b = static_cast<int>(button);
    if (b < 0 || b > 15) return 0;
    return slotCount[slotOf[b]];
}

void Pad::Clear() {
    for (int32_t& c : slotCount) c = 0;
}
