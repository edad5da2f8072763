/*
 * Runs the recording, the file format and the playback of replays against real files in a folder
 * made anew for each fixture test. ReplayRecorder is driven in one order: Start, Record with
 * rising frame numbers, sometimes Flush, then Finish. What it leaves is compared byte for byte or
 * loaded into a Replay, whose StateAt gives the keys and pad of a frame. Other tests hand Replay
 * text written by hand and check the exact refusal, or how far a cut file still plays. The header
 * test at the end parses strings and needs no disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "session/Replay.h"
#include "session/ReplayRecorder.h"

namespace {

namespace fs = std::filesystem;

// Goes into the header of each recording and to Load as the version of the running game. Load
// refuses a replay unless the two agree, so the hand-written headers spell the same version out.
constexpr char kVersion[] = "0.1.0";
// The recorder gets its start time as an argument, so the file name can be known beforehand: with
// the time zone set to UTC this gives 2025-01-01_00-00-00.replay.
constexpr std::time_t kNow = 1735689600;  // 2025-01-01 00:00:00 UTC

// Binary, because the tests compare bytes. A file that does not exist yet reads as an empty string
// instead of failing, which suits the loop that waits for the recorder's writer.
std::string ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The stream is a temporary that closes at the end of the statement, so the text is on the file
// before the caller loads it. Opening truncates, so one case's text fully replaces that of the
// case before.
void WriteAll(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The names of recordings follow the local time zone; elsewhere kNow would give another
        // hour or even another day than the names expected below.
        setenv("TZ", "UTC", 1);
        // Makes the C library take up the TZ set above, which it may have read before.
        tzset();
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name in the path keeps the tests of this fixture out of each other's folders.
        folder = fs::path(::testing::TempDir()) / (std::string("kiritou_replay_") + test->name());
        // Files of an earlier run would upset the tests that count the folder's entries, and an
        // old recording with the same name would push the new one to a name ending in -2.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    // Valid once SetUp has run. It stays on the disk after the test, until the next run of the
    // same test removes it.
    fs::path folder;
};

// The input of one frame as Record takes it: a bit for each game key, in the order listed below,
// and a bit for each pad button, so that pad bit 13 is written as pad:13.
struct Frame {
    uint16_t keys;
    uint16_t pad;
};

// Bits of kGameKeys: left 0, up 1, right 2, down 3, z 4, x 5, enter 6, lshift 7, lctrl 8, esc 9.
constexpr uint16_t kZ = 1 << 4, kX = 1 << 5, kLeft = 1 << 0, kShift = 1 << 7, kEsc = 1 << 9;

// Frames count from 1, so frame f sits in frames[f - 1]. Frames 1, 8, 9, 12 and 14 stay empty,
// which puts gaps at the start, in the middle and at the end.
TEST_F(ReplayTest, RecorderWritesRunsOfEqualFramesThatReadBackFrameByFrame) {
    std::vector<Frame> frames(14, Frame{0, 0});
    for (int f = 2; f <= 4; ++f) frames[f - 1] = {kZ, 0};
    // Frame 5 still holds z but adds two keys, so the run of z ends at frame 4. The line lists
    // keys in bit order, left z lshift, whatever order they are combined in here.
    frames[4] = {kZ | kLeft | kShift, 0};
    for (int f = 6; f <= 7; ++f) frames[f - 1] = {kZ, 1 << 13};
    frames[9] = {kX, 0};
    frames[10] = {kX, 0};
    frames[12] = {kEsc, 0};
    {
        ReplayRecorder recorder;
        // The seed is above 2147483647, so it would not survive a signed 32-bit integer on the way
        // to the file and back.
        recorder.Start(folder.string(), Replay::Header{kVersion, 4000000000u, 3}, kNow);
        for (int f = 1; f <= 14; ++f) recorder.Record(f, frames[f - 1].keys, frames[f - 1].pad);
        // Capturing begins only now, so that the comparison covers just what Finish prints.
        testing::internal::CaptureStderr();
        recorder.Finish(14);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "kiritou: the replay of this run is " + (folder / "2025-01-01_00-00-00.replay").string() + "\n");
    }
    const fs::path path = folder / "2025-01-01_00-00-00.replay";
    // A single frame is written as 5, not 5-5, and frames with nothing held get no line. That
    // frame 14 was played at all is known only from the closing line.
    EXPECT_EQ(ReadAll(path),
              "# kiritou replay: version 0.1.0, seed 4000000000, attack 3\n"
              "2-4 z\n"
              "5 left z lshift\n"
              "6-7 z pad:13\n"
              "10-11 x\n"
              "13 esc\n"
              "# frames 14\n");

    Replay replay;
    std::string error;
    ASSERT_TRUE(replay.Load(path.string(), kVersion, error)) << error;
    EXPECT_EQ(replay.Head().seed, 4000000000u);
    EXPECT_EQ(replay.Head().attackSlot, 3);
    EXPECT_EQ(replay.Frames(), 14);
    // In order, and once more from the start: a reader that only moves forward would miss it.
    for (int pass = 0; pass < 2; ++pass) {
        // Frame 15 is one past the end and has to read as nothing held.
        for (int f = 1; f <= 15; ++f) {
            char keys[256];
            // No frame has a pad state of -1, so a StateAt that left pad alone would show. The key
            // array is not initialised either: all 256 bytes must be written by the call.
            int pad = -1;
            replay.StateAt(f, keys, pad);
            const Frame want = f <= 14 ? frames[f - 1] : Frame{0, 0};
            EXPECT_EQ(InputLine::KeysOf(keys), want.keys) << "frame " << f;
            EXPECT_EQ(pad, want.pad) << "frame " << f;
            // The mask covers only the game's own keys. Counting the bytes that are set also
            // catches a stray key outside them: frame 5 must have exactly three.
            int down = 0;
            for (char k : keys) down += k != 0;
            EXPECT_EQ(down, __builtin_popcount(want.keys)) << "frame " << f;
        }
    }
}

TEST_F(ReplayTest, DamagedOrForeignReplaysAreRefusedWithTheReason) {
    const std::string head = "# kiritou replay: version 0.1.0, seed 5, attack 0\n";
    struct Case {
        const char* what;
        std::string text;
        std::string error;  // after "NAME"
    };
    // The version is judged before the other fields: the 2.0 header with an unknown field is still
    // reported as another version. Limits are tried one step outside: seed 4294967296, attack 11,
    // frame 0 and frame 100000001. Key lines must start after the last frame covered, so 20 after
    // 10-20 is refused as an overlap of one frame. A mark or a closing line may not lie before
    // frames already covered: 10-20 followed by a mark at 15 fails.
    const std::vector<Case> cases = {
        {"another version", "# kiritou replay: version 0.0.9, seed 5, attack 0\n1 z\n# frames 1\n",
         " was recorded by version 0.0.9 of the game; this is version 0.1.0, which replays only its own"},
        {"another version with other fields", "# kiritou replay: version 2.0, seed 5, attack 0, speed 2\n",
         " was recorded by version 2.0 of the game; this is version 0.1.0, which replays only its own"},
        {"no replay at all", "10 z\n# frames 10\n",
         " is no replay of this game: its first line is not '# kiritou replay: version ...'"},
        {"empty", "", " is empty, no replay"},
        {"seed out of range", "# kiritou replay: version 0.1.0, seed 4294967296, attack 0\n",
         ":1: expected '# kiritou replay: version 0.1.0, seed 0, attack 0' with the seed (0..4294967295) and the "
         "attack (0..10)"},
        {"attack out of range", "# kiritou replay: version 0.1.0, seed 1, attack 11\n",
         ":1: expected '# kiritou replay: version 0.1.0, seed 0, attack 0' with the seed (0..4294967295) and the "
         "attack (0..10)"},
        {"cut in its first line", "# kiritou replay: version 0.1.0, se", " is cut short in its first line, no replay"},
        {"cut before its first frame", head + "1-",
         " is cut short before its first frame: the run that recorded it "
         "ended at once"},
        {"a mark before the keys it follows", head + "10-20 z\n# at frame 15\n",
         ":3: the run was at frame 15, but keys are held up to frame 20"},
        {"keys before the mark they follow", head + "# at frame 30\n20 z\n",
         ":3: frame 20 does not come after the previous line's frames"},
        {"marks out of order", head + "# at frame 30\n# at frame 20\n",
         ":3: frame 20 comes before the previous line's frame 30"},
        {"an end before the last mark", head + "# at frame 30\n# frames 20\n",
         ":3: frame 20 comes before the previous line's frame 30"},
        {"a mark at no frame", head + "# at frame 0\n", ":2: expected '# at frame N' with N from 1 to 100000000"},
        {"unknown key", head + "1-5 z q\n# frames 5\n", ":2: unknown key 'q'"},
        {"out of order", head + "10-20 z\n5 x\n# frames 30\n",
         ":3: frame 5 does not come after the previous line's frames"},
        {"overlapping", head + "10-20 z\n20 x\n# frames 30\n",
         ":3: frame 20 does not come after the previous line's frames"},
        {"keys past the end", head + "10-20 z\n# frames 15\n",
         ":3: the run has 15 frames, but keys are held up to frame 20"},
        {"no frames", head + "# frames 0\n", ":2: expected '# frames N' with N from 1 to 100000000"},
        {"too many frames", head + "# frames 100000001\n", ":2: expected '# frames N' with N from 1 to 100000000"},
        {"lines after the end", head + "1 z\n# frames 3\n4 z\n", ":4: nothing may follow the line '# frames 3'"},
        {"overlong line", head + "1 z" + std::string(300, ' ') + "\n# frames 3\n",
         ":2: the line is longer than 200 bytes"},
        {"a blank line", head + "1 z\n\n# frames 3\n",
         ":3: expected FIRST or FIRST-LAST (frames from 1, LAST >= FIRST), got ''"},
    };
    // A new Replay for each case, so nothing an earlier text left behind can decide the result.
    for (const Case& c : cases) {
        const fs::path path = folder / "case.replay";
        WriteAll(path, c.text);
        Replay replay;
        std::string error;
        EXPECT_FALSE(replay.Load(path.string(), kVersion, error)) << c.what;
        EXPECT_EQ(error, path.string() + c.error) << c.what;
    }

    // Bounded before it is parsed: a file larger than any replay is not read into memory whole.
    const fs::path huge = folder / "huge.replay";
    {
        // The inner braces close the stream, so the file has its full size before Load looks at
        // it.
        std::ofstream out(huge, std::ios::binary);
        out << head;
        std::string block(1 << 20, '\n');
        for (int i = 0; i < 17; ++i) out << block;
    }
    Replay replay;
    std::string error;
    EXPECT_FALSE(replay.Load(huge.string(), kVersion, error));
    EXPECT_EQ(error,
              "cannot read the replay " + huge.string() + ": 17 MB, larger than the 16 MB a replay file may have");
    // Nothing that is not a plain file is waited on or read without end.
    const fs::path fifo = folder / "fifo.replay";
    // No one opens the writing end, so an ordinary open for reading would block forever. Load has
    // to notice the kind of file without waiting.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path zero = folder / "zero.replay";
    // The link is followed and judged by its target. /dev/zero never ends and has no length of its
    // own, so a limit on the file size alone would not stop the reading.
    fs::create_symlink("/dev/zero", zero);
    const struct {
        fs::path path;
        std::string why;
    } refused[] = {
        {folder / "missing.replay", "No such file or directory"},
        {folder, "a folder, not a file"},
        {fifo, "a FIFO, not a regular file"},
        {zero, "a device, not a regular file"},
    };
    // The same Replay and error string serve all four, so each refusal must replace the previous
    // message, not add to it.
    for (const auto& r : refused) {
        EXPECT_FALSE(replay.Load(r.path.string(), kVersion, error)) << r.why;
        EXPECT_EQ(error, "cannot read the replay " + r.path.string() + ": " + r.why);
    }
}

// What a run cut off leaves (a crash, a kill, a power cut, a full disk): the lines up to some
// byte. It plays to the last whole line, a line with no line break after it being possibly cut.
TEST_F(ReplayTest, AReplayCutShortPlaysToItsLastWholeLine) {
    const std::string head = "# kiritou replay: version 0.1.0, seed 5, attack 0\n";
    // With a whole closing line, frames is the number it gives. Without one it is the last frame
    // that a whole line covers, be it a key line or a mark. In "# frames 4" without a line break
    // the 4 could be the start of 40, so the line is dropped and the mark at 30 counts.
    const struct {
        const char* what;
        std::string text;
        int32_t frames;
        bool finished;
    } cases[] = {
        {"no closing line", head + "1-5 z\n8 x\n", 8, false},
        {"a mark after the last keys", head + "1-5 z\n# at frame 30\n", 30, false},
        {"keys after the last mark", head + "1-5 z\n# at frame 30\n31-40 z\n", 40, false},
        {"the last line cut", head + "1-5 z\n10-1", 5, false},  // "10-1" of "10-12 z" is not read
        {"the closing line cut", head + "1-5 z\n# at frame 30\n# frames 4", 30, false},
        {"closed", head + "1-5 z\n# at frame 30\n31-40 z\n# frames 50\n", 50, true},
        {"closed, from an earlier game that wrote no marks", head + "1-5 z\n# frames 50\n", 50, true},
    };
    for (const auto& c : cases) {
        const fs::path path = folder / "cut.replay";
        WriteAll(path, c.text);
        Replay replay;
        std::string error;
        // Stops the test at the first case that does not load, since the checks after it would
        // mean nothing.
        ASSERT_TRUE(replay.Load(path.string(), kVersion, error)) << c.what << ": " << error;
        EXPECT_EQ(replay.Frames(), c.frames) << c.what;
        EXPECT_EQ(replay.Finished(), c.finished) << c.what;
        char keys[256];
        int pad = 0;
        replay.StateAt(5, keys, pad);
        EXPECT_EQ(InputLine::KeysOf(keys), kZ) << c.what;
        // Frame 10 lies in a gap or past the end. In the case cut at "10-1" it would be held if
        // the partial line were read.
        replay.StateAt(10, keys, pad);
        EXPECT_EQ(InputLine::KeysOf(keys), 0) << c.what;
    }
}

// The file on the disk as the run goes, before it is closed: lines up to the last mark, a held
// key split at each mark, and every prefix of it a replay of the run so far.
TEST_F(ReplayTest, TheReplayIsOnTheDiskAsTheRunGoes) {
    const fs::path path = folder / "2025-01-01_00-00-00.replay";
    ReplayRecorder recorder;
    recorder.Start(folder.string(), Replay::Header{kVersion, 9, 0}, kNow);
    // z is held over frames 20 to 70, across frames 30 and 60, and the last five frames are empty.
    for (int f = 1; f <= 75; ++f) recorder.Record(f, f >= 20 && f <= 70 ? kZ : 0, 0);
    recorder.Flush();  // a battle ended on frame 75
    // The one hold of 51 frames is split after 30 and after 60, so a cut loses only the piece
    // being written. No key line reaches past 70; the mark carries the run on to 75.
    const std::string want =
        "# kiritou replay: version 0.1.0, seed 9, attack 0\n"
        "20-30 z\n"
        "31-60 z\n"
        "61-70 z\n"
        "# at frame 75\n";
    // The writer is woken at once; how soon it writes is up to the machine, so this waits.
    std::string onDisk;
    // Gives up after 1000 tries of 10 ms, about ten seconds, and leaves it to the comparison below
    // to show how the file differs.
    for (int i = 0; i < 1000 && onDisk != want; ++i) {
        onDisk = ReadAll(path);
        if (onDisk != want) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(onDisk, want);
    // Every byte count of it, as a kill could leave it, reads as a replay of the frames whose
    // lines are whole, or as nothing, never as other keys.
    for (size_t cut = 0; cut <= want.size(); ++cut) {
        WriteAll(folder / "cut.replay", want.substr(0, cut));
        Replay replay;
        std::string error;
        if (!replay.Load((folder / "cut.replay").string(), kVersion, error)) {
            // A refusal is fine only while no key line is whole. The text before "31-" is the
            // header and "20-30 z" with its line break, so from that length on every prefix has to
            // load.
            EXPECT_LT(cut, want.find("31-")) << error;
            continue;
        }
        for (int f = 1; f <= replay.Frames(); ++f) {
            char keys[256];
            int pad = 0;
            replay.StateAt(f, keys, pad);
            EXPECT_EQ(InputLine::KeysOf(keys), f >= 20 && f <= 70 ? kZ : 0) << "cut at " << cut << ", frame " << f;
        }
    }
    // Keeps the recorder's message about the path out of the test's output.
    testing::internal::CaptureStderr();
    // Frames 76 to 80 were never recorded. The run's length comes from this argument, and nothing
    // but the closing line is added to the file.
    recorder.Finish(80);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadAll(path), want + "# frames 80\n");
    // Closed by a rename: no temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

TEST_F(ReplayTest, TheNewestFiftyReplaysAreKeptAndNothingElseIsTouched) {
    // 55 older replays, two of them started in the same second, and files that are not ours.
    std::vector<std::string> old;
    // Names from 23:00 to 23:53, one a minute, so their age can be read off the name.
    for (int i = 0; i < 54; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "2024-12-31_23-%02d-00.replay", i);
        old.push_back(name);
    }
    // The second recording of 23:00:00. As plain text it would sort before the first, since '-'
    // comes before '.', so age cannot be taken from a simple comparison of names.
    old.push_back("2024-12-31_23-00-00-2.replay");
    // The content is no valid replay: which files are old replays has to be told from the names.
    for (const std::string& name : old) WriteAll(folder / name, "x");
    WriteAll(folder / "notes.txt", "mine");
    // Begins like a replay and is older than all the others, but the extra ending makes it a file
    // that must stay.
    WriteAll(folder / "2024-01-01_00-00-00.replay.bak", "mine");
    // Takes the very name the recorder would choose for kNow, which forces it to the name with -2.
    WriteAll(folder / "2025-01-01_00-00-00.replay", "started in the same second");

    ReplayRecorder recorder;
    recorder.Start(folder.string(), Replay::Header{kVersion, 1, 0}, kNow);
    recorder.Record(1, kZ, 0);
    testing::internal::CaptureStderr();
    recorder.Finish(1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(recorder.Path(), (folder / "2025-01-01_00-00-00-2.replay").string());

    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename().string());
    // A directory is listed in no particular order. This puts the replays first, oldest to newest,
    // and the other files after them by name, so the indices below are fixed.
    std::sort(left.begin(), left.end(), [](const std::string& a, const std::string& b) {
        bool ra = ReplayRecorder::IsReplayName(a), rb = ReplayRecorder::IsReplayName(b);
        if (ra != rb) return ra;
        return ra ? ReplayRecorder::Older(a, b) : a < b;
    });
    // Fifty replays and the two other files. The indexing below needs this size, hence ASSERT.
    ASSERT_EQ(left.size(), 52u);
    // 57 replays in all: the seven oldest went, the second of 23:00:00 among them only after
    // the first of that second.
    EXPECT_EQ(left[0], "2024-12-31_23-06-00.replay");
    // Minutes 06 to 53 are 48 files, at indices 0 to 47. The file that held the name and the new
    // recording make it fifty.
    EXPECT_EQ(left[47], "2024-12-31_23-53-00.replay");
    EXPECT_EQ(left[48], "2025-01-01_00-00-00.replay");
    EXPECT_EQ(left[49], "2025-01-01_00-00-00-2.replay");
    EXPECT_EQ(left[50], "2024-01-01_00-00-00.replay.bak");
    EXPECT_EQ(left[51], "notes.txt");
    // The earlier file of that second must not have been overwritten.
    EXPECT_EQ(ReadAll(folder / "2025-01-01_00-00-00.replay"), "started in the same second");
}

TEST_F(ReplayTest, AFolderThatCannotBeMadeCostsTheReplayOnlyWithOneLine) {
    // A folder cannot be made below a plain file, whatever rights the user running the test has,
    // so the failure is certain.
    WriteAll(folder / "taken", "a file where the folder should be");
    ReplayRecorder recorder;
    testing::internal::CaptureStderr();
    recorder.Start((folder / "taken" / "replays").string(), Replay::Header{kVersion, 1, 0}, kNow);
    // x, x, z over and over makes about 13333 runs. Record has to return even though nothing is
    // being written to a file.
    for (int f = 1; f <= 20000; ++f) recorder.Record(f, f % 3 == 0 ? kZ : kX, 0);  // more runs than the queue holds
    recorder.Finish(20000);
    const std::string said = testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can match only at the start. What follows the colon is
    // the reason, whose wording is not compared.
    EXPECT_EQ(said.rfind("kiritou: no replay of this run: cannot make the folder " +
                             (folder / "taken" / "replays").string() + ": ",
                         0),
              0u)
        << said;
    // The failure is told once, not again for each of the 20000 frames or at Finish.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(recorder.Path(), "");
}

}  // namespace

// A practice run's header and how a run ended read back, with the last battle's shot type and
// difficulty for a run that chose them in the game; the older lines without them still do.
TEST(ReplayHeaderTest, PracticeFieldsAndTheEndingReadBack) {
    const Replay::Header practice{"0.1.0", 7, 4, true, 2, 1};
    EXPECT_EQ(Replay::HeaderLine(practice),
              "# kiritou replay: version 0.1.0, seed 7, attack 4, practice, shot 2, difficulty 1");
    // The ending and the frame count are two lines with a break between them but none after, so
    // whoever writes them adds the last one.
    EXPECT_EQ(Replay::EndLine(90, Replay::Ended{"cleared", 2, 1}),
              "# ended cleared, shot 2, difficulty 1\n# frames 90");
    const std::string title = "# kiritou replay: version 0.1.0, seed 7, attack 0\n3 z\n";
    // The ending's shot and difficulty come together or not at all, as numbers and with nothing
    // after them: shot 2 is accepted, while shot 3, a shot alone, a third field or words are
    // refused. So are an empty name and "Cleared!". A practice header has to name both as well.
    const struct {
        std::string text;
        bool good;
        bool practice;
        std::string ending;
        // -1 is what HowEnded gives when the ending names neither, as in "# ended game-over".
        int32_t shotType = -1, difficulty = -1;  // as the ending says
    } cases[] = {
        {Replay::HeaderLine(practice) + "\n3 z\n" + Replay::EndLine(90, Replay::Ended{"captured"}) + "\n", true, true,
         "captured"},
        {title + "# frames 90\n", true, false, ""},
        {title + "# ended game-over\n# frames 90\n", true, false, "game-over"},
        {title + Replay::EndLine(90, Replay::Ended{"cleared", 2, 0}) + "\n", true, false, "cleared", 2, 0},
        {title + "# ended abandoned, shot 0, difficulty 2\n# frames 90\n", true, false, "abandoned", 0, 2},
        {"# kiritou replay: version 0.1.0, seed 7, attack 4, practice, shot 3, difficulty 1\n3 z\n", false, false, ""},
        {"# kiritou replay: version 0.1.0, seed 7, attack 4, practice, shot 1\n3 z\n", false, false, ""},
        {title + "# ended Cleared!\n# frames 90\n", false, false, ""},
        {title + "# ended \n# frames 90\n", false, false, ""},
        {title + "# ended cleared, shot 3, difficulty 1\n# frames 90\n", false, false, ""},
        {title + "# ended cleared, shot 1\n# frames 90\n", false, false, ""},
        {title + "# ended cleared, shot 1, difficulty 1, hard\n# frames 90\n", false, false, ""},
        {title + "# ended cleared, shot wide, difficulty hard\n# frames 90\n", false, false, ""},
        {title + "# ended , shot 1, difficulty 1\n# frames 90\n", false, false, ""},
    };
    for (const auto& c : cases) {
        Replay replay;
        std::string error;
        EXPECT_EQ(replay.Parse(c.text, "r", "0.1.0", error), c.good) << c.text << error;
        // A refused text has no fields worth comparing.
        if (!c.good) continue;
        EXPECT_EQ(replay.Head().practice, c.practice) << c.text;
        EXPECT_EQ(replay.Ending(), c.ending) << c.text;
        EXPECT_EQ(replay.HowEnded().shotType, c.shotType) << c.text;
        EXPECT_EQ(replay.HowEnded().difficulty, c.difficulty) << c.text;
        // The count comes from the closing line, although the last key line ends at frame 3.
        EXPECT_EQ(replay.Frames(), 90);
        // The choice made for practice is kept in the header, apart from the ending's: in this row
        // Head gives shot 2 while HowEnded gives -1.
        if (c.practice) {
            EXPECT_EQ(replay.Head().attackSlot, 4);
            EXPECT_EQ(replay.Head().shotType, 2);
            EXPECT_EQ(replay.Head().difficulty, 1);
        }
    }
}
