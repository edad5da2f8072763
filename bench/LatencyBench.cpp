// Input latency of the real game: from a key press to the picture that shows it.
//
// The real Game, the real sdl backend and the real frame loop and pacing, with a window on
// SDL's offscreen video driver (its surface handed over as on a real window) and sound on the
// dummy device. The keys take the game's own live path: SDL's event queue, the backend's
// reader, ReadLiveInput at the start of a turn and SetInjectedInput before the frame, as the
// session does (without its replay file and pause).
//
// A second thread presses Left and Right in turn through SDL's event queue (SDL_PushEvent,
// SDL_KEYDOWN then SDL_KEYUP) at random moments: after each press has been shown it waits a
// random 20 to 70 ms, three frame periods of spread, so presses fall anywhere in the frame.
// A press is shown by the first frame whose ship has moved in its direction; its latency runs
// from the moment just before the event is pushed to the moment that frame's picture has been
// handed to the window (SDL_UpdateWindowSurface returned; wrapped at link time).
//
// Two battles on Hard, the ship unable to die, started by the game's practice start:
//   quiet  attack slot 1 on, no shot: a few hundred bullets, frames of about 1 to 2 ms;
//   busy   attack slot 4 on (the summer card's thousands of bullets), Shot held.
// Printed per battle: presses, latency p50 / p99 / max and mean in ms, presses never shown
// (within 30 frames), and missed slots over the battle's measured stretch: gaps of more than
// 1.5 frame periods (25 ms) between two pictures handed over, i.e. a slot that showed the
// previous picture again. Also the mean number of live bullets and the mean margin the pacer
// kept between reading the keys and the frame's slot. --early reads the keys right after the previous frame is shown,
// as the loop did before it read them late, for comparison. Left out: the X server's and the display's share (there is
// none offscreen), the keyboard's own scan and the window system's delivery of the key to SDL.
//
// Run from the build folder (it reads dat/):
//   SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy bench/bench_latency [--presses 1000]
//       [--scene quiet|busy|both] [--early] [--runs N]
#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "app/Entry.h"
#include "app/Game.h"
#include "app/Keyboard.h"

namespace {

int64_t NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Every picture handed to the window, as the wrapper below sees it.
std::atomic<int64_t> presents{0};
std::atomic<int64_t> lastPresentNs{0};
std::vector<int64_t>* presentTimes = nullptr;  // only while a stretch is measured; main thread only

}  // namespace

extern "C" int __real_SDL_UpdateWindowSurface(SDL_Window* window);
extern "C" int __wrap_SDL_UpdateWindowSurface(SDL_Window* window) {
    int status = __real_SDL_UpdateWindowSurface(window);
    int64_t now = NowNs();
    lastPresentNs.store(now);
    presents.fetch_add(1);
    if (presentTimes) presentTimes->push_back(now);
    return status;
}

namespace {

constexpr int kPressSettleFrames = 4;  // frames after a shown press before the next one is armed
constexpr int kLostAfterFrames = 30;
constexpr double kMissedGapMs = 25.0;

struct Options {
    int presses = 1000;
    std::string scene = "both";
    bool early = false;
    int runs = 1;
    Options(int argc, char** argv) {
        for (int i = 1; i < argc; ++i) {
            std::string key = argv[i];
            const char* value = i + 1 < argc ? argv[i + 1] : "";
            if (key == "--presses") presses = std::max(1, std::atoi(value));
            if (key == "--scene") scene = value;
            if (key == "--early") early = true;
            if (key == "--runs") runs = std::max(1, std::atoi(value));
        }
    }
};

struct Result {
    std::vector<double> latencies;
    int lost = 0;
    int missed = 0;
    int frames = 0;
    double bulletsMean = 0;
    double marginMean = 0;
};

class Session {  // NOLINT(clang-analyzer-optin.performance.Padding): one a run; fields grouped by use
public:
    Session(const Options& o, int slot, bool shoot) : options(o), shoot(shoot) { launch.practiceSlot = slot; }

    Result Run() {
        FrameHooks hooks;
        hooks.context = this;
        hooks.beforeTurn = [](Game& game, void* self) { return static_cast<Session*>(self)->Turn(game); };
        hooks.beforeUpdate = [](int frame, void* self) { static_cast<Session*>(self)->Before(frame); };
        hooks.afterUpdate = [](int frame, Game& game, bool keepGoing, void* self) {
            return static_cast<Session*>(self)->After(frame, game, keepGoing);
        };
        std::thread presser([this] { Press(); });
        RunGame(launch, &hooks);
        quitting.store(true);
        presser.join();
        presentTimes = nullptr;
        for (size_t i = 1; i < shown.size(); ++i)
            if (static_cast<double>(shown[i] - shown[i - 1]) / 1e6 > kMissedGapMs) ++result.missed;
        result.bulletsMean = bulletFrames > 0 ? bulletSum / bulletFrames : 0;
        result.marginMean = bulletFrames > 0 ? marginSum / bulletFrames : 0;
        return result;
    }

private:
    FrameHooks::Turn Turn(Game& game) {
        if (!lateSet) {
            game.pacer.SetLateReading(!options.early);
            lateSet = true;
        }
        // The picture of the frame that showed the press has been handed over by now.
        if (awaitingPresent && presents.load() > presentsAtShown) {
            result.latencies.push_back(static_cast<double>(lastPresentNs.load() - pressNs) / 1e6);
            awaitingPresent = false;
            settleUntil = frameCount + kPressSettleFrames;
        }
        platform_hooks::ReadLiveInput(live, &livePad);
        return FrameHooks::Turn::RunFrame;
    }

    void Before(int frame) {
        frameCount = frame;
        std::memcpy(keys, live, sizeof keys);
        // Into the battle: leave the title, Play, shot type, Hard.
        for (int at : {30, 60, 90, 120})
            if (frame == at) keys[kKeyZ] = 1;
        if (frame == 100 || frame == 110) keys[kKeyRight] = 1;
        if (battleStart > 0) {
            keys[kKeyLeftControl] = 1;  // reads the conversation through
            if (shoot) keys[kKeyZ] = 1;
        }
        platform_hooks::SetInjectedInput(keys, livePad);
    }

    bool After(int frame, Game& game, bool keepGoing) {
        if (battleStart == 0 && game.screen == Screen::Play) {
            battleStart = frame;
            shipX = game.player.x;
        }
        if (game.bossResult == kDrivePlayerHit) game.bossResult = kDriveNothing;  // the ship cannot die
        if (battleStart == 0) return keepGoing;
        if (frame == battleStart + kFirstPressAfter) {
            measuring = true;
            presentTimes = &shown;
        }
        if (measuring) {
            ++result.frames;
            int bullets = 0;
            for (const Bullet& b : game.boss.bullets) bullets += b.IsLive();
            bulletSum += bullets, ++bulletFrames;
            marginSum += game.pacer.MarginMicroseconds() / 1000.0;
        }
        const float x = game.player.x;
        const int direction = pressed.load();
        if (direction != 0 && !awaitingPresent) {
            if ((direction < 0 && x < shipX) || (direction > 0 && x > shipX)) {
                awaitingPresent = true;
                presentsAtShown = presents.load();
                pressNs = pressedNs.load();
                pressed.store(0);
            } else if (frame - pressFrame(frame) > kLostAfterFrames) {
                ++result.lost;
                pressed.store(0);
                settleUntil = frame + kPressSettleFrames;
            }
        }
        shipX = x;
        if (measuring && direction == 0 && !awaitingPresent && frame >= settleUntil && !armed.load()) {
            if (static_cast<int>(result.latencies.size()) + result.lost >= options.presses) return false;
            armedFrame = frame;
            armed.store(true);
        }
        return keepGoing;
    }

    int pressFrame(int frame) const { return armedFrame > 0 ? armedFrame : frame; }

    // The presser thread: waits to be armed, then a random 20 to 70 ms, then presses.
    void Press() {
        std::mt19937 random(12345u + static_cast<unsigned>(launch.practiceSlot));
        std::uniform_int_distribution<int> delayUs(20000, 70000);
        bool left = true;
        while (!quitting.load()) {
            if (!armed.load()) {
                SDL_Delay(1);
                continue;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
            SDL_Event event{};
            event.type = SDL_KEYDOWN;
            event.key.state = SDL_PRESSED;
            event.key.keysym.scancode = left ? SDL_SCANCODE_LEFT : SDL_SCANCODE_RIGHT;
            event.key.keysym.sym = left ? SDLK_LEFT : SDLK_RIGHT;
            pressedNs.store(NowNs());
            pressed.store(left ? -1 : 1);
            armed.store(false);
            SDL_PushEvent(&event);
            event.type = SDL_KEYUP;
            event.key.state = SDL_RELEASED;
            SDL_PushEvent(&event);
            left = !left;
        }
    }

    static constexpr int kFirstPressAfter = 300;  // battle frames: past the ship's entry

    Options options;
    bool shoot;
    LaunchOptions launch;
    Result result;
    char live[256] = {};
    char keys[256] = {};
    int livePad = 0;
    bool lateSet = false;
    int frameCount = 0;
    int battleStart = 0;
    bool measuring = false;
    float shipX = 0;
    bool awaitingPresent = false;
    int64_t presentsAtShown = 0;
    int64_t pressNs = 0;
    int settleUntil = 0;
    int armedFrame = 0;
    double bulletSum = 0;
    double marginSum = 0;
    int bulletFrames = 0;
    std::vector<int64_t> shown;
    std::atomic<bool> armed{false};
    std::atomic<int> pressed{0};
    std::atomic<int64_t> pressedNs{0};
    std::atomic<bool> quitting{false};
};

}  // namespace

int main(int argc, char** argv) {
    Options options(argc, argv);
    struct Scene {
        const char* name;
        int slot;
        bool shoot;
    };
    const Scene scenes[] = {{"quiet", 1, false}, {"busy", 4, true}};
    std::printf("input latency, key event to the picture that shows it, %s reading; milliseconds\n",
                options.early ? "early (right after the previous frame is shown)" : "late (the game's)");
    std::printf("%-6s %4s %7s | %6s %6s %6s %6s | %5s %7s %7s %8s %7s\n", "battle", "run", "presses", "p50", "p99",
                "max", "mean", "lost", "frames", "missed", "bullets", "margin");
    for (const Scene& scene : scenes) {
        if (options.scene != "both" && options.scene != scene.name) continue;
        RunSpread p50, p99, max, missed;
        for (int run = 1; run <= options.runs; ++run) {
            // Each run in a process of its own, as the game runs: a fresh platform and Game.
            int channel[2];
            if (pipe(channel) != 0) return 1;
            pid_t child = fork();
            if (child < 0) return 1;
            if (child == 0) {
                close(channel[0]);
                Session session(options, scene.slot, scene.shoot);
                Result r = session.Run();
                Stats s = Summarize(r.latencies);
                char line[256];
                int n = std::snprintf(line, sizeof line, "%zu %f %f %f %f %d %d %d %f %f", r.latencies.size(), s.p50,
                                      s.p99, s.max, s.mean, r.lost, r.frames, r.missed, r.bulletsMean, r.marginMean);
                bool written = write(channel[1], line, static_cast<size_t>(n)) == n;
                _exit(written ? 0 : 1);
            }
            close(channel[1]);
            char line[256] = {};
            ssize_t got = read(channel[0], line, sizeof line - 1);
            close(channel[0]);
            int status = 0;
            waitpid(child, &status, 0);
            size_t count = 0;
            Stats s;
            Result r;
            if (got <= 0 || std::sscanf(line, "%zu %lf %lf %lf %lf %d %d %d %lf %lf", &count, &s.p50, &s.p99, &s.max,
                                        &s.mean, &r.lost, &r.frames, &r.missed, &r.bulletsMean, &r.marginMean) != 10) {
                std::fprintf(stderr, "bench_latency: the %s run %d failed\n", scene.name, run);
                return 1;
            }
            std::printf("%-6s %4d %7zu | %6.2f %6.2f %6.2f %6.2f | %5d %7d %7d %8.0f %7.1f\n", scene.name, run, count,
                        s.p50, s.p99, s.max, s.mean, r.lost, r.frames, r.missed, r.bulletsMean, r.marginMean);
            std::fflush(stdout);
            p50.Add(s.p50), p99.Add(s.p99), max.Add(s.max), missed.Add(r.missed);
        }
        if (options.runs > 1)
            std::printf("%-6s median of %d runs: p50 %s, p99 %s, max %s, missed slots %s\n", scene.name, options.runs,
                        p50.Text().c_str(), p99.Text().c_str(), max.Text().c_str(), missed.Text("%.0f").c_str());
    }
    return 0;
}
