// The Game's start-up: what it loads, in which order, into which field.
#include <algorithm>
#include <cstring>

#include "GameFixture.h"

namespace {

using testutil::Utf8;

// The four menu screens each load this picture anew, so the handle checks ask the backend for
// copies 0 to 3 of the same path.
constexpr char kKatakana[] = "./dat/img/back/menu/katakana.png";
// Loaded three times in a row, once for each shot type's portrait.
constexpr char kBig1[] = "./dat/img/char/shibuki/big1.png";

// Loads as "Op what size thickness type" or "SetSoundVolume volume".
std::vector<std::string> Loads() {
    // The list keeps the order of the backend's log and drops other calls, so two lists compare
    // equal only if the same loads came in the same order.
    std::vector<std::string> out;
    for (const rec::Call& c : rec::Calls()) {
        // num[0] is left out here because it holds the handle the font received. That lets a list
        // taken from a small object on a fresh backend match the same stretch of the whole
        // start-up; the handles themselves are compared in EachResourceLandsInItsField.
        if (c.op == "CreateTextFont")
            out.push_back(c.op + " " + Utf8(c.text) + " " + testutil::Number(c.num[1]) + " " +
                          testutil::Number(c.num[2]) + " " + testutil::Number(c.num[3]));
        else if (c.op == "LoadImageFile" || c.op == "LoadSoundFile" || c.op == "LoadImageCells")
            out.push_back(c.op + " " + c.text);
        else if (c.op == "SetSoundVolume")
            out.push_back(c.op + " " + testutil::Number(c.num[0]));
    }
    // The strings are copies, so the list stays valid after the backend's log is cleared or reset.
    return out;
}

// Eleven entries, indexes 0 to 10, which is why the start-up test looks for the conversation font
// at index 11. The repeated picture lines are separate loads, not slips: a menu that began to
// share a handle would shorten the list and fail the comparison.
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

// A "SetSoundVolume" entry does not say which sound it was for. Here only its place right after a
// load ties the two together; the field test reads the volume back from the handle to settle it.
const std::vector<std::string> kTitleAndSoundLoads = {
    "CreateTextFont メイリオ 80 3 3",      "LoadImageFile ./dat/img/back/menu/narabi.png",
    "LoadSoundFile ./dat/music/0_0.mp3",   "SetSoundVolume 90",
    "LoadSoundFile ./dat/music/1_0.mp3",   "SetSoundVolume 150",
    "LoadSoundFile ./dat/se/decition.wav", "SetSoundVolume 100",
    "LoadSoundFile ./dat/se/cancel.wav",   "SetSoundVolume 100",
};

// What one battle object loads on its own, on a fresh backend.
template <typename T>
std::vector<std::string> LoadsOf() {
    // The reset comes before the construction, so anything T's constructor loads is listed
    // together with what Load() loads, and nothing from an earlier object gets in.
    rec::Reset();
    auto object = std::make_unique<T>();
    object->Load();
    // The list is built before `object` is destroyed, so calls its destructor may make are not
    // part of it.
    return Loads();
}

// Menus, then the conversation box, the player, the boss, the side board and the
// backgrounds, then the title screen, music and sound effects. Resets the backend.
std::vector<std::string> StartUpLoads() {
    // Starts from a copy, so the shared constant stays as it is for the next test. The blocks in
    // the braced list below are worked out from left to right, each resetting the backend, and
    // survive the next reset because they are plain strings.
    std::vector<std::string> out = kMenuLoads;
    for (const std::vector<std::string>& block :
         {LoadsOf<DialogueBox>(), LoadsOf<Player>(), LoadsOf<Boss>(), LoadsOf<SideBoard>(), LoadsOf<Back01>(),
          LoadsOf<BackSpell>(), LoadsOf<Texture>()})
        out.insert(out.end(), block.begin(), block.end());
    // These come last although the game's menus load first: the title picture, the music and the
    // effects follow the battle objects.
    out.insert(out.end(), kTitleAndSoundLoads.begin(), kTitleAndSoundLoads.end());
    return out;
}

using GameTest = GameFixture;

TEST_F(GameTest, LoadsEverythingInStartUpOrder) {
    // Has to be read before StartUpLoads() runs, because that resets the backend and with it the
    // record of what the fixture's game loaded.
    std::vector<std::string> loads = Loads();
    // An assertion rather than an expectation, since the checks below index into the list and
    // would mean nothing on one of another length or order.
    ASSERT_EQ(loads, StartUpLoads());
    // The seams, spelled out: help font | conversation | ship | ... | boss sheets | ... | board |
    // still pictures, season tiles | spell tiles | emblems | title.
    auto at = [&](const std::string& load) { return std::find(loads.begin(), loads.end(), load) - loads.begin(); };
    long ship = at("LoadImageFile ./dat/img/char/atari.png");
    // This seam and the next are found by searching, then checked by their neighbours. A longer
    // block in front moves them without upsetting the offsets counted from them.
    long sheets = at("LoadImageCells ./dat/img/bullet/00.small.png");
    long board = at("LoadImageFile ./dat/img/board/20.png");
    EXPECT_EQ(loads[11], "CreateTextFont ＭＳ ゴシック 24 2 3");
    EXPECT_EQ(loads[12], "LoadImageFile ./dat/img/char/face/shibuki.png");
    EXPECT_EQ(loads[16], "LoadImageFile ./dat/img/char/face/toumin.png");
    // Eleven menu loads (0 to 10) and six for the conversation box (11 to 16) put the player's
    // first load at 17.
    EXPECT_EQ(ship, 17);
    EXPECT_EQ(loads[sheets - 2], "LoadSoundFile ./dat/se/maspa.mp3");
    EXPECT_EQ(loads[board - 2], "LoadSoundFile ./dat/se/lazer.wav");
    EXPECT_EQ(loads[board + 1], "CreateTextFont メイリオ 30 2 3");
    // Twenty-two entries: 6 still pictures, 8 season tiles, 4 spell tiles and 4 emblems. The
    // board's picture and font take `board` and `board + 1`, so the range starts at `board + 2`
    // and ends just before the title font at `board + 24`.
    const std::vector<std::string> backgrounds(loads.begin() + board + 2, loads.begin() + board + 24);
    EXPECT_EQ(backgrounds,
              (std::vector<std::string>{
                  "LoadImageFile ./dat/img/back/normal/katakana.png", "LoadImageFile ./dat/img/back/normal/shiki.png",
                  "LoadImageFile ./dat/img/back/normal/spring.png",   "LoadImageFile ./dat/img/back/normal/summer.png",
                  "LoadImageFile ./dat/img/back/normal/autumn.png",   "LoadImageFile ./dat/img/back/normal/winter.png",
                  "LoadImageFile ./dat/img/back/normal/spring.png",   "LoadImageFile ./dat/img/back/normal/spring.png",
                  "LoadImageFile ./dat/img/back/normal/summer.png",   "LoadImageFile ./dat/img/back/normal/summer.png",
                  "LoadImageFile ./dat/img/back/normal/autumn.png",   "LoadImageFile ./dat/img/back/normal/autumn.png",
                  "LoadImageFile ./dat/img/back/normal/winter.png",   "LoadImageFile ./dat/img/back/normal/winter.png",
                  "LoadImageFile ./dat/img/back/01spell/00.png",      "LoadImageFile ./dat/img/back/01spell/01.png",
                  "LoadImageFile ./dat/img/back/01spell/00.png",      "LoadImageFile ./dat/img/back/01spell/01.png",
                  "LoadImageFile ./dat/img/back/texture/sakura.png",  "LoadImageFile ./dat/img/back/texture/taiyo.png",
                  "LoadImageFile ./dat/img/back/texture/kaede.png",   "LoadImageFile ./dat/img/back/texture/yuki.png",
              }));
    EXPECT_EQ(loads[board + 24], "CreateTextFont メイリオ 80 3 3");
}

TEST_F(GameTest, EachResourceLandsInItsField) {
    // Same file, separate handles, in the order the screens load them.
    EXPECT_EQ(game->menuBackground, rec::HandleFor(kKatakana, 0));
    // The second argument of HandleFor picks the load of that path, counted from 0. Comparing
    // paths alone would not notice two screens whose backgrounds had been swapped, as both come
    // from the same file.
    EXPECT_EQ(game->shotBackground, rec::HandleFor(kKatakana, 1));
    EXPECT_EQ(game->difficultyBackground, rec::HandleFor(kKatakana, 2));
    EXPECT_EQ(game->helpBackground, rec::HandleFor(kKatakana, 3));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(game->shotPortraits[i], rec::HandleFor(kBig1, i));

    std::vector<rec::Call> fonts = rec::CallsNamed("CreateTextFont");
    // Four menu fonts, then one each for conversation, board and title. Stopping here on a wrong
    // count keeps the loop below from reading past the end of `fonts`.
    ASSERT_EQ(fonts.size(), 7u);
    // Listed in the order the fonts are created, not the order the fields are declared, so entry i
    // belongs to the i-th CreateTextFont call. A newly added font needs its place here as well as
    // in the count above.
    const int32_t fontFields[] = {game->menuFont,      game->shotFont,        game->difficultyFont, game->helpFont,
                                  game->dialogue.font, game->board.boardFont, game->title->font};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(fontFields[i], fonts[i].num[0]) << i;
    EXPECT_EQ(rec::PathOf(game->player.hitboxImage), "./dat/img/char/atari.png");
    EXPECT_EQ(rec::PathOf(game->boss.clearImage), "./dat/img/back/clear.png");
    EXPECT_EQ(rec::PathOf(game->board.boardImage), "./dat/img/board/20.png");
    EXPECT_EQ(rec::PathOf(game->title->picture), "./dat/img/back/menu/narabi.png");
    // Checking the first and the last of the five faces is enough to catch a shift by one.
    EXPECT_EQ(rec::PathOf(game->dialogue.faces[0]), "./dat/img/char/face/shibuki.png");
    EXPECT_EQ(rec::PathOf(game->dialogue.faces[4]), "./dat/img/char/face/toumin.png");
    // Each tile its own handle; the still picture of a season is a third one.
    const Back01& back = game->normalBack;
    // The still pictures are loaded before the tiles, so copy 0 of spring.png is the still one and
    // copies 1 and 2 are the left and right tiles. Index 2 follows from the load order katakana,
    // shiki, spring.
    EXPECT_EQ(back.stillImages[2], rec::HandleFor("./dat/img/back/normal/spring.png", 0));
    EXPECT_EQ(back.quads[0][0].image, rec::HandleFor("./dat/img/back/normal/spring.png", 1));
    EXPECT_EQ(back.quads[0][1].image, rec::HandleFor("./dat/img/back/normal/spring.png", 2));
    EXPECT_EQ(back.quads[3][1].image, rec::HandleFor("./dat/img/back/normal/winter.png", 2));
    // The four spell tiles alternate 00, 01, 00, 01, so tile 2 is the second load of 00.png.
    EXPECT_EQ(game->spellBack.quads[2].image, rec::HandleFor("./dat/img/back/01spell/00.png", 1));
    EXPECT_EQ(rec::PathOf(game->texture.images[1]), "./dat/img/back/texture/taiyo.png");

    EXPECT_EQ(rec::PathOf(game->menuMusic), "./dat/music/0_0.mp3");
    // Read through the handle in the field, so a volume set on the wrong sound fails here even
    // when the order of calls is right.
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
    // Fields that use -1 for "nothing going on" are checked against -1 and not 0, because 0 can be
    // a real value for them; filling the object with zeros would not give this state.
    EXPECT_EQ(game->quitCountdown, -1);
    EXPECT_EQ(game->musicState, -1);
    EXPECT_EQ(game->playerResult, 0);
    EXPECT_EQ(game->bossResult, kDriveNothing);
    EXPECT_EQ(game->menuCursor, 0);
    EXPECT_EQ(game->diceValue, 0);
    EXPECT_EQ(game->shotCursor, 0);
    EXPECT_EQ(game->difficultyCursor, 0);
    EXPECT_EQ(game->pacer.Fps(), 0.0f);
    EXPECT_EQ(game->pacer.StampCount(), 0);
    // The conversation box and the emblem as zero-filled storage would leave them.
    const DialogueBox& box = game->dialogue;
    EXPECT_EQ(box.scriptFile, 0);
    EXPECT_FALSE(box.active);
    EXPECT_EQ(box.mode, -1);
    EXPECT_EQ(box.face, 0);
    // Counts the whole buffer and not just the first byte, so leftovers behind an early terminator
    // are noticed.
    EXPECT_EQ(std::count(box.text, box.text + 100, '\0'), 100);
    EXPECT_EQ(game->texture.index, 0);
    EXPECT_EQ(game->texture.count, 0);
    EXPECT_EQ(game->texture.angle, 0.0f);
    // The background rests on the neutral picture, each season's tiles side by side.
    const Back01& back = game->normalBack;
    EXPECT_EQ(back.season, Back01::kNeutral);
    EXPECT_EQ(back.transition, -1);
    EXPECT_EQ(back.zoom, 1.0);
    for (const auto& tiles : back.quads) {
        EXPECT_EQ(tiles[0].x, 0.0f);
        // The second tile starts 700 px to the right of the first, for each of the four seasons.
        EXPECT_EQ(tiles[1].x, 700.0f);
    }
    // Four tiles one below the other, 879 px apart: 0, 879, 1758, 2637. These are whole numbers
    // that a float holds exactly, so plain equality is fine.
    const float spellTileY[4] = {0.0f, 879.0f, 1758.0f, 2637.0f};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(game->spellBack.quads[i].y, spellTileY[i]);
    const char* captions[] = {"高専生ならできてほしい", "これができれば一人前", "ノーミスでできたらすごい"};
    for (int i = 0; i < 3; ++i) {
        const char* caption = game->difficultyCaptions[i];
        EXPECT_EQ(Utf8(caption), captions[i]);
        // Counts Shift-JIS bytes, not characters. The second caption has 10 characters of two
        // bytes each, so its length is 20 and bytes 20 to 99 must be zero.
        size_t length = std::strlen(caption);
        // Asserting stops at the first bad byte instead of reporting up to a hundred of them.
        for (size_t b = length; b < 100; ++b) ASSERT_EQ(caption[b], 0) << i << " byte " << b;
    }
}

// Without dat/ the loads fail one by one (a line each on stderr) and the menus still run on
// their texts alone.
TEST(GameWithoutData, MenusRunOnTextsAlone) {
    // Worked out before this test's game exists: the helper resets the backend and loads objects
    // of its own, which must not mix with the game's calls.
    const std::vector<std::string> startUpLoads = StartUpLoads();
    testutil::ResetSingletons();
    // Must come before the constructor, since that is where the loads happen. The test cannot use
    // GameFixture for the same reason: its SetUp would already have built a game with the files
    // present.
    rec::MarkAllMissing(true);
    // Capturing covers the constructor only, so the text compared below holds the load failures
    // and nothing printed later by the menus.
    testing::internal::CaptureStderr();
    Game game;
    std::string errors = testing::internal::GetCapturedStderr();
    std::string expected;
    // Only the operations that read a file are expected to complain; fonts and volumes add no
    // line. "LoadSoundFile ./dat/se/cancel.wav" becomes "kiritou: cannot load
    // ./dat/se/cancel.wav", everything after the first space being the path.
    for (const std::string& load : startUpLoads)
        if (load.rfind("Load", 0) == 0) expected += "kiritou: cannot load " + load.substr(load.find(' ') + 1) + "\n";
    EXPECT_EQ(errors, expected);

    struct Step {
        int key;  // pressed on this frame after a frame with nothing down (0: no press)
        std::vector<std::string> texts;
    };
    // One continuous walk: each row starts from the screen the rows before it reached, so rows
    // cannot be moved or dropped on their own. A row lists what is drawn on the frame of the press
    // itself, which is why the Z that leaves the title still shows the title's texts.
    const std::vector<Step> walk = {
        {0, {}},                                       // boot
        {0, {"霧灯綺譚", "Press Z"}},                  // title
        {kKeyZ, {"霧灯綺譚", "Press Z"}},              // title, left
        {kKeyDown, {"Play", "Dice", "Help", "Quit"}},  // menu
        {kKeyZ, {"Play", "Dice", "Help", "Quit"}},     // dice
        {0, {"Play", "Dice", "Help", "Quit", "*"}},    // dice value shown
        {kKeyUp, {"Play", "Dice", "Help", "Quit", "*"}},
        {kKeyZ, {"Play", "Dice", "Help", "Quit", "*"}},  // to the shot types
        {kKeyZ, {"ホーミングショット", "フォーワードショット", "ワイドショット"}},
        {kKeyZ, {"Easy", "Normal", "Hard", "高専生ならできてほしい"}},
        {0, {}},                                        // battle start
        {kKeyEscape, {"Player", "Bomb", "*", "Easy"}},  // battle, abandoned
        {kKeyDown, {"Play", "Dice", "Help", "Quit"}},
        {kKeyDown, {"Play", "Dice", "Help", "Quit"}},
        {kKeyZ, {"Play", "Dice", "Help", "Quit"}},
        {0,
         {"Zキーで「決定」もしくは「ショット」", "Xキーで「戻る」もしくは「ボム」", "エスケープキーでプレイの「中断」",
          "左シフトキーで自機の「低速移動」", "ジョイパッドにも対応してます。"}},
    };
    for (size_t i = 0; i < walk.size(); ++i) {
        rec::ReleaseAllKeys();
        // A row with a key costs two updates. The first, with nothing down, makes the key count as
        // newly pressed even when the row before used the same key; a row with 0 costs one.
        if (walk[i].key) {
            game.Update();
            rec::SetKey(walk[i].key, true);
        }
        // Drops the drawing of the key-up frame, so only the last update of the step is compared.
        rec::ClearCalls();
        game.Update();
        std::vector<std::string> texts;
        for (const rec::Call& c : rec::Calls())
            if (c.op == "DrawTextWithFont")
                texts.push_back(Utf8(c.text));
            else if (c.op == "DrawTextFormatted")
                texts.push_back("*");
        // The step number counts from 0: "step 3" is the first menu row. Formatted texts appear as
        // "*", so their presence and place are checked but not their numbers.
        EXPECT_EQ(texts, walk[i].texts) << "step " << i;
    }
    EXPECT_EQ(game.screen, Screen::Help);
}

}  // namespace
