/*
 * Turns one turn of input into a moved cursor, an edit to the player's settings or an answer for
 * the caller, and draws the result over the held frame. Page, cursor, column, a pending wait for a
 * key or button, and a short note are the state that stepping writes and drawing reads, so both
 * always speak of the same row. Open comes first, since it fixes the largest window multiple that
 * the settings page may reach. Step then edits the caller's settings in place, while leaving the
 * menu, quitting and starting other modes are only reported back. Draw changes nothing but the
 * fonts, which it makes on first use.
 */
#include "PlayerMenu.h"

#include <algorithm>
#include <cstdio>

#include "KeyNames.h"
#include "PanelLook.h"
#include "platform.h"

namespace {

using panel::Grey;
using panel::White;

// The literal is split before the C because a hex escape takes in every hex digit that follows it:
// joined up, \x83C would be read as one oversized escape.
constexpr char kMeiryo[] =
    "\x83\x81\x83"
    "C\x83\x8a\x83I";  // メイリオ, the game's own face

constexpr int kScreenWidth = 960;
constexpr int kScreenHeight = 720;
constexpr int kDimming = 160;  // opacity of the black laid over the held frame
constexpr int kPanelOpacity = 240;
constexpr int kPanelX1 = 80, kPanelY1 = 36, kPanelX2 = 880, kPanelY2 = 684;
// Tested before anything else while a key or button is awaited, so it cancels both kinds of wait
// and can't be bound from this menu.
constexpr int kKeyEscape = 1;

struct Caption {
    const char* english;
    const char* japanese;
};

// The Japanese is spelled out as Shift-JIS bytes, so the encoding this source is saved in can't
// alter what is drawn.
constexpr Caption kMenuTitle = {"Menu", "\x83\x81\x83\x6a\x83\x85\x81\x5b"};  // メニュー
// Indexed by the cursor, so the order must match the row constants that StepMain switches on. A
// row moved in one place only would show one name and do another thing.
constexpr Caption kMainCaptions[PlayerMenu::kMainRows] = {
    {"Resume", "\x8d\xc4\x8a\x4a"},                   // 再開
    {"Settings", "\x90\xdd\x92\xe8"},                 // 設定
    {"Controls", "\x91\x80\x8d\xec"},                 // 操作
    {"Quit game", "\x8f\x49\x97\xb9"},                // 終了
    {"Practice", "\x97\xfb\x8f\x4b"},                 // 練習
    {"Replays", "\x83\x8a\x83\x76\x83\x8c\x83\x43"},  // リプレイ
    {"Restart", "\x82\xe2\x82\xe8\x92\xbc\x82\xb7"},  // やり直す
};
constexpr Caption kSettingsCaptions[PlayerMenu::kSettingsRows] = {
    {"Music volume", "\x89\xb9\x8a\x79\x82\xcc\x89\xb9\x97\xca"},                                 // 音楽の音量
    {"Sound volume", "\x8c\xf8\x89\xca\x89\xb9\x82\xcc\x89\xb9\x97\xca"},                         // 効果音の音量
    {"Display", "\x95\x5c\x8e\xa6"},                                                              // 表示
    {"Window size", "\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45\x82\xcc\x91\xe5\x82\xab\x82\xb3"},  // ウィンドウの大きさ
    {"Pause on focus loss",
     "\x91\x8b\x82\xf0\x97\xa3\x82\xea\x82\xbd\x82\xe7\x88\xea\x8e\x9e\x92\xe2\x8e\x7e"},  // 窓を離れたら一時停止
    {"Back", "\x96\xdf\x82\xe9"},                                                          // 戻る
};
// The row number is also the action's index in the settings' keys and in BindKey, with no
// translation between them, so this order must stay that of the settings.
constexpr Caption kActions[PlayerSettings::kActionCount] = {
    {"Left", "\x8d\xb6"},                               // 左
    {"Up", "\x8f\xe3"},                                 // 上
    {"Right", "\x89\x45"},                              // 右
    {"Down", "\x89\xba"},                               // 下
    {"Shot", "\x83\x56\x83\x87\x83\x62\x83\x67"},       // ショット
    {"Bomb", "\x83\x7b\x83\x80"},                       // ボム
    {"Slow", "\x92\xe1\x91\xac\x88\xda\x93\xae"},       // 低速移動
    {"Abort", "\x92\x86\x92\x66"},                      // 中断
    {"Skip talk", "\x89\xef\x98\x62\x91\x97\x82\xe8"},  // 会話送り
};
// Indexed by the cursor less kFirstPadRow, the same index that BindButton and padButtons take.
constexpr Caption kPadActions[PlayerSettings::kPadActionCount] = {
    {"Pad Shot", "\x83\x70\x83\x62\x83\x68 \x83\x56\x83\x87\x83\x62\x83\x67"},  // パッド ショット
    {"Pad Bomb", "\x83\x70\x83\x62\x83\x68 \x83\x7b\x83\x80"},                  // パッド ボム
    {"Pad Slow", "\x83\x70\x83\x62\x83\x68 \x92\xe1\x91\xac"},                  // パッド 低速
    {"Pad Abort", "\x83\x70\x83\x62\x83\x68 \x92\x86\x92\x66"},                 // パッド 中断
    {"Pad Menu", "\x83\x70\x83\x62\x83\x68 \x83\x81\x83\x6a\x83\x85\x81\x5b"},  // パッド メニュー
};
constexpr Caption kDeadZone = {"Stick dead zone", "\x97\x56\x82\xd1"};           // 遊び
constexpr Caption kDefaults = {"Defaults", "\x8f\x89\x8a\xfa\x90\xdd\x92\xe8"};  // 初期設定
constexpr Caption kBack = {"Back", "\x96\xdf\x82\xe9"};                          // 戻る
constexpr Caption kSettingsTitle = {"Settings", "\x90\xdd\x92\xe8"};             // 設定
constexpr Caption kControlsTitle = {"Controls", "\x91\x80\x8d\xec"};             // 操作
constexpr Caption kQuitTitle = {
    "Quit the game?",
    "\x83\x51\x81\x5b\x83\x80\x82\xf0\x8f\x49\x97\xb9\x82\xb5\x82\xdc\x82\xb7\x82\xa9"};  // ゲームを終了しますか
// No stands first because the page opens at row 0: a second press of decide straight after Quit
// game then only goes back. Step takes row 1 as Yes.
constexpr Caption kConfirmRows[2] = {
    {"No", "\x82\xa2\x82\xa2\x82\xa6"},  // いいえ
    {"Yes", "\x82\xcd\x82\xa2"},         // はい
};
constexpr Caption kPressKey = {
    "Press a key",
    "\x83\x4c\x81\x5b\x82\xf0\x89\x9f\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2"};  // キーを押してください
constexpr Caption kPressButton = {
    "Press a button",
    "\x83\x7b\x83\x5e\x83\x93\x82\xf0\x89\x9f\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2"};  // ボタンを押してください

// ↑↓ choose  ←→ change  Z decide  X back
constexpr char kHint[] = "\x81\xaa\x81\xab choose    \x81\xa9\x81\xa8 change    Z decide    X back";
constexpr char kRefused[] = "P, Pause, F11 and F12 belong to the menu";

Colour RowColour(bool chosen) { return chosen ? White() : Grey(150); }

std::string Percent(int value) { return std::to_string(value) + "%"; }

// "< value >" around a value the player changes with left and right.
std::string Adjustable(const std::string& value, bool chosen) {
    return chosen ? "\x81\x83 " + value + " \x81\x84" : value;
}

}  // namespace

// The lower limit of 1 matters beyond this line: StepSettings clamps between 1 and this value, and
// std::clamp is undefined when the upper bound is below the lower.
void PlayerMenu::Open(int largestScale) {
    largest = std::max(1, largestScale);
    Go(Page::Main, kResume);
}

// Every change of page passes through here, so no column, wait or note of the old page reaches the
// new one. Pages that return to Main pass the row they were opened from, which puts the cursor
// back where the player left it.
void PlayerMenu::Go(Page to, int row) {
    page = to;
    cursor = row;
    column = 0;
    waiting = Waiting::None;
    note.clear();
}

int PlayerMenu::Rows() const {
    switch (page) {
        case Page::Main:
            return kMainRows;
        case Page::Settings:
            return kSettingsRows;
        case Page::Controls:
            return kControlsRows;
        case Page::ConfirmQuit:
            return 2;
    }
    // Reached only by a value outside the enumeration. One row keeps the cursor from moving down.
    return 1;
}

// A wait takes the whole turn, so the key being bound can't also move the cursor or decide.
// Otherwise the cursor moves first and the page then acts on the new row: down and decide arriving
// together from row 0 decide row 1.
PlayerMenu::Outcome PlayerMenu::Step(const Input& in, PlayerSettings& settings) {
    if (waiting != Waiting::None) {
        StepWaiting(in, settings);
        return Outcome::Stay;
    }
    // Up and down move as the game's own menus do: to the ends and no further.
    if (in.up && cursor > 0) {
        --cursor;
        // A note speaks of the row it arose on, so it goes as soon as the cursor leaves that row,
        // but stays when the cursor is already at an end.
        note.clear();
    } else if (in.down && cursor < Rows() - 1) {
        ++cursor;
        note.clear();
    }
    switch (page) {
        case Page::Main:
            return StepMain(in);
        case Page::Settings:
            StepSettings(in, settings);
            break;
        case Page::Controls:
            StepControls(in, settings);
            break;
        case Page::ConfirmQuit:
            // Tested before the return to Main, so Yes still quits if back arrives in the same
            // turn. Deciding No, or back on either row, leads to the line below.
            if (in.decide && cursor == 1) return Outcome::Quit;
            if (in.decide || in.back) Go(Page::Main, kQuit);
            break;
    }
    return Outcome::Stay;
}

PlayerMenu::Outcome PlayerMenu::StepMain(const Input& in) {
    if (in.back) {
        cursor = kResume;  // a second Back does not leave: Resume is one press away
        return Outcome::Stay;
    }
    if (!in.decide) return Outcome::Stay;
    switch (cursor) {
        case kResume:
            return Outcome::Resume;
        case kSettings:
            Go(Page::Settings, 0);
            break;
        case kControls:
            Go(Page::Controls, 0);
            break;
        case kQuit:
            Go(Page::ConfirmQuit, 0);
            break;
        case kPractice:
            return Outcome::Practice;
        case kReplays:
            return Outcome::Replays;
        case kRestart:
            return Outcome::Restart;
        default:
            break;
    }
    return Outcome::Stay;
}

void PlayerMenu::StepSettings(const Input& in, PlayerSettings& s) {
    if (in.back || (in.decide && cursor == kSettingsBack)) {
        Go(Page::Main, kSettings);
        return;
    }
    // Right wins when both are down. Zero means neither, and the volume rows then change nothing
    // beyond bringing the value within 0 to 100.
    const int step = in.right ? 1 : (in.left ? -1 : 0);
    switch (cursor) {
        case kMusic:
            s.musicVolume = std::clamp(s.musicVolume + step * kVolumeStep, 0, 100);
            break;
        case kSound:
            s.soundVolume = std::clamp(s.soundVolume + step * kVolumeStep, 0, 100);
            break;
        case kDisplay:
            // With two states, left, right and decide all do the same: they flip it.
            if (step != 0 || in.decide) s.fullScreen = !s.fullScreen;
            break;
        case kWindowSize:
            if (step != 0 || in.decide) {
                // The division drops the remainder, so a width of two and a half times the base
                // counts as 2. A window narrower than the base counts as 1, and one beyond the
                // largest multiple counts as the largest.
                const int now = std::clamp(s.windowWidth / PlayerSettings::kBaseWidth, 1, largest);
                // Both sides must fit: the right width with a height that doesn't match is still
                // treated as a size dragged by hand.
                const bool whole = s.windowWidth == now * PlayerSettings::kBaseWidth &&
                                   s.windowHeight == now * PlayerSettings::kBaseHeight;
                // From a size dragged by hand, the first press lands on the multiple below it.
                int scale = whole ? now + (step != 0 ? step : 1) : now;
                // Decide goes round and the arrows stop. With a largest multiple of 3 and the
                // window at 3, the scale becomes 4: decide turns that into 1, right into 3.
                if (scale > largest) scale = in.decide ? 1 : largest;
                // Left from multiple 1 gives 0, which would make a window of no size.
                scale = std::max(scale, 1);
                s.windowWidth = scale * PlayerSettings::kBaseWidth;
                s.windowHeight = scale * PlayerSettings::kBaseHeight;
            }
            break;
        case kFocusPause:
            if (step != 0 || in.decide) s.pauseOnFocusLoss = !s.pauseOnFocusLoss;
            break;
        default:
            break;
    }
}

// The rows fall into bands by number: keys, joypad buttons, dead zone, Defaults, Back. The
// comparisons below rely on that order. Left and right choose a column among the keys but change
// the value on the dead zone row.
void PlayerMenu::StepControls(const Input& in, PlayerSettings& s) {
    if (in.back || (in.decide && cursor == kControlsBackRow)) {
        Go(Page::Main, kControls);
        return;
    }
    if (cursor < kFirstPadRow) {
        // The column isn't reset by moving up or down, so the player can go down the second keys
        // one after another.
        if (in.left) column = 0;
        if (in.right) column = 1;
        if (in.decide) {
            // Only a later Step reads the key, so the press that chose this row isn't bound within
            // the same call.
            waiting = Waiting::Key;
            note.clear();
        }
    } else if (cursor < kDeadZoneRow) {
        if (in.decide) {
            waiting = Waiting::Button;
            note.clear();
        }
    } else if (cursor == kDeadZoneRow) {
        const int step = in.right ? 1 : (in.left ? -1 : 0);
        s.deadZone = std::clamp(s.deadZone + step * kDeadZoneStep, 0, PlayerSettings::kMaxDeadZone);
    } else if (cursor == kDefaultsRow && in.decide) {
        s.DefaultControls();
        note = "The keys and buttons are the game's own again";
    }
}

// Runs each turn until a key or button is taken or Escape cancels. The cursor can't move
// meanwhile, so it still names the action being bound.
void PlayerMenu::StepWaiting(const Input& in, PlayerSettings& s) {
    if (in.key == kKeyEscape) {
        waiting = Waiting::None;
        return;
    }
    if (waiting == Waiting::Key && in.key != 0) {
        // A refused key leaves the wait on, so the player can try another at once with the reason
        // on screen.
        if (!PlayerSettings::Bindable(in.key)) {
            note = kRefused;
            return;
        }
        // Key rows start at 0, so the cursor is the action's index as it stands. The note tells
        // the player that another binding changed too.
        if (s.BindKey(cursor, column, in.key) == PlayerSettings::Bind::Swapped) note = "Swapped";
        waiting = Waiting::None;
    } else if (waiting == Waiting::Button && in.button >= 0) {
        // Button 0 is a real button and a negative number means none, unlike the keys, where 0
        // means none.
        if (s.BindButton(cursor - kFirstPadRow, in.button) == PlayerSettings::Bind::Swapped) note = "Swapped";
        waiting = Waiting::None;
    }
}

// --- drawing ----------------------------------------------------------------------------

void PlayerMenu::MakeFonts() {
    // The big font's handle stands for all three: they are made together at the first Draw and
    // kept from then on.
    if (bigFont >= 0) return;
    bigFont = CreateTextFont(kMeiryo, 50, 2, 3, -1, -1, 0, -1);
    rowFont = CreateTextFont(kMeiryo, 26, 2, 3, -1, -1, 0, -1);
    smallFont = CreateTextFont(kMeiryo, 18, 2, 3, -1, -1, 0, -1);
}

void PlayerMenu::DrawBackdrop() {
    // The held frame may have left a smaller clipping area, which would cut off the menu.
    SetClipArea(0, 0, kScreenWidth, kScreenHeight);
    SetBlendMode(kBlendAlpha, kDimming);
    DrawRectangle(0, 0, kScreenWidth, kScreenHeight, MakeColor(0, 0, 0), 1);
    // A panel of its own, so that nothing the game drew beneath (the title's words, bullets)
    // shows through the menu's text.
    SetBlendMode(kBlendAlpha, kPanelOpacity);
    DrawRectangle(kPanelX1, kPanelY1, kPanelX2, kPanelY2, MakeColor(0, 0, 0), 1);
    // Blending goes off before the border, so that it and the text drawn after it come out at full
    // strength.
    SetBlendMode(kBlendNone, 0);
    DrawRectangle(kPanelX1, kPanelY1, kPanelX2, kPanelY2, Grey(90), 0);
}

// The order is from back to front: backdrop, page, the box asking for a key, and the note. Drawn
// earlier, the box would have the rows' text over it.
void PlayerMenu::Draw(const PlayerSettings& settings) {
    MakeFonts();
    DrawBackdrop();
    switch (page) {
        case Page::Main:
            DrawMain();
            break;
        case Page::Settings:
            DrawSettings(settings);
            break;
        case Page::Controls:
            DrawControls(settings);
            break;
        case Page::ConfirmQuit:
            DrawConfirm();
            break;
    }
    if (waiting != Waiting::None) {
        const Caption& ask = waiting == Waiting::Key ? kPressKey : kPressButton;
        DrawRectangle(250, 290, 710, 430, MakeColor(0, 0, 0), 1);
        DrawRectangle(250, 290, 710, 430, Grey(150), 0);
        // The cursor still marks the row being bound. At kFirstPadRow + 1 it picks the second
        // joypad name, giving "Press a button for Pad Bomb".
        const std::string what = std::string(ask.english) + " for " +
                                 (cursor < kFirstPadRow ? kActions[cursor].english
                                                        : kPadActions[cursor - kFirstPadRow].english);
        DrawTextWithFont(280, 310, what.c_str(), White(), rowFont, 0, 0);
        DrawTextWithFont(280, 350, ask.japanese, Grey(200), smallFont, 0, 0);
        DrawTextWithFont(280, 390, "Esc cancels", Grey(150), smallFont, 0, 0);
    }
    if (!note.empty()) DrawTextWithFont(120, 620, note.c_str(), MakeColor(255, 200, 120), smallFont, 0, 0);
}

void PlayerMenu::DrawTitle(const char* english, const char* japanese) {
    DrawTextWithFont(120, 56, english, White(), bigFont, 0, 0);
    DrawTextWithFont(120, 116, japanese, Grey(180), smallFont, 0, 0);
}

// The caption has an x of its own, so captions stay in a straight column even where the English
// names are indented row by row.
void PlayerMenu::DrawRow(int x, int y, const char* english, const char* japanese, bool chosen, int32_t font,
                         int captionX) {
    DrawTextWithFont(x, y, english, RowColour(chosen), font, 0, 0);
    // The caption sits on the row's lower half, beside the English.
    const int drop = font == bigFont ? 24 : 6;
    DrawTextWithFont(captionX, y + drop, japanese, chosen ? Grey(220) : Grey(120), smallFont, 0, 0);
}

void PlayerMenu::DrawHint(const char* text) { DrawTextWithFont(120, 650, text, Grey(150), smallFont, 0, 0); }

// Rows step 25 to the right, and the remainder starts the indent afresh at Practice. With Practice
// as row 4, Quit game is at 275, 352, Practice at 200, 436 and Restart at 250, 564.
void PlayerMenu::DrawMain() {
    DrawTitle(kMenuTitle.english, kMenuTitle.japanese);
    // Practice, Replays and Restart stand apart below Quit game.
    for (int i = 0; i < kMainRows; ++i)
        DrawRow(200 + 25 * (i % kPractice), 160 + 64 * i + (i >= kPractice ? 20 : 0), kMainCaptions[i].english,
                kMainCaptions[i].japanese, i == cursor, bigFont, 560);
    DrawHint("\x81\xaa\x81\xab choose    Z decide    X back to Resume    P resume");
}

void PlayerMenu::DrawSettings(const PlayerSettings& s) {
    DrawTitle(kSettingsTitle.english, kSettingsTitle.japanese);
    for (int i = 0; i < kSettingsRows; ++i) {
        const int y = 180 + 64 * i;
        const bool chosen = i == cursor;
        DrawRow(120, y, kSettingsCaptions[i].english, kSettingsCaptions[i].japanese, chosen, rowFont, 400);
        std::string value;
        switch (i) {
            case kMusic:
                value = Percent(s.musicVolume);
                break;
            case kSound:
                value = Percent(s.soundVolume);
                break;
            case kDisplay:
                value = s.fullScreen ? "Full screen" : "Window";
                break;
            case kWindowSize: {
                value = std::to_string(s.windowWidth) + " \x81\x7e " + std::to_string(s.windowHeight);
                // Unlike the stepping code, this doesn't limit the multiple to the largest, so an
                // oversized window still shows its true one. The test for at least 1 keeps a width
                // below the base from counting as multiple 0.
                const int scale = s.windowWidth / PlayerSettings::kBaseWidth;
                if (scale >= 1 && s.windowWidth == scale * PlayerSettings::kBaseWidth &&
                    s.windowHeight == scale * PlayerSettings::kBaseHeight)
                    value = "\x81\x7e" + std::to_string(scale) + "  (" + value + ")";
                break;
            }
            case kFocusPause:
                value = s.pauseOnFocusLoss ? "On" : "Off";
                break;
            default:
                break;
        }
        // Back has no value, so its string stays empty and no arrows are drawn around nothing.
        if (!value.empty())
            DrawTextWithFont(620, y, Adjustable(value, chosen).c_str(), RowColour(chosen), rowFont, 0, 0);
    }
    DrawHint(kHint);
}

void PlayerMenu::DrawControls(const PlayerSettings& s) {
    DrawTitle(kControlsTitle.english, kControlsTitle.japanese);
    // The two headings stand at the x of the key columns below, 520 + 170 * k, and must move with
    // them.
    DrawTextWithFont(520, 128, "Key 1", Grey(150), smallFont, 0, 0);
    DrawTextWithFont(690, 128, "Key 2", Grey(150), smallFont, 0, 0);
    for (int i = 0; i < kControlsRows; ++i) {
        // Rows are 27 apart, with 8 more before the joypad rows and again before the dead zone.
        // With nine key rows and five joypad rows, Back is row 16 at 152 + 432 + 16 = 600, just
        // above the note at 620.
        const int y = 152 + 27 * i + (i >= kFirstPadRow ? 8 : 0) + (i >= kDeadZoneRow ? 8 : 0);
        const bool chosen = i == cursor;
        if (i < kFirstPadRow) {
            DrawRow(120, y, kActions[i].english, kActions[i].japanese, chosen, rowFont, 300);
            for (int k = 0; k < PlayerSettings::kKeysPerAction; ++k) {
                // Only the key that decide would rebind gets the accent colour; the other key of
                // the chosen row is plain white.
                const bool here = chosen && k == column;
                DrawTextWithFont(520 + 170 * k, y, KeyNames::Shown(s.keys[i][k]).c_str(),
                                 here ? MakeColor(255, 230, 140) : RowColour(chosen), rowFont, 0, 0);
            }
        } else if (i < kDeadZoneRow) {
            const int p = i - kFirstPadRow;
            DrawRow(120, y, kPadActions[p].english, kPadActions[p].japanese, chosen, rowFont, 300);
            DrawTextWithFont(520, y, KeyNames::ShownButton(s.padButtons[p]).c_str(),
                             chosen ? MakeColor(255, 230, 140) : RowColour(false), rowFont, 0, 0);
        } else if (i == kDeadZoneRow) {
            // The caption starts 30 further right than on the other rows, to clear the longer
            // English name.
            DrawRow(120, y, kDeadZone.english, kDeadZone.japanese, chosen, rowFont, 330);
            DrawTextWithFont(520, y, Adjustable(Percent(s.deadZone), chosen).c_str(), RowColour(chosen), rowFont, 0, 0);
        } else {
            // Only Defaults and Back are left here, so whatever isn't the one is the other.
            const Caption& c = i == kDefaultsRow ? kDefaults : kBack;
            DrawRow(120, y, c.english, c.japanese, chosen, rowFont, 300);
        }
    }
    DrawHint(kHint);
}

// The two rows drawn match the 2 that Rows gives for this page; a further choice needs both
// changed, and a case in Step.
void PlayerMenu::DrawConfirm() {
    DrawTitle(kQuitTitle.english, kQuitTitle.japanese);
    for (int i = 0; i < 2; ++i)
        DrawRow(200 + 25 * i, 250 + 100 * i, kConfirmRows[i].english, kConfirmRows[i].japanese, i == cursor, bigFont,
                480);
    DrawHint("\x81\xaa\x81\xab choose    Z decide    X back");
}
