// The Game's start-up: what it loads, in which order, into which field.
#include <algorithm>
#include <cstring>

#include "GameFixture.h"

namespace {

using testutil::Utf8;

constexpr char kKatakana[] = "./dat/img/back/menu/katakana.png";
constexpr char kBig1[] = "./dat/img/char/shibuki/big1.png";

// Loads as "Op what size thickness type" or "SetSoundVolume volume".
std::vector<std::string> Loads() {
    std::vector<std::string> out;
    for (const rec::Call& c : rec::Calls()) {
        if (c.op == "CreateTextFont")
            out.push_back(c.op + " " + Utf8(c.text) + " " + testutil::Number(c.num[1]) + " " +
                          testutil::Number(c.num[2]) + " " + testutil::Number(c.num[3]));
        else if (c.op == "LoadImageFile" || c.op == "LoadSoundFile" || c.op == "LoadImageCells")
            out.push_back(c.op + " " + c.text);
        else if (c.op == "SetSoundVolume")
            out.push_back(c.op + " " + testutil::Number(c.num[0]));
    }
    return out;
}

const std::vector<std::string> kMenuLoads = {
    "CreateTextFont メイリオ 50 2 3",
    "LoadImageFile ./dat/img/back/menu/katakana.png",
    "CreateTextFont メイリオ 50 2 3",
    "LoadImageFile ./dat/img/char/shibuki/big1.png",
    "LoadImageFile ./dat/img/char/shibuki/big1.png",
    "LoadImageFile ./dat/img/char/shibuki/big1.png",
    "LoadImageFile ./dat/img/back/menu/katakana.png",
    "CreateTextFont メイリオ 50 2 3",
    "LoadImageFile ./dat/img/back/menu/katakana.png",
    "LoadImageFile ./dat/img/back/menu/katakana.png",
    "CreateTextFont メイリオ 30 2 3",
};

const std::vector<std::string> kTitleAndSoundLoads = {
    "CreateTextFont メイリオ 80 3 3",
    "LoadImageFile ./dat/img/back/menu/narabi.png",
    "LoadSoundFile ./dat/music/0_0.mp3",
    "SetSoundVolume 90",
    "LoadSoundFile ./dat/music/1_0.mp3",
    "SetSoundVolume 150",
    "LoadSoundFile ./dat/se/decition.wav",
    "SetSoundVolume 100",
    "LoadSoundFile ./dat/se/cancel.wav",
    "SetSoundVolume 100",
};

// What one battle object loads on its own, on a fresh backend.
template <typename T>
std::vector<std::string> LoadsOf() {
    rec::Reset();
    auto object = std::make_unique<T>();
    object->Load();
    return Loads();
}

// Menus, then the player, the boss and the side board, then the title screen, music and
// sound effects. Resets the backend.
std::vector<std::string> StartUpLoads() {
    std::vector<std::string> out = kMenuLoads;
    for (const std::vector<std::string>& block : {LoadsOf<Player>(), LoadsOf<Boss>(), LoadsOf<SideBoard>()})
        out.insert(out.end(), block.begin(), block.end());
    out.insert(out.end(), kTitleAndSoundLoads.begin(), kTitleAndSoundLoads.end());
    return out;
}

using GameTest = GameFixture;

TEST_F(GameTest, LoadsEverythingInStartUpOrder) {
    std::vector<std::string> loads = Loads();
    ASSERT_EQ(loads, StartUpLoads());
    // The seams, spelled out: help font | ship | ... | boss sheets | ... | board | title.
    auto at = [&](const std::string& load) { return std::find(loads.begin(), loads.end(), load) - loads.begin(); };
    long ship = at("LoadImageFile ./dat/img/char/atari.png");
    long sheets = at("LoadImageCells ./dat/img/bullet/00.small.png");
    long board = at("LoadImageFile ./dat/img/board/20.png");
    EXPECT_EQ(ship, 11);
    EXPECT_EQ(loads[sheets - 2], "LoadSoundFile ./dat/se/maspa.mp3");
    EXPECT_EQ(loads[board - 2], "LoadSoundFile ./dat/se/lazer.wav");
    EXPECT_EQ(loads[board + 1], "CreateTextFont メイリオ 30 2 3");
    EXPECT_EQ(loads[board + 2], "CreateTextFont メイリオ 80 3 3");
}

TEST_F(GameTest, EachResourceLandsInItsField) {
    // Same file, separate handles, in the order the screens load them.
    EXPECT_EQ(game->menuBackground, rec::HandleFor(kKatakana, 0));
    EXPECT_EQ(game->shotBackground, rec::HandleFor(kKatakana, 1));
    EXPECT_EQ(game->difficultyBackground, rec::HandleFor(kKatakana, 2));
    EXPECT_EQ(game->helpBackground, rec::HandleFor(kKatakana, 3));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(game->shotPortraits[i], rec::HandleFor(kBig1, i));

    std::vector<rec::Call> fonts = rec::CallsNamed("CreateTextFont");
    ASSERT_EQ(fonts.size(), 6u);
    const int32_t fontFields[] = {game->menuFont, game->shotFont,         game->difficultyFont,
                                  game->helpFont, game->board.boardFont, game->title->font};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(fontFields[i], fonts[i].num[0]) << i;
    EXPECT_EQ(rec::PathOf(game->player.hitboxImage), "./dat/img/char/atari.png");
    EXPECT_EQ(rec::PathOf(game->boss.clearImage), "./dat/img/back/clear.png");
    EXPECT_EQ(rec::PathOf(game->board.boardImage), "./dat/img/board/20.png");
    EXPECT_EQ(rec::PathOf(game->title->picture), "./dat/img/back/menu/narabi.png");

    EXPECT_EQ(rec::PathOf(game->menuMusic), "./dat/music/0_0.mp3");
    EXPECT_EQ(rec::VolumeOf(game->menuMusic), 90);
    EXPECT_EQ(rec::PathOf(game->battleMusic), "./dat/music/1_0.mp3");
    EXPECT_EQ(rec::VolumeOf(game->battleMusic), 150);
    EXPECT_EQ(rec::PathOf(game->decideSound), "./dat/se/decition.wav");
    EXPECT_EQ(rec::VolumeOf(game->decideSound), 100);
    EXPECT_EQ(rec::PathOf(game->cancelSound), "./dat/se/cancel.wav");
    EXPECT_EQ(rec::VolumeOf(game->cancelSound), 100);
}

TEST_F(GameTest, StartsOnBootWithNothingPendingAndCaptionsNulPadded) {
    EXPECT_EQ(game->screen, Screen::Boot);
    EXPECT_EQ(game->quitCountdown, -1);
    EXPECT_EQ(game->musicState, -1);
    EXPECT_EQ(game->playerResult, 0);
    EXPECT_EQ(game->bossResult, 0);
    EXPECT_EQ(game->menuCursor, 0);
    EXPECT_EQ(game->diceValue, 0);
    EXPECT_EQ(game->shotCursor, 0);
    EXPECT_EQ(game->difficultyCursor, 0);
    EXPECT_EQ(game->pacer.Fps(), 0.0f);
    EXPECT_EQ(game->pacer.StampCount(), 0);
    const char* captions[] = {"高専生ならできてほしい", "これができれば一人前", "ノーミスでできたらすごい"};
    for (int i = 0; i < 3; ++i) {
        const char* caption = game->difficultyCaptions[i];
        EXPECT_EQ(Utf8(caption), captions[i]);
        size_t length = std::strlen(caption);
        for (size_t b = length; b < 100; ++b) ASSERT_EQ(caption[b], 0) << i << " byte " << b;
    }
}

// Without dat/ the loads fail one by one (a line each on stderr) and the menus still run on
// their texts alone.
TEST(GameWithoutData, MenusRunOnTextsAlone) {
    const std::vector<std::string> startUpLoads = StartUpLoads();
    testutil::ResetSingletons();
    rec::MarkAllMissing(true);
    testing::internal::CaptureStderr();
    Game game;
    std::string errors = testing::internal::GetCapturedStderr();
    std::string expected;
    for (const std::string& load : startUpLoads)
        if (load.rfind("Load", 0) == 0) expected += "kiritou: cannot load " + load.substr(load.find(' ') + 1) + "\n";
    EXPECT_EQ(errors, expected);

    struct Step {
        int key;  // pressed on this frame after a frame with nothing down (0: no press)
        std::vector<std::string> texts;
    };
    const std::vector<Step> walk = {
        {0, {}},                                                     // boot
        {0, {"霧灯綺譚", "Press Z"}},                                // title
        {kKeyZ, {"霧灯綺譚", "Press Z"}},                            // title, left
        {kKeyDown, {"Play", "Dice", "Help", "Quit"}},                // menu
        {kKeyZ, {"Play", "Dice", "Help", "Quit"}},                   // dice
        {0, {"Play", "Dice", "Help", "Quit", "*"}},                  // dice value shown
        {kKeyUp, {"Play", "Dice", "Help", "Quit", "*"}},
        {kKeyZ, {"Play", "Dice", "Help", "Quit", "*"}},              // to the shot types
        {kKeyZ, {"ホーミングショット", "フォーワードショット", "ワイドショット"}},
        {kKeyZ, {"Easy", "Normal", "Hard", "高専生ならできてほしい"}},
        {0, {}},                                                     // battle start
        {kKeyEscape, {"Player", "Bomb", "*", "Easy"}},               // battle, abandoned
        {kKeyDown, {"Play", "Dice", "Help", "Quit"}},
        {kKeyDown, {"Play", "Dice", "Help", "Quit"}},
        {kKeyZ, {"Play", "Dice", "Help", "Quit"}},
        {0, {"Zキーで「決定」もしくは「ショット」", "Xキーで「戻る」もしくは「ボム」", "エスケープキーでプレイの「中断」",
             "左シフトキーで自機の「低速移動」", "ジョイパッドにも対応してます。"}},
    };
    for (size_t i = 0; i < walk.size(); ++i) {
        rec::ReleaseAllKeys();
        if (walk[i].key) {
            game.Update();
            rec::SetKey(walk[i].key, true);
        }
        rec::ClearCalls();
        game.Update();
        std::vector<std::string> texts;
        for (const rec::Call& c : rec::Calls())
            if (c.op == "DrawTextWithFont") texts.push_back(Utf8(c.text));
            else if (c.op == "DrawTextFormatted") texts.push_back("*");
        EXPECT_EQ(texts, walk[i].texts) << "step " << i;
    }
    EXPECT_EQ(game.screen, Screen::Help);
}

}  // namespace
