#include "CommandLine.h"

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

constexpr OptionEntry kOptions[] = {
    {"--attack", true, Attack},
};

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

const char* CommandLine::Usage() {
    return "usage: kiritou [--attack N]\n"
           "  --attack N   every battle starts at attack slot N (0 to 10), the earlier ones passed\n"
           "               over: to practise one attack\n";
}
