#include <ctime>
#include <random>

#include "Entry.h"
#include "session/GameVersion.h"
#include "session/LiveSession.h"
#include "session/UserFolders.h"

int main() {
    LiveSession::Settings settings;
    settings.seed = std::random_device{}();
    settings.version = GameVersion();
    settings.replayFolder = UserFolders::Replays();
    settings.screenshotFolder = UserFolders::Screenshots();
    LiveSession session(settings);
    session.Begin(std::time(nullptr));
    int status = RunGame(session.Hooks());
    session.End();
    return status;
}
