/*
 * Turns the program's arguments into LaunchOptions and builds the text that --help prints. Parse
 * gives an OptionReader a handler or a field for each option, and these write straight into the
 * caller's options as the arguments are read. Usage puts a fixed text before a list made from the
 * attack table, so the names in that list follow the table.
 */
#include "CommandLine.h"

#include <cstring>

#include "attacks/AttackTable.h"
#include "cli/OptionReader.h"
#include "engine/Boss.h"
#include "formats/Cp932.h"

namespace {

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
    std::string out;
    // When the conversion fails, the name is given back in its own bytes, so its row still has a
    // text.
    return Cp932(Cp932::Way::ToUtf8).Convert(sjis, std::strlen(sjis), out, false) ? out : sjis;
}

// The battle's attacks by slot, as the attack table names them.
std::string AttackList() {
    const AttackTable table;
    std::string list = "The battle's attacks, by slot:\n";
    int normal = 0;
    for (int slot = 0; slot < AttackTable::kSlots; ++slot) {
        const char* name = table.Row(slot).name;
        // The wider pad before a single digit lines the numbers up: three spaces and 9, two spaces
        // and 10.
        std::string line = (slot < 10 ? "   " : "  ") + std::to_string(slot) + "  ";
        // Only slots with an empty name advance the count, so unnamed slots 0 and 2 with a named
        // slot 1 between them read normal attack 1 and normal attack 2.
        line += name[0] ? Utf8(name) : "normal attack " + std::to_string(++normal);
        list += line + "\n";
    }
    return list;
}

}  // namespace

bool CommandLine::Parse(int argc, const char* const* argv, LaunchOptions& options, std::string& error) {
    OptionReader reader(false);
    reader.Value("--attack", [&options](const std::string& value, std::string& why) {
        return ParseAttackSlot(value, options.practiceSlot, why);
    });
    reader.Value("--replay", [&options](const std::string& value, std::string& why) {
        if (value.empty()) return why = "--replay wants a file", false;
        options.replayFile = value;
        return true;
    });
    reader.Flag("--help", options.help);
    reader.Flag("--version", options.version);
    return reader.Parse(argc, argv, error);
}

bool CommandLine::ParseAttackSlot(const std::string& text, int32_t& slot, std::string& error) {
    // One or two digits and nothing else: no sign, no spaces, no "3x".
    int value = -1;
    // At most two digits keep the sum far from overflow, and 07 passes as 7. Text of another shape
    // leaves value at -1, so the one range test below refuses it too.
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
