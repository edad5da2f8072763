#include "OptionParser.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "app/CommandLine.h"
#include "session/Echoed.h"

namespace {

bool ParseNumber(const std::string& text, long long low, long long high, long long& out) {
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-')) return false;
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high) return false;
    out = value;
    return true;
}

using Handler = bool (*)(const std::string& value, Options& options, std::string& error);

struct OptionEntry {
    const char* name;
    bool takesValue;
    Handler handle;
};

bool Frames(const std::string& value, Options& o, std::string& error) {
    long long n = 0;
    if (!ParseNumber(value, 1, 100000000, n)) return error = "--frames wants a whole number from 1", false;
    o.frames = static_cast<int>(n);
    return true;
}

bool Seed(const std::string& value, Options& o, std::string& error) {
    long long n = 0;
    if (!ParseNumber(value, 0, 4294967295LL, n)) return error = "--seed wants a whole number 0..4294967295", false;
    o.seed = static_cast<uint32_t>(n);
    o.seedGiven = true;
    return true;
}

bool Input(const std::string& value, Options& o, std::string&) {
    o.inputFile = value;
    return true;
}

bool ReplayFile(const std::string& value, Options& o, std::string&) {
    o.replayFile = value;
    return true;
}

bool Shot(const std::string& value, Options& o, std::string& error) {
    size_t colon = value.find(':');
    long long frame = 0;
    if (colon == std::string::npos || colon + 1 >= value.size() ||
        !ParseNumber(value.substr(0, colon), 1, 100000000, frame))
        return error = "--screenshot wants FRAME:FILE.png, FRAME from 1", false;
    o.screenshots.push_back(Screenshot{static_cast<int>(frame), value.substr(colon + 1)});
    return true;
}

bool Dat(const std::string& value, Options& o, std::string&) {
    o.datDir = value;
    return true;
}

bool Trace(const std::string& value, Options& o, std::string&) {
    o.traceFile = value;
    return true;
}

bool FrameTimes(const std::string& value, Options& o, std::string&) {
    o.frameTimesFile = value;
    return true;
}

bool Audio(const std::string& value, Options& o, std::string&) {
    o.audioFile = value;
    return true;
}

bool TraceBullets(const std::string&, Options& o, std::string&) {
    o.traceBullets = true;
    return true;
}

bool TraceBulletFrames(const std::string& value, Options& o, std::string& error) {
    size_t dash = value.find('-', 1);
    long long first = 0, last = 0;
    if (dash == std::string::npos || !ParseNumber(value.substr(0, dash), 1, 100000000, first) ||
        !ParseNumber(value.substr(dash + 1), first, 100000000, last))
        return error = "--trace-bullets-frames wants FIRST-LAST, from frame 1, LAST not before FIRST", false;
    o.bulletFrames.push_back(FrameWindow{static_cast<int>(first), static_cast<int>(last)});
    return true;
}

bool Invincible(const std::string&, Options& o, std::string&) {
    o.invincible = true;
    return true;
}

bool PlainDrawing(const std::string&, Options& o, std::string&) {
    o.plainDrawing = true;
    return true;
}

bool Attack(const std::string& value, Options& o, std::string& error) {
    return CommandLine::ParseAttackSlot(value, o.launch.practiceSlot, error);
}

bool Help(const std::string&, Options& o, std::string&) {
    o.help = true;
    return true;
}

constexpr OptionEntry kOptions[] = {
    {"--frames", true, Frames},
    {"--seed", true, Seed},
    {"--input", true, Input},
    {"--replay", true, ReplayFile},
    {"--screenshot", true, Shot},
    {"--dat", true, Dat},
    {"--trace", true, Trace},
    {"--trace-bullets", false, TraceBullets},
    {"--audio", true, Audio},
    {"--invincible", false, Invincible},
    {"--help", false, Help},
    {"--trace-bullets-frames", true, TraceBulletFrames},
    {"--frame-times", true, FrameTimes},
    {"--plain-drawing", false, PlainDrawing},
    {"--attack", true, Attack},
};

}  // namespace

bool OptionParser::Parse(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i], value;
        size_t equals = arg.find('=');
        bool inlineValue = arg.rfind("--", 0) == 0 && equals != std::string::npos;
        if (inlineValue) value = arg.substr(equals + 1), arg = arg.substr(0, equals);
        const OptionEntry* entry = nullptr;
        for (const OptionEntry& s : kOptions)
            if (arg == s.name) entry = &s;
        if (!entry) return error = "unknown argument: " + Echoed(arg), false;
        if (!entry->takesValue && inlineValue) return error = arg + " takes no value", false;
        if (entry->takesValue && !inlineValue) {
            if (i + 1 >= argc) return error = arg + " wants a value", false;
            value = argv[++i];
        }
        // An empty name would quietly mean "none" further on.
        if (entry->takesValue && value.empty()) return error = arg + " wants a value, not an empty one", false;
        if (!entry->handle(value, options, error)) return false;
    }
    if (!options.replayFile.empty() && (options.seedGiven || !options.inputFile.empty()))
        return error = "--replay brings its own seed and keys: no --seed or --input with it", false;
    if (!options.help && options.frames == 0 && options.replayFile.empty())
        return error = "--frames N is required (or --replay FILE)", false;
    if (options.traceBullets && options.traceFile.empty()) return error = "--trace-bullets wants --trace FILE", false;
    if (!options.bulletFrames.empty() && options.traceFile.empty())
        return error = "--trace-bullets-frames wants --trace FILE", false;
    return true;
}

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
