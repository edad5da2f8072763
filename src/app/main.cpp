#include <cstdio>
#include <ctime>
#include <random>
#include <string>

#include "CommandLine.h"
#include "Entry.h"
#include "session/GameVersion.h"
#include "session/LiveSession.h"
#include "session/Replay.h"
#include "session/UserFolders.h"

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
    Replay replay;
    if (!options.replayFile.empty() && !replay.Load(options.replayFile, GameVersion(), error)) {
        std::fprintf(stderr, "kiritou: %s\n", error.c_str());
        return CommandLine::kBadUsage;
    }

    LiveSession::Settings settings;
    settings.seed = std::random_device{}();  // the seed a replay of this run keeps
    settings.version = GameVersion();
    settings.replayFolder = UserFolders::Replays();
    settings.screenshotFolder = UserFolders::Screenshots();
    settings.replay = options.replayFile.empty() ? nullptr : &replay;
    LiveSession session(settings);
    session.Begin(std::time(nullptr));
    const int status = RunGame(session.Hooks());
    session.End();
    return status;
}
