// The names the settings file and the menu give keys and joypad buttons. Keys go by the
// DirectInput key codes the game reads; the game's own keys keep the names the replays use.
// Buttons go by SDL's game-controller button numbers, the two triggers after them.
#pragma once

#include <string>

class KeyNames {
public:
    static constexpr int kButtonCount = 23;        // SDL's 21 buttons and the two triggers
    static constexpr int kLeftTriggerButton = 21;  // the triggers count as buttons once pressed half way
    static constexpr int kRightTriggerButton = 22;

    // "z", "left", "f5"...; nullptr for a code no key has.
    static const char* OfKey(int code);
    // The code of a named key, 0 for an unknown name.
    static int KeyCode(const std::string& name);
    // The name as the menu shows it ("Z", "Left", "LShift").
    static std::string Shown(int code);

    static const char* OfButton(int button);     // "a", "back", "lefttrigger"; nullptr if none
    static int Button(const std::string& name);  // -1 for an unknown name
    static std::string ShownButton(int button);  // "A", "Back", "LT"
};
