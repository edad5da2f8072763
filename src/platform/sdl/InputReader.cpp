/*
 * Gathers keyboard, window and joypad input between frames and hands it to the game in its own key
 * codes and pad bits. HandleEvent notes short-lived things as they happen: taps in `tapped`,
 * presses for the window in `windowKeys`. Keys and PadBits read what is held at the moment of the
 * call, and Keys adds the taps to it. Keys and TakeWindowKeys empty what they hand over, so a
 * second caller in the same frame would miss presses. The keyboard works without Open; joypads
 * need it.
 */
#include "InputReader.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace {

// `keyCode` is an index into the 256 bytes Keys fills, so it must stay within 1 to 255; 0 is
// KeyCodeOf's answer for an unknown key.
struct KeyPair {
    SDL_Scancode scancode;
    int keyCode;
};

// SDL scancodes and the DirectInput key codes the game knows them by.
constexpr KeyPair kKeys[] = {
    {SDL_SCANCODE_ESCAPE, 1},
    {SDL_SCANCODE_1, 2},
    {SDL_SCANCODE_2, 3},
    {SDL_SCANCODE_3, 4},
    {SDL_SCANCODE_4, 5},
    {SDL_SCANCODE_5, 6},
    {SDL_SCANCODE_6, 7},
    {SDL_SCANCODE_7, 8},
    {SDL_SCANCODE_8, 9},
    {SDL_SCANCODE_9, 10},
    {SDL_SCANCODE_0, 11},
    {SDL_SCANCODE_MINUS, 12},
    {SDL_SCANCODE_EQUALS, 13},
    {SDL_SCANCODE_BACKSPACE, 14},
    {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_Q, 16},
    {SDL_SCANCODE_W, 17},
    {SDL_SCANCODE_E, 18},
    {SDL_SCANCODE_R, 19},
    {SDL_SCANCODE_T, 20},
    {SDL_SCANCODE_Y, 21},
    {SDL_SCANCODE_U, 22},
    {SDL_SCANCODE_I, 23},
    {SDL_SCANCODE_O, 24},
    {SDL_SCANCODE_P, 25},
    {SDL_SCANCODE_LEFTBRACKET, 26},
    {SDL_SCANCODE_RIGHTBRACKET, 27},
    {SDL_SCANCODE_RETURN, 28},
    {SDL_SCANCODE_LCTRL, 29},
    {SDL_SCANCODE_A, 30},
    {SDL_SCANCODE_S, 31},
    {SDL_SCANCODE_D, 32},
    {SDL_SCANCODE_F, 33},
    {SDL_SCANCODE_G, 34},
    {SDL_SCANCODE_H, 35},
    {SDL_SCANCODE_J, 36},
    {SDL_SCANCODE_K, 37},
    {SDL_SCANCODE_L, 38},
    {SDL_SCANCODE_SEMICOLON, 39},
    {SDL_SCANCODE_APOSTROPHE, 40},
    {SDL_SCANCODE_GRAVE, 41},
    {SDL_SCANCODE_LSHIFT, 42},
    {SDL_SCANCODE_BACKSLASH, 43},
    {SDL_SCANCODE_Z, 44},
    {SDL_SCANCODE_X, 45},
    {SDL_SCANCODE_C, 46},
    {SDL_SCANCODE_V, 47},
    {SDL_SCANCODE_B, 48},
    {SDL_SCANCODE_N, 49},
    {SDL_SCANCODE_M, 50},
    {SDL_SCANCODE_COMMA, 51},
    {SDL_SCANCODE_PERIOD, 52},
    {SDL_SCANCODE_SLASH, 53},
    {SDL_SCANCODE_RSHIFT, 54},
    {SDL_SCANCODE_KP_MULTIPLY, 55},
    {SDL_SCANCODE_LALT, 56},
    {SDL_SCANCODE_SPACE, 57},
    {SDL_SCANCODE_CAPSLOCK, 58},
    {SDL_SCANCODE_F1, 59},
    {SDL_SCANCODE_F2, 60},
    {SDL_SCANCODE_F3, 61},
    {SDL_SCANCODE_F4, 62},
    {SDL_SCANCODE_F5, 63},
    {SDL_SCANCODE_F6, 64},
    {SDL_SCANCODE_F7, 65},
    {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67},
    {SDL_SCANCODE_F10, 68},
    {SDL_SCANCODE_NUMLOCKCLEAR, 69},
    {SDL_SCANCODE_SCROLLLOCK, 70},
    {SDL_SCANCODE_KP_7, 71},
    {SDL_SCANCODE_KP_8, 72},
    {SDL_SCANCODE_KP_9, 73},
    {SDL_SCANCODE_KP_MINUS, 74},
    {SDL_SCANCODE_KP_4, 75},
    {SDL_SCANCODE_KP_5, 76},
    {SDL_SCANCODE_KP_6, 77},
    {SDL_SCANCODE_KP_PLUS, 78},
    {SDL_SCANCODE_KP_1, 79},
    {SDL_SCANCODE_KP_2, 80},
    {SDL_SCANCODE_KP_3, 81},
    {SDL_SCANCODE_KP_0, 82},
    {SDL_SCANCODE_KP_PERIOD, 83},
    {SDL_SCANCODE_F11, 87},
    {SDL_SCANCODE_F12, 88},
    {SDL_SCANCODE_KP_ENTER, 156},
    {SDL_SCANCODE_RCTRL, 157},
    {SDL_SCANCODE_KP_DIVIDE, 181},
    {SDL_SCANCODE_PRINTSCREEN, 183},
    {SDL_SCANCODE_RALT, 184},
    {SDL_SCANCODE_PAUSE, 197},
    {SDL_SCANCODE_HOME, 199},
    {SDL_SCANCODE_UP, 200},
    {SDL_SCANCODE_PAGEUP, 201},
    {SDL_SCANCODE_LEFT, 203},
    {SDL_SCANCODE_RIGHT, 205},
    {SDL_SCANCODE_END, 207},
    {SDL_SCANCODE_DOWN, 208},
    {SDL_SCANCODE_PAGEDOWN, 209},
    {SDL_SCANCODE_INSERT, 210},
    {SDL_SCANCODE_DELETE, 211},
    {SDL_SCANCODE_LGUI, 219},
    {SDL_SCANCODE_RGUI, 220},
    {SDL_SCANCODE_APPLICATION, 221},
};

struct ButtonBit {
    SDL_GameControllerButton button;
    int bit;
};

// Bits 10 and 11 are absent because SDL reports the triggers as axes, not buttons; PadBits adds
// them itself. The d-pad's bits 0 to 3 must agree with those of StickBits, since both are merged.
constexpr ButtonBit kButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 2},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, 3},
    {SDL_CONTROLLER_BUTTON_B, 4},
    {SDL_CONTROLLER_BUTTON_A, 5},
    {SDL_CONTROLLER_BUTTON_X, 6},
    {SDL_CONTROLLER_BUTTON_Y, 7},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 8},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 9},
    {SDL_CONTROLLER_BUTTON_BACK, 12},
    {SDL_CONTROLLER_BUTTON_START, 13},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, 14},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 15},
};

constexpr int kTriggerThreshold = 16384;                 // half way: a trigger pulled that far counts as pressed
// Numbered right after SDL's own buttons, so a layout can name a trigger like a button. Pressed
// shifts 1 by these numbers, so they must stay below 31.
constexpr int kLeftTrigger = SDL_CONTROLLER_BUTTON_MAX;  // the triggers' numbers as buttons
constexpr int kRightTrigger = SDL_CONTROLLER_BUTTON_MAX + 1;
// The bits PadBits takes from the player's layout instead of from the fixed table above.
constexpr int kBombBit = 4, kShotBit = 5, kSlowBit = 8, kAbortBit = 13;

}  // namespace

int InputReader::KeyCodeOf(int sdlScancode) {
    for (const KeyPair& k : kKeys)
        if (k.scancode == sdlScancode) return k.keyCode;
    return 0;
}

// Closing first keeps each successful SDL start paired with one quit when the reader is opened
// again. Without a controller wanted, `enabled` stays false and HandleEvent stops before its
// joypad part.
void InputReader::Open(bool withController) {
    Close();
    if (!withController) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "kiritou: joypads unavailable: %s\n", SDL_GetError());
        return;
    }
    // Set only once SDL has started, because Close quits the subsystem on the strength of this
    // flag.
    enabled = true;
    OpenFirstController();
}

void InputReader::Close() {
    // The controller goes before the subsystem it belongs to. Calling this twice does nothing
    // more, as each step leaves its mark cleared.
    if (controller) SDL_GameControllerClose(controller);
    controller = nullptr;
    controllerId = -1;
    if (enabled) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    enabled = false;
}

// Takes the first device SDL has a controller mapping for, and tries the next one if opening
// fails. The loop's `i` is only a place in the current device list; later events name a device by
// its instance id, so that is what is kept.
void InputReader::OpenFirstController() {
    for (int i = 0; i < SDL_NumJoysticks() && !controller; ++i) {
        if (!SDL_IsGameController(i)) continue;
        controller = SDL_GameControllerOpen(i);
        if (controller) controllerId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    }
}

void InputReader::HandleEvent(const SDL_Event& event) {
    // Key repeats are left out, or holding F11 would switch full screen over and over.
    if (event.type == SDL_KEYDOWN && !event.key.repeat) {
        SDL_Scancode key = event.key.keysym.scancode;
        bool withAlt = (event.key.keysym.mod & KMOD_ALT) != 0;
        if (key == SDL_SCANCODE_PAUSE || key == SDL_SCANCODE_P) ++windowKeys.pause;
        if (key == SDL_SCANCODE_F11 || (key == SDL_SCANCODE_RETURN && withAlt)) ++windowKeys.fullScreen;
        if (key == SDL_SCANCODE_F12) ++windowKeys.screenshot;
        // Must come before the tap is noted below: it keeps this very Enter out of `tapped`. Other
        // window keys still reach the game, so P counts as a pause and also as key code 25.
        if (key == SDL_SCANCODE_RETURN && withAlt) enterForWindow = true;
        // A key pressed and released between two frames still counts as down for one frame, so
        // a quick tap on a slow frame is not lost.
        int code = KeyCodeOf(key);
        if (code > 0 && !(key == SDL_SCANCODE_RETURN && enterForWindow)) tapped[code] = 1;
    }
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ++windowKeys.focusLost;
    // Keys and focus are dealt with above this line, so they work with joypads turned off.
    if (!enabled) return;
    // Here SDL gives a place in the device list, not an instance id, so the list is simply
    // searched again. With a controller already open, a newly plugged one is ignored.
    if (event.type == SDL_CONTROLLERDEVICEADDED && !controller) {
        OpenFirstController();
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED && event.cdevice.which == controllerId) {
        // After the lost controller is closed and forgotten, another one still plugged in takes
        // over at once; `padLost` is counted either way.
        SDL_GameControllerClose(controller);
        controller = nullptr;
        controllerId = -1;
        ++windowKeys.padLost;
        OpenFirstController();
    } else if (event.type == SDL_CONTROLLERBUTTONDOWN && event.cbutton.which == controllerId) {
        Pressed(event.cbutton.button);
    } else if (event.type == SDL_CONTROLLERAXISMOTION && event.caxis.which == controllerId &&
               (event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
                event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)) {
        const int side = event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? 0 : 1;
        const bool down = event.caxis.value > kTriggerThreshold;
        // A trigger sends many positions during one pull, so only the step across the threshold is
        // a press. Positions 10000, 20000, 30000, 12000 give one press, at 20000, and the last one
        // readies the trigger for the next.
        if (down && !triggerDown[side]) Pressed(side == 0 ? kLeftTrigger : kRightTrigger);
        triggerDown[side] = down;
    }
}

// Keeps one bit per button, so several presses of the same one between two calls of TakeWindowKeys
// look like one, while `padMenu` counts each. The Guide button opens the menu whatever the layout
// says.
void InputReader::Pressed(int button) {
    if (button < 0 || button > kRightTrigger) return;
    windowKeys.padPressed |= 1 << button;
    if (button == layout.menu || button == SDL_CONTROLLER_BUTTON_GUIDE) ++windowKeys.padMenu;
}

// Reads the held state, unlike Pressed, which notes the moment of pressing. A number outside the
// known range reads as up, so a layout entry with such a number never fires.
bool InputReader::ButtonDown(int button) const {
    if (!controller) return false;
    if (button == kLeftTrigger)
        return SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > kTriggerThreshold;
    if (button == kRightTrigger)
        return SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kTriggerThreshold;
    if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return false;
    return SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(button)) != 0;
}

// SDL's y axis grows downwards, so a positive y is down. With a dead zone of 50 the threshold is
// 32767 * 50 / 100 = 16383: a stick at (-20000, 20000) gives left and down, 2 + 1 = 3, while a
// position of exactly 16383 gives nothing.
int InputReader::StickBits(int x, int y, int deadZonePercent) {
    const int threshold = 32767 * deadZonePercent / 100;
    int bits = 0;
    if (y > threshold) bits |= 1 << 0;
    if (x < -threshold) bits |= 1 << 1;
    if (x > threshold) bits |= 1 << 2;
    if (y < -threshold) bits |= 1 << 3;
    return bits;
}

void InputReader::Keys(char* keys256) {
    // Overwrites all 256 bytes of the caller's array, then forgets the taps so that each lasts for
    // one call.
    std::memcpy(keys256, tapped, 256);
    std::memset(tapped, 0, sizeof tapped);
    int count = 0;
    // SDL refreshes this array when it pumps events, so the frame's events should be handled
    // before Keys is called.
    const Uint8* state = SDL_GetKeyboardState(&count);
    if (!state) return;
    for (const KeyPair& k : kKeys)
        if (k.scancode < count && state[k.scancode]) keys256[k.keyCode] = 1;
    // Enter stays hidden for as long as it is held after Alt+Enter, even if Alt is let go first.
    // The first call that finds it up drops the flag, and the next press reaches the game again.
    // The keypad's Enter has its own code, 156, and is not affected.
    if (enterForWindow) {
        int enter = KeyCodeOf(SDL_SCANCODE_RETURN);
        if (keys256[enter]) {
            keys256[enter] = 0;
        } else {
            enterForWindow = false;
        }
    }
}

platform_hooks::WindowKeys InputReader::TakeWindowKeys() {
    platform_hooks::WindowKeys keys = windowKeys;
    windowKeys = platform_hooks::WindowKeys{};
    return keys;
}

int InputReader::PadBits() const {
    if (!controller) return 0;
    int bits = 0;
    for (const ButtonBit& b : kButtons)
        if (SDL_GameControllerGetButton(controller, b.button)) bits |= 1 << b.bit;
    bits |= StickBits(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX),
                      SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY), layout.deadZone);
    if (ButtonDown(kLeftTrigger)) bits |= 1 << 10;
    if (ButtonDown(kRightTrigger)) bits |= 1 << 11;
    // The game's own bits for its actions come from whichever buttons the player chose.
    const struct {
        int bit, button;
    } actions[] = {
        {kShotBit, layout.shot}, {kBombBit, layout.bomb}, {kSlowBit, layout.slow}, {kAbortBit, layout.abort}};
    // Clears what the fixed table set for these actions, or the usual buttons would go on firing
    // them after the player moved them. With Shot moved to X, pressing X gives bits 6 and 5, 64 +
    // 32 = 96, and pressing A, if no action uses it, gives 0.
    for (const auto& a : actions) bits &= ~(1 << a.bit);
    for (const auto& a : actions)
        if (ButtonDown(a.button)) bits |= 1 << a.bit;
    return bits;
}
