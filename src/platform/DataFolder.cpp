/*
 * Picks the folder that holds dat/ from three candidates, the first to pass HoldsDat winning.
 * ForGame and ForRunner differ only in the order they try them, and an empty string means no
 * folder.
 */
#include "DataFolder.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string DataFolder::OfProgram() {
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

std::string DataFolder::Installed(const std::string& programFolder) {
    if (programFolder.empty()) return {};
    // Worked out on the text alone: /usr/bin gives /usr/share/kiritou, whether or not it exists.
    return (fs::path(programFolder) / ".." / "share" / "kiritou").lexically_normal().string();
}

bool DataFolder::HoldsDat(const std::string& folder) {
    std::error_code error;
    // With the error code given, a folder that cannot be examined counts as false instead of
    // throwing.
    return !folder.empty() && fs::is_directory(fs::path(folder) / "dat", error);
}

std::string DataFolder::ForGame(const std::string& programFolder) {
    std::string installed = Installed(programFolder);
    if (HoldsDat(installed)) return installed;
    if (HoldsDat(".")) return ".";
    if (HoldsDat(programFolder)) return programFolder;
    return {};
}

std::string DataFolder::ForRunner(const std::string& programFolder) {
    if (HoldsDat(".")) return ".";
    if (HoldsDat(programFolder)) return programFolder;
    std::string installed = Installed(programFolder);
    if (HoldsDat(installed)) return installed;
    return {};
}
