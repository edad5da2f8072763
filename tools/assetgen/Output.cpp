/*
 * Writes pictures and raw bytes under the data folder, creating parent folders first, and keeps a
 * list of the pictures alone.
 */
#include "Output.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace assetgen {

void MakeParents(const std::string& path) {
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
}

void Output::Picture(const Surface& s, const std::string& relative, double enlarge) {
    std::string full = dat_ + "/" + relative;
    MakeParents(full);
    WritePng(s, full);
    pictures_.push_back({relative, enlarge});
}

void Output::Bytes(const std::vector<unsigned char>& bytes, const std::string& relative) {
    std::string full = dat_ + "/" + relative;
    MakeParents(full);
    FILE* f = std::fopen(full.c_str(), "wb");
    // A short write counts as a failure like a failed open, and ends the run with status 1.
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", full.c_str());
        std::exit(1);
    }
    std::fclose(f);
}

}  // namespace assetgen
