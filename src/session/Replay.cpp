/*
 * Writes the lines of a replay and reads them back into a header and a list of key runs, then
 * answers which keys and buttons are held at a frame. Load hands the file's text to Parse, which
 * gives the first line to ParseHeader and checks the others in order. Parse lets the runs through
 * only in rising, non-overlapping order, and StateAt relies on that to walk them with one
 * remembered position. The same text constants serve writing and reading, so a change to one
 * changes both.
 */
#include "Replay.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "RegularFile.h"
#include "engine/Boss.h"

namespace {

constexpr char kHeaderStart[] = "# kiritou replay: version ";
constexpr char kSeedField[] = ", seed ";
constexpr char kAttackField[] = ", attack ";
constexpr char kEndStart[] = "# frames ";
constexpr char kProgressStart[] = "# at frame ";
constexpr char kEndedStart[] = "# ended ";
constexpr char kPracticeFields[] = ", practice, shot ";
constexpr char kRestartFields[] = ", restart, shot ";
constexpr char kShotField[] = ", shot ";
constexpr char kDifficultyField[] = ", difficulty ";

bool EndingText(const std::string& text) {
    if (text.empty() || text.size() > Replay::kMaxEndingBytes) return false;
    // Only small letters and hyphens are allowed, so a word cannot contain the comma that starts
    // the fields after it.
    return std::all_of(text.begin(), text.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; });
}

// The fields after the header's "attack N" and after the ending's word: ", shot S, difficulty D".
std::string ChoiceFields(const char* start, int32_t shotType, int32_t difficulty) {
    return start + std::to_string(shotType) + kDifficultyField + std::to_string(difficulty);
}

// Digits only, within [0, high]; no sign, no spaces.
bool WholeNumber(const std::string& text, uint64_t high, uint64_t& out) {
    // Ten digits are enough for 4294967295 and cannot overflow the 64-bit value. Leading zeros
    // pass, so "007" gives 7.
    if (text.empty() || text.size() > 10) return false;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (value > high) return false;
    out = value;
    return true;
}

// Commas and spaces are refused, so a version cannot run into the header's next field. The cast is
// needed because isalnum is undefined for negative char values.
bool VersionText(const std::string& text) {
    if (text.empty() || text.size() > Replay::kMaxVersionBytes) return false;
    for (char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == '_'))
            return false;
    return true;
}

// Gives the place in front of an error, such as "name:3: " for the third line.
std::string At(const std::string& name, size_t number) { return name + ":" + std::to_string(number) + ": "; }

// What follows "# ended ": the word, and the last battle's shot type and difficulty or nothing.
bool EndedText(const std::string& text, Replay::Ended& out) {
    out = Replay::Ended{};
    const size_t fieldsAt = text.find(kShotField);
    // Without fields the position is npos and substr takes the whole text as the word.
    out.how = text.substr(0, fieldsAt);
    if (!EndingText(out.how)) return false;
    if (fieldsAt == std::string::npos) return true;
    const size_t shotAt = fieldsAt + std::strlen(kShotField);
    const size_t difficultyAt = text.find(kDifficultyField, shotAt);
    uint64_t shot = 0, difficulty = 0;
    // The shot type is what lies between the two field names and the difficulty runs to the end of
    // the line, so any trailing text fails as not being digits.
    if (difficultyAt == std::string::npos || !WholeNumber(text.substr(shotAt, difficultyAt - shotAt), 2, shot) ||
        !WholeNumber(text.substr(difficultyAt + std::strlen(kDifficultyField)), 2, difficulty))
        return false;
    out.shotType = static_cast<int32_t>(shot);
    out.difficulty = static_cast<int32_t>(difficulty);
    return true;
}

}  // namespace

std::string Replay::HeaderLine(const Header& h) {
    std::string line = kHeaderStart + h.version + kSeedField + std::to_string(h.seed) + kAttackField +
                       std::to_string(h.attackSlot);
    // Practice wins if both flags are set, and without either the shot type and difficulty are not
    // written. A practice header ends like ", seed 7, attack 3, practice, shot 1, difficulty 2".
    if (h.practice || h.restart)
        line.append(ChoiceFields(h.practice ? kPracticeFields : kRestartFields, h.shotType, h.difficulty));
    return line;
}

std::string Replay::EndLine(int32_t count) { return EndLine(count, Ended{}); }

// With an ending this gives two lines, the ending first, because Parse accepts nothing after the
// frame count. No line break is put at the end; the caller must add one, or Parse skips the last
// line as half-written.
std::string Replay::EndLine(int32_t count, const Ended& ended) {
    std::string line = kEndStart + std::to_string(count);
    if (ended.how.empty()) return line;
    std::string how = ended.how;
    if (ended.shotType >= 0 && ended.difficulty >= 0)
        how.append(ChoiceFields(kShotField, ended.shotType, ended.difficulty));
    return kEndedStart + how + "\n" + line;
}

// Records how far the run has got even when no keys are held. If the last keys end at frame 12 and
// "# at frame 300" follows, a run cut off there still replays 300 frames.
std::string Replay::ProgressLine(int32_t frame) { return kProgressStart + std::to_string(frame); }

// Opened as the game's data files are: a FIFO, a device or a folder in its place is refused
// at once, never waited on or read without end.
bool Replay::Load(const std::string& path, const std::string& gameVersion, std::string& error) {
    static_assert(kMaxBytes == 16u << 20, "the replay's bound in RegularFile");
    RegularFile file;
    std::vector<unsigned char> bytes;
    // ReadAll runs only if Open succeeded. The comma in the return sets the error text first and
    // then returns false, a form used throughout the reading code.
    if (!file.Open(path.c_str(), RegularFile::Kind::Replay) || !file.ReadAll(bytes))
        return error = "cannot read the replay " + path + ": " + file.Why(), false;
    return Parse(std::string(bytes.begin(), bytes.end()), path, gameVersion, error);
}

bool Replay::ParseHeader(const std::string& line, const std::string& name, const std::string& gameVersion,
                         std::string& error) {
    // A reverse search limited to position 0 tests whether the line starts with the text.
    if (line.rfind(kHeaderStart, 0) != 0)
        return error = name + " is no replay of this game: its first line is not '" + kHeaderStart + "...'", false;
    const size_t versionStart = std::strlen(kHeaderStart);
    const size_t seedAt = line.find(kSeedField, versionStart);
    // Each search starts where the previous field was found, so the fields must come in order, and
    // a missing one passes npos on to those after it.
    const size_t attackAt = seedAt == std::string::npos ? seedAt : line.find(kAttackField, seedAt);
    // With no seed field the rest of the line is taken as the version, so a line that holds only a
    // version still reaches the comparison below.
    std::string version = line.substr(versionStart,
                                      seedAt == std::string::npos ? std::string::npos : seedAt - versionStart);
    if (!VersionText(version)) return error = At(name, 1) + "the version is missing or malformed", false;
    // Another version may write other fields: its version is all that is read of it.
    if (version != gameVersion)
        return error = name + " was recorded by version " + version + " of the game; this is version " + gameVersion +
                       ", which replays only its own",
               false;
    uint64_t seed = 0, slot = 0, shot = 0, difficulty = 0;
    const size_t slotAt = attackAt == std::string::npos ? attackAt : attackAt + std::strlen(kAttackField);
    const size_t practiceAt = slotAt == std::string::npos ? slotAt : line.find(kPracticeFields, slotAt);
    // Looked for only when the practice field is absent, so a header is read as plain, practice or
    // restart, not as a mixture.
    const size_t restartAt = slotAt == std::string::npos || practiceAt != std::string::npos
                                 ? std::string::npos
                                 : line.find(kRestartFields, slotAt);
    const bool practice = practiceAt != std::string::npos, restart = restartAt != std::string::npos;
    const bool straight = practice || restart;  // the run began in its battle
    const size_t fieldsAt = practice ? practiceAt : restartAt;
    const size_t difficultyAt = straight ? line.find(kDifficultyField, fieldsAt) : std::string::npos;
    const size_t shotAt = straight ? fieldsAt + std::strlen(practice ? kPracticeFields : kRestartFields) : 0;
    // The missing attack field must be tested first: the tests after it compute substrings from
    // these positions, and substr throws when it starts past the end. In a plain header the attack
    // runs to the end of the line, so unknown text after it is refused.
    if (attackAt == std::string::npos ||
        !WholeNumber(line.substr(seedAt + std::strlen(kSeedField), attackAt - seedAt - std::strlen(kSeedField)),
                     UINT32_MAX, seed) ||
        !WholeNumber(line.substr(slotAt, straight ? fieldsAt - slotAt : std::string::npos), Boss::kLastSlot, slot) ||
        (straight &&
         (difficultyAt == std::string::npos || !WholeNumber(line.substr(shotAt, difficultyAt - shotAt), 2, shot) ||
          !WholeNumber(line.substr(difficultyAt + std::strlen(kDifficultyField)), 2, difficulty))))
        return error = At(name, 1) + "expected '" + HeaderLine(Header{version, 0, 0}) +
                       "' with the seed (0..4294967295) and the attack (0.." + std::to_string(Boss::kLastSlot) + ")",
               false;
    // Set only after every field has passed, so a refused line leaves the header as it was.
    header = Header{version,  static_cast<uint32_t>(seed), static_cast<int32_t>(slot),
                    practice, static_cast<int32_t>(shot),  static_cast<int32_t>(difficulty),
                    restart};
    return true;
}

// Reads the text line by line, keeping in `described` the last frame accounted for. A false return
// can leave the header and some runs filled in, so the replay may be used only after true.
bool Replay::Parse(const std::string& text, const std::string& name, const std::string& gameVersion,
                   std::string& error) {
    // Everything from an earlier load is cleared, including the playback position, so one object
    // can be loaded again.
    header = Header{};
    frames = 0;
    runs.clear();
    next = 0;
    finished = false;
    ended = Ended{};
    if (text.empty()) return error = name + " is empty, no replay", false;
    // The game appends to its replay as the run goes: a run that was cut off (a crash, a kill, a
    // power cut) may leave its last line half-written, and such a line may still look whole
    // ("10-1" of "10-12 z"), so a last line with no line break is never read.
    const size_t whole = text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1;
    int32_t described = 0;  // the frames the lines read so far hold the keys of
    // Held back until the frame count is read, so a run cut off between the two lines reports no
    // ending.
    Ended endedAs;
    size_t start = 0;
    for (size_t number = 1; start < whole; ++number) {
        // A line break is certain to be found, because the text up to `whole` ends with one.
        const size_t end = text.find('\n', start);
        // Copies at most two bytes over the limit: even after a carriage return is dropped, an
        // overlong line is still one byte too long and is refused without being copied in full.
        std::string line = text.substr(start, std::min(end - start, kMaxLineBytes + 2));
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > kMaxLineBytes)
            return error = At(name, number) + "the line is longer than " + std::to_string(kMaxLineBytes) + " bytes",
                   false;
        if (number == 1) {
            if (!ParseHeader(line, name, gameVersion, error)) return false;
            continue;
        }
        // Even an empty line after the frame count is refused.
        if (finished) return error = At(name, number) + "nothing may follow the line '" + EndLine(frames) + "'", false;
        const bool endLine = line.rfind(kEndStart, 0) == 0;
        if (endLine || line.rfind(kProgressStart, 0) == 0) {
            const char* prefix = endLine ? kEndStart : kProgressStart;
            uint64_t count = 0;
            if (!WholeNumber(line.substr(std::strlen(prefix)), kMaxFrames, count) || count == 0)
                return error = At(name, number) + "expected '" + prefix + "N' with N from 1 to " +
                               std::to_string(kMaxFrames),
                       false;
            const int32_t reached = static_cast<int32_t>(count);
            // Tested before the general order check so that the message can name the held keys as
            // the cause.
            if (!runs.empty() && runs.back().last > reached)
                return error = At(name, number) + (endLine ? "the run has " : "the run was at frame ") +
                               std::to_string(reached) + (endLine ? " frames" : "") +
                               ", but keys are held up to frame " + std::to_string(runs.back().last),
                       false;
            // Catches a count that falls behind an earlier progress line, such as 200 after 300.
            // An equal count is fine, since the last progress line may stand at the final frame.
            if (reached < described)
                return error = At(name, number) + "frame " + std::to_string(reached) +
                               " comes before the previous line's frame " + std::to_string(described),
                       false;
            described = reached;
            finished = endLine;
            if (finished) frames = reached;
            if (finished) ended = endedAs;
            continue;
        }
        // How the run ended, on the line before the last.
        if (line.rfind(kEndedStart, 0) == 0) {
            const std::string said = line.substr(std::strlen(kEndedStart));
            if (!EndedText(said, endedAs))
                return error = At(name, number) + "the ending '" + said +
                               "' is not a word of ours, with ', shot S, difficulty D' (0..2) or nothing after it",
                       false;
            continue;
        }
        InputLine run;
        std::string why;
        if (!InputLine::Parse(line, run, why)) return error = At(name, number) + why, false;
        // Frames count from 1, as `described` starts at 0. After a run of 10-12 the next may start
        // at 13 or later, and frames left between runs have nothing held.
        if (run.first <= described)
            return error = At(name, number) + "frame " + std::to_string(run.first) +
                           " does not come after the previous line's frames",
                   false;
        if (run.last > kMaxFrames)
            return error = At(name, number) + "frames go up to " + std::to_string(kMaxFrames), false;
        runs.push_back(run);
        described = run.last;
    }
    // Without a single line break not even the header was complete, and the loop above did not
    // run.
    if (whole == 0) return error = name + " is cut short in its first line, no replay", false;
    if (described == 0)
        return error = name + " is cut short before its first frame: the run that recorded it ended at once", false;
    // Also serves a run that was cut off: it replays up to the last frame its whole lines
    // describe, while `finished` stays false.
    frames = described;
    return true;
}

// Meant for rising frames, where the position only moves forward and a whole replay costs one pass
// over the runs. Both outputs are cleared first, so a frame outside every run reads as nothing
// held.
void Replay::StateAt(int32_t frame, char* keys256, int& padBits) {
    std::memset(keys256, 0, 256);
    padBits = 0;
    // If the run before the position has not ended by this frame, the frame lies further back and
    // the search starts over. With runs 10-12 and 20-25, asking for 15 moves to the second run;
    // asking for 11 next finds that the first ends at 12 and goes back to it.
    if (next > 0 && (next > runs.size() || runs[next - 1].last >= frame)) next = 0;  // asked out of order
    while (next < runs.size() && runs[next].last < frame) ++next;
    // The run found may still lie ahead, as 20-25 does at frame 15, and then nothing is held.
    if (next < runs.size() && runs[next].first <= frame) runs[next].Hold(keys256, padBits);
}
