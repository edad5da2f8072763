// Keyboard and the first game controller, in the key codes and pad bits the game reads.
//
// Pad bits: 0 down, 1 left, 2 right, 3 up (d-pad or left stick); then buttons by their
// position on a common controller, so Shot sits on the bottom face button and Bomb on the
// right one:
//   bit 4  button 1   B (right face button)        Bomb
//   bit 5  button 2   A (bottom face button)       Shot
//   bit 6  button 3   X (left face button)
//   bit 7  button 4   Y (top face button)
//   bit 8  button 5   left shoulder                Slow
//   bit 9  button 6   right shoulder
//   bit 10 button 7   left trigger
//   bit 11 button 8   right trigger
//   bit 12 button 9   Back / Select
//   bit 13 button 10  Start                        Abort
//   bit 14 button 11  left stick press
//   bit 15 button 12  right stick press
#pragma once

#include <cstdint>

#include "platform.h"

union SDL_Event;
struct _SDL_GameController;

class InputReader {
public:
    void Open(bool withController);
    void Close();
    void HandleEvent(const SDL_Event& event);  // controllers plugged in or out

    void Keys(char* keys256);  // keys down now or tapped since the last call
    // Presses of Pause or P, F11 or Alt+Enter, and F12, the joypad's menu button and its other
    // buttons, a joypad lost and the focus lost, since the last call.
    platform_hooks::WindowKeys TakeWindowKeys();
    int PadBits() const;
    bool HasController() const { return controller != nullptr; }
    // Which buttons stand for Shot, Bomb, Slow, Abort and the menu, and the sticks' dead zone.
    void SetLayout(const platform_hooks::PadLayout& padLayout) { layout = padLayout; }
    // The d-pad bits of a stick's position: down 0, left 1, right 2, up 3.
    static int StickBits(int x, int y, int deadZonePercent);

    // DirectInput key code for an SDL scancode, 0 for keys the table does not know.
    static int KeyCodeOf(int sdlScancode);

private:
    void OpenFirstController();
    bool ButtonDown(int button) const;  // KeyNames' numbers: SDL's buttons, then the triggers
    void Pressed(int button);
    _SDL_GameController* controller = nullptr;
    int32_t controllerId = -1;
    bool enabled = false;
    char tapped[256] = {};
    platform_hooks::WindowKeys windowKeys;
    // Enter pressed with Alt toggles full screen: the game does not see it until it is let go.
    bool enterForWindow = false;
    platform_hooks::PadLayout layout;
    bool triggerDown[2] = {};
};
