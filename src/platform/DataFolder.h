// Where the game's files are: the folder whose dat/ holds its pictures, sounds and script. The
// programs change into it at start, so that every path the game uses stays ./dat/...
#pragma once

#include <string>

class DataFolder {
public:
    // The folder of the running program, symbolic links followed; empty when the system
    // does not say.
    static std::string OfProgram();

    // An installed game keeps its files in ../share/kiritou beside its program, wherever it is
    // started from; a game in its build folder finds dat/ in the working directory, as it always
    // has, or else beside itself. Empty when none of them holds dat/.
    static std::string ForGame(const std::string& programFolder);

    // The runner, a tool, takes the folder it is started in first (the tests run it from the
    // build folder); then beside itself; then the installed place.
    static std::string ForRunner(const std::string& programFolder);

    // The installed place of the files for a program in programFolder.
    static std::string Installed(const std::string& programFolder);

    static bool HoldsDat(const std::string& folder);
};
