/*
 * Turns PlayerSettings into ini text and back, and moves that text from and to the disk. Load
 * passes the file's bytes to Parse, where inih pulls lines through NextLine and hands each key and
 * value to Handle. Both callbacks share one Reading, which holds the position in the text, the
 * line number, the settings being filled in and the complaints. A value replaces its default only
 * once its own reader accepts it, and the bindings are checked as a whole after the last line.
 * Save writes what Format builds, so the keys and words used there must stay ones that Handle
 * understands.
 */
#include "SettingsFile.h"

#include <ini.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "AtomicFile.h"
#include "KeyNames.h"

namespace {

constexpr char kKeyPrefix[] = "key_";
constexpr char kPadPrefix[] = "pad_";
constexpr char kCentred[] = "centred";

// The text is handed to inih a line at a time, so that every complaint can name its line.
struct Reading {
    // Borrowed from Parse's caller, like the complaints below; both must outlive the parsing.
    const std::string* text = nullptr;
    size_t at = 0;
    int line = 0;
    PlayerSettings settings;
    std::vector<std::string>* complaints = nullptr;
    std::vector<bool> complained;  // by line number

    void Complain(const std::string& what) {
        // Grown on demand. Lines count from 1, so the entry at 0 stays unused.
        if (complained.size() <= static_cast<size_t>(line)) complained.resize(static_cast<size_t>(line) + 1);
        // The first complaint about a line is the one kept, which holds a damaged line to one
        // message.
        if (complained[static_cast<size_t>(line)]) return;
        complained[static_cast<size_t>(line)] = true;
        complaints->push_back("line " + std::to_string(line) + ": " + what);
    }
};

// Printable and short, for quoting what a damaged file holds.
std::string Quoted(const char* text) {
    std::string out = "\"";
    for (size_t i = 0; text[i] && i < 40; ++i) {
        // isprint is undefined for negative values, which a plain char above 127 may have, hence
        // the cast.
        const auto c = static_cast<unsigned char>(text[i]);
        out += std::isprint(c) ? static_cast<char>(c) : '?';
    }
    return out + "\"";
}

// Accepts the text only if all of it is one decimal number from low to high. "80%" fails because
// reading stops before its end, and so does an empty text or a leading plus sign. On failure `out`
// keeps its value, which is how a default survives a bad line.
bool Whole(const char* text, int low, int high, int& out) {
    const char* end = text + std::strlen(text);
    int value = 0;
    auto [rest, error] = std::from_chars(text, end, value);
    if (error != std::errc{} || rest != end || value < low || value > high) return false;
    out = value;
    return true;
}

// Letter case does not matter. Any other word returns false and leaves `out` alone.
bool YesNo(const char* text, bool& out) {
    std::string word;
    for (const char* c = text; *c; ++c) word += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    if (word == "yes" || word == "true" || word == "on" || word == "1") return out = true, true;
    if (word == "no" || word == "false" || word == "off" || word == "0") return out = false, true;
    return false;
}

// Only steps of ten pass: 70 is taken, 75 and 110 are refused. The local value keeps a refused
// number out of the settings.
bool Volume(const char* text, int& out) {
    int value = 0;
    if (!Whole(text, 0, 100, value) || value % 10 != 0) return false;
    out = value;
    return true;
}

bool Place(const char* text, bool& placed, int& out) {
    // The number is left as it was; clearing the flag is enough, since Format writes the word
    // instead of the number then.
    if (std::strcmp(text, kCentred) == 0) return placed = false, true;
    // Negative positions are allowed, as a window may start left of or above the desktop's origin.
    if (!Whole(text, -PlayerSettings::kMaxWindowSide, PlayerSettings::kMaxWindowSide, out)) return false;
    placed = true;
    return true;
}

// Up to two key names, separated by spaces; "none" for an action without keys.
bool Keys(const char* text, int* keys) {
    // Gathered here and copied out only at the end, so a bad name leaves the action's keys as they
    // were. Slots left at zero mean no key: naming one key also clears the second slot, and an
    // empty value clears both.
    int found[PlayerSettings::kKeysPerAction] = {};
    int count = 0;
    const char* c = text;
    while (*c) {
        while (*c == ' ' || *c == '\t') ++c;
        const char* start = c;
        while (*c && *c != ' ' && *c != '\t') ++c;
        // Only trailing blanks were left, so there is no further name.
        if (c == start) break;
        const std::string name(start, c);
        // Skipped only ahead of the first key; after one it is looked up like any other name.
        if (name == "none" && count == 0) continue;
        const int code = KeyNames::KeyCode(name);
        // The count is tested before storing, so one name too many refuses the whole line instead
        // of writing past the array.
        if (code == 0 || !PlayerSettings::Bindable(code) || count == PlayerSettings::kKeysPerAction) return false;
        found[count++] = code;
    }
    for (int i = 0; i < PlayerSettings::kKeysPerAction; ++i) keys[i] = found[i];
    return true;
}

// Called by inih for each key and value. Every path returns 1, because inih takes 0 for an error,
// while trouble is reported here through Complain.
int Handle(void* context, const char* section, const char* name, const char* value) {
    auto& r = *static_cast<Reading*>(context);
    PlayerSettings& s = r.settings;
    if (section[0]) {
        r.Complain("the settings have no sections: " + Quoted(name) + " ignored");
        return 1;
    }
    const std::string key = name;
    bool known = true, good = false;
    if (key == "music_volume") {
        good = Volume(value, s.musicVolume);
    } else if (key == "sound_volume") {
        good = Volume(value, s.soundVolume);
    } else if (key == "full_screen") {
        good = YesNo(value, s.fullScreen);
    } else if (key == "window_width") {
        good = Whole(value, 1, PlayerSettings::kMaxWindowSide, s.windowWidth);
    } else if (key == "window_height") {
        good = Whole(value, 1, PlayerSettings::kMaxWindowSide, s.windowHeight);
    } else if (key == "window_x") {
        good = Place(value, s.windowPlaced, s.windowX);
    } else if (key == "window_y") {
        good = Place(value, s.windowPlaced, s.windowY);
    } else if (key == "pause_on_focus_loss") {
        good = YesNo(value, s.pauseOnFocusLoss);
    } else if (key == "pad_dead_zone") {
        good = Whole(value, 0, PlayerSettings::kMaxDeadZone, s.deadZone);
    } else {
        known = false;
        // The names in the file are built from the action names, so renaming an action makes its
        // old line an unknown setting.
        for (int a = 0; a < PlayerSettings::kActionCount && !known; ++a)
            if (key == std::string(kKeyPrefix) + PlayerSettings::ActionName(a)) {
                known = true;
                good = Keys(value, s.keys[a]);
            }
        for (int p = 0; p < PlayerSettings::kPadActionCount && !known; ++p)
            if (key == std::string(kPadPrefix) + PlayerSettings::PadActionName(p)) {
                known = true;
                // A negative result means no such button, so it is checked before it can reach the
                // settings.
                const int button = KeyNames::Button(value);
                good = button >= 0;
                if (good) s.padButtons[p] = button;
            }
    }
    if (!known)
        r.Complain("unknown setting " + Quoted(name) + " ignored");
    else if (!good)
        r.Complain("bad value " + Quoted(value) + " for " + key + " ignored");
    return 1;
}

// inih's reader: one line of the text, as fgets would give it. A line that does not fit inih's
// buffer is given as an empty line, and one that cannot be a setting is given as a comment,
// each with a complaint, so that inih's own error handling never sees half a line.
char* NextLine(char* out, int size, void* context) {
    auto& r = *static_cast<Reading*>(context);
    const std::string& text = *r.text;
    // A null pointer ends the input, as fgets does at the end of a file.
    if (r.at >= text.size()) return nullptr;
    size_t end = text.find('\n', r.at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(r.at, end - r.at);
    // Steps over the newline. After a last line without one this lies beyond the text's size,
    // which the test at the top allows for.
    r.at = end + 1;
    ++r.line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Leading blanks would make a line continue the one before it.
    line.erase(0, line.find_first_not_of(" \t"));
    // A line of blanks alone has become empty by now, since erasing up to npos removes all of it.
    const bool empty = line.empty() || line[0] == '#' || line[0] == ';';
    std::string_view given = line;
    // Two bytes are kept for the newline and the terminator: a buffer of 200 takes a line of at
    // most 198. A null byte inside the line would end it early for inih, which works on C strings.
    if (line.find('\0') != std::string::npos || line.size() + 2 > static_cast<size_t>(size)) {
        r.Complain("damaged or overlong line ignored");
        given = "";
    } else if (!empty && line.find('=') == std::string::npos) {
        r.Complain("not a \"key = value\" line: ignored");
        given = "#";
    } else if (!empty && line[0] == '[') {
        r.Complain("the settings have no sections: line ignored");
        given = "#";
    }
    std::memcpy(out, given.data(), given.size());
    out[given.size()] = '\n';
    out[given.size() + 1] = '\0';
    return out;
}

}  // namespace

// A variable that is unset, empty or relative is passed over. When neither gives an absolute path
// the result is empty, which Load answers with the defaults and Save refuses.
std::string SettingsFile::DefaultPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/kiritou/settings.ini";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/kiritou/settings.ini";
    return {};
}

PlayerSettings SettingsFile::Parse(const std::string& text, std::vector<std::string>& complaints) {
    Reading r;
    r.text = &text;
    r.complaints = &complaints;
    // The same Reading goes in twice, as the stream for NextLine and as the context for Handle.
    // The return value is not needed, as the complaints tell more.
    ini_parse_stream(NextLine, &r, Handle, &r);
    // A key in two places, or one the menu keeps, would make a key do two things: the file's
    // bindings as a whole are not used then.
    if (!r.settings.KeysSound()) {
        complaints.push_back("a key is bound twice: the default keys are used");
        const PlayerSettings defaults;
        // The whole table is replaced, because restoring a single action's default could clash
        // with another key from the file. The other settings read stay.
        std::memcpy(r.settings.keys, defaults.keys, sizeof defaults.keys);
    }
    if (!r.settings.ButtonsSound()) {
        complaints.push_back("a joypad button is bound twice: the default buttons are used");
        const PlayerSettings defaults;
        std::memcpy(r.settings.padButtons, defaults.padButtons, sizeof defaults.padButtons);
    }
    return r.settings;
}

std::string SettingsFile::Format(const PlayerSettings& s) {
    std::string out = "# kiritou settings, written by the game's menu (P or Pause opens it).\n";
    // Each entry is a blank line, a comment line and then the setting, such as "full_screen =
    // yes".
    auto line = [&out](const char* comment, const std::string& key, const std::string& value) {
        out.append("\n# ").append(comment).append("\n").append(key).append(" = ").append(value).append("\n");
    };
    auto yesNo = [](bool on) { return std::string(on ? "yes" : "no"); };
    line("Music volume, per cent of the game's own: 0 to 100 in tens.", "music_volume", std::to_string(s.musicVolume));
    line("Sound effects volume, per cent of the game's own: 0 to 100 in tens.", "sound_volume",
         std::to_string(s.soundVolume));
    line("Full screen (yes) or a window (no).", "full_screen", yesNo(s.fullScreen));
    line("The window's inner width in pixels.", "window_width", std::to_string(s.windowWidth));
    line("The window's inner height in pixels.", "window_height", std::to_string(s.windowHeight));
    line("The window's left edge on the desktop, or centred.", "window_x",
         s.windowPlaced ? std::to_string(s.windowX) : kCentred);
    line("The window's top edge on the desktop, or centred.", "window_y",
         s.windowPlaced ? std::to_string(s.windowY) : kCentred);
    line("Pause the game when its window loses the focus.", "pause_on_focus_loss", yesNo(s.pauseOnFocusLoss));
    for (int a = 0; a < PlayerSettings::kActionCount; ++a) {
        std::string names;
        // Zero marks an empty slot and is left out; an action with no keys is written as "none",
        // which Keys reads back as two empty slots.
        for (int key : s.keys[a])
            if (key) names.append(names.empty() ? "" : " ").append(KeyNames::OfKey(key));
        const std::string name = PlayerSettings::ActionName(a);
        const std::string comment = "Up to two keys for " + name + ", by name (or none).";
        line(comment.c_str(), kKeyPrefix + name, names.empty() ? "none" : names);
    }
    for (int p = 0; p < PlayerSettings::kPadActionCount; ++p) {
        const std::string name = PlayerSettings::PadActionName(p);
        const std::string comment = "Joypad button for " + name + ".";
        line(comment.c_str(), kPadPrefix + name, KeyNames::OfButton(s.padButtons[p]));
    }
    line("The sticks' dead zone, per cent of their travel (0 to 90).", "pad_dead_zone", std::to_string(s.deadZone));
    return out;
}

PlayerSettings SettingsFile::Load(const std::string& path) {
    if (path.empty()) return PlayerSettings{};
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::error_code error;
        // Complains only when something is there that cannot be opened. The error_code form keeps
        // the check itself from throwing.
        if (std::filesystem::exists(path, error))
            std::fprintf(stderr, "kiritou: cannot read %s: %s; the default settings are used\n", path.c_str(),
                         std::strerror(errno));
        return PlayerSettings{};
    }
    std::string text(kMaxBytes, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer leaves the stream in a failed state, so the count of bytes
    // read is used rather than that state. Without the cut the unread zeros would be parsed as a
    // damaged line.
    text.resize(static_cast<size_t>(file.gcount()));
    std::vector<std::string> complaints;
    PlayerSettings settings = Parse(text, complaints);
    for (const std::string& c : complaints) std::fprintf(stderr, "kiritou: %s %s\n", path.c_str(), c.c_str());
    return settings;
}

bool SettingsFile::Save(const std::string& path, const PlayerSettings& settings) {
    if (path.empty()) {
        std::fprintf(stderr, "kiritou: settings not kept: neither XDG_CONFIG_HOME nor HOME names a folder\n");
        return false;
    }
    std::error_code made;
    // The result is not looked at: if the folder could not be made, the write below fails and
    // gives the message.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), made);
    std::string error;
    if (!AtomicFile::Write(path, Format(settings), error)) {
        std::fprintf(stderr, "kiritou: settings not kept in %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}
