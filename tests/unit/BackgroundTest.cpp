// The season background, the unused spell column and the season emblem: which picture shows
// when, how a change grows in, how the strip scrolls, and how the emblem turns.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "BossTestSupport.h"
#include "GameFixture.h"
#include "engine/FloatMath.h"
#include "player/PlayerShot.h"
#include "presentation/Back01.h"
#include "presentation/BackSpell.h"
#include "presentation/Texture.h"

namespace {

using testutil::Call;

constexpr int32_t kNeutral = Back01::kNeutral;
constexpr int32_t kFourSeasons = Back01::kFourSeasons;

class BackgroundTest : public ::testing::Test {
protected:
    void SetUp() override {
        rec::Reset();
        back.Load();
        spell.Load();
        emblem.Load();
    }

    // One play frame of the background as the play screen runs it; its calls.
    std::vector<std::string> Frame(int32_t exitSignal = 0) {
        rec::ClearCalls();
        back.FollowBoss(exitSignal);
        if (back.season >= 0 && back.transition < 0) back.Update();
        back.Draw();
        std::vector<std::string> calls;
        for (const rec::Call& c : rec::Calls()) calls.push_back(testutil::Describe(c));
        return calls;
    }
    std::vector<std::string> Still(int32_t image, double zoom) const {
        return {Call("SetBilinear", {1}), Call("DrawImageRotatedF", {336, 360, zoom, 0, double(image), 0, 0, 0}),
                Call("SetBilinear", {0})};
    }
    std::vector<std::string> Strip(int32_t season, float x0, float x1) const {
        const Back01::Quadrangle* tiles = back.quads[season];
        return {Call("SetBilinear", {1}), Call("DrawImageAtF", {x0, 0, double(tiles[0].image), 0}),
                Call("DrawImageMirroredF", {x1, 0, double(tiles[1].image), 0}), Call("SetBilinear", {0})};
    }
    // katakana, shiki, spring, summer, autumn, winter
    int32_t StillOf(int32_t season) const {
        switch (season) {
            case kNeutral:
                return back.stillImages[0];
            case kFourSeasons:
                return back.stillImages[1];
            case 0:
                return back.stillImages[2];
            case 1:
                return back.stillImages[3];
            case 2:
                return back.stillImages[4];
            default:
                return back.stillImages[5];
        }
    }

    Back01 back;
    BackSpell spell;
    Texture emblem;
};

// The boss's exits move the picture on, and its reset brings back the neutral one: the
// battle shows Neutral through slot 0, Spring from the end of slot 0 through slot 2, then
// Summer, Autumn, Winter two slots each, FourSeasons in slot 9 and Neutral in slot 10 — the
// same picture that ShowSeasonOfSlot puts up for each slot.
TEST_F(BackgroundTest, SeasonsFollowTheBossThroughAWholeBattle) {
    const int32_t expected[11] = {kNeutral, 0, 0, 1, 1, 2, 2, 3, 3, kFourSeasons, kNeutral};
    auto boss = boss_test::NewBoss();
    static PlayerShot shots[Player::kShotCount] = {};
    back.season = 2;  // whatever the last battle left
    back.transition = 100;
    boss->StartBattle(0);
    std::vector<int32_t> seen[11];
    std::vector<int> changes;  // frames whose background follows an exit
    for (int frame = 1; frame < 10000; ++frame) {
        rec::ClearCalls();
        if (boss->exitSignal == 1) changes.push_back(frame);
        back.FollowBoss(boss->exitSignal);
        int slot = boss->attackIndex;
        bool attackRuns = boss->timer >= 0 && boss->phase != BossPhase::Clearing;
        if (attackRuns && (seen[slot].empty() || seen[slot].back() != back.season)) seen[slot].push_back(back.season);
        if (attackRuns) {
            ASSERT_EQ(back.transition, -1) << "a change still runs in slot " << slot;
        }
        // Every attack beaten in its first frame: the exits are those of a whole battle.
        if (boss->Drive(336.0f, 540.0f, shots, 1000000, false, false) < 0) break;
    }
    EXPECT_EQ(changes.size(), 6u);
    for (int slot = 0; slot < 11; ++slot) {
        EXPECT_EQ(seen[slot], std::vector<int32_t>{expected[slot]}) << "slot " << slot;
        Back01 practice;
        practice.ShowSeasonOfSlot(*boss->attackTable, slot);
        EXPECT_EQ(practice.season, expected[slot]) << "slot " << slot;
        EXPECT_EQ(practice.transition, -1);
        EXPECT_EQ(practice.zoom, 1.0);
    }
}

// A change runs 240 frames from the signal: hidden through frame 150, growing by 1/60 a
// frame to full size at 210, and on frame 240 the strip is back and already scrolling.
TEST_F(BackgroundTest, AChangeGrowsTheNextPictureInThenScrolls) {
    back.quads[0][0].x = 123.0f;  // wherever the last spring left them
    struct Expect {
        int frame;
        int32_t transition;
        double zoom;
    };
    const Expect expected[] = {{1, 1, 0.0},     {150, 150, 0.0}, {151, 151, 1.0 / 60.0}, {180, 180, 0.5},
                               {210, 210, 1.0}, {239, 239, 1.0}, {240, -1, 0.0}};
    size_t next = 0;
    for (int f = 1; f <= 240; ++f) {
        std::vector<std::string> calls = Frame(f == 1 ? 1 : 0);
        if (next < std::size(expected) && expected[next].frame == f) {
            const Expect& e = expected[next++];
            EXPECT_EQ(back.transition, e.transition) << f;
            EXPECT_DOUBLE_EQ(back.zoom, e.zoom) << f;
            if (f < 240) {
                EXPECT_EQ(calls, Still(StillOf(0), e.zoom)) << f;
            }
        }
    }
    EXPECT_EQ(next, std::size(expected));
    EXPECT_EQ(back.season, 0);
    EXPECT_EQ(Frame(), Strip(0, -18.0f, 682.0f));  // frame 241; frame 240 moved it from -14 already
}

// A signal during a change restarts it at once on the next picture; Winter is followed by the
// four-seasons picture and then the neutral one, both still at full size once at rest; a
// reset ends any change at once on the neutral picture.
TEST_F(BackgroundTest, SignalsMoveOnRestartAndReset) {
    auto still = [this](int32_t season) { return Still(StillOf(season), 1.0); };
    Frame(1);  // Spring
    for (int i = 0; i < 99; ++i) Frame();
    ASSERT_EQ(back.transition, 100);
    std::vector<std::string> calls = Frame(1);
    EXPECT_EQ(back.season, 1);
    EXPECT_EQ(back.transition, 1);
    EXPECT_EQ(calls, Still(StillOf(1), 0.0));
    EXPECT_EQ(back.quads[1][0].x, -14.0f);
    EXPECT_EQ(back.quads[1][1].x, 686.0f);

    for (int32_t season : {2, 3, kFourSeasons, kNeutral, 0}) {
        Frame(1);
        EXPECT_EQ(back.season, season);
        for (int i = 1; i < 240; ++i) Frame();
        EXPECT_EQ(back.transition, -1);
        if (season < 0) {
            EXPECT_EQ(Frame(), still(season)) << season;
        }
    }
    for (int i = 0; i < 7; ++i) Frame(1);  // seven quick signals: once round and on to summer
    EXPECT_EQ(back.season, 1);
    EXPECT_EQ(back.transition, 1);
    EXPECT_EQ(Frame(-1), still(kNeutral));
    EXPECT_EQ(back.transition, -1);
    EXPECT_EQ(back.zoom, 1.0);
}

// Each tile that leaves on the left comes back 1400 pixels to the right, behind the other,
// so the strip repeats every 1400 pixels without a gap.
TEST_F(BackgroundTest, TheStripWrapsEachTileBehindTheOther) {
    const AttackTable table;
    back.ShowSeasonOfSlot(table, 7);  // winter at rest, from the start of its strip
    ASSERT_EQ(back.season, 3);
    EXPECT_EQ(Frame(), Strip(3, -16.0f, 684.0f));
    for (int i = 0; i < 343; ++i) Frame();
    EXPECT_EQ(back.quads[3][0].x, -702.0f + 1400.0f);
    EXPECT_EQ(Frame(), Strip(3, 696.0f, -4.0f));
    for (int i = 0; i < 349; ++i) Frame();
    EXPECT_EQ(Frame(), Strip(3, -4.0f, 696.0f));  // 700 frames: the strip is where it began, 2 px on
    EXPECT_EQ(back.quads[3][1].x - back.quads[3][0].x, 700.0f);
}

// The emblem turns by π/300 a frame, against the clock for the even pictures (sakura, kaede)
// and with it for the odd ones; a frame without one puts it upright again.
TEST_F(BackgroundTest, TheEmblemTurnsItsWayAndStartsUprightEachCard) {
    for (int32_t index = 0; index < 4; ++index) {
        float sense = index % 2 == 1 ? 1.0f : -1.0f;
        emblem.index = -1;
        emblem.Update();
        emblem.index = index;
        emblem.Update();
        EXPECT_EQ(emblem.angle, sense * (fm::kPi / 300.0f)) << index;
        for (int f = 2; f <= 150; ++f) emblem.Update();
        EXPECT_EQ(emblem.count, 150);
        EXPECT_NEAR(emblem.angle, sense * fm::kPi / 2.0f, 1e-5f) << index;
        rec::ClearCalls();
        emblem.Draw();
        EXPECT_EQ(testutil::Describe(rec::Calls().at(0)),
                  Call("DrawImageRotatedF", {336, 360, 1, double(emblem.angle), double(emblem.images[index]), 1, 0, 0}))
            << index;
    }
    emblem.index = -1;
    emblem.Update();
    EXPECT_EQ(emblem.angle, 0.0f);
    EXPECT_EQ(emblem.count, 0);
}

// The spell column is built and kept but never shown; it scrolls up 2 px a frame and each
// tile that leaves the top goes to the bottom of the column, drawn only on the play field.
TEST_F(BackgroundTest, TheSpellColumnScrollsUpAndWraps) {
    spell.quads[0].y = -878.0f;
    spell.Update();
    EXPECT_EQ(spell.quads[0].y, -880.0f + 3516.0f);
    EXPECT_EQ(spell.quads[1].y, 877.0f);
    rec::ClearCalls();
    spell.Draw();
    std::vector<std::string> calls;
    for (const rec::Call& c : rec::Calls()) calls.push_back(testutil::Describe(c));
    EXPECT_EQ(calls, (std::vector<std::string>{
                         Call("SetClipArea", {0, 0, 672, 720}),
                         Call("DrawImageAtF", {0, 2636, double(spell.quads[0].image), 0}),
                         Call("DrawImageAtF", {0, 877, double(spell.quads[1].image), 0}),
                         Call("DrawImageAtF", {0, 1756, double(spell.quads[2].image), 0}),
                         Call("DrawImageAtF", {0, 2635, double(spell.quads[3].image), 0}),
                         Call("SetClipArea", {0, 0, 960, 720}),
                     }));
}

// --- in the battle --------------------------------------------------------------------------

class BattleBackgroundTest : public GameFixture {
protected:
    void StartBattle() {
        game->screen = Screen::Difficulty;
        Press({kKeyZ});
        Frame();
        game->dialogue.active = false;
        game->boss.timer = -100000;  // the boss stays in its opening pause
    }
    // Draws of the background's and the emblem's pictures.
    std::vector<std::string> Backgrounds() const {
        std::vector<int32_t> mine(std::begin(game->texture.images), std::end(game->texture.images));
        const Back01& back = game->normalBack;
        mine.insert(mine.end(), std::begin(back.stillImages), std::end(back.stillImages));
        for (const auto& tiles : back.quads) mine.insert(mine.end(), {tiles[0].image, tiles[1].image});
        std::vector<std::string> out;
        for (const rec::Call& c : frameCalls) {
            int at = c.op == "DrawImageRotatedF"                                ? 4
                     : (c.op == "DrawImageAtF" || c.op == "DrawImageMirroredF") ? 2
                                                                                : -1;
            if (at >= 0 && std::count(mine.begin(), mine.end(), static_cast<int32_t>(c.num[at])) > 0)
                out.push_back(testutil::Describe(c));
        }
        return out;
    }
};

// The play screen hands the boss's last signals on: an exit starts a change whose last frame
// already scrolls, the emblem shows while spellTexture names one and restarts after it.
TEST_F(BattleBackgroundTest, ThePlayScreenFollowsTheBossSignals) {
    StartBattle();
    const Back01& back = game->normalBack;
    game->normalBack.season = 1;  // a battle that ended in summer
    Frame();
    EXPECT_EQ(back.season, kNeutral);  // the battle start's reset
    EXPECT_EQ(
        Backgrounds(),
        (std::vector<std::string>{Call("DrawImageRotatedF", {336, 360, 1, 0, double(back.stillImages[0]), 0, 0, 0})}));
    game->boss.exitSignal = 1;
    Frame();
    EXPECT_EQ(back.season, 0);
    for (int f = 2; f < 240; ++f) Frame();
    EXPECT_EQ(back.transition, 239);
    Frame();
    EXPECT_EQ(Backgrounds(),
              (std::vector<std::string>{Call("DrawImageAtF", {-16, 0, double(back.quads[0][0].image), 0}),
                                        Call("DrawImageMirroredF", {684, 0, double(back.quads[0][1].image), 0})}));

    const Texture& emblem = game->texture;
    for (int f = 1; f <= 3; ++f) {
        game->boss.spellTexture = 1;
        Frame();
    }
    EXPECT_EQ(Backgrounds().back(),
              Call("DrawImageRotatedF", {336, 360, 1, double(emblem.angle), double(emblem.images[1]), 1, 0, 0}));
    EXPECT_EQ(emblem.count, 3);
    Frame();  // the boss wrote no emblem this time
    EXPECT_EQ(Backgrounds().size(), 2u);
    EXPECT_EQ(emblem.angle, 0.0f);
}

}  // namespace
