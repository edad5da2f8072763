#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "BossTestSupport.h"
#include "app/Entry.h"
#include "app/Game.h"
#include "app/Keyboard.h"
#include "app/Pad.h"
#include "attacks/RainbowRayAttack.h"
#include "platform.h"
#include "session/KeyNames.h"
#include "session/LiveSession.h"
#include "session/ReplayMenu.h"
#include "session/ReplayRecorder.h"
#include "session/SettingsFile.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The real frame loop and Game over the recording backend, with the live keyboard and the
// program's keys set between turns: the callback of pump P runs after turn P - 1.
class LiveSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        rec::Reset();
        Keyboard::Instance().Clear();
        Pad::Instance().Clear();
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::path(::testing::TempDir()) / (std::string("kiritou_session_") + test->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        settings.seed = 77;
        settings.version = "test";
        settings.replayFolder = (folder / "replays").string();
        settings.screenshotFolder = (folder / "pictures").string();
    }
    void TearDown() override { rec::OnPump(nullptr, nullptr); }

    // Runs until the loop ends, at the latest on pump `lastPump`; returns what was said on stderr.
    std::string Run(int lastPump) {
        rec::EndAfterPumps(lastPump);
        rec::OnPump(
            [](int pump, void* self) {
                auto& steps = static_cast<LiveSessionTest*>(self)->steps;
                if (auto it = steps.find(pump); it != steps.end()) it->second();
            },
            this);
        LiveSession session(settings);
        running = &session;
        testing::internal::CaptureStderr();
        session.Begin(1735689600);  // 2025-01-01 00:00:00
        RunGame(LaunchOptions{}, session.Hooks());
        session.End();
        frames = session.Frames();
        running = nullptr;
        return testing::internal::GetCapturedStderr();
    }

    int Count(const std::string& op, const std::vector<double>& num = {}) const {
        int n = 0;
        for (const rec::Call& c : rec::Calls()) n += c.op == op && (num.empty() || c.num == num);
        return n;
    }

    // One press at every other pump from `first` on, so that each is let go before the next.
    void Presses(int first, const std::vector<std::function<void()>>& presses) {
        for (size_t i = 0; i < presses.size(); ++i) steps[first + 2 * static_cast<int>(i)] = presses[i];
    }
    static std::function<void()> Key(int code) {
        return [code] { rec::TapKey(code); };
    }
    static void Pause() { rec::PressWindowKeys({1}); }

    LiveSession::Settings settings;
    std::map<int, std::function<void()>> steps;
    fs::path folder;
    int frames = 0;
    LiveSession* running = nullptr;  // while Run runs
};

TEST_F(LiveSessionTest, PausedTurnsRunNoFrameAndKeysOfThePauseNeverReachTheGame) {
    int zAfter = -1, xAfter = -1, downAfter = -1, zBefore = -1, enterAfter = -1, shiftAfter = -1;
    steps[5] = [] { rec::SetKey(kKeyZ, true); };  // frames 5 on: Z held through the pause
    steps[10] = [&] {
        zBefore = Keyboard::Instance().HeldFrames(kKeyZ);
        rec::PressWindowKeys({1, 0, 0});  // turn 10 pauses, after frame 9
    };
    steps[12] = [] { rec::SetKey(kKeyX, true); };
    steps[14] = [] {
        rec::SetKey(kKeyX, false);  // X pressed and let go while paused
        rec::TapKey(kKeyLeftShift);
    };
    steps[15] = [] {
        rec::SetKey(kKeyDown, true);      // pressed while paused, still held after
        rec::PressWindowKeys({0, 1, 0});  // the screen keys still work
    };
    steps[20] = [] {
        rec::TapKey(kKeyEnter);           // tapped just before the pause ends
        rec::PressWindowKeys({1, 0, 0});  // turn 20 runs frame 10
    };
    steps[21] = [&] {
        zAfter = Keyboard::Instance().HeldFrames(kKeyZ);
        xAfter = Keyboard::Instance().HeldFrames(kKeyX);
        downAfter = Keyboard::Instance().HeldFrames(kKeyDown);
        enterAfter = Keyboard::Instance().HeldFrames(kKeyEnter);
        shiftAfter = Keyboard::Instance().HeldFrames(kKeyLeftShift);
    };
    const std::string said = Run(30);

    // Turns 1..29: ten of them paused, so frames 1..19, each cleared and drawn afresh.
    EXPECT_EQ(frames, 19);
    EXPECT_EQ(rec::PresentCount(), 29);
    EXPECT_EQ(Count("ClearScreen"), 19);
    EXPECT_EQ(Count("PauseSound", {1}), 1);
    EXPECT_EQ(Count("PauseSound", {0}), 1);
    EXPECT_EQ(Count("DrawRectangle", {0, 0, 960, 720, 0, 1}),
              2);  // the dimming: on opening, and again when Down moves the menu's cursor
    // From the pause to the resume: the held frame shown again every turn, nothing drawn or
    // cleared, a short sleep a turn; full screen still answers.
    std::map<std::string, int> paused;
    bool inPause = false;
    for (const rec::Call& c : rec::Calls()) {
        if (c.op == "PauseSound") inPause = c.num[0] == 1;
        if (inPause && c.op != "DrawRectangle" && c.op.rfind("DrawText", 0) != 0 && c.op.rfind("Set", 0) != 0 &&
            c.op.find("DrawState") == std::string::npos)
            ++paused[c.op + (c.op == "Sleep" ? std::to_string(static_cast<int>(c.num[0])) : "")];
    }
    EXPECT_EQ(paused, (std::map<std::string, int>{
                          {"PauseSound", 1}, {"PresentFrame", 10}, {"PumpMessages", 10}, {"Sleep16", 10}}));
    EXPECT_EQ(Count("SetFullScreen", {1}), 1);

    // Z, held across the pause, goes on counting with no new press; X, left Shift and Enter,
    // pressed and let go during it, never were; Down is seen as it is held after the pause,
    // newly pressed on the first frame.
    EXPECT_EQ(zBefore, 5);
    EXPECT_EQ(zAfter, 6);
    EXPECT_EQ(xAfter, 0);
    EXPECT_EQ(shiftAfter, 0);
    EXPECT_EQ(enterAfter, 0);
    EXPECT_EQ(downAfter, 1);

    const fs::path replay = folder / "replays/2025-01-01_00-00-00.replay";
    EXPECT_EQ(said, "kiritou: the replay of this run is " + replay.string() + "\n");
    EXPECT_EQ(ReadAll(replay),
              "# kiritou replay: version test, seed 77, attack 0\n"
              "5-9 z\n"
              "10-19 down z\n"
              "# frames 19\n");
}

TEST_F(LiveSessionTest, AReplayIsPlayedWithItsOwnKeysUntilItsEndOrEscape) {
    const fs::path path = folder / "run.replay";
    std::ofstream(path) << "# kiritou replay: version test, seed 9, attack 0\n3-4 x\n6 left\n# frames 12\n";
    Replay replay;
    std::string error;
    ASSERT_TRUE(replay.Load(path.string(), "test", error)) << error;
    settings.replay = &replay;

    // The live keyboard plays no part: Z held throughout is never seen.
    std::map<int, int> xHeld, leftHeld, zHeld;
    for (int pump = 2; pump <= 13; ++pump)
        steps[pump] = [&, pump] {
            xHeld[pump - 1] = Keyboard::Instance().HeldFrames(kKeyX);
            leftHeld[pump - 1] = Keyboard::Instance().HeldFrames(kKeyLeft);
            zHeld[pump - 1] = Keyboard::Instance().HeldFrames(kKeyZ);
        };
    rec::SetKey(kKeyZ, true);
    const std::string said = Run(100);
    EXPECT_EQ(said, "");
    EXPECT_EQ(frames, 12);  // the replay's end ends the program
    EXPECT_EQ(
        (std::map<int, int>{{1, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}, {11, 0}}),
        xHeld);
    EXPECT_EQ(leftHeld[6], 1);
    EXPECT_EQ(leftHeld[7], 0);
    for (auto [frame, held] : zHeld) EXPECT_EQ(held, 0) << "frame " << frame;
    EXPECT_FALSE(fs::exists(folder / "replays"));  // watching a replay records none

    // Escape on the live keyboard stops it at the next turn.
    rec::Reset();
    Keyboard::Instance().Clear();
    Pad::Instance().Clear();
    ASSERT_TRUE(replay.Load(path.string(), "test", error)) << error;
    steps.clear();
    steps[5] = [] { rec::SetKey(kKeyEscape, true); };
    Run(100);
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(rec::PresentCount(), 4);  // each frame shown once, nothing before the first
}

// The menu as a player works it: no frame runs while it shows; the volumes change as soon as
// they are chosen, the sound's with a sample; closing it keeps the settings; Quit asks once.
TEST_F(LiveSessionTest, TheMenuChangesVolumesAtOnceKeepsThemAndQuitsAfterAskingOnce) {
    const fs::path file = folder / "config/kiritou/settings.ini";
    settings.settingsPath = file.string();
    int musicAfterOne = -1;
    bool heldInMenu = false;
    // Pumps 5 to 23: open after frame 4, Settings, music down twice, sound down once, back,
    // Resume; turn 23 runs frame 5.
    Presses(5, {Pause, Key(kKeyDown), Key(kKeyZ), Key(kKeyLeft), Key(kKeyLeft), Key(kKeyDown), Key(kKeyLeft),
                Key(kKeyX), Key(kKeyUp), Key(kKeyEnter)});
    auto second = steps[13];
    steps[13] = [&, second] {
        musicAfterOne = rec::MusicFactor();
        heldInMenu = rec::FrameHeld();
        second();
    };
    // Pumps 29 to 45: open after frame 10, Quit game, No, Quit game again, Yes.
    Presses(29, {Pause, Key(kKeyDown), Key(kKeyDown), Key(kKeyDown), Key(kKeyZ), Key(kKeyZ), Key(kKeyZ), Key(kKeyDown),
                 Key(kKeyZ)});
    const std::string said = Run(100);

    EXPECT_EQ(musicAfterOne, 90);
    EXPECT_TRUE(heldInMenu);
    EXPECT_FALSE(rec::FrameHeld());
    EXPECT_EQ(rec::MusicFactor(), 80);
    EXPECT_EQ(rec::SoundFactor(), 90);
    const int32_t sample = rec::HandleFor("./dat/se/decition.wav", 1);  // the game's own is the first
    ASSERT_GE(sample, 0);
    EXPECT_EQ(rec::VolumeOf(sample), 100);
    EXPECT_EQ(Count("PlaySoundHandle", {double(sample), kPlayOnce, 1}), 1);
    EXPECT_EQ(frames, 10);               // none while the menu showed
    EXPECT_EQ(rec::PresentCount(), 44);  // every turn but the last, which quits
    EXPECT_EQ(Count("PauseSound", {1}), 2);

    std::vector<std::string> complaints;
    std::ifstream in(file);
    ASSERT_TRUE(in) << "no settings file";
    std::stringstream text;
    text << in.rdbuf();
    const PlayerSettings kept = SettingsFile::Parse(text.str(), complaints);
    EXPECT_EQ(complaints, std::vector<std::string>{});
    EXPECT_EQ(kept.musicVolume, 80);
    EXPECT_EQ(kept.soundVolume, 90);
    PlayerSettings want = kept;
    want.musicVolume = want.soundVolume = 100;
    EXPECT_EQ(want, PlayerSettings{});
    EXPECT_NE(said.find("replay of this run"), std::string::npos);
}

// Shot moved to A in the menu: A then reads as Z in the game and in the replay; Z itself does
// nothing now. P cannot be taken while a key is being chosen, and does not close the menu.
TEST_F(LiveSessionTest, AKeyBoundInTheMenuReachesTheGameAsTheActionsOwnKey) {
    const int a = KeyNames::KeyCode("a");
    int zHeld = -1;
    // Open after frame 1, Controls, down to Shot, choose its key: P (refused: no frame runs),
    // then A; P closes the menu at turn 24, which runs frame 2.
    auto pressP = [] {
        rec::PressWindowKeys({1});
        rec::TapKey(KeyNames::KeyCode("p"));
    };
    Presses(2, {Pause, Key(kKeyDown), Key(kKeyDown), Key(kKeyZ), Key(kKeyDown), Key(kKeyDown), Key(kKeyDown),
                Key(kKeyDown), Key(kKeyZ), pressP, Key(a), Pause});
    steps[25] = [a] {
        rec::SetKey(a, true);
        rec::SetKey(kKeyZ, true);
    };
    steps[28] = [&] { zHeld = Keyboard::Instance().HeldFrames(kKeyZ); };
    Run(29);
    EXPECT_EQ(zHeld, 3);  // frames 3, 4 and 5
    EXPECT_EQ(frames, 6);
    EXPECT_EQ(ReadAll(folder / "replays/2025-01-01_00-00-00.replay"),
              "# kiritou replay: version test, seed 77, attack 0\n"
              "3-6 z\n"
              "# frames 6\n");
}

// The joypad's menu button opens and closes the menu; a joypad pulled out opens it only in a
// battle; losing the focus opens it only when the player asked for that. Nothing changed:
// nothing is written.
TEST_F(LiveSessionTest, TheJoypadAndTheFocusOpenTheMenuWhenTheyShould) {
    settings.settingsPath = (folder / "config/settings.ini").string();
    std::map<int, bool> paused;
    platform_hooks::WindowKeys padMenu, padLost, focusLost;
    padMenu.padMenu = 1;
    padLost.padLost = 1;
    focusLost.focusLost = 1;
    steps[3] = [&] { rec::PressWindowKeys(padLost); };    // on the title: goes on
    steps[4] = [&] { rec::PressWindowKeys(focusLost); };  // not asked for: goes on
    steps[5] = [&] { rec::PressWindowKeys(padMenu); };    // opens
    steps[7] = [&] { rec::PressWindowKeys(padMenu); };    // closes
    // Z four times: the title, Play, the shot and the difficulty; then the battle.
    for (int pump : {10, 12, 14, 16}) steps[pump] = [] { rec::TapKey(kKeyZ); };
    steps[30] = [&] { rec::PressWindowKeys(padLost); };  // in the battle: opens
    for (int pump : {4, 5, 6, 7, 8, 29, 30, 31}) {
        auto before = steps[pump];
        steps[pump] = [&, before, pump] {
            paused[pump - 1] = Count("PauseSound", {1}) > Count("PauseSound", {0});
            if (before) before();
        };
    }
    Run(35);
    EXPECT_EQ(paused,
              (std::map<int, bool>{
                  {3, false}, {4, false}, {5, true}, {6, true}, {7, false}, {28, false}, {29, false}, {30, true}}));
    EXPECT_FALSE(fs::exists(folder / "config"));
}

}  // namespace

// What a frame drew, without what depends on the clock (the frame rate, the pacer's sleep) or
// on the loop around it.
std::vector<std::string> Drawn(const std::vector<rec::Call>& calls) {
    std::vector<std::string> drawn;
    for (const rec::Call& c : calls) {
        if (c.op == "PresentFrame" || c.op == "Sleep" || c.op == "PlatformEnd" || c.op == "PumpMessages" ||
            c.text.find("fps") != std::string::npos)
            continue;
        std::ostringstream line;
        line << c.op << ' ' << c.text;
        // A picture, a sound or a font by what it was made from: a run in a new game has
        // handles of its own.
        const bool image = c.op.find("Image") != std::string::npos;
        const size_t handleAt = c.op.find("Rotated") != std::string::npos ? 4 : 2;
        for (size_t i = 0; i < c.num.size(); ++i) {
            const bool handle = (image && i == handleAt) || (c.op.find("Text") != std::string::npos && i == 3);
            if (c.op.find("Sound") != std::string::npos) break;
            if (handle)
                line << ' ' << rec::PathOf(static_cast<int32_t>(c.num[i]));
            else
                line << ' ' << c.num[i];
        }
        drawn.push_back(line.str());
    }
    return drawn;
}

// Practice from the menu on the title: the summer card, wide shot, Hard. The run starts in the
// battle with no conversation, fights that card alone, and ends with the result held; its
// replay says it is practice and plays back to the same last frame; Z starts a fresh run with
// a new seed.
TEST_F(LiveSessionTest, APracticeRunFightsOneCardShowsItsResultAndReplaysAsPractice) {
    settings.recordsPath = (folder / "records.ini").string();
    auto key = [](int code) { return Key(code); };
    const auto down = key(kKeyDown), z = key(kKeyZ);
    const int summer = boss_test::SlotOf<RainbowRayAttack>();  // the list shows every slot in order
    std::vector<std::function<void()>> presses = {Pause, down, down, down, down, z};  // Practice
    presses.insert(presses.end(), summer, down);                                      // the summer card's slot
    presses.insert(presses.end(), {z, down, down, z, down, z});                       // wide shot, Hard
    Presses(5, presses);
    int resultPump = 0, talkShown = 0, slotSeen = -1;
    uint32_t firstSeed = 0, secondSeed = 0;
    std::vector<std::string> lastFrame;
    rec::EndAfterPumps(9000);
    std::function<void(int)> watchEach = [&](int pump) {
        if (auto it = steps.find(pump); it != steps.end()) it->second();
        if (!running) return;
        const PracticeMenu& practice = running->Practice();
        if (pump > 36 && resultPump == 0 && running->Frames() > 0) {
            Game& game = RunningGame();
            if (game.dialogue.active) ++talkShown;
            if (game.screen == Screen::Play && game.boss.phase == BossPhase::Fight) slotSeen = game.boss.attackIndex;
            if (practice.CurrentPage() == PracticeMenu::Page::Result) {
                resultPump = pump;
                firstSeed = running->Seed();
                lastFrame = Drawn(rec::Calls());
                steps[pump + 4] = z;  // try again
                steps[pump + 8] = [&] { secondSeed = running->Seed(); };
            }
        }
        rec::ClearCalls();
    };
    rec::OnPump([](int pump, void* f) { (*static_cast<std::function<void(int)>*>(f))(pump); }, &watchEach);
    {
        LiveSession session(settings);
        running = &session;
        testing::internal::CaptureStderr();
        session.Begin(1735689600);
        RunGame(LaunchOptions{}, session.Hooks());
        session.End();
        running = nullptr;
        testing::internal::GetCapturedStderr();
    }
    rec::OnPump(nullptr, nullptr);

    ASSERT_GT(resultPump, 0) << "no result shown";
    EXPECT_EQ(talkShown, 0);
    EXPECT_EQ(slotSeen, summer);
    EXPECT_NE(firstSeed, 0u);
    EXPECT_NE(secondSeed, firstSeed);
    const CardRecords kept = CardRecords::Load(settings.recordsPath);
    EXPECT_EQ(kept.CardOf(CardRecords::Kind::Practice, summer, 2, 2).attempts, 2);  // the second was cut off by the end
    EXPECT_EQ(kept.CardOf(CardRecords::Kind::Practice, summer, 2, 2).captures, 0);
    EXPECT_EQ(kept.CardOf(CardRecords::Kind::Battle, summer, 2, 2).attempts, 0);

    // Three replays: the title's, the first run's and the second's.
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder / "replays")) files.push_back(entry.path());
    // In the order they were made: two runs begun within one second are named "…" and "…-2",
    // which sort the other way round by name.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return ReplayRecorder::Older(a.filename().string(), b.filename().string());
    });
    ASSERT_EQ(files.size(), 3u);
    Replay replay;
    std::string error;
    ASSERT_TRUE(replay.Load(files[1].string(), "test", error)) << error;
    EXPECT_TRUE(replay.Head().practice);
    EXPECT_EQ(replay.Head().seed, firstSeed);
    EXPECT_EQ(replay.Head().attackSlot, summer);
    EXPECT_EQ(replay.Head().shotType, 2);
    EXPECT_EQ(replay.Head().difficulty, 2);
    EXPECT_EQ(replay.Ending(), "failed");

    // Played back from the start of the program, it ends on the same picture.
    rec::Reset();
    Keyboard::Instance().Clear();
    Pad::Instance().Clear();
    steps.clear();
    std::vector<std::string> replayed;
    const int32_t length = replay.Frames();
    settings.replay = &replay;
    settings.recordsPath.clear();
    for (int pump = 1; pump <= length + 10; ++pump) steps[pump] = [] { rec::ClearCalls(); };
    Run(length + 10);
    replayed = Drawn(rec::Calls());
    EXPECT_EQ(frames, length);
    EXPECT_GT(replayed.size(), 100u);
    EXPECT_EQ(replayed, lastFrame);
}

// The calls of the last frame a turn ran: after its last ClearScreen.
std::vector<std::string> LastFrameOf(const std::vector<rec::Call>& calls) {
    size_t from = 0;
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].op == "ClearScreen") from = i;
    return Drawn(std::vector<rec::Call>(calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end()));
}

// Replays from the menu: the list, then one watched in the window at x1 and at x4 ends on the
// same last frame with the same picture; Escape goes back to the list. The corner with the
// frame and speed lies on the side board, below every line the board writes.
TEST_F(LiveSessionTest, AReplayWatchedFourTimesFasterEndsOnTheSameFrameAndPicture) {
    const std::string text =
        "# kiritou replay: version test, seed 9, attack 4, practice, shot 2, difficulty 2\n"
        "2-180 z\n181-250 left z\n251-401 up z\n# ended failed\n# frames 401\n";
    const int32_t kLength = 401;
    struct Watched {
        std::vector<std::string> last;
        int32_t frame = 0;
        int turns = 0;
        bool backToList = false;
        std::vector<double> corner;  // its rectangle, in a battle frame
        double boardLowest = 0;      // the lowest line the side board writes in that frame
    };
    auto watch = [&](int speedKey) {
        // The only replay in the folder: the runs before wrote their own.
        fs::remove_all(folder / "replays");
        fs::create_directories(folder / "replays");
        std::ofstream(folder / "replays/2024-12-31_23-00-00.replay") << text;
        rec::Reset();
        Keyboard::Instance().Clear();
        Pad::Instance().Clear();
        steps.clear();
        Watched seen;
        const auto down = Key(kKeyDown), z = Key(kKeyZ);
        Presses(5, {Pause, down, down, down, down, down, z, z});  // Replays, the newest
        if (speedKey) steps[21] = Key(speedKey);
        std::function<void(int)> each = [&](int pump) {
            if (auto it = steps.find(pump); it != steps.end()) it->second();
            if (running && running->Watching()) {
                ++seen.turns;
                if (running->Frames() >= 100 && seen.corner.empty()) {
                    const std::vector<rec::Call>& calls = rec::Calls();
                    bool over = false;  // drawn over the game's frame
                    for (const rec::Call& c : calls) {
                        over = over || c.op == "SaveDrawState";
                        if (over && c.op == "DrawRectangle") seen.corner = c.num;
                        if (!over && c.op.rfind("DrawText", 0) == 0 && c.num[0] >= 672)
                            seen.boardLowest = std::max(seen.boardLowest, c.num[1]);
                    }
                }
                if (running->Frames() == kLength && seen.frame == 0) {
                    seen.frame = running->Frames();
                    seen.last = LastFrameOf(rec::Calls());
                    steps[pump + 3] = Key(kKeyEscape);
                }
            }
            if (running && seen.frame && !running->Watching())
                seen.backToList = !running->Replays().Entries().empty() && running->Paused();
            rec::ClearCalls();
        };
        rec::EndAfterPumps(2000);
        rec::OnPump([](int pump, void* f) { (*static_cast<std::function<void(int)>*>(f))(pump); }, &each);
        LiveSession session(settings);
        running = &session;
        testing::internal::CaptureStderr();
        session.Begin(1735689600);
        RunGame(LaunchOptions{}, session.Hooks());
        session.End();
        running = nullptr;
        testing::internal::GetCapturedStderr();
        rec::OnPump(nullptr, nullptr);
        return seen;
    };
    const Watched once = watch(0);
    const Watched fast = watch(4);  // the key 3: x4
    EXPECT_EQ(once.frame, kLength);
    EXPECT_EQ(fast.frame, kLength);
    EXPECT_GT(once.last.size(), 100u);
    EXPECT_EQ(fast.last, once.last);
    EXPECT_LT(fast.turns * 3, once.turns);  // four frames a turn
    EXPECT_TRUE(once.backToList);
    EXPECT_TRUE(fast.backToList);
    ASSERT_EQ(once.corner.size(), 6u);
    EXPECT_GE(once.boardLowest, 350);                  // the difficulty
    EXPECT_GE(once.corner[0], 672);                    // not over the field
    EXPECT_GE(once.corner[1], once.boardLowest + 50);  // a line of the board's below it
    EXPECT_LE(once.corner[3], 720);
}

// A battle left with Escape: the game goes on to its menu, and the card is drawn over the
// menu's first frame and holds the frames, keeping keys from the menu, until a key goes on; R
// starts the run again straight in the battle, with a new seed and a replay of its own.
TEST_F(LiveSessionTest, TheEndOfARunShowsItsCardOverTheMenuAndRestartBeginsItAgainWithANewSeed) {
    const auto z = Key(kKeyZ);
    Presses(3, {z, z, z, z});  // the title, Play, the shot type, the difficulty
    steps[40] = Key(kKeyEscape);
    int32_t battleLeftAt = 0;  // the frame that left the battle
    for (int pump = 38; pump < 44; ++pump) {
        std::function<void()> before = steps.count(pump) ? steps[pump] : std::function<void()>{};
        steps[pump] = [&, before] {
            if (before) before();
            if (!battleLeftAt && RunningGame().screen == Screen::Menu) battleLeftAt = running->Frames();
        };
    }
    bool cardShown = false, framesHeld = false, talking = true;
    int32_t framesAtCard = 0, cursorAfterCard = -1;
    Screen screenAtCard{};
    uint32_t restartedSeed = 0;
    std::string heading;
    std::vector<std::string> held;  // the texts of the frame under the card
    steps[44] = [&] {
        cardShown = running->Paused();
        heading = running->Card().Heading();
        framesAtCard = running->Frames();
        screenAtCard = RunningGame().screen;
        const std::vector<rec::Call>& calls = rec::Calls();
        size_t cardAt = calls.size();
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].text == "Abandoned") cardAt = i;
        size_t frameAt = 0;
        for (size_t i = 0; i < cardAt; ++i)
            if (calls[i].op == "ClearScreen") frameAt = i;
        for (size_t i = frameAt; i < cardAt; ++i)
            if (calls[i].op == "DrawTextWithFont") held.push_back(calls[i].text);
    };
    steps[46] = Key(kKeyDown);  // not for the game's menu behind the card
    steps[50] = [&] {
        framesHeld = running->Frames() == framesAtCard;
        cursorAfterCard = RunningGame().menuCursor;
        rec::TapKey(19);  // R
    };
    steps[60] = [&] {
        restartedSeed = running->Seed();
        talking = RunningGame().dialogue.active;
        heading = heading + " / " + std::to_string(static_cast<int>(RunningGame().screen));
    };
    Run(70);
    EXPECT_TRUE(cardShown);
    EXPECT_GT(battleLeftAt, 0);
    EXPECT_EQ(framesAtCard, battleLeftAt + 1);  // the menu's first frame, and no more
    EXPECT_EQ(screenAtCard, Screen::Menu);
    EXPECT_EQ(held, (std::vector<std::string>{"Play", "Dice", "Help", "Quit"}));
    EXPECT_TRUE(framesHeld);
    EXPECT_EQ(cursorAfterCard, 0);
    EXPECT_EQ(heading, "Abandoned / 100");  // then the battle again
    EXPECT_NE(restartedSeed, 77u);
    EXPECT_FALSE(talking);
    std::vector<std::string> headers;
    for (const auto& entry : fs::directory_iterator(folder / "replays")) {
        std::ifstream in(entry.path());
        std::string line;
        std::getline(in, line);
        headers.push_back(line);
        // The run from the title says at its end what its battle was played with.
        Replay replay;
        std::string error;
        ASSERT_TRUE(replay.Load(entry.path().string(), "test", error)) << error;
        if (replay.Head().seed != 77) continue;
        EXPECT_EQ(replay.Ending(), "abandoned");
        EXPECT_EQ(replay.HowEnded().shotType, 0);
        EXPECT_EQ(replay.HowEnded().difficulty, 0);
    }
    std::vector<std::string> want{
        "# kiritou replay: version test, seed 77, attack 0",
        "# kiritou replay: version test, seed " + std::to_string(restartedSeed) +
            ", attack 0, restart, shot 0, difficulty 0",
    };
    std::sort(headers.begin(), headers.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(headers, want);
}

// What is pressed after the battle was left, on the turn of the menu's first frame before the
// card shows, is the card's: P goes on from it at once instead of opening the player's menu,
// and R restarts the run.
TEST_F(LiveSessionTest, AKeyPressedOnTheWayToTheCardIsTheCards) {
    const struct { bool restart; } cases[] = {{false}, {true}};
    for (const auto& c : cases) {
        rec::Reset();
        Keyboard::Instance().Clear();
        Pad::Instance().Clear();
        steps.clear();
        fs::remove_all(folder / "replays");
        const auto z = Key(kKeyZ);
        Presses(3, {z, z, z, z});  // the title, Play, the shot type, the difficulty
        int32_t leftAt = 0;
        for (int pump = 38; pump < 46; ++pump) {
            std::function<void()> before = steps.count(pump) ? steps[pump] : std::function<void()>{};
            steps[pump] = [&, before, c] {
                if (before) before();
                if (leftAt || RunningGame().screen != Screen::Menu) return;
                leftAt = running->Frames();
                if (c.restart)
                    rec::TapKey(19);  // R
                else
                    Pause();
            };
        }
        steps[40] = [&, after = steps[40]] {
            rec::TapKey(kKeyEscape);
            after();
        };
        bool paused = true;
        int32_t framesLater = 0;
        Screen screenLater{};
        uint32_t seedLater = 0;
        steps[52] = [&] {
            paused = running->Paused();
            framesLater = running->Frames();
            screenLater = RunningGame().screen;
            seedLater = running->Seed();
        };
        Run(54);
        SCOPED_TRACE(c.restart ? "R" : "P");
        ASSERT_GT(leftAt, 0);
        EXPECT_FALSE(paused);
        if (c.restart) {
            EXPECT_NE(seedLater, 77u);
            EXPECT_EQ(screenLater, Screen::Play);
        } else {
            EXPECT_EQ(seedLater, 77u);
            EXPECT_EQ(screenLater, Screen::Menu);
            EXPECT_GT(framesLater, leftAt + 1);  // the frames went on from the card
        }
    }
}
