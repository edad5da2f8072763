// The opening conversation: when a record is read, what each record draws, how the script's
// faults end it, and how the battle waits for it.
#include <cmath>

#include "GameFixture.h"

namespace {

using testutil::Sjis;
using testutil::Utf8;

constexpr Colour kRightColour = 0xFF6464;  // (255, 100, 100)
constexpr Colour kLeftColour = 0x6464FF;   // (100, 100, 255)

// A DialogueBox of its own over the recording backend, its script written to a file of the
// test's own; keys go through the real Keyboard and Pad.
class DialogueBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        rec::Reset();
        Keyboard::Instance().Clear();
        Pad::Instance().Clear();
        box.Load();
    }
    void TearDown() override { box.CloseScript(); }

    // Returns the script's path.
    std::string Begin(const std::string& utf8Script) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = test->name();
        for (char& c : name)
            if (c == '/') c = '_';
        std::string path = ::testing::TempDir() + "kiritou_script_" + name;
        testutil::WriteFile(path, Sjis(utf8Script));
        box.Begin(path.c_str());
        return path;
    }

    // One frame with exactly these keys down; the box's calls as the recording backend saw them.
    std::vector<std::string> Step(std::initializer_list<int> keys = {}) {
        rec::ReleaseAllKeys();
        for (int k : keys) rec::SetKey(k, true);
        Keyboard::Instance().Update();
        Pad::Instance().Update();
        rec::ClearCalls();
        box.Update();
        std::vector<std::string> calls;
        for (const rec::Call& c : rec::Calls()) calls.push_back(testutil::Describe(c));
        return calls;
    }
    std::vector<std::string> Press() {
        Step();
        return Step({kKeyZ});
    }

    std::string Blend(int mode, int parameter) const {
        return testutil::Call("SetBlendMode", {double(mode), double(parameter)});
    }
    std::string Face(int x, int index) const {
        return testutil::Call("DrawImageAt", {double(x), 200, double(box.faces[index]), 1});
    }
    std::string Line(Colour colour, const std::string& utf8) const {
        return testutil::Call("DrawTextWithFont", {50, 600, double(colour), double(box.font), 0, 0}, utf8);
    }

    DialogueBox box;
};

// The listener half seen first, the speaker over it, then the line in the speaker's colour; a
// silent record only resets the blend and draws nothing, and the conversation goes on.
TEST_F(DialogueBoxTest, EachModeDrawsItsPortraitsAndLine) {
    Begin("1,3,ふわぁ……秋ね。\n2,4,\n3,0,ignored\n7,1,nothing\n2,0,私？\n-1,0,\n");
    EXPECT_EQ(Step(), (std::vector<std::string>{}));  // nothing before the first advance
    EXPECT_EQ(box.mode, DialogueBox::kNoLineYet);

    struct Case {
        const char* what;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"right speaks",
         {Blend(1, 128), Face(-54, 0), Blend(0, 0), Face(286, 3), Line(kRightColour, "ふわぁ……秋ね。")}},
        {"left speaks, empty text", {Blend(1, 128), Face(286, 4), Blend(0, 0), Face(-54, 0), Line(kLeftColour, "")}},
        {"silent", {Blend(0, 0)}},
        {"unknown mode", {}},
        {"left speaks to herself", {Blend(1, 128), Face(286, 0), Blend(0, 0), Face(-54, 0), Line(kLeftColour, "私？")}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Press(), c.calls) << c.what;
        EXPECT_TRUE(box.active) << c.what;
        // A frame without an advance draws the same record again.
        EXPECT_EQ(Step(), c.calls) << c.what;
    }
    EXPECT_EQ(Press(), (std::vector<std::string>{}));  // the closing record: nothing drawn
    EXPECT_FALSE(box.active);
    EXPECT_EQ(Step(), (std::vector<std::string>{}));
}

// Shot advances only on the frame it goes down; left Control held reads on its 1st, 6th,
// 11th ... frame, with or without Shot.
TEST_F(DialogueBoxTest, AdvancesOnAShotPressOrEveryFifthFrameOfControl) {
    Begin("1,1,a\n1,1,b\n1,1,c\n1,1,d\n1,1,e\n-1,0,\n");
    std::string read;
    auto frame = [&](std::initializer_list<int> keys) {
        Step(keys);
        read += box.active ? box.text : "-";
    };
    frame({kKeyZ});  // a
    for (int i = 0; i < 3; ++i) frame({kKeyZ});
    frame({});
    frame({kKeyEnter});                                               // b
    for (int i = 0; i < 5; ++i) frame({kKeyLeftControl, kKeyEnter});  // c on Control's 1st frame
    frame({kKeyLeftControl, kKeyZ});  // d: Control's 6th frame and a new Z at once read once
    for (int i = 0; i < 4; ++i) frame({kKeyLeftControl});
    for (int i = 0; i < 5; ++i) frame({kKeyLeftControl});  // e on the 11th
    frame({kKeyLeftControl});                              // the closing record on the 16th
    EXPECT_EQ(read, "aaaaabcccccdddddeeeee-");
    EXPECT_EQ(Keyboard::Instance().HeldFrames(kKeyLeftControl), 16);
}

// What the script cannot give ends the conversation in the frame that asked for it, so the
// battle begins; the current line stays until then.
TEST_F(DialogueBoxTest, NothingMoreToReadEndsTheConversation) {
    struct Case {
        const char* what;
        std::string script;  // empty: no file at all
        int goodRecords;
        const char* message;
    };
    const Case cases[] = {
        {"no script", "", 0, ""},
        {"no closing record", "1,1,おはよう\n2,1,まだ寝てる？\n", 2, "ends without its closing record"},
        {"a record without numbers", "1,1,おはよう\nおやすみ\n-1,0,\n", 1,
         "has a record that cannot be read; the conversation ends there"},
        {"a record with one number", "1,1,おはよう\n2\n-1,0,\n", 1,
         "has a record that cannot be read; the conversation ends there"},
        {"an empty script", "\n\n", 0, "ends without its closing record"},
    };
    for (const Case& c : cases) {
        box.CloseScript();
        std::string path;
        if (c.script.empty())
            box.Begin((::testing::TempDir() + "kiritou_no_such_script").c_str());
        else
            path = Begin(c.script);
        const std::string message = c.message[0] ? "kiritou: the conversation script " + path + " " + c.message + "\n"
                                                 : "";
        for (int r = 0; r < c.goodRecords; ++r) {
            Press();
            ASSERT_TRUE(box.active) << c.what << " record " << r;
        }
        Step();
        ASSERT_TRUE(box.active) << c.what;  // no advance, no read
        Step();
        testing::internal::CaptureStderr();
        EXPECT_EQ(Step({kKeyZ}), (std::vector<std::string>{})) << c.what;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), message) << c.what;
        EXPECT_FALSE(box.active) << c.what;
        EXPECT_EQ(box.mode, -1) << c.what;
    }
}

// Text beyond 98 bytes is cut on a character boundary and the rest of its line dropped: the
// next record is read whole from the next line.
TEST_F(DialogueBoxTest, OverlongTextKeepsWholeCharactersAndTheNextRecord) {
    std::string kana48, kana49;  // 96 and 98 bytes
    for (int i = 0; i < 48; ++i) kana48.append("あ");
    kana49 = kana48;
    kana49.append("あ");
    auto join = [](std::string a, const std::string& b) { return a.append(b); };
    struct Case {
        const char* what;
        std::string text;
        std::string kept;
    };
    const Case cases[] = {
        {"98 bytes of kana, then more", join(kana49, "いう"), kana49},
        {"a character across byte 98", join("a", kana49), join("a", kana48)},
        {"single bytes", std::string(120, 'x'), std::string(98, 'x')},
        {"half-width kana are one byte", join("ｱ", kana49), join("ｱ", kana48)},
    };
    for (const Case& c : cases) {
        box.CloseScript();
        Begin(join(join("1,1,", c.text), "\n2,4,次\n-1,0,\n"));
        Press();
        EXPECT_EQ(Utf8(box.text), c.kept) << c.what;
        EXPECT_LE(std::string(box.text).size(), 98u) << c.what;
        Press();
        EXPECT_EQ(box.mode, 2) << c.what;
        EXPECT_EQ(box.face, 4) << c.what;
        EXPECT_EQ(Utf8(box.text), "次") << c.what;
    }
}

// A portrait number the table does not have draws no right-hand portrait; the rest stays.
TEST_F(DialogueBoxTest, PortraitOutsideTheTableIsNotDrawn) {
    Begin("1,5,誰？\n2,-1,誰？\n-1,0,\n");
    EXPECT_EQ(Press(),
              (std::vector<std::string>{Blend(1, 128), Face(-54, 0), Blend(0, 0), Line(kRightColour, "誰？")}));
    EXPECT_EQ(Press(), (std::vector<std::string>{Blend(1, 128), Blend(0, 0), Face(-54, 0), Line(kLeftColour, "誰？")}));
}

// A text with printf directives is shown as it stands.
TEST_F(DialogueBoxTest, TextIsNeverAFormat) {
    Begin("1,1,100%の%s%n%d\n-1,0,\n");
    EXPECT_EQ(Press().back(), Line(kRightColour, "100%の%s%n%d"));
}

// --- the conversation in the battle --------------------------------------------------------

class ConversationTest : public GameFixture {
protected:
    void StartBattle() {
        game->screen = Screen::Difficulty;
        game->difficultyCursor = 1;
        Press({kKeyZ});
        Frame();
    }
    int ShotsInFlight() const {
        int n = 0;
        for (int i = 0; i < Player::kShotCount; ++i) n += game->player.shots[i].active > 0;
        return n;
    }
    // Four records and the closing one.
    void UseFourRecords() { UseScript("2,1,霧の夜ね。\n1,1,すぅ……\n3,0,\n1,4,おやすみ。\n-1,0,\n"); }
};

// Single presses on battle frames 1, 3, 5, 7 and 9: the fifth reads the closing record and
// the conversation ends in that frame; until then the boss's timer holds at -180, and neither
// held Shot nor a Bomb press does anything. The boss moves on from the next frame.
TEST_F(ConversationTest, SingleShotPressesReadThroughAndTheBattleWaits) {
    UseFourRecords();
    StartBattle();
    struct Expect {
        bool active;
        int mode, face;
    };
    const Expect expected[10] = {{true, 2, 1}, {true, 2, 1}, {true, 1, 1}, {true, 1, 1},   {true, 3, 0},
                                 {true, 3, 0}, {true, 1, 4}, {true, 1, 4}, {false, -1, 0}, {false, -1, 0}};
    for (int f = 1; f <= 10; ++f) {
        if (f == 10)
            Frame();
        else
            Frame(f % 2 == 1 ? std::initializer_list<int>{kKeyZ} : std::initializer_list<int>{kKeyX});
        const Expect& e = expected[f - 1];
        EXPECT_EQ(game->dialogue.active, e.active) << f;
        EXPECT_EQ(game->dialogue.mode, e.mode) << f;
        EXPECT_EQ(game->dialogue.face, e.face) << f;
        EXPECT_EQ(game->boss.timer, f < 10 ? -180 : -179) << f;
        EXPECT_EQ(ShotsInFlight(), 0) << f;
        EXPECT_FALSE(game->player.beamOn) << f;
        EXPECT_EQ(game->player.bombs, 2) << f;
    }
    // From here Shot fires and the bomb goes off.
    for (int f = 0; f < 3; ++f) Frame({kKeyZ});
    EXPECT_GT(ShotsInFlight(), 0);
    Frame({kKeyZ, kKeyX});
    EXPECT_TRUE(game->player.beamOn);
}

// Control held from the first battle frame reads a record every fifth frame: the closing
// record on frame 21, the fight's pause running from frame 22.
TEST_F(ConversationTest, ControlHeldFromTheFirstFrameSkipsThrough) {
    UseFourRecords();
    StartBattle();
    std::vector<int> reads;
    int lastMode = game->dialogue.mode;
    for (int f = 1; f <= 22; ++f) {
        Frame({kKeyLeftControl});
        if (game->dialogue.mode != lastMode || f == 1) reads.push_back(f);
        lastMode = game->dialogue.mode;
        EXPECT_EQ(game->boss.timer, f <= 21 ? -180 : -179) << f;
    }
    EXPECT_EQ(reads, (std::vector<int>{1, 6, 11, 16, 21}));
    EXPECT_FALSE(game->dialogue.active);
}

// With no script the battle waits for the first press, which ends the conversation at once.
TEST_F(ConversationTest, WithoutAScriptTheFirstPressBeginsTheFight) {
    testing::internal::CaptureStderr();
    StartBattle();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "kiritou: cannot open data file ./dat/text/minmin.txt: No such file or directory\n");
    for (int f = 0; f < 30; ++f) Frame();
    EXPECT_TRUE(game->dialogue.active);
    EXPECT_EQ(game->boss.timer, -180);
    Frame({kKeyZ});
    EXPECT_FALSE(game->dialogue.active);
    Frame();
    EXPECT_EQ(game->boss.timer, -179);
}

// Every battle reads the script from its first record; leaving closes it, also mid-way.
TEST_F(ConversationTest, EveryBattleOpensTheScriptAgain) {
    UseFourRecords();
    for (int battle = 0; battle < 3; ++battle) {
        StartBattle();
        ASSERT_NE(game->dialogue.scriptFile, 0);
        EXPECT_TRUE(game->dialogue.active);
        EXPECT_EQ(game->dialogue.mode, DialogueBox::kNoLineYet);
        Frame({kKeyZ});
        EXPECT_EQ(Utf8(game->dialogue.text), "霧の夜ね。") << battle;
        Press({kKeyZ});
        Press({kKeyEscape});
        EXPECT_EQ(game->screen, Screen::Menu);
        EXPECT_EQ(game->dialogue.scriptFile, 0);
    }
}

}  // namespace
