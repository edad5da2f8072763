/*
 * Turns a text of key rules into the input state of any frame. Load reads the whole file and hands
 * it to Parse, which keeps one rule per line that holds more than a comment; StateAt then asks
 * every rule afresh, so frames can be queried in any order.
 */
#include "InputScript.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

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
    // Saved before fclose, which may overwrite errno.
    int readError = errno;
    std::fclose(file);
    if (failed) return error = "cannot read input file " + path + ": " + std::strerror(readError), false;
    return Parse(text, path, error);
}

bool InputScript::Parse(const std::string& text, const std::string& name, std::string& error) {
    rules.clear();
    std::istringstream lines(text);
    std::string line;
    // Blank and comment lines count too, so the number in an error matches the one an editor
    // shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        InputLine rule;
        std::string why;
        if (!InputLine::Parse(line, rule, why)) {
            error = name + ":" + std::to_string(number) + ": " + why;
            return false;
        }
        rules.push_back(rule);
    }
    return true;
}

void InputScript::StateAt(int frame, char* keys256, int& padBits) const {
    // Cleared first, so a key held on the last frame is released once no rule covers it.
    std::memset(keys256, 0, 256);
    padBits = 0;
    for (const InputLine& rule : rules)
        if (frame >= rule.first && frame <= rule.last) rule.Hold(keys256, padBits);
}
