#pragma once

#include <cstdint>
#include <memory>

#include "FramePacer.h"
#include "TitleScreen.h"
#include "engine/Boss.h"
#include "player/Player.h"
#include "presentation/Back01.h"
#include "presentation/BackSpell.h"
#include "presentation/DialogueBox.h"
#include "presentation/SideBoard.h"
#include "presentation/Texture.h"

enum class Screen : int32_t {
    Boot = 0,
    Title = 1,
    Menu = 10,
    ShotSelect = 20,
    Difficulty = 30,
    Help = 50,
    PlayStart = 99,
    Play = 100,
};

// The root object: every screen, resource and battle object of the run. Its fields are open
// to the battle objects and to the tests that drive it frame by frame.
class Game {
public:
    Game();
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool Update();  // one frame; false ends the program
    // Hands every text the screens and the battle draw to the platform to render ahead, the
    // title's first and the battle's before the help's.
    void PrepareTexts() const;
    // Back to the main menu with its music, as Escape does in a battle.
    void LeaveBattle();

    Screen screen = Screen::Boot;
    int32_t quitCountdown = -1;  // frames until the program ends; negative: no quit pending
    int32_t playerResult = 0;
    DriveResult bossResult = kDriveNothing;  // what the last battle frame told the game
    int32_t menuMusic = 0;
    int32_t battleMusic = 0;
    int32_t musicState = -1;  // -1 nothing started, 0 menu music, 1 battle music
    int32_t decideSound = 0;
    int32_t cancelSound = 0;
    FramePacer pacer;
    std::unique_ptr<TitleScreen> title = nullptr;

    int32_t menuCursor = 0;  // 0 Play, 1 Dice, 2 Help, 3 Quit
    int32_t menuFont = 0;
    int32_t menuBackground = 0;
    int32_t diceValue = 0;  // 1..6; 0 shows nothing

    int32_t shotCursor = 0;  // 0 homing, 1 forward, 2 wide
    int32_t shotFont = 0;
    int32_t shotBackground = 0;
    int32_t shotPortraits[3] = {};

    int32_t difficultyCursor = 0;  // 0 Easy, 1 Normal, 2 Hard
    int32_t difficultyFont = 0;
    int32_t difficultyBackground = 0;
    char difficultyCaptions[3][100] = {};

    int32_t helpBackground = 0;
    int32_t helpFont = 0;

    int32_t practiceSlot = 0;  // every battle starts at this attack slot (--attack N); 0 the whole battle

    DialogueBox dialogue;
    Player player;
    Boss boss;
    SideBoard board;
    Back01 normalBack;
    BackSpell spellBack;  // kept with the game, never shown
    Texture texture;

private:
    void LoadMainMenu();
    void LoadShotSelect();
    void LoadDifficulty();
    void LoadHelp();
    void LoadMusic();
    void LoadSoundEffects();

    void RunScreen();
    void StepBoot();
    void StepTitle();
    void StepMenu();
    void MoveMenuCursor();
    void DrawMenu() const;
    void ChooseMenuItem();
    void StepShotSelect();
    void StepDifficulty();
    void StepHelp();
    void StepPlayStart();
    void StartAtPracticeSlot();
    void StepPlay();
    void RunBackground();
    void RunSeasonEmblem();
    void SwitchToBattleMusic();
    void RunPlayer();
    void RunBoss();
    void DrawSideBoard();
    void PlayMenuSound() const;
    void DrawFrameRate() const;
};
