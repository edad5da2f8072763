/*
 * Translates key codes and joypad button numbers to names and back, using two constant tables.
 * Each row pairs a plain lower-case name, which the lookups match, with a label that is only for
 * display. Keys are found by a linear search in either direction, while buttons use their number
 * as the table index. Names passed in are lower-cased before the comparison, so a name with
 * capitals in a table would never be found. Nothing here changes at run time, so the calls can
 * come in any order.
 */
#include "KeyNames.h"

#include <cctype>

namespace {

// The codes have gaps (83 is followed by 87, 88 by 156), so rows are searched for their code, not
// indexed by it. The first match wins, so codes and names must both stay unique.
struct KeyName {
    int code;
    const char* name;
    const char* shown;
};

// Every key the platform reports, by DirectInput key code.
constexpr KeyName kKeys[] = {
    {1, "esc", "Esc"},
    {2, "1", "1"},
    {3, "2", "2"},
    {4, "3", "3"},
    {5, "4", "4"},
    {6, "5", "5"},
    {7, "6", "6"},
    {8, "7", "7"},
    {9, "8", "8"},
    {10, "9", "9"},
    {11, "0", "0"},
    {12, "minus", "-"},
    {13, "equals", "="},
    {14, "backspace", "BackSpace"},
    {15, "tab", "Tab"},
    {16, "q", "Q"},
    {17, "w", "W"},
    {18, "e", "E"},
    {19, "r", "R"},
    {20, "t", "T"},
    {21, "y", "Y"},
    {22, "u", "U"},
    {23, "i", "I"},
    {24, "o", "O"},
    {25, "p", "P"},
    {26, "lbracket", "["},
    {27, "rbracket", "]"},
    {28, "enter", "Enter"},
    {29, "lctrl", "LCtrl"},
    {30, "a", "A"},
    {31, "s", "S"},
    {32, "d", "D"},
    {33, "f", "F"},
    {34, "g", "G"},
    {35, "h", "H"},
    {36, "j", "J"},
    {37, "k", "K"},
    {38, "l", "L"},
    {39, "semicolon", ";"},
    {40, "apostrophe", "'"},
    {41, "grave", "`"},
    {42, "lshift", "LShift"},
    {43, "backslash", "\\"},
    {44, "z", "Z"},
    {45, "x", "X"},
    {46, "c", "C"},
    {47, "v", "V"},
    {48, "b", "B"},
    {49, "n", "N"},
    {50, "m", "M"},
    {51, "comma", ","},
    {52, "period", "."},
    {53, "slash", "/"},
    {54, "rshift", "RShift"},
    {55, "kp_multiply", "Num *"},
    {56, "lalt", "LAlt"},
    {57, "space", "Space"},
    {58, "capslock", "CapsLock"},
    {59, "f1", "F1"},
    {60, "f2", "F2"},
    {61, "f3", "F3"},
    {62, "f4", "F4"},
    {63, "f5", "F5"},
    {64, "f6", "F6"},
    {65, "f7", "F7"},
    {66, "f8", "F8"},
    {67, "f9", "F9"},
    {68, "f10", "F10"},
    {69, "numlock", "NumLock"},
    {70, "scrolllock", "ScrollLock"},
    {71, "kp_7", "Num 7"},
    {72, "kp_8", "Num 8"},
    {73, "kp_9", "Num 9"},
    {74, "kp_minus", "Num -"},
    {75, "kp_4", "Num 4"},
    {76, "kp_5", "Num 5"},
    {77, "kp_6", "Num 6"},
    {78, "kp_plus", "Num +"},
    {79, "kp_1", "Num 1"},
    {80, "kp_2", "Num 2"},
    {81, "kp_3", "Num 3"},
    {82, "kp_0", "Num 0"},
    {83, "kp_period", "Num ."},
    {87, "f11", "F11"},
    {88, "f12", "F12"},
    {156, "kp_enter", "Num Enter"},
    {157, "rctrl", "RCtrl"},
    {181, "kp_divide", "Num /"},
    {183, "printscreen", "PrintScreen"},
    {184, "ralt", "RAlt"},
    {197, "pause", "Pause"},
    {199, "home", "Home"},
    {200, "up", "Up"},
    {201, "pageup", "PageUp"},
    {203, "left", "Left"},
    {205, "right", "Right"},
    {207, "end", "End"},
    {208, "down", "Down"},
    {209, "pagedown", "PageDown"},
    {210, "insert", "Insert"},
    {211, "delete", "Delete"},
    {219, "lgui", "LSuper"},
    {220, "rgui", "RSuper"},
    {221, "menu", "Menu"},
};

// A row's position is its button number: "lefttrigger" must stay at 21 and "righttrigger" at 22 to
// agree with the constants in the header. A row left out would leave null names at the end, which
// the comparison in Button cannot take.
struct ButtonName {
    const char* name;
    const char* shown;
};

// By SDL_GameControllerButton, then the triggers.
constexpr ButtonName kButtons[KeyNames::kButtonCount] = {
    {"a", "A"},
    {"b", "B"},
    {"x", "X"},
    {"y", "Y"},
    {"back", "Back"},
    {"guide", "Guide"},
    {"start", "Start"},
    {"leftstick", "LS"},
    {"rightstick", "RS"},
    {"leftshoulder", "LB"},
    {"rightshoulder", "RB"},
    {"dpup", "D-pad Up"},
    {"dpdown", "D-pad Down"},
    {"dpleft", "D-pad Left"},
    {"dpright", "D-pad Right"},
    {"misc1", "Misc"},
    {"paddle1", "Paddle 1"},
    {"paddle2", "Paddle 2"},
    {"paddle3", "Paddle 3"},
    {"paddle4", "Paddle 4"},
    {"touchpad", "Touchpad"},
    {"lefttrigger", "LT"},
    {"righttrigger", "RT"},
};

std::string Lower(const std::string& text) {
    std::string lower = text;
    // tolower is undefined for negative values other than EOF, which a plain char above 127 can
    // be; hence the unsigned cast.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

}  // namespace

const char* KeyNames::OfKey(int code) {
    for (const KeyName& k : kKeys)
        if (k.code == code) return k.name;
    return nullptr;
}

// "LShift" becomes "lshift" and gives 42. A digit is a name and not a code: "1" gives 2.
int KeyNames::KeyCode(const std::string& name) {
    const std::string lower = Lower(name);
    for (const KeyName& k : kKeys)
        if (lower == k.name) return k.code;
    return 0;
}

std::string KeyNames::Shown(int code) {
    for (const KeyName& k : kKeys)
        if (k.code == code) return k.shown;
    // The minus key, code 12, has this same label, so the text cannot tell an unknown code from
    // that key.
    return "-";
}

const char* KeyNames::OfButton(int button) {
    // The number indexes the table directly, so both ends are checked; the -1 that Button returns
    // ends here too.
    if (button < 0 || button >= kButtonCount) return nullptr;
    return kButtons[button].name;
}

int KeyNames::Button(const std::string& name) {
    const std::string lower = Lower(name);
    for (int b = 0; b < kButtonCount; ++b)
        if (lower == kButtons[b].name) return b;
    // 0 cannot mean unknown here, as it does for keys: it is button "a".
    return -1;
}

std::string KeyNames::ShownButton(int button) {
    if (button < 0 || button >= kButtonCount) return "-";
    return kButtons[button].shown;
}
