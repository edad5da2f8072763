// Start-up of the real game, warm: from starting the program to the first picture of the
// title screen in the window (the PresentFrame that shows it), with the window, fonts,
// pictures, sounds and music as the game loads them.
//
// Each run starts the program afresh (this program again, as a child), so dynamic loading,
// SDL's start, the window, the audio device, the Game's construction and the first frames are
// all in. The first run only warms the file cache and is not counted. Left out: tearing down.
// Without a display set, it uses SDL's offscreen video driver; without an audio driver set,
// the dummy one (sounds are opened and decoded as on a real device, nothing is heard).
//
// Run from the build folder (it reads dat/):
//   bench/bench_startup [--runs 7]
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/Entry.h"

extern char** environ;

namespace {

constexpr int kTitleShownBefore = 3;  // frame 1 boots, frame 2 draws the title, turn 3 shows it
double started = 0;

void BeforeUpdate(int frame, void*) {
    if (frame != kTitleShownBefore) return;
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    std::printf("%.3f %.3f\n", WallMilliseconds() - started, cpu.tv_sec * 1e3 + cpu.tv_nsec * 1e-6);
    std::fflush(stdout);
}

bool AfterUpdate(int frame, Game&, bool, void*) { return frame < kTitleShownBefore; }

int Child() {
    started = WallMilliseconds();
    FrameHooks hooks;
    hooks.beforeUpdate = BeforeUpdate;
    hooks.afterUpdate = AfterUpdate;
    return RunGame(LaunchOptions{}, &hooks);
}

// Starts the child and gives the milliseconds until it reports the title shown, the part of
// them after the child entered main, and the processor time the child had used by then (all
// its threads, from its start); false when it failed.
bool RunOnce(double& total, double& inMain, double& cpu) {
    int out[2];
    if (pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char self[] = "/proc/self/exe", child[] = "--child";
    char* argv[] = {self, child, nullptr};
    double start = WallMilliseconds();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return false;
    }
    char line[64] = {};
    size_t used = 0;
    while (used + 1 < sizeof line) {
        ssize_t n = read(out[0], line + used, 1);
        if (n <= 0 || line[used] == '\n') break;
        ++used;
    }
    total = WallMilliseconds() - start;
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (used == 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    return std::sscanf(line, "%lf %lf", &inMain, &cpu) == 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) return Child();
    BenchArgs args(argc, argv, {});
    bool runsGiven = false;
    for (int i = 1; i < argc; ++i) runsGiven |= std::strcmp(argv[i], "--runs") == 0;
    if (!runsGiven) args.runs = 7;
    if (access("dat/img/back/menu/narabi.png", R_OK) != 0) {
        std::fprintf(stderr, "bench_startup: run it from the build folder, after the asset generator made dat/\n");
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::printf("start-up to the title shown, warm, %d runs after one untimed; milliseconds\n", args.runs);
    std::printf("video driver %s, audio driver %s\n", getenv("SDL_VIDEODRIVER"), getenv("SDL_AUDIODRIVER"));
    std::printf(
        "elapsed time is what the player waits; on a busy machine it includes time given to other\n"
        "programs, which the processor time of the game (all its threads) leaves out\n");
    RunSpread total, inMain, processor;
    double ignored = 0;
    if (!RunOnce(ignored, ignored, ignored)) {
        std::fprintf(stderr, "bench_startup: the game did not reach its title\n");
        return 1;
    }
    for (int run = 0; run < args.runs; ++run) {
        double t = 0, m = 0, c = 0;
        if (!RunOnce(t, m, c)) {
            std::fprintf(stderr, "bench_startup: run %d failed\n", run + 1);
            return 1;
        }
        total.Add(t);
        inMain.Add(m);
        processor.Add(c);
        std::printf("  run %d: elapsed %7.1f (after entering main %7.1f), processor %7.1f\n", run + 1, t, m, c);
    }
    std::printf("median (min..max): elapsed %s, after entering main %s, processor %s\n", total.Text("%.1f").c_str(),
                inMain.Text("%.1f").c_str(), processor.Text("%.1f").c_str());
    return 0;
}
