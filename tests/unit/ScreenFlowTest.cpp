// Game::Update frame by frame: transitions, cursors, sounds, music, what each screen draws,
// the Quit countdown and the answers to corrupted state.
#include "GameFixture.h"

namespace {

using testutil::Background;
using testutil::Call;
using testutil::kGrey100;
using testutil::kGrey150;
using testutil::kWhite;
using testutil::Text;

// Adds to the common fixture a restart for tests that run many rows, and builders for the calls a
// frame is expected to make. MenuSounds reads frameCalls, so it sees just the calls stored there
// last.
class ScreenFlowTest : public GameFixture {
protected:
    // The reset comes first, so that whatever the new Game asks of the backend is recorded after
    // it and not wiped by it.
    void Restart() {
        testutil::ResetSingletons();
        game = std::make_unique<Game>();
    }
    // Music goes through the same PlaySoundHandle call, so the two menu sounds are picked out by
    // their handles. A row can then expect no menu sound even on a frame that changes the music.
    std::vector<std::string> MenuSounds() const {
        std::vector<std::string> out;
        for (const rec::Call& c : frameCalls)
            if (c.op == "PlaySoundHandle" && (c.num[0] == game->decideSound || c.num[0] == game->cancelSound))
                out.push_back(testutil::Describe(c));
        return out;
    }
    // The handle is read from the current game at each call, because Restart replaces the game and
    // its handles with it.
    std::string Decide() const { return Played("./dat/se/decition.wav", game->decideSound, 1); }
    std::string Cancel() const { return Played("./dat/se/cancel.wav", game->cancelSound, 1); }
    std::string FrameRate(const char* text) const {
        return Call("DrawTextFormattedDefaultFont", {0, 0, double(kWhite)}, text);
    }
    // Frames with nothing pressed until the pacer shows its first rate.
    void RunUntilRateShown() {
        // The rate appears first on frame 121, so after these 120 the next frame is the first to
        // draw it.
        for (int i = 0; i < 120; ++i) Frame();
    }
};

// Builds the expected text from the same kind of format string the game prints with. snprintf cuts
// a result that does not fit instead of writing past the buffer.
std::string Printed(const char* format, int value) {
    char buffer[100];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// One value is enough for a row, because a frame makes at most one of the two sounds: with Z and X
// together only the decide sound is heard.
enum class Sound { None, Decide, Cancel };

// Each row is one Update of a new game, put straight onto its screen, with the keys going down on
// that very frame.
TEST_F(ScreenFlowTest, TransitionsAndTheirSounds) {
    struct Case {
        const char* name;
        Screen from;
        int32_t menuCursor;
        std::vector<int> keys;
        Screen to;
        int32_t menuCursorAfter;
        // -1 means that no countdown runs. The frame that chooses Quit sets it to 29 and stays on
        // the menu.
        int32_t quitCountdownAfter;
        Sound sound;
    };
    // X and Z together show the order within a frame. On the menu X first moves the cursor to Quit
    // and Z then chooses it, so the countdown starts; on the shot and help screens Z wins over
    // going back. The sound follows the screen the frame ends on: Z and X are silent in battle,
    // but Escape with Z lands on the menu and sounds. Escape on the menu moves to Quit without a
    // sound.
    const Case cases[] = {
        {"boot", Screen::Boot, 0, {}, Screen::Title, 0, -1, Sound::None},
        {"title Z", Screen::Title, 0, {kKeyZ}, Screen::Menu, 0, -1, Sound::Decide},
        {"title Enter", Screen::Title, 0, {kKeyEnter}, Screen::Menu, 0, -1, Sound::Decide},
        {"title X", Screen::Title, 0, {kKeyX}, Screen::Title, 0, -1, Sound::Cancel},
        {"title Esc", Screen::Title, 0, {kKeyEscape}, Screen::Title, 0, -1, Sound::None},
        {"menu Play", Screen::Menu, 0, {kKeyZ}, Screen::ShotSelect, 0, -1, Sound::Decide},
        {"menu Dice", Screen::Menu, 1, {kKeyZ}, Screen::Menu, 1, -1, Sound::Decide},
        {"menu Help", Screen::Menu, 2, {kKeyZ}, Screen::Help, 2, -1, Sound::Decide},
        {"menu Quit", Screen::Menu, 3, {kKeyZ}, Screen::Menu, 3, 29, Sound::Decide},
        {"menu X", Screen::Menu, 0, {kKeyX}, Screen::Menu, 3, -1, Sound::Cancel},
        {"menu Esc", Screen::Menu, 1, {kKeyEscape}, Screen::Menu, 3, -1, Sound::None},
        {"menu X and Z", Screen::Menu, 0, {kKeyX, kKeyZ}, Screen::Menu, 3, 29, Sound::Decide},
        {"shot Z", Screen::ShotSelect, 0, {kKeyZ}, Screen::Difficulty, 0, -1, Sound::Decide},
        {"shot X", Screen::ShotSelect, 0, {kKeyX}, Screen::Menu, 0, -1, Sound::Cancel},
        {"shot X and Z", Screen::ShotSelect, 0, {kKeyX, kKeyZ}, Screen::Difficulty, 0, -1, Sound::Decide},
        {"shot Esc", Screen::ShotSelect, 0, {kKeyEscape}, Screen::ShotSelect, 0, -1, Sound::None},
        {"difficulty Z", Screen::Difficulty, 0, {kKeyZ}, Screen::PlayStart, 0, -1, Sound::Decide},
        {"difficulty X", Screen::Difficulty, 0, {kKeyX}, Screen::ShotSelect, 0, -1, Sound::Cancel},
        {"difficulty Esc", Screen::Difficulty, 0, {kKeyEscape}, Screen::Difficulty, 0, -1, Sound::None},
        {"help Z", Screen::Help, 0, {kKeyZ}, Screen::Help, 0, -1, Sound::Decide},
        {"help X", Screen::Help, 0, {kKeyX}, Screen::Menu, 0, -1, Sound::Cancel},
        {"help X and Z", Screen::Help, 0, {kKeyX, kKeyZ}, Screen::Help, 0, -1, Sound::Decide},
        {"play start", Screen::PlayStart, 0, {}, Screen::Play, 0, -1, Sound::None},
        {"play start Z", Screen::PlayStart, 0, {kKeyZ}, Screen::Play, 0, -1, Sound::None},
        {"play Z and X", Screen::Play, 0, {kKeyZ, kKeyX}, Screen::Play, 0, -1, Sound::None},
        {"play Esc", Screen::Play, 0, {kKeyEscape}, Screen::Menu, 0, -1, Sound::None},
        {"play Esc and Z", Screen::Play, 0, {kKeyEscape, kKeyZ}, Screen::Menu, 0, -1, Sound::Decide},
        {"play Esc and X", Screen::Play, 0, {kKeyEscape, kKeyX}, Screen::Menu, 0, -1, Sound::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cursor, countdown and held keys of one row would otherwise carry over into the next.
        Restart();
        game->screen = c.from;
        game->menuCursor = c.menuCursor;
        rec::ReleaseAllKeys();
        for (int k : c.keys) rec::SetKey(k, true);
        // Leaves out what building the game recorded, so frameCalls holds this one Update only.
        rec::ClearCalls();
        // True means go on. It holds for the Quit rows as well, because the countdown has only
        // just begun.
        EXPECT_TRUE(game->Update());
        frameCalls = rec::Calls();
        EXPECT_EQ(game->screen, c.to);
        EXPECT_EQ(game->menuCursor, c.menuCursorAfter);
        EXPECT_EQ(game->quitCountdown, c.quitCountdownAfter);
        std::vector<std::string> expected;
        if (c.sound == Sound::Decide) expected.push_back(Decide());
        if (c.sound == Sound::Cancel) expected.push_back(Cancel());
        // The whole list is compared, so a sound played twice fails too.
        EXPECT_EQ(MenuSounds(), expected);
    }
}

TEST_F(ScreenFlowTest, CursorsMoveByOneAndNeverWrap) {
    struct Case {  // NOLINT(clang-analyzer-optin.performance.Padding): fields in the order the rows read
        Screen screen;
        // A pointer to member lets one table serve the three cursors; it is applied to the current
        // game, after Restart.
        int32_t Game::*cursor;
        int32_t start;
        std::vector<int> keys;
        int32_t after;
    };
    // The menu's cursor runs from 0 to 3, the other two from 0 to 2, and each stops at both ends.
    // Left and right count only on the difficulty screen. When opposite keys are pressed together
    // the first direction wins: up and down from 1 give 0, where cancelling out would give 1.
    const Case cases[] = {
        {Screen::Menu, &Game::menuCursor, 0, {kKeyUp}, 0},
        {Screen::Menu, &Game::menuCursor, 0, {kKeyDown}, 1},
        {Screen::Menu, &Game::menuCursor, 2, {kKeyDown}, 3},
        {Screen::Menu, &Game::menuCursor, 3, {kKeyDown}, 3},
        {Screen::Menu, &Game::menuCursor, 3, {kKeyUp}, 2},
        {Screen::Menu, &Game::menuCursor, 1, {kKeyUp, kKeyDown}, 0},
        {Screen::Menu, &Game::menuCursor, 1, {kKeyLeft}, 1},
        {Screen::Menu, &Game::menuCursor, 1, {kKeyRight}, 1},
        {Screen::ShotSelect, &Game::shotCursor, 0, {kKeyUp}, 0},
        {Screen::ShotSelect, &Game::shotCursor, 0, {kKeyDown}, 1},
        {Screen::ShotSelect, &Game::shotCursor, 2, {kKeyDown}, 2},
        {Screen::ShotSelect, &Game::shotCursor, 2, {kKeyUp}, 1},
        {Screen::ShotSelect, &Game::shotCursor, 1, {kKeyLeft}, 1},
        {Screen::ShotSelect, &Game::shotCursor, 1, {kKeyRight}, 1},
        {Screen::Difficulty, &Game::difficultyCursor, 0, {kKeyUp}, 0},
        {Screen::Difficulty, &Game::difficultyCursor, 0, {kKeyLeft}, 0},
        {Screen::Difficulty, &Game::difficultyCursor, 0, {kKeyDown}, 1},
        {Screen::Difficulty, &Game::difficultyCursor, 0, {kKeyRight}, 1},
        {Screen::Difficulty, &Game::difficultyCursor, 2, {kKeyDown}, 2},
        {Screen::Difficulty, &Game::difficultyCursor, 2, {kKeyRight}, 2},
        {Screen::Difficulty, &Game::difficultyCursor, 2, {kKeyUp}, 1},
        {Screen::Difficulty, &Game::difficultyCursor, 2, {kKeyLeft}, 1},
        {Screen::Difficulty, &Game::difficultyCursor, 1, {kKeyLeft, kKeyRight}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.screen) << " from " << c.start << " key " << c.keys[0]);
        Restart();
        game->screen = c.screen;
        (*game).*c.cursor = c.start;
        rec::ReleaseAllKeys();
        for (int k : c.keys) rec::SetKey(k, true);
        game->Update();
        EXPECT_EQ((*game).*c.cursor, c.after);
        // Moving the cursor must not leave the screen.
        EXPECT_EQ(game->screen, c.screen);
    }
}

TEST_F(ScreenFlowTest, HeldKeyMovesTheCursorOnlyOnce) {
    game->screen = Screen::Menu;
    // The key stays down for five frames and only the first counts as a press. A cursor that moved
    // on every frame would end at 3.
    for (int i = 0; i < 5; ++i) Frame({kKeyDown});
    EXPECT_EQ(game->menuCursor, 1);
}

TEST_F(ScreenFlowTest, TitleDrawsPictureAndTextsAndStartsMenuMusicOnce) {
    EXPECT_TRUE(Frame());  // boot: nothing drawn
    EXPECT_EQ(game->screen, Screen::Title);
    EXPECT_TRUE(Drawn().empty());
    EXPECT_TRUE(Sounds().empty());
    std::vector<std::string> sounds;
    // The sounds of the three frames are gathered in one list, so music started again on a later
    // frame would show as a second entry.
    for (int i = 0; i < 3; ++i) {
        Frame();
        for (const std::string& s : Sounds()) sounds.push_back(s);
        // Looked up anew after each frame, while the title screen is still up: the object owns the
        // picture and font compared here and is gone once Z leaves the screen.
        const TitleScreen& title = *game->title;
        EXPECT_EQ(Drawn(),
                  (std::vector<std::string>{Background(title.picture), Text(300, 200, kWhite, title.font, "霧灯綺譚"),
                                            Text(300, 400, kWhite, title.font, "Press Z")}));
    }
    EXPECT_EQ(sounds, (std::vector<std::string>{Played("./dat/music/0_0.mp3", game->menuMusic, 3)}));
    EXPECT_EQ(game->musicState, 0);
    EXPECT_NE(game->title, nullptr);
    // X sounds but does not leave the title, so its object has to stay.
    Frame({kKeyX});
    EXPECT_NE(game->title, nullptr);
    Frame({kKeyZ});
    // The title is released in the same frame that changes to the menu, not one later.
    EXPECT_EQ(game->title, nullptr);
    EXPECT_EQ(game->screen, Screen::Menu);
    // The menu screens go on with the same music.
    for (int k : {kKeyDown, kKeyZ, kKeyX, kKeyUp, kKeyZ}) {
        Press({k});
        // The keys go to Dice, roll, jump to Quit, go up to Help and open it. Z and X each bring
        // exactly one sound, their own; a restart of the music would make it two.
        EXPECT_EQ(Named({"PlaySoundHandle"}).size(), (k == kKeyZ || k == kKeyX) ? 1u : 0u);
        EXPECT_TRUE(Named({"StopSoundHandle"}).empty());
    }
}

TEST_F(ScreenFlowTest, MenuDrawsItemsWithTheCursorWhiteAndTheDiceValue) {
    game->screen = Screen::Menu;
    game->menuCursor = 2;
    // Any value other than 0 is drawn beside the Dice item; 0 hides it.
    game->diceValue = 4;
    Frame();
    const int32_t f = game->menuFont;
    // The order counts as well: the background comes first or it would cover the items, and the
    // dice value comes last. Each item sits 25 to the right of and 100 below the one before.
    EXPECT_EQ(Drawn(),
              (std::vector<std::string>{Background(game->menuBackground), Text(100, 100, kGrey150, f, "Play"),
                                        Text(125, 200, kGrey150, f, "Dice"), Text(150, 300, kWhite, f, "Help"),
                                        Text(175, 400, kGrey150, f, "Quit"),
                                        Call("DrawTextFormatted", {300, 200, double(kWhite), double(f)}, "4")}));
}

TEST_F(ScreenFlowTest, ShotSelectDrawsThePortraitOfTheTypeAndItsNameWhite) {
    game->screen = Screen::ShotSelect;
    game->shotCursor = 2;
    Frame();
    const int32_t f = game->shotFont;
    // The portrait is the one at the cursor's index and comes before the names, so they lie on top
    // of it. The names not chosen are kGrey100 here, not the kGrey150 of the other menus.
    EXPECT_EQ(Drawn(),
              (std::vector<std::string>{
                  Background(game->shotBackground),
                  Call("DrawImageRotatedF", {336, 360, 1, 0, double(game->shotPortraits[2]), 1, 0, 0}),
                  Text(200, 200, kGrey100, f, "ホーミングショット"),
                  Text(250, 300, kGrey100, f, "フォーワードショット"), Text(300, 400, kWhite, f, "ワイドショット")}));
}

TEST_F(ScreenFlowTest, DifficultyDrawsNamesAndTheCaptionOfTheChoice) {
    const char* captions[] = {"高専生ならできてほしい", "これができれば一人前", "ノーミスでできたらすごい"};
    game->screen = Screen::Difficulty;
    // The same game serves all three choices, so name colours and caption must follow the cursor
    // on the very next frame.
    for (int32_t d = 0; d < 3; ++d) {
        game->difficultyCursor = d;
        Frame();
        const int32_t f = game->difficultyFont;
        EXPECT_EQ(Drawn(),
                  (std::vector<std::string>{
                      Background(game->difficultyBackground), Text(100, 100, d == 0 ? kWhite : kGrey150, f, "Easy"),
                      Text(400, 125, d == 1 ? kWhite : kGrey150, f, "Normal"),
                      Text(700, 150, d == 2 ? kWhite : kGrey150, f, "Hard"), Text(100, 400, kWhite, f, captions[d])}));
    }
}

TEST_F(ScreenFlowTest, HelpDrawsItsFiveLines) {
    game->screen = Screen::Help;
    Frame();
    const int32_t f = game->helpFont;
    // There is no cursor on this screen, so all five lines are white.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{Background(game->helpBackground),
                                                 Text(100, 200, kWhite, f, "Zキーで「決定」もしくは「ショット」"),
                                                 Text(100, 250, kWhite, f, "Xキーで「戻る」もしくは「ボム」"),
                                                 Text(100, 300, kWhite, f, "エスケープキーでプレイの「中断」"),
                                                 Text(100, 350, kWhite, f, "左シフトキーで自機の「低速移動」"),
                                                 Text(100, 400, kWhite, f, "ジョイパッドにも対応してます。")}));
}

TEST_F(ScreenFlowTest, DiceDrawsFromSixThousandAndShowsOneToSix) {
    struct Case {
        int drawn;
        const char* shown;
    };
    // The face is the drawn number modulo 6, plus 1: 5999 leaves 5 and shows 6, and 5996 leaves 2
    // and shows 3. The numbers 0 to 5999 are 6000 values, a multiple of 6, so each face has 1000
    // of them. The last row repeats the one before: the same face twice in a row is allowed.
    const Case cases[] = {{0, "1"}, {5, "6"}, {6, "1"}, {3, "4"}, {5999, "6"}, {5996, "3"}, {5996, "3"}};
    game->screen = Screen::Menu;
    game->menuCursor = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawn);
        // The queued number is what the next RandomUpTo returns, so the roll is known beforehand.
        rec::QueueRandom(c.drawn);
        Press({kKeyZ});
        // Checks the upper bound as well as the result, and that one press draws exactly one
        // number.
        EXPECT_EQ(Named({"RandomUpTo"}), (std::vector<std::string>{Call("RandomUpTo", {5999, double(c.drawn)})}));
        // The value is looked for on a frame of its own, after the roll, where it has to be still
        // on show.
        Frame();
        EXPECT_EQ(Named({"DrawTextFormatted"}),
                  (std::vector<std::string>{
                      Call("DrawTextFormatted", {300, 200, double(kWhite), double(game->menuFont)}, c.shown)}));
    }
}

TEST_F(ScreenFlowTest, PlayAndHelpClearTheDiceValue) {
    for (int32_t item : {0, 2}) {
        Restart();
        game->screen = Screen::Menu;
        game->menuCursor = item;
        game->diceValue = 5;
        Frame({kKeyZ});
        EXPECT_EQ(game->diceValue, 0) << item;
        // Put back on the menu by hand, because only there would a value still kept be drawn.
        game->screen = Screen::Menu;
        Frame();
        EXPECT_TRUE(Named({"DrawTextFormatted"}).empty()) << item;
    }
}

TEST_F(ScreenFlowTest, CursorsKeepTheirValuesBetweenVisits) {
    game->screen = Screen::Menu;
    Press({kKeyZ});  // Play
    Press({kKeyDown});
    Press({kKeyZ});  // forward shot
    // Two presses of right take the difficulty from 0 over Normal to 2, Hard.
    Press({kKeyRight});
    Press({kKeyRight});
    Press({kKeyZ});  // Hard
    Frame();         // battle start
    Press({kKeyEscape});
    ASSERT_EQ(game->screen, Screen::Menu);
    Frame();
    // Entry 0 is the background, so Play, item 0, is entry 1. White means that the menu's cursor
    // is still on it.
    EXPECT_EQ(Drawn()[1], Text(100, 100, kWhite, game->menuFont, "Play"));
    Press({kKeyZ});
    Frame();
    // On this screen the portrait takes entry 1 and the names begin at 2, so entry 3 is the second
    // name.
    EXPECT_EQ(Drawn()[3], Text(250, 300, kWhite, game->shotFont, "フォーワードショット"));
    Press({kKeyZ});
    Frame();
    // No portrait here: the names begin at entry 1 and the third one is entry 3.
    EXPECT_EQ(Drawn()[3], Text(700, 150, kWhite, game->difficultyFont, "Hard"));
    EXPECT_EQ(game->shotCursor, 1);
    EXPECT_EQ(game->difficultyCursor, 2);
}

TEST_F(ScreenFlowTest, BattleMusicFromTheFirstPlayFrameUntilAbort) {
    game->screen = Screen::Difficulty;
    // Stands for menu music already playing. The title screen that starts it is skipped here, and
    // the first battle frame has to find something to stop.
    game->musicState = 0;
    Frame({kKeyZ});
    EXPECT_EQ(Sounds(), (std::vector<std::string>{Decide()}));
    Frame();  // battle start: no sound, nothing drawn
    EXPECT_EQ(game->screen, Screen::Play);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(Drawn().empty());
    Frame();
    // The old track is stopped before the new one starts, both in the same frame.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{Stopped("./dat/music/0_0.mp3", game->menuMusic),
                                                  Played("./dat/music/1_0.mp3", game->battleMusic, 3)}));
    EXPECT_EQ(game->musicState, 1);
    Frame();
    EXPECT_TRUE(Sounds().empty());
    // Leaving the battle changes the music back in the very frame of the key press, without
    // waiting for a menu frame.
    Frame({kKeyEscape});
    EXPECT_EQ(game->screen, Screen::Menu);
    EXPECT_EQ(game->musicState, 0);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{Stopped("./dat/music/1_0.mp3", game->battleMusic),
                                                  Played("./dat/music/0_0.mp3", game->menuMusic, 3)}));
}

TEST_F(ScreenFlowTest, QuitEndsTheProgramOnThe29thFrameAfterShowingOnlyTheRate) {
    game->screen = Screen::Menu;
    game->menuCursor = 3;
    // The rate has to be on show already, as it is the one thing the countdown frames are expected
    // to draw.
    RunUntilRateShown();
    EXPECT_TRUE(Frame({kKeyZ}));
    EXPECT_EQ(Sounds(), (std::vector<std::string>{Decide()}));
    // 0 stands for a frame without a key, so that the keys count as new presses. None of them may
    // move the cursor, sound, stop the countdown or start it again.
    const int keys[] = {kKeyX, 0, kKeyEscape, 0, kKeyUp, 0, kKeyZ};
    for (int n = 1; n <= 29; ++n) {
        SCOPED_TRACE(n);
        int key = keys[n % 7];
        bool keepGoing = key ? Frame({key}) : Frame();
        // The countdown was set to 29 on the frame before, so 28 more frames go on and the 29th
        // returns false.
        EXPECT_EQ(keepGoing, n < 29);
        EXPECT_EQ(Drawn(), (std::vector<std::string>{FrameRate("60.0fps")}));
        EXPECT_TRUE(Sounds().empty());
        // Frames go on being paced during the countdown, the last one included.
        EXPECT_EQ(rec::CallsNamed("Sleep").size(), 1u);
    }
    EXPECT_EQ(game->screen, Screen::Menu);
    EXPECT_EQ(game->menuCursor, 3);
}

TEST_F(ScreenFlowTest, RateIsDrawnLastFromFrame121WithALeadingZeroBelowTen) {
    game->screen = Screen::Help;
    for (int n = 1; n <= 120; ++n) {
        // At 150 ms a frame the rate is 1000 / 150, about 6.67, which is shown as 06.7.
        rec::AdvanceClock(150);  // a slow machine: 150 ms a frame
        Frame();
        ASSERT_TRUE(Named({"DrawTextFormattedDefaultFont"}).empty()) << n;
    }
    rec::AdvanceClock(150);
    Frame();
    std::vector<std::string> drawn = Drawn();
    // The background, the five lines of help and the rate.
    ASSERT_EQ(drawn.size(), 7u);
    EXPECT_EQ(drawn.back(), FrameRate("06.7fps"));
    EXPECT_EQ(frameCalls.back().op, "Sleep");  // pacing comes after every draw
}

TEST_F(ScreenFlowTest, CorruptedScreenIsReportedAndLeftAsItIs) {
    struct Case {
        int32_t screen;
        std::vector<std::string> sounds;  // the menu sound rule holds below 100
    };
    // 7 and -3 are no screens but lie below 100, so Z still sounds; 250 lies above and is silent.
    for (const Case& c : {Case{7, {Decide()}}, Case{250, {}}, Case{-3, {Decide()}}}) {
        SCOPED_TRACE(c.screen);
        game->screen = static_cast<Screen>(c.screen);
        Press({kKeyZ});
        // The message is the only thing drawn. The rate is not due yet, as the three rows together
        // take far fewer than 121 frames.
        EXPECT_EQ(Drawn(),
                  (std::vector<std::string>{Call("PrintOnScreen", {}, Printed("screenの値%dが異常です。", c.screen))}));
        EXPECT_EQ(MenuSounds(), c.sounds);
        // The bad value is neither corrected nor replaced by a real screen.
        EXPECT_EQ(static_cast<int32_t>(game->screen), c.screen);
    }
}

TEST_F(ScreenFlowTest, CorruptedMenuCursorIsReportedWhenChosen) {
    game->screen = Screen::Menu;
    // Past the last item, 3. The cursor is looked at only when Z chooses.
    game->menuCursor = 9;
    // Not 0, so that a choice which cleared the dice, as Play and Help do, would be noticed.
    game->diceValue = 2;
    Frame({kKeyZ});
    std::vector<std::string> drawn = Drawn();
    // The background, four items, the dice value and the message.
    ASSERT_EQ(drawn.size(), 7u);
    const char* items[] = {"Play", "Dice", "Help", "Quit"};
    // No item has index 9, so none is white. The positions follow the menu's steps: Quit, item 3,
    // is at 175, 400.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(drawn[i + 1], Text(100 + 25 * i, 100 + 100 * i, kGrey150, game->menuFont, items[i]));
    EXPECT_EQ(drawn.back(), Call("PrintOnScreen", {}, "menuの値9が異常です。"));
    EXPECT_EQ(game->screen, Screen::Menu);
    EXPECT_EQ(game->menuCursor, 9);
    EXPECT_EQ(game->diceValue, 2);
    // The bad value must not be taken for Quit, though it lies beyond it.
    EXPECT_EQ(game->quitCountdown, -1);
    // The sound answers the key, not the choice, so it is heard all the same.
    EXPECT_EQ(MenuSounds(), (std::vector<std::string>{Decide()}));
}

}  // namespace
