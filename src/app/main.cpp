#include <unistd.h>

#include <cstdio>
#include <string>

#include "DataFolder.h"
#include "Entry.h"

int main() {
    // The game reads ./dat/... wherever it is started from, so it moves to its files first.
    const std::string program = DataFolder::OfProgram();
    const std::string folder = DataFolder::ForGame(program);
    if (folder.empty()) {
        std::fprintf(stderr,
                     "kiritou: cannot find the game's files: no dat/ folder in %s, in the working directory or beside "
                     "the program\n",
                     program.empty() ? "../share/kiritou" : DataFolder::Installed(program).c_str());
        return 1;
    }
    if (chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "kiritou: cannot enter %s\n", folder.c_str());
        return 1;
    }
    return RunGame(nullptr);
}
