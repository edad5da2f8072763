#include "InputScript.h"

#include <cstring>
#include <fstream>
#include <sstream>

bool InputScript::Load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return error = "cannot read input file " + path, false;
    std::stringstream text;
    text << file.rdbuf();
    return Parse(text.str(), path, error);
}

bool InputScript::Parse(const std::string& text, const std::string& name, std::string& error) {
    rules.clear();
    std::istringstream lines(text);
    std::string line;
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
    std::memset(keys256, 0, 256);
    padBits = 0;
    for (const InputLine& rule : rules)
        if (frame >= rule.first && frame <= rule.last) rule.Hold(keys256, padBits);
}
