#include "UserFolders.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "RegularFile.h"

namespace {

constexpr char kPicturesKey[] = "XDG_PICTURES_DIR=";
constexpr char kHomePrefix[] = "$HOME";

// A variable's value when set to an absolute path; relative ones are ignored, as the desktop's
// own programs do.
std::string AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || value[0] != '/') return {};
    return value;
}

std::string Home() { return AbsoluteFromEnvironment("HOME"); }

// Read as every file from outside is: a FIFO or a device in its place is refused at once, never
// waited on (a screenshot would hang on it), and a file beyond the bound is not read.
std::string ReadBounded(const std::string& path) {
    RegularFile file;
    std::vector<unsigned char> bytes;
    if (!file.Open(path.c_str(), RegularFile::Kind::Settings) || !file.ReadAll(bytes)) return {};
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

std::string UserFolders::Replays() {
    const std::string data = Data();
    return data.empty() ? data : data + "/replays";
}

std::string UserFolders::Records() {
    const std::string data = Data();
    return data.empty() ? data : data + "/records.ini";
}

std::string UserFolders::Data() {
    std::string data = AbsoluteFromEnvironment("XDG_DATA_HOME");
    if (data.empty()) {
        std::string home = Home();
        if (home.empty()) return {};
        data = home + "/.local/share";
    }
    return data + "/kiritou";
}

std::string UserFolders::PicturesIn(const std::string& text, const std::string& home) {
    std::istringstream lines(text);
    std::string line, found;
    while (std::getline(lines, line)) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, sizeof kPicturesKey - 1, kPicturesKey) != 0) continue;
        std::string value = line.substr(start + sizeof kPicturesKey - 1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
            value.pop_back();
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        if (value.rfind(kHomePrefix, 0) == 0 && (value.size() == 5 || value[5] == '/')) {
            if (home.empty()) continue;
            value = home + value.substr(5);
        }
        if (value.empty() || value[0] != '/') continue;
        while (value.size() > 1 && value.back() == '/') value.pop_back();
        // The home folder itself means the desktop has no pictures folder.
        found = value == home ? std::string() : value;
    }
    return found;
}

std::string UserFolders::Screenshots() {
    std::string pictures = AbsoluteFromEnvironment("XDG_PICTURES_DIR");
    if (!pictures.empty()) return pictures;
    std::string home = Home();
    std::string config = AbsoluteFromEnvironment("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    if (!config.empty()) pictures = PicturesIn(ReadBounded(config + "/user-dirs.dirs"), home);
    if (!pictures.empty()) return pictures;
    if (home.empty()) return {};
    return home + "/Pictures/kiritou";
}
