#include "CommandLine.h"

#include <iconv.h>

#include "attacks/AttackTable.h"
#include "engine/Boss.h"

namespace {

using Handler = bool (*)(const std::string& value, LaunchOptions& options, std::string& error);

struct OptionEntry {
    const char* name;
    bool takesValue;
    Handler handle;
};

bool Attack(const std::string& value, LaunchOptions& o, std::string& error) {
    return CommandLine::ParseAttackSlot(value, o.practiceSlot, error);
}

bool ReplayFile(const std::string& value, LaunchOptions& o, std::string& error) {
    if (value.empty()) return error = "--replay wants a file", false;
    o.replayFile = value;
    return true;
}

bool Help(const std::string&, LaunchOptions& o, std::string&) {
    o.help = true;
    return true;
}

bool Version(const std::string&, LaunchOptions& o, std::string&) {
    o.version = true;
    return true;
}

constexpr OptionEntry kOptions[] = {
    {"--attack", true, Attack},
    {"--replay", true, ReplayFile},
    {"--help", false, Help},
    {"--version", false, Version},
};

constexpr char kUsage[] =
    "usage: kiritou [--attack N] [--replay FILE] [--help] [--version]\n"
    "\xe9\x9c\xa7\xe7\x81\xaf\xe7\xb6\xba\xe8\xad\x9a, a short bullet-hell boss battle.\n"  // 霧灯綺譚
    "  --attack N     every battle starts at attack slot N (0 to 10), the earlier ones passed\n"
    "                 over: to practise one attack (slots listed below)\n"
    "  --replay FILE  watch a replay in the window; Escape stops it\n"
    "  --help         this text\n"
    "  --version      the game's version\n"
    "Keys: arrows move, Z or Enter shoots and confirms, X bombs and goes back, left Shift\n"
    "moves slowly, Escape abandons the battle, left Control skips the conversation;\n"
    "P or Pause pauses, F11 or Alt+Enter toggles full screen, F12 saves a screenshot.\n"
    "Every run's replay is kept in $XDG_DATA_HOME/kiritou/replays (by default\n"
    "~/.local/share/kiritou/replays), the newest 50.\n";

// A Shift-JIS name as UTF-8, for the terminal.
std::string Utf8(const char* sjis) {
    iconv_t convert = iconv_open("UTF-8", "CP932");
    if (convert == reinterpret_cast<iconv_t>(-1)) return sjis;
    std::string in = sjis;
    std::string out(in.size() * 3 + 1, '\0');
    char* from = in.data();
    char* to = out.data();
    size_t fromLeft = in.size(), toLeft = out.size();
    const bool converted = iconv(convert, &from, &fromLeft, &to, &toLeft) != static_cast<size_t>(-1);
    iconv_close(convert);
    if (!converted) return sjis;
    out.resize(out.size() - toLeft);
    return out;
}

// The battle's attacks by slot, as the attack table names them.
std::string AttackList() {
    const AttackTable table;
    std::string list = "The battle's attacks, by slot:\n";
    int normal = 0;
    for (int slot = 0; slot < AttackTable::kSlots; ++slot) {
        const char* name = table.Row(slot).name;
        std::string line = (slot < 10 ? "   " : "  ") + std::to_string(slot) + "  ";
        line += name[0] ? Utf8(name) : "normal attack " + std::to_string(++normal);
        list += line + "\n";
    }
    return list;
}

}  // namespace

bool CommandLine::Parse(int argc, const char* const* argv, LaunchOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        std::string value;
        const size_t equals = name.find('=');
        const bool inlineValue = name.rfind("--", 0) == 0 && equals != std::string::npos;
        if (inlineValue) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        const OptionEntry* entry = nullptr;
        for (const OptionEntry& e : kOptions)
            if (name == e.name) entry = &e;
        if (entry == nullptr) return error = "unknown argument: " + name, false;
        if (!entry->takesValue && inlineValue) return error = name + " takes no value", false;
        if (entry->takesValue && !inlineValue) {
            if (i + 1 >= argc) return error = name + " wants a value", false;
            value = argv[++i];
        }
        if (!entry->handle(value, options, error)) return false;
    }
    return true;
}

bool CommandLine::ParseAttackSlot(const std::string& text, int32_t& slot, std::string& error) {
    // One or two digits and nothing else: no sign, no spaces, no "3x".
    int value = -1;
    if (!text.empty() && text.size() <= 2 && text.find_first_not_of("0123456789") == std::string::npos) {
        value = 0;
        for (char c : text) value = value * 10 + (c - '0');
    }
    if (value < 0 || value > Boss::kLastSlot) {
        error = "--attack wants an attack slot from 0 to " + std::to_string(Boss::kLastSlot);
        return false;
    }
    slot = value;
    return true;
}

std::string CommandLine::Usage() { return kUsage + AttackList(); }
