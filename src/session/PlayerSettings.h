// What the player chooses in the menu: volumes, the window, and which keys and joypad buttons
// stand for the game's actions. The defaults are the game as it always was: every action on its
// own key, so the game sees exactly the key codes it would without any settings.
#pragma once

#include <cstdint>

class PlayerSettings {
public:
    enum Action { kLeft, kUp, kRight, kDown, kShot, kBomb, kSlow, kAbort, kSkip, kActionCount };
    enum PadAction { kPadShot, kPadBomb, kPadSlow, kPadAbort, kPadMenu, kPadActionCount };
    static constexpr int kKeysPerAction = 2;
    static constexpr int kBaseWidth = 960;
    static constexpr int kBaseHeight = 720;
    static constexpr int kMaxWindowSide = 16384;
    static constexpr int kMaxDeadZone = 90;

    enum class Bind { Unchanged, Bound, Swapped, Refused };

    int musicVolume = 100;  // per cent of the game's own volumes, in tens
    int soundVolume = 100;
    bool fullScreen = false;
    int windowWidth = kBaseWidth;
    int windowHeight = kBaseHeight;
    bool windowPlaced = false;  // else centred on the desktop
    int windowX = 0;
    int windowY = 0;
    bool pauseOnFocusLoss = false;
    int keys[kActionCount][kKeysPerAction] = {};  // key codes; 0 for none
    int padButtons[kPadActionCount] = {};         // KeyNames' button numbers
    int deadZone = 25;                            // per cent of the stick's travel

    PlayerSettings();
    bool operator==(const PlayerSettings&) const = default;

    void DefaultControls();
    // The keys of the menu itself (P, Pause, F11, F12) and unknown keys cannot be taken.
    static bool Bindable(int code);
    // Puts the key in the action's slot; a key another slot holds moves there from it, and the
    // key that was here goes to that slot.
    Bind BindKey(int action, int slot, int code);
    // The same for a joypad button; a button another action holds swaps with this one's.
    Bind BindButton(int padAction, int button);
    // No key in two slots and no key the menu keeps: what a file may give.
    bool KeysSound() const;
    bool ButtonsSound() const;

    // The key codes the game is given for the keys physically down: each bound key reads as
    // its action's own key.
    void GameKeys(const char* live256, char* game256) const;
    // The key code the game reads for the action (Shot also reads Enter as itself).
    static int OwnCode(int action);

    static const char* ActionName(int action);     // "left", "shot"...: the file's names
    static const char* PadActionName(int action);  // "shot", "menu"...
};
