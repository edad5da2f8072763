/*
 * Runs the whole game as a set of screens, one step of the current screen per Update, from the
 * title through the menus to the battle and back to the menu. The constructor loads what the
 * screens draw and play; after that each step draws, reads the buttons and may name the screen for
 * the next frame. In battle this class stands between ship, boss, background and conversation: it
 * hands the results of one to the other, so the order of the calls in StepPlay decides which of
 * them sees this frame's values and which the last frame's.
 */
#include "Game.h"

#include <cstring>

#include "Keyboard.h"
#include "Pad.h"
#include "TitleScreen.h"
#include "platform.h"

namespace {

constexpr char kMeiryo[] = "\x83\x81\x83\x43\x83\x8a\x83I";  // メイリオ
constexpr char kMenuBackground[] = "./dat/img/back/menu/katakana.png";

constexpr const char* kMenuItems[4] = {"Play", "Dice", "Help", "Quit"};
constexpr const char* kShotNames[3] = {
    "\x83z\x81[\x83~\x83\x93\x83O\x83V\x83\x87\x83\x62\x83g",       // ホーミングショット
    "\x83t\x83H\x81[\x83\x8f\x81[\x83h\x83V\x83\x87\x83\x62\x83g",  // フォーワードショット
    "\x83\x8f\x83\x43\x83h\x83V\x83\x87\x83\x62\x83g",              // ワイドショット
};
constexpr const char* kDifficultyNames[3] = {"Easy", "Normal", "Hard"};
constexpr const char* kDifficultyCaptions[3] = {
    "\x8d\x82\x90\xea\x90\xb6\x82\xc8\x82\xe7\x82\xc5\x82\xab\x82\xc4\x82\xd9\x82\xb5\x82\xa2",  // 高専生ならできてほしい
    "\x82\xb1\x82\xea\x82\xaa\x82\xc5\x82\xab\x82\xea\x82\xce\x88\xea\x90l\x91O",  // これができれば一人前
    "\x83m\x81[\x83~\x83X\x82\xc5\x82\xc5\x82\xab\x82\xbd\x82\xe7\x82\xb7\x82\xb2\x82\xa2",  // ノーミスでできたらすごい
};
constexpr const char* kHelpLines[5] = {
    "Z\x83L\x81[\x82\xc5\x81u\x8c\x88\x92\xe8\x81v\x82\xe0\x82\xb5\x82\xad\x82\xcd\x81u\x83V\x83\x87\x83\x62\x83g\x81v",  // Zキーで「決定」もしくは「ショット」
    "X\x83L\x81[\x82\xc5\x81u\x96\xdf\x82\xe9\x81v\x82\xe0\x82\xb5\x82\xad\x82\xcd\x81u\x83{\x83\x80\x81v",  // Xキーで「戻る」もしくは「ボム」
    "\x83G\x83X\x83P\x81[\x83v\x83L\x81[\x82\xc5\x83v\x83\x8c\x83\x43\x82\xcc\x81u\x92\x86\x92\x66\x81v",  // エスケープキーでプレイの「中断」
    "\x8d\xb6\x83V\x83t\x83g\x83L\x81[\x82\xc5\x8e\xa9\x8b@\x82\xcc\x81u\x92\xe1\x91\xac\x88\xda\x93\xae\x81v",  // 左シフトキーで自機の「低速移動」
    "\x83W\x83\x87\x83\x43\x83p\x83\x62\x83h\x82\xc9\x82\xe0\x91\xce\x89\x9e\x82\xb5\x82\xc4\x82\xdc\x82\xb7\x81\x42",  // ジョイパッドにも対応してます。
};
constexpr char kGameTitle[] = "\x96\xb6\x93\x94\xe3Y\xe6\x9d";  // 霧灯綺譚
constexpr char
    kBadScreen[] = "screen\x82\xcc\x92l%d\x82\xaa\x88\xd9\x8f\xed\x82\xc5\x82\xb7\x81\x42";  // screenの値%dが異常です。
constexpr char
    kBadMenu[] = "menu\x82\xcc\x92l%d\x82\xaa\x88\xd9\x8f\xed\x82\xc5\x82\xb7\x81\x42";  // menuの値%dが異常です。

int32_t MakeFont(int size, int thickness) { return CreateTextFont(kMeiryo, size, thickness, 3, -1, -1, 0, -1); }

int32_t LoadSound(const char* path, int volume) {
    // The volume is set once on the handle here, so the later play calls need not give one.
    int32_t sound = LoadSoundFile(path, 3, -1);
    SetSoundVolume(volume, sound);
    return sound;
}

bool Pressed(PadButton button) { return Pad::Instance().Pressed(button); }

Colour White() { return MakeColor(255, 255, 255); }
Colour Grey(int g) { return MakeColor(g, g, g); }
// A menu's rows: the chosen one white, the others grey.
constexpr int kMenuGrey = 150;
constexpr int kShotGrey = 100;
constexpr int kDifficultyGrey = 150;
// PrepareTexts and the drawing code both take their colours from here, so the texts prepared ahead
// have the colours that are drawn later.
Colour RowColour(bool chosen, int grey) { return chosen ? White() : Grey(grey); }

void DrawText(int x, int y, const char* text, Colour colour, int32_t font) {
    DrawTextWithFont(x, y, text, colour, font, 0, 0);
}

// One step up or down within 0..last; Up wins when both are pressed.
void MoveCursor(int32_t& cursor, int32_t last, bool up, bool down) {
    // The cursor stops at either end and does not wrap. On row 0 Up has nowhere to go, so with
    // both pressed there the second test moves it down.
    if (up && cursor > 0)
        --cursor;
    else if (down && cursor < last)
        ++cursor;
}

}  // namespace

Game::Game() {
    LoadMainMenu();
    LoadShotSelect();
    LoadDifficulty();
    LoadHelp();
    dialogue.Load();
    player.Load();
    boss.Load();
    board.Load();
    normalBack.Load();
    spellBack.Load();
    texture.Load();
    // Held by pointer, unlike the other screens' pictures and fonts, so that StepTitle can drop it
    // once the title is left.
    title = std::make_unique<TitleScreen>();
    LoadMusic();
    LoadSoundEffects();
}

// Defaulted here because destroying the unique_ptr needs the complete TitleScreen, which this file
// includes.
Game::~Game() = default;

// Hands over each text with the colour and font it will be drawn in, menu rows both as chosen and
// as not chosen. It needs the fonts, so it can run only after the constructor. A text, colour or
// font changed in a drawing step has to be changed here as well.
void Game::PrepareTexts() const {
    auto prepare = [](const char* text, Colour colour, int32_t font) {
        platform_hooks::PrepareText(text, colour, font, 0);
    };
    if (title) {
        prepare(kGameTitle, White(), title->font);
        prepare("Press Z", White(), title->font);
    }
    for (const char* item : kMenuItems)
        for (bool chosen : {true, false}) prepare(item, RowColour(chosen, kMenuGrey), menuFont);
    for (const char* name : kShotNames)
        for (bool chosen : {true, false}) prepare(name, RowColour(chosen, kShotGrey), shotFont);
    for (const char* name : kDifficultyNames)
        for (bool chosen : {true, false}) prepare(name, RowColour(chosen, kDifficultyGrey), difficultyFont);
    for (const char* caption : difficultyCaptions) prepare(caption, White(), difficultyFont);
    board.PrepareTexts();
    dialogue.PrepareLines();
    boss.PrepareNames();
    for (const char* line : kHelpLines) prepare(line, White(), helpFont);
    // The six faces a die can show, in the font and colour DrawMenu uses for the result.
    for (char face = '1'; face <= '6'; ++face) {
        const char dice[2] = {face, '\0'};
        prepare(dice, White(), menuFont);
    }
}

void Game::LoadMainMenu() {
    menuFont = MakeFont(50, 2);
    menuBackground = LoadImageFile(kMenuBackground, 0);
}

void Game::LoadShotSelect() {
    shotFont = MakeFont(50, 2);
    // The same picture for every type, each with its own handle.
    for (int32_t& portrait : shotPortraits) portrait = LoadImageFile("./dat/img/char/shibuki/big1.png", 0);
    shotBackground = LoadImageFile(kMenuBackground, 0);
}

void Game::LoadDifficulty() {
    difficultyFont = MakeFont(50, 2);
    for (int i = 0; i < 3; ++i)
        std::strncpy(difficultyCaptions[i], kDifficultyCaptions[i], sizeof difficultyCaptions[i]);
    difficultyBackground = LoadImageFile(kMenuBackground, 0);
}

void Game::LoadHelp() {
    helpBackground = LoadImageFile(kMenuBackground, 0);
    helpFont = MakeFont(30, 2);
}

void Game::LoadMusic() {
    menuMusic = LoadSound("./dat/music/0_0.mp3", 90);
    battleMusic = LoadSound("./dat/music/1_0.mp3", 150);
}

void Game::LoadSoundEffects() {
    decideSound = LoadSound("./dat/se/decition.wav", 100);
    cancelSound = LoadSound("./dat/se/cancel.wav", 100);
}

bool Game::Update() {
    // Both devices are read once, before any step, so that all the Pressed tests of a frame agree.
    Keyboard::Instance().Update();
    Pad::Instance().Update();
    if (quitCountdown < 0) {
        RunScreen();
        // Called after the step, so it judges by the screen just chosen and not by the one that
        // ran: on the frame a battle is left, the screen is already Menu and a press sounds again.
        PlayMenuSound();
    }
    DrawFrameRate();
    // Comes after the last drawing, since Pace takes the time up to here as the frame's cost and
    // then sleeps until its slot.
    pacer.Pace();
    // Only a pending quit counts down, so an idle countdown never runs past -1.
    if (quitCountdown < 0) return true;
    --quitCountdown;
    return quitCountdown != 0;
}

void Game::RunScreen() {
    // A step that changes screen has still drawn its own picture; the new screen first runs on the
    // next frame.
    switch (screen) {
        case Screen::Boot:
            StepBoot();
            break;
        case Screen::Title:
            StepTitle();
            break;
        case Screen::Menu:
            StepMenu();
            break;
        case Screen::ShotSelect:
            StepShotSelect();
            break;
        case Screen::Difficulty:
            StepDifficulty();
            break;
        case Screen::Help:
            StepHelp();
            break;
        case Screen::PlayStart:
            StepPlayStart();
            break;
        case Screen::Play:
            StepPlay();
            break;
        default:
            PrintOnScreen(kBadScreen, static_cast<int>(screen));
            break;
    }
}

// Draws nothing, so the title is first drawn on the second frame.
void Game::StepBoot() { screen = Screen::Title; }

void Game::StepTitle() {
    if (title) {
        DrawImageAt(0, 0, title->picture, 0);
        DrawText(300, 200, kGameTitle, White(), title->font);
        DrawText(300, 400, "Press Z", White(), title->font);
    }
    if (Pressed(PadButton::Shot)) {
        // Dropped only after this frame's drawing has used it. No step leads back to the title,
        // and the test above guards the pointer all the same.
        title.reset();
        screen = Screen::Menu;
    }
    // musicState is -1 before any music has begun, 0 while the menu music plays and 1 while the
    // battle music does. The test makes the music start once and not on every frame of the title.
    if (musicState == -1) {
        musicState = 0;
        PlaySoundHandle(menuMusic, kPlayLoop, 1);
    }
}

void Game::StepMenu() {
    MoveMenuCursor();
    // Drawn after the cursor has moved but before the choice is carried out, so a die thrown now
    // is first seen on the next frame.
    DrawMenu();
    if (Pressed(PadButton::Shot)) ChooseMenuItem();
}

void Game::MoveMenuCursor() {
    // Going back only puts the cursor on Quit, and Shot must still confirm it. The cursor moves
    // before the choice is read, so Bomb and Shot pressed in the same frame quit at once.
    if (Pressed(PadButton::Bomb) || Pressed(PadButton::Abort))
        menuCursor = 3;
    else
        MoveCursor(menuCursor, 3, Pressed(PadButton::Up), Pressed(PadButton::Down));
}

void Game::DrawMenu() const {
    DrawImageAt(0, 0, menuBackground, 0);
    for (int i = 0; i < 4; ++i)
        DrawText(100 + 25 * i, 100 + 100 * i, kMenuItems[i], RowColour(i == menuCursor, kMenuGrey), menuFont);
    // Row 1, Dice, is drawn at 125, 200, so the result at 300, 200 stands to the right of it on
    // the same line. A value of 0 means no throw to show.
    if (diceValue > 0) DrawTextFormatted(300, 200, White(), menuFont, "%d", diceValue);
}

void Game::ChooseMenuItem() {
    switch (menuCursor) {
        case 0:
            diceValue = 0;
            screen = Screen::ShotSelect;
            break;
        case 1:
            // 0 gives 1 and 5999 gives 5999 % 6 + 1 = 6. The 6000 values from 0 to 5999 divide
            // evenly by six, 1000 to each face.
            diceValue = RandomUpTo(5999) % 6 + 1;
            break;
        case 2:
            diceValue = 0;
            screen = Screen::Help;
            break;
        case 3:
            // Update takes the first step down in this same frame, to 29, and returns false 29
            // frames later, when it reaches 0. Until then no screen runs, and only the frame rate
            // is drawn.
            quitCountdown = 30;
            break;
        default:
            PrintOnScreen(kBadMenu, menuCursor);
            break;
    }
}

void Game::StepShotSelect() {
    // The cursor moves before the drawing, so the portrait and the white row show the new choice
    // in the same frame.
    MoveCursor(shotCursor, 2, Pressed(PadButton::Up), Pressed(PadButton::Down));
    DrawImageAt(0, 0, shotBackground, 0);
    DrawImageRotatedF(336, 360, 1.0, 0.0, shotPortraits[shotCursor], 1, 0, 0);
    for (int i = 0; i < 3; ++i)
        DrawText(200 + 50 * i, 200 + 100 * i, kShotNames[i], RowColour(i == shotCursor, kShotGrey), shotFont);
    if (Pressed(PadButton::Shot))
        screen = Screen::Difficulty;
    else if (Pressed(PadButton::Bomb))
        screen = Screen::Menu;
}

void Game::StepDifficulty() {
    // The names run to the right and slightly down, at 100, 100, then 400, 125 and 700, 150, so
    // both pairs of arrows step through them.
    MoveCursor(difficultyCursor, 2, Pressed(PadButton::Up) || Pressed(PadButton::Left),
               Pressed(PadButton::Down) || Pressed(PadButton::Right));
    DrawImageAt(0, 0, difficultyBackground, 0);
    for (int i = 0; i < 3; ++i)
        DrawText(100 + 300 * i, 100 + 25 * i, kDifficultyNames[i], RowColour(i == difficultyCursor, kDifficultyGrey),
                 difficultyFont);
    DrawText(100, 400, difficultyCaptions[difficultyCursor], White(), difficultyFont);
    if (Pressed(PadButton::Shot))
        screen = Screen::PlayStart;
    else if (Pressed(PadButton::Bomb))
        screen = Screen::ShotSelect;
}

void Game::StepHelp() {
    DrawImageAt(0, 0, helpBackground, 0);
    for (int i = 0; i < 5; ++i) DrawText(100, 200 + 50 * i, kHelpLines[i], White(), helpFont);
    // Shot here only sounds; it also keeps a simultaneous Bomb from leaving.
    if (!Pressed(PadButton::Shot) && Pressed(PadButton::Bomb)) screen = Screen::Menu;
}

void Game::StepPlayStart() {
    player.StartBattle(shotCursor);
    boss.StartBattle(difficultyCursor);
    dialogue.Begin();  // every battle opens with the conversation
    // Slot 0 is the ordinary battle from its beginning. The skip follows StartBattle because it
    // moves on within the battle which that call sets up.
    if (practiceSlot > 0) StartAtPracticeSlot();
    screen = Screen::Play;
}

// Practice of one attack: the boss begins that slot's pause with the earlier slots passed over,
// in front of that slot's season. The background takes the battle's start signal now, so that
// the first frame does not put the opening picture back.
void Game::StartAtPracticeSlot() {
    boss.SkipToSlot(practiceSlot);
    normalBack.FollowBoss(boss.exitSignal);
    normalBack.ShowSeasonOfSlot(*boss.attackTable, practiceSlot);
    boss.exitSignal = 0;
}

// Each step sees the others as this frame left them; a step that ends the battle does not stop
// the steps after it, which finish the frame.
void Game::StepPlay() {
    // The background is drawn first so that the rest lies over it. The music switch stands before
    // the ship and the boss: if one of them ends the battle, LeaveBattle sets musicState back to
    // 0, and a switch after that would start the battle music again under the menu.
    RunBackground();
    RunSeasonEmblem();
    SwitchToBattleMusic();
    RunPlayer();
    RunBoss();
    dialogue.Update();
    DrawSideBoard();
    // LeaveBattle may already have run in this frame, from RunPlayer or RunBoss, so it has to stay
    // harmless when repeated.
    if (Pressed(PadButton::Abort)) LeaveBattle();
}

// The boss's signal of the last frame: it left an attack (the next picture), or a battle began.
// The strip scrolls only at rest, which the last frame of a change already is.
void Game::RunBackground() {
    normalBack.FollowBoss(boss.exitSignal);
    if (normalBack.season >= 0 && normalBack.transition < 0) normalBack.Update();
    normalBack.Draw();
}

void Game::RunSeasonEmblem() {
    texture.index = boss.spellTexture;
    texture.Update();
    // An index outside 0 to kEmblems - 1 means no emblem: Update still runs, but nothing is drawn.
    if (texture.index >= 0 && texture.index < Texture::kEmblems) texture.Draw();
}

void Game::SwitchToBattleMusic() {
    // Passes only on the first frame of a battle, as the next line closes it until LeaveBattle
    // sets the state back to 0.
    if (musicState != 0) return;
    musicState = 1;
    StopSoundHandle(menuMusic);
    PlaySoundHandle(battleMusic, kPlayLoop, 1);
}

// The boss's report of the last frame reaches the ship now: a hit there costs a life here.
void Game::RunPlayer() {
    playerResult = player.Update(boss.x, boss.y, bossResult, boss.phase == BossPhase::Fight, dialogue.active);
    if (playerResult < 0) LeaveBattle();
}

// At game over the ship's negative result is handed on as damage like any other value.
void Game::RunBoss() {
    // playerResult is the value RunPlayer stored earlier in this frame, while the bossResult set
    // here waits for the ship's next update. The shots are only lent: the player's pointer keeps
    // owning them.
    bossResult = boss.Drive(player.x, player.y, player.shots.get(), playerResult, player.beamOn, dialogue.active);
    if (bossResult == kDriveBattleOver) LeaveBattle();
}

void Game::DrawSideBoard() { board.Draw(player.lives, player.bombs, boss.grazeCount, difficultyCursor); }

void Game::LeaveBattle() {
    screen = Screen::Menu;
    // 0 rather than -1, because the menu music is started right here and the next battle's switch
    // waits for 0. The cursors are left alone, so the menus come back with the last choices.
    musicState = 0;
    StopSoundHandle(battleMusic);
    PlaySoundHandle(menuMusic, kPlayLoop, 1);
    dialogue.CloseScript();
}

void Game::PlayMenuSound() const {
    if (static_cast<int32_t>(screen) >= static_cast<int32_t>(Screen::Play)) return;
    if (Pressed(PadButton::Shot))
        PlaySoundHandle(decideSound, kPlayOnce, 1);
    else if (Pressed(PadButton::Bomb))
        PlaySoundHandle(cancelSound, kPlayOnce, 1);
}

void Game::DrawFrameRate() const {
    // The rate stays 0 until the pacer has 120 release times, so at one frame per slot nothing is
    // shown for the first 120 frames. The format pads to four characters: 60.0, or 09.5.
    if (pacer.Fps() != 0.0f) DrawTextFormattedDefaultFont(0, 0, White(), "%04.1ffps", static_cast<double>(pacer.Fps()));
}
