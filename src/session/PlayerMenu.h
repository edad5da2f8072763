// The player's own menu, over the held frame: Resume, Settings, Controls and Quit game. It is
// worked a turn at a time with what was newly pressed; it changes the settings it is given and
// says when the player is done. Drawn through the game's own text and rectangle operations, in
// the game's fonts and its menus' white and grey.
#pragma once

#include <cstdint>
#include <string>

#include "PlayerSettings.h"

class PlayerMenu {
public:
    enum class Page { Main, Settings, Controls, ConfirmQuit };
    enum class Outcome { Stay, Resume, Quit, Practice, Replays, Restart };

    // What was newly pressed this turn.
    struct Input {
        bool up = false, down = false, left = false, right = false;
        bool decide = false;  // Z, Enter or the bottom face button
        bool back = false;    // X, Escape or the right face button
        int key = 0;          // a key newly pressed (for binding), 0 for none
        int button = -1;      // a joypad button newly pressed (for binding), -1 for none
    };

    // Rows of the pages, for the tests and the drawing.
    // Practice, Replays and Restart come after Quit game, so that the rows before keep their
    // places.
    enum MainRow { kResume, kSettings, kControls, kQuit, kPractice, kReplays, kRestart, kMainRows };
    enum SettingsRow { kMusic, kSound, kDisplay, kWindowSize, kFocusPause, kSettingsBack, kSettingsRows };
    static constexpr int kFirstPadRow = PlayerSettings::kActionCount;
    static constexpr int kDeadZoneRow = kFirstPadRow + PlayerSettings::kPadActionCount;
    static constexpr int kDefaultsRow = kDeadZoneRow + 1;
    static constexpr int kControlsBackRow = kDefaultsRow + 1;
    static constexpr int kControlsRows = kControlsBackRow + 1;
    static constexpr int kDeadZoneStep = 5;
    static constexpr int kVolumeStep = 10;

    // Opens on the main page with Resume chosen. `largestScale`: the largest whole multiple of
    // the screen the desktop has room for as a window.
    void Open(int largestScale);
    Outcome Step(const Input& input, PlayerSettings& settings);
    void Draw(const PlayerSettings& settings);
    // The fonts, made before the menu is first needed (once; later calls do nothing).
    void MakeFonts();
    // The dimmed frame and the panel every page of ours is drawn on.
    static void DrawBackdrop();
    int32_t BigFont() const { return bigFont; }
    int32_t RowFont() const { return rowFont; }
    int32_t SmallFont() const { return smallFont; }

    Page CurrentPage() const { return page; }
    int Cursor() const { return cursor; }
    int Column() const { return column; }
    bool WaitingForKey() const { return waiting == Waiting::Key; }
    bool WaitingForButton() const { return waiting == Waiting::Button; }
    const std::string& Note() const { return note; }

private:
    enum class Waiting { None, Key, Button };
    int Rows() const;
    void Go(Page to, int row);
    Outcome StepMain(const Input& input);
    void StepSettings(const Input& input, PlayerSettings& settings);
    void StepControls(const Input& input, PlayerSettings& settings);
    void StepWaiting(const Input& input, PlayerSettings& settings);
    void DrawMain();
    void DrawSettings(const PlayerSettings& settings);
    void DrawControls(const PlayerSettings& settings);
    void DrawConfirm();
    void DrawTitle(const char* english, const char* japanese);
    void DrawRow(int x, int y, const char* english, const char* japanese, bool chosen, int32_t font, int captionX);
    void DrawHint(const char* text);

    Page page = Page::Main;
    int cursor = 0;
    int column = 0;  // which of an action's two keys, on the controls page
    Waiting waiting = Waiting::None;
    std::string note;  // a word under the page: why a key was refused
    int largest = 1;
    int32_t bigFont = -1;
    int32_t rowFont = -1;
    int32_t smallFont = -1;
};
