// The two battle screens: what the start frame prepares, the order of a battle frame, what the
// ship and the boss hand each other, the music, and the three ways back to the main menu.
#include "GameFixture.h"

namespace {

using testutil::kWhite;
using testutil::Text;

constexpr char kMenuMusicPath[] = "./dat/music/0_0.mp3";
constexpr char kBattleMusicPath[] = "./dat/music/1_0.mp3";

class PlayScreenTest : public GameFixture {
protected:
    // Shot type and difficulty chosen, then the start frame: the next frame is the first battle
    // frame, of the fight itself, the opening conversation over.
    void StartBattle(int32_t shot = 2, int32_t difficulty = 1) {
        game->screen = Screen::Difficulty;
        game->musicState = 0;
        game->shotCursor = shot;
        game->difficultyCursor = difficulty;
        Press({kKeyZ});
        Frame();
        game->dialogue.active = false;
    }

    // Only the two pieces of music, so the battle's own sounds stay out of the way.
    std::vector<std::string> Music() const {
        std::vector<std::string> out;
        for (const rec::Call& c : frameCalls)
            if ((c.op == "PlaySoundHandle" || c.op == "StopSoundHandle") &&
                (c.num[0] == game->menuMusic || c.num[0] == game->battleMusic))
                out.push_back(testutil::Describe(c));
        return out;
    }
    std::vector<std::string> BackToMenuMusic() const {
        return {Stopped(kBattleMusicPath, game->battleMusic), Played(kMenuMusicPath, game->menuMusic, 3)};
    }
    int Plays(int32_t sound) const {
        int n = 0;
        for (const rec::Call& c : frameCalls) n += c.op == "PlaySoundHandle" && c.num[0] == sound;
        return n;
    }
    void SturdyBulletAt(float x, float y) { game->boss.SpawnBullet({.state = BulletState::Sturdy, .x = x, .y = y}); }
    // The boss stays in its opening pause, so nothing but the placed bullets can touch the ship.
    void HoldTheBossBack() { game->boss.timer = -100000; }

    // Pictures by the field that holds them, texts as shown, lines as "line".
    std::vector<std::string> Labels() const {
        const Player& p = game->player;
        const Boss& b = game->boss;
        std::vector<std::string> out;
        auto picture = [&](double handle) {
            if (handle == game->normalBack.stillImages[0]) return "katakana";
            if (handle == game->texture.images[0]) return "sakura";
            if (handle == game->dialogue.faces[0]) return "shibuki";
            if (handle == game->dialogue.faces[2]) return "kamin";
            if (handle == p.shipImage) return "ship";
            if (handle == p.optionImage) return "satellite";
            if (handle == b.bossImages[0]) return "boss";
            if (handle == b.markerImage) return "marker";
            if (handle == game->board.boardImage) return "board";
            return "?";
        };
        for (const rec::Call& c : frameCalls) {
            if (c.op == "DrawImageAt")
                out.push_back(picture(c.num[2]));
            else if (c.op == "DrawImageRotatedF")
                out.push_back(picture(c.num[4]));
            else if (c.op == "DrawLineSegment")
                out.push_back("line");
            else if (c.op.rfind("DrawText", 0) == 0)
                out.push_back(testutil::Utf8(c.text));
            else if (c.op.rfind("Draw", 0) == 0)
                out.push_back(c.op);
        }
        return out;
    }
};

TEST_F(PlayScreenTest, StartFramePreparesBothSidesSilentlyAndDrawsNothing) {
    game->screen = Screen::Difficulty;
    for (int i = 0; i < 120; ++i) Frame();  // until the frame rate shows
    Frame({kKeyZ});
    ASSERT_EQ(game->screen, Screen::PlayStart);
    game->player.lives = 0;
    game->player.x = 100.0f;
    game->boss.grazeCount = 7;
    game->bossResult = kDrivePlayerHit;
    Frame({kKeyZ, kKeyX});  // X pressed, Z held: still no menu sound on the start frame
    EXPECT_EQ(game->screen, Screen::Play);
    EXPECT_EQ(
        Drawn(),
        (std::vector<std::string>{testutil::Call("DrawTextFormattedDefaultFont", {0, 0, double(kWhite)}, "60.0fps")}));
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(game->player.lives, 3);
    EXPECT_EQ(game->player.x, 336.0f);
    EXPECT_EQ(game->player.invincibleTimer, 180);
    EXPECT_EQ(game->boss.y, -300.0f);
    EXPECT_EQ(game->boss.grazeCount, 0);
    EXPECT_EQ(game->bossResult, kDrivePlayerHit);  // kept for the first battle frame
}

TEST_F(PlayScreenTest, ChoicesAndCountsReachTheirReaders) {
    StartBattle(2, 1);
    EXPECT_EQ(game->player.shotType, 2);
    EXPECT_EQ(game->boss.difficulty, 1);
    game->player.bombs = 1;
    game->boss.grazeCount = 12;
    Frame();
    std::vector<std::string> marks;
    for (const rec::Call& c : frameCalls)
        if (c.op == "DrawTextDefaultFont" && c.num[0] >= 842) marks.push_back(testutil::Number(c.num[1]));
    EXPECT_EQ(marks, (std::vector<std::string>{"160", "160", "160", "210"}));  // 3 lives, 1 bomb
    EXPECT_EQ(Named({"DrawTextFormatted"}),
              (std::vector<std::string>{testutil::Call(
                  "DrawTextFormatted", {722, 250, double(kWhite), double(game->board.boardFont)}, "Graze   12")}));
    EXPECT_EQ(Drawn().back(), Text(722, 350, kWhite, game->board.boardFont, "Normal"));
}

TEST_F(PlayScreenTest, BattleFrameDrawsBackgroundShipBossConversationBoardThenFrameRate) {
    UseScript("2,2,霧の夜ね。\n-1,0,\n");
    game->screen = Screen::Difficulty;
    for (int i = 0; i < 120; ++i) Frame();
    Frame({kKeyZ});
    Frame();  // the start frame
    game->boss.spellTexture = 0;
    Frame({kKeyZ});  // the first record, the heroine speaking to the summer spirit
    const std::vector<std::string> expected = {"katakana", "sakura",  // background, emblem
                                               "ship",     "satellite", "satellite",  "satellite",  // the player
                                               "boss",     "-99",       "marker",                   // the boss's battle
                                               "kamin",    "shibuki",   "霧の夜ね。",               // the conversation
                                               "board",    "Player",    "Bomb",       "●",          "●",
                                               "●",        "●",         "●",          "Graze    0",  // the side board
                                               "Easy",     "line",      "line",       "line",       "line",  //
                                               "60.0fps"};
    EXPECT_EQ(Labels(), expected);
}

// The boss reports a touch on the frame the bullet meets the ship; the ship loses its life on
// the next frame, when the report reaches it.
TEST_F(PlayScreenTest, BossHitReportCostsALifeOnTheNextFrame) {
    StartBattle();
    HoldTheBossBack();
    game->player.x = 200.0f;
    game->player.y = 600.0f;
    game->player.invincibleTimer = 0;
    SturdyBulletAt(200.0f, 600.0f);
    Frame();
    EXPECT_EQ(game->bossResult, kDrivePlayerHit);
    EXPECT_EQ(game->player.lives, 3);
    EXPECT_EQ(Plays(game->player.deathSound), 0);
    Frame();
    EXPECT_EQ(game->player.lives, 2);
    EXPECT_EQ(Plays(game->player.deathSound), 1);
}

TEST_F(PlayScreenTest, StaleHitReportFromAnEarlierBattleIsHarmless) {
    game->bossResult = kDrivePlayerHit;
    StartBattle();
    HoldTheBossBack();
    for (int f = 1; f <= 181; ++f) {
        Frame();
        ASSERT_EQ(game->bossResult, kDriveNothing) << f;
    }
    EXPECT_EQ(game->player.lives, 3);
    // The same report once the invincibility has run out does kill.
    game->bossResult = kDrivePlayerHit;
    Frame();
    EXPECT_EQ(game->player.lives, 2);
}

// The beam only hurts a fighting boss; its damage comes off the boss's hit points in the same frame.
TEST_F(PlayScreenTest, ShipDamageReachesTheBossInTheSameFrame) {
    StartBattle();
    Boss& boss = game->boss;
    boss.hp = 5000;
    boss.maxHp = 5000;
    game->player.beamOn = true;
    Frame();
    EXPECT_EQ(game->playerResult, 0);
    EXPECT_EQ(boss.hp, 5000);
    boss.phase = BossPhase::Fight;
    Frame();
    EXPECT_EQ(game->playerResult, 100);
    EXPECT_EQ(boss.hp, 4900);
    EXPECT_EQ(Plays(boss.hitSound), 1);
}

// Last life lost with the ship on a bullet that stays: the game-over delay runs 60 frames.
TEST_F(PlayScreenTest, GameOverReturnsToTheMenuOnTheFrameItIsReported) {
    StartBattle(1, 2);
    HoldTheBossBack();
    game->player.lives = 0;
    game->player.invincibleTimer = 0;
    SturdyBulletAt(336.0f, 540.0f);
    Frame();  // the boss reports the touch
    Frame();  // the ship dies for the last time
    ASSERT_EQ(game->player.lives, -1);
    for (int f = 1; f < 60; ++f) {
        Frame();
        ASSERT_EQ(game->screen, Screen::Play) << f;
    }
    Frame({kKeyZ});
    EXPECT_EQ(game->playerResult, -999);
    EXPECT_EQ(game->screen, Screen::Menu);
    EXPECT_EQ(game->musicState, 0);
    EXPECT_EQ(Music(), BackToMenuMusic());
    EXPECT_EQ(Plays(game->decideSound), 1);
    Frame();
    EXPECT_EQ(Drawn()[1], Text(100, 100, kWhite, game->menuFont, "Play"));
    EXPECT_EQ(game->shotCursor, 1);
    EXPECT_EQ(game->difficultyCursor, 2);
}

// The last attack beaten: one frame to fall, then the clear picture, then back to the menu.
TEST_F(PlayScreenTest, EndOfTheBattleReturnsToTheMenu300FramesAfterTheFall) {
    StartBattle();
    Boss& boss = game->boss;
    boss.attackIndex = 10;
    boss.phase = BossPhase::Fight;
    boss.timer = 100;
    boss.x = 336.0f;
    boss.y = 150.0f;
    boss.hp = 50;
    boss.maxHp = 100000;
    game->player.beamOn = true;
    Frame();
    ASSERT_EQ(boss.phase, BossPhase::Defeated);
    Frame();
    EXPECT_EQ(Plays(boss.deathSound), 1);
    for (int f = 1; f < 300; ++f) {
        Frame();
        ASSERT_EQ(game->screen, Screen::Play) << f;
    }
    Frame({kKeyX});
    EXPECT_EQ(game->bossResult, kDriveBattleOver);
    EXPECT_EQ(game->screen, Screen::Menu);
    EXPECT_EQ(Music(), BackToMenuMusic());
    EXPECT_EQ(Plays(game->cancelSound), 1);
    Frame();
    EXPECT_EQ(Drawn()[1], Text(100, 100, kWhite, game->menuFont, "Play"));
}

TEST_F(PlayScreenTest, BothEndingOnOneFrameLeaveTwice) {
    StartBattle();
    Frame();
    game->player.state = PlayerState::GameOver;
    game->player.stateTimer = -1;
    game->boss.phase = BossPhase::Clearing;
    game->boss.timer = 299;
    Frame();
    EXPECT_EQ(game->playerResult, -999);
    EXPECT_EQ(game->bossResult, kDriveBattleOver);
    EXPECT_EQ(game->screen, Screen::Menu);
    std::vector<std::string> once = BackToMenuMusic();
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(Music(), twice);
}

}  // namespace
