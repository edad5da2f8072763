#include "InputScript.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "Echoed.h"

namespace {

struct KeyName {
    const char* name;
    int code;
};

// DirectInput key codes, as the game reads them.
constexpr KeyName kKeyNames[] = {
    {"left", 203}, {"up", 200},    {"right", 205},  {"down", 208}, {"z", 44},
    {"x", 45},     {"enter", 28},  {"lshift", 42},  {"lctrl", 29}, {"esc", 1},
};

bool Number(const std::string& text, int& out) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    out = std::stoi(text);
    return true;
}

}  // namespace

int InputScript::KeyCode(const std::string& name) {
    for (const KeyName& k : kKeyNames)
        if (name == k.name) return k.code;
    return -1;
}

// Read as any file the caller names, a pipe too; a folder or a failed read is an error, not an
// empty script.
bool InputScript::Load(const std::string& path, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return error = "cannot read input file " + path + ": " + std::strerror(errno), false;
    std::string text;
    char chunk[1 << 16];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, n);
    bool failed = std::ferror(file) != 0;
    int readError = errno;
    std::fclose(file);
    if (failed) return error = "cannot read input file " + path + ": " + std::strerror(readError), false;
    return Parse(text, path, error);
}

bool InputScript::Parse(const std::string& text, const std::string& name, std::string& error) {
    rules.clear();
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        Rule rule;
        std::string why;
        if (!ParseLine(line, rule, why)) {
            error = name + ":" + std::to_string(number) + ": " + why;
            return false;
        }
        rules.push_back(rule);
    }
    return true;
}

bool InputScript::ParseLine(const std::string& line, Rule& rule, std::string& why) const {
    std::istringstream words(line);
    std::string range, key;
    words >> range;
    size_t dash = range.find('-');
    bool ok = dash == std::string::npos ? Number(range, rule.first) && Number(range, rule.last)
                                        : Number(range.substr(0, dash), rule.first) &&
                                              Number(range.substr(dash + 1), rule.last);
    if (!ok || rule.first < 1 || rule.last < rule.first)
        return why = "expected FIRST or FIRST-LAST (frames from 1, LAST >= FIRST), got '" + Echoed(range) + "'", false;
    while (words >> key) {
        int bit = 0;
        if (key.rfind("pad:", 0) == 0 && Number(key.substr(4), bit) && bit <= 15) {
            rule.padBits |= 1 << bit;
        } else if (int code = KeyCode(key); code >= 0) {
            rule.keys.push_back(code);
        } else {
            return why = "unknown key '" + Echoed(key) + "'", false;
        }
    }
    if (rule.keys.empty() && rule.padBits == 0) return why = "no key after the frames", false;
    return true;
}

void InputScript::StateAt(int frame, char* keys256, int& padBits) const {
    std::memset(keys256, 0, 256);
    padBits = 0;
    for (const Rule& rule : rules) {
        if (frame < rule.first || frame > rule.last) continue;
        for (int code : rule.keys) keys256[code] = 1;
        padBits |= rule.padBits;
    }
}
