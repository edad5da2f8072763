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
    // Presses of Pause or P, F11 or Alt+Enter, and F12 since the last call.
    platform_hooks::WindowKeys TakeWindowKeys();
    int PadBits() const;
    bool HasController() const { return controller != nullptr; }

    // DirectInput key code for an SDL scancode, 0 for keys the table does not know.
    static int KeyCodeOf(int sdlScancode);

private:
    void OpenFirstController();
    _SDL_GameController* controller = nullptr;
    int32_t controllerId = -1;
    bool enabled = false;
    char tapped[256] = {};
    platform_hooks::WindowKeys windowKeys;
    // Enter pressed with Alt toggles full screen: the game does not see it until it is let go.
    bool enterForWindow = false;
};
