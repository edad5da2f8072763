// Reads each settings text of a file of cases (separated by lines "%%") as the game does and
// prints what it made of it: the complaints and the settings written back. Built both natively
// and for the browser, so that a test can hold the two settings readers to the same answers.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "session/SettingsFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: settings_probe CASES\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "settings_probe: cannot read " << argv[1] << "\n";
        return 2;
    }
    std::ostringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    const std::string separator = "\n%%\n";
    size_t at = 0;
    for (int n = 1; at <= text.size(); ++n) {
        size_t end = text.find(separator, at);
        if (end == std::string::npos) end = text.size();
        std::vector<std::string> complaints;
        const PlayerSettings settings = SettingsFile::Parse(text.substr(at, end - at), complaints);
        std::cout << "--- case " << n << "\n";
        for (const std::string& c : complaints) std::cout << c << "\n";
        std::cout << SettingsFile::Format(settings);
        at = end + separator.size();
    }
    return 0;
}
