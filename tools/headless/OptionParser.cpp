/*
 * Maps each command-line option to a field of Options and then checks the combinations. The small
 * readers above Parse check one value each and, on failure, set the error text and leave the
 * options alone. Parse registers them with the reader, lets it walk the arguments, and only then
 * looks at rules that span several options, since these may come in any order.
 */
#include "OptionParser.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "app/CommandLine.h"
#include "cli/OptionReader.h"

namespace {

// Takes the whole text as a decimal number within low..high, both included, and leaves `out`
// untouched on failure.
bool ParseNumber(const std::string& text, long long low, long long high, long long& out) {
    // strtoll would skip leading blanks and accept a plus sign; this test refuses both, and an
    // empty text.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-')) return false;
    // strtoll reports overflow only through errno and never clears it, so an old error would
    // otherwise look like one of this number.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    // The end must be the end of the text: "12x" stops at the x, and a lone "-" stops where it
    // began, so both are refused.
    if (errno != 0 || *end != '\0' || value < low || value > high) return false;
    out = value;
    return true;
}

bool Frames(const std::string& value, Options& o, std::string& error) {
    long long n = 0;
    if (!ParseNumber(value, 1, 100000000, n)) return error = "--frames wants a whole number from 1", false;
    // The upper limit of 100000000 fits an int, so the cast loses nothing.
    o.frames = static_cast<int>(n);
    return true;
}

bool Seed(const std::string& value, Options& o, std::string& error) {
    long long n = 0;
    if (!ParseNumber(value, 0, 4294967295LL, n)) return error = "--seed wants a whole number 0..4294967295", false;
    o.seed = static_cast<uint32_t>(n);
    // Kept apart from the value, because a seed equal to the default would not show that it was
    // given.
    o.seedGiven = true;
    return true;
}

bool Shot(const std::string& value, Options& o, std::string& error) {
    // The first colon splits, so the file name may hold more of them: "120:a:b.png" means frame
    // 120 and the file "a:b.png".
    size_t colon = value.find(':');
    long long frame = 0;
    if (colon == std::string::npos || colon + 1 >= value.size() ||
        !ParseNumber(value.substr(0, colon), 1, 100000000, frame))
        return error = "--screenshot wants FRAME:FILE.png, FRAME from 1", false;
    o.screenshots.push_back(Screenshot{static_cast<int>(frame), value.substr(colon + 1)});
    return true;
}

bool TraceBulletFrames(const std::string& value, Options& o, std::string& error) {
    // The search starts at the second character, so a leading minus stays with the first number:
    // "-5-10" splits into -5 and 10 and is refused for its range, not misread.
    size_t dash = value.find('-', 1);
    long long first = 0, last = 0;
    if (dash == std::string::npos || !ParseNumber(value.substr(0, dash), 1, 100000000, first) ||
        !ParseNumber(value.substr(dash + 1), first, 100000000, last))
        return error = "--trace-bullets-frames wants FIRST-LAST, from frame 1, LAST not before FIRST", false;
    o.bulletFrames.push_back(FrameWindow{static_cast<int>(first), static_cast<int>(last)});
    return true;
}

// An option whose value is kept as it is, in `field`.
OptionReader::ValueHandler Keep(std::string& field) {
    // The handler holds a reference, so the field must outlive the reader. An option that is not
    // given leaves its field at the default.
    return [&field](const std::string& value, std::string&) {
        field = value;
        return true;
    };
}

// An option whose value READ checks and keeps in `options`.
OptionReader::ValueHandler Check(bool (*read)(const std::string&, Options&, std::string&), Options& options) {
    // Binds the options to a plain function, so that the reader sees the same two-argument handler
    // as for the other values.
    return [read, &options](const std::string& value, std::string& error) { return read(value, options, error); };
}

}  // namespace

bool OptionParser::Parse(int argc, char** argv, Options& options, std::string& error) {
    // An empty name would quietly mean "none" further on.
    OptionReader reader(true);
    // These calls only register the options; their values arrive during reader.Parse below.
    reader.Value("--frames", Check(Frames, options));
    reader.Value("--seed", Check(Seed, options));
    reader.Value("--input", Keep(options.inputFile));
    reader.Value("--replay", Keep(options.replayFile));
    reader.Value("--screenshot", Check(Shot, options));
    reader.Value("--dat", Keep(options.datDir));
    reader.Value("--trace", Keep(options.traceFile));
    reader.Flag("--trace-bullets", options.traceBullets);
    reader.Value("--audio", Keep(options.audioFile));
    reader.Flag("--invincible", options.invincible);
    reader.Flag("--help", options.help);
    reader.Value("--trace-bullets-frames", Check(TraceBulletFrames, options));
    reader.Value("--frame-times", Keep(options.frameTimesFile));
    reader.Flag("--plain-drawing", options.plainDrawing);
    // The slot goes straight into the launch options that the game is started with, and the parser
    // of CommandLine supplies the reason when it refuses the value.
    reader.Value("--attack", [&options](const std::string& value, std::string& why) {
        return CommandLine::ParseAttackSlot(value, options.launch.practiceSlot, why);
    });
    // Must come before the checks below, which need the fields as the whole command line left
    // them.
    if (!reader.Parse(argc, argv, error)) return false;
    if (!options.replayFile.empty() && (options.seedGiven || !options.inputFile.empty()))
        return error = "--replay brings its own seed and keys: no --seed or --input with it", false;
    // Zero can only mean that --frames was absent, as its reader refuses anything below 1. Help is
    // excused from this check alone; the others still apply to it.
    if (!options.help && options.frames == 0 && options.replayFile.empty())
        return error = "--frames N is required (or --replay FILE)", false;
    if (options.traceBullets && options.traceFile.empty()) return error = "--trace-bullets wants --trace FILE", false;
    // Frame windows need a trace file of their own accord, even without --trace-bullets.
    if (!options.bulletFrames.empty() && options.traceFile.empty())
        return error = "--trace-bullets-frames wants --trace FILE", false;
    return true;
}

// The text is written by hand, so an option added to Parse needs its line here too. The ranges and
// defaults it names must follow the code: the 735 samples a frame, for one, are 44100 / 60.
const char* OptionParser::Usage() {
    return "usage: kiritou-headless --frames N [--seed N] [--input FILE] [--screenshot FRAME:FILE.png]...\n"
           "                        [--dat DIR] [--trace FILE [--trace-bullets]] [--audio FILE.wav]\n"
           "                        [--frame-times FILE] [--invincible] [--plain-drawing] [--attack N]\n"
           "       kiritou-headless --replay FILE [--frames N] [the options above but --seed, --input]\n"
           "Runs the game for N frames without window or sound; frames count from 1.\n"
           "  --frames N                 frames to run\n"
           "  --seed N                   random seed (default 1)\n"
           "  --input FILE               keys held per frame: lines 'FIRST[-LAST] KEY...', keys\n"
           "                             left up right down z x enter lshift lctrl esc pad:BIT\n"
           "  --replay FILE              a replay the game recorded: its seed and keys, and as many\n"
           "                             frames as it has unless --frames says otherwise\n"
           "  --screenshot FRAME:FILE    back buffer after that frame, as PNG (repeatable)\n"
           "  --dat DIR                  run in DIR, the folder holding dat/ (default: here, else\n"
           "                             beside the program, else ../share/kiritou beside it)\n"
           "  --trace FILE               one JSON line of game state per frame (see the README)\n"
           "  --trace-bullets            add every bullet, laser and familiar to the trace\n"
           "  --trace-bullets-frames F-L the same, only on frames F to L (repeatable)\n"
           "  --audio FILE.wav           the game's mixed sound: 16-bit stereo, 44100 Hz, 735 samples a frame\n"
           "  --frame-times FILE         'FRAME MICROSECONDS' a line: processor time of each\n"
           "                             frame's Game::Update\n"
           "  --invincible               the ship is never told it was hit, so it never dies\n"
           "  --plain-drawing            draw every frame the plain way (one thread, nothing\n"
           "                             prepared ahead or skipped), to compare pixels with the usual way\n"
           "  --attack N                 every battle starts at attack slot N (0 to 10)\n";
}
