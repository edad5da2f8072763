// A recorded run of the game: the version that played it, its seed, the attack its battles
// started at, and the keys held on each frame. The same version replays it frame for frame.
// A text file in the headless runner's input format, one run of equal frames a line, in the
// order of the frames, now and then a line saying how far the lines before it go, and a last
// line with the number of frames the run had:
//   # kiritou replay: version 0.1.0, seed 2864434397, attack 0
//   10 z
//   62-90 lctrl
//   # at frame 90
//   91-122 lctrl
//   # frames 5234
// A practice run's header goes on with what it practised, ", practice, shot 2, difficulty 1",
// and a line before the last may say how the run ended, "# ended failed"; for a run whose shot
// type and difficulty were chosen in the game, with those of its last battle in the header's
// words: "# ended cleared, shot 2, difficulty 1".
// The game appends to it as the run goes. One cut off before its last line (a crash, a kill)
// plays to its last whole line: to the frame that line names.
// A replay comes from outside: lines, the file and the frames are bounded, and anything
// out of order is refused rather than guessed at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "InputLine.h"

class Replay {
public:
    struct Header {
        std::string version;
        uint32_t seed = 0;
        int32_t attackSlot = 0;
        bool practice = false;  // one attack, started straight in the battle with these:
        int32_t shotType = 0;
        int32_t difficulty = 0;
        bool restart = false;  // a whole run begun straight in its battle with these (", restart, ...")
        bool StartsInBattle() const { return practice || restart; }
    };
    // How the run ended, as the line before the last says.
    struct Ended {
        std::string how;          // lower-case letters and hyphens: "cleared", "game-over"...
        int32_t shotType = -1;    // of its last battle, when the line says (0..2); -1 when not
        int32_t difficulty = -1;  // likewise
    };
    static constexpr size_t kMaxEndingBytes = 24;

    static constexpr size_t kMaxBytes = 16u << 20;
    static constexpr size_t kMaxLineBytes = 200;
    static constexpr int32_t kMaxFrames = 100000000;  // about 19 days at 60 frames a second
    static constexpr size_t kMaxVersionBytes = 32;

    // False with `error` set when the file cannot be read, is damaged, or was recorded by
    // another version than `gameVersion`.
    bool Load(const std::string& path, const std::string& gameVersion, std::string& error);
    bool Parse(const std::string& text, const std::string& name, const std::string& gameVersion, std::string& error);

    static std::string HeaderLine(const Header& header);
    // The closing line, after a line "# ended HOW[, shot S, difficulty D]" when `ended.how` is
    // given; the shot type and difficulty when both are.
    static std::string EndLine(int32_t frames, const Ended& ended);
    static std::string EndLine(int32_t frames);
    static std::string ProgressLine(int32_t frame);

    const Header& Head() const { return header; }
    // The run's length; of a replay cut short, the last frame its whole lines hold.
    int32_t Frames() const { return frames; }
    // Whether the replay has its closing line: false for a run cut off before it ended.
    bool Finished() const { return finished; }
    // How the run ended, as its last lines say; empty when they do not.
    const std::string& Ending() const { return ended.how; }
    const Ended& HowEnded() const { return ended; }
    size_t RunCount() const { return runs.size(); }
    // The keys held on `frame`; quickest when asked for the frames in order.
    void StateAt(int32_t frame, char* keys256, int& padBits);

private:
    bool ParseHeader(const std::string& line, const std::string& name, const std::string& gameVersion,
                     std::string& error);

    Header header;
    int32_t frames = 0;
    bool finished = false;
    Ended ended;
    std::vector<InputLine> runs;
    size_t next = 0;  // the first run that may hold the frame asked for next
};
