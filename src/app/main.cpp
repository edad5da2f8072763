#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>

#include "CommandLine.h"
#include "DataFolder.h"
#include "Entry.h"
#include "session/GameVersion.h"
#include "session/LiveSession.h"
#include "session/Replay.h"
#include "session/SettingsFile.h"
#include "session/UserFolders.h"

namespace {

// The game reads ./dat/... wherever it is started from, so it moves to its files first.
bool EnterDataFolder() {
    const std::string program = DataFolder::OfProgram();
    const std::string folder = DataFolder::ForGame(program);
    if (folder.empty()) {
        std::fprintf(stderr,
                     "kiritou: cannot find the game's files: no dat/ folder in %s, in the working directory or beside "
                     "the program\n",
                     program.empty() ? "../share/kiritou" : DataFolder::Installed(program).c_str());
        return false;
    }
    if (chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "kiritou: cannot enter %s\n", folder.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    LaunchOptions options;
    std::string error;
    if (!CommandLine::Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "kiritou: %s\n%s", error.c_str(), CommandLine::Usage().c_str());
        return CommandLine::kBadUsage;
    }
    if (options.help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("kiritou %s\n", GameVersion());
        return 0;
    }
    // A replay named on the command line is relative to where the player typed it, so it is
    // read before the game moves to its data folder.
    Replay replay;
    if (!options.replayFile.empty() && !replay.Load(options.replayFile, GameVersion(), error)) {
        std::fprintf(stderr, "kiritou: %s\n", error.c_str());
        return CommandLine::kBadUsage;
    }
    if (!options.replayFile.empty() && !replay.Finished())
        std::fprintf(stderr, "kiritou: %s was cut short: it plays to frame %d, its last whole line\n",
                     options.replayFile.c_str(), replay.Frames());
    // A replay's battles start where the recorded run's did.
    if (!options.replayFile.empty()) options.practiceSlot = replay.Head().attackSlot;
    if (!EnterDataFolder()) return 1;

    LiveSession::Settings settings;
    settings.seed = std::random_device{}();  // the seed a replay of this run keeps
    settings.attackSlot = options.practiceSlot;
    settings.version = GameVersion();
    settings.replayFolder = UserFolders::Replays();
    settings.screenshotFolder = UserFolders::Screenshots();
    if (const char* log = std::getenv("KIRITOU_FRAME_RATE_LOG")) settings.frameRateLog = log;
    settings.replay = options.replayFile.empty() ? nullptr : &replay;
    settings.settingsPath = SettingsFile::DefaultPath();
    settings.recordsPath = UserFolders::Records();
    settings.player = SettingsFile::Load(settings.settingsPath);
    LiveSession session(settings);
    session.Begin(std::time(nullptr));
    const int status = RunGame(options, session.Hooks());
    session.End();
    return status;
}
