// Per-frame cost of each attack of the battle, played from its first frame to its time-out with
// the ship standing still at its start point (336, 540), never shooting, bombing or losing a life.
//
// One row per attack slot: the frames it ran, its busiest frame (most live bullets, with its
// lasers and familiars) and the cost of a whole Boss::Drive frame — the attack, bullet motion,
// hits, grazes and DrawBattle — as thread CPU time in ms: p50, p99 and max over the attack's
// frames, and the cost of the busiest frame itself. With --runs N every figure is the median of N
// runs (the same frames each run: the seed is fixed), and min..max of p99 is shown beside it.
//
// bench_attacks_null draws through a platform that does nothing: the game logic alone.
// bench_attacks_sdl draws through the real sdl backend into its back buffer, offscreen, with
// ClearScreen before every frame; run it from the build folder (it reads dat/):
//   SDL_VIDEODRIVER=offscreen bench/bench_attacks_sdl [--difficulty 2] [--slots 0,4,10] [--runs 3]
// Not timed: the player, the background, the side board, PresentFrame and the frame pacing; the
// player's shots are absent (so no damage ends an attack early and familiars are never hit).
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "attacks/AttackTable.h"
#include "engine/Boss.h"
#include "platform.h"

#ifdef BENCH_SDL
#include <SDL.h>
#endif

namespace {

constexpr float kShipX = 336.0f;
constexpr float kShipY = 540.0f;

double ThreadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    size_t index = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

double Median(std::vector<double> values) { return Percentile(std::move(values), 0.5); }

struct Options {
    int difficulty = 2;
    int runs = 1;
    std::vector<int> slots;
    bool ok = true;

    Options(int argc, char** argv) {
        for (int i = 1; i < argc; ++i) {
            std::string key = argv[i];
            if (i + 1 >= argc) {
                ok = false;
                break;
            }
            std::string value = argv[++i];
            if (key == "--difficulty") {
                difficulty = std::atoi(value.c_str());
            } else if (key == "--runs") {
                runs = std::max(1, std::atoi(value.c_str()));
            } else if (key == "--slots") {
                for (const char* p = value.c_str(); *p;) {
                    char* end = nullptr;
                    slots.push_back(static_cast<int>(std::strtol(p, &end, 10)));
                    p = *end == ',' ? end + 1 : end;
                    if (end == p && *p) break;
                }
            } else {
                ok = false;
            }
        }
        if (difficulty < 0 || difficulty > 2) ok = false;
        for (int s : slots)
            if (s < 0 || s >= AttackTable::kSlots) ok = false;
        if (slots.empty())
            for (int s = 0; s < AttackTable::kSlots; ++s) slots.push_back(s);
    }
};

struct Counts {
    int bullets = 0;
    int lasers = 0;
    int familiars = 0;
};

Counts CountLive(const Boss& boss) {
    Counts c;
    for (const Bullet& b : boss.bullets) c.bullets += b.IsLive();
    for (int i = 0; i < Boss::kLaserCount; ++i) c.lasers += boss.lasers[i].state > 0;
    for (int i = 0; i < Boss::kFamiliarCount; ++i) c.familiars += boss.familiars[i].state > 0;
    return c;
}

struct Run {
    int frames = 0;
    int busiestFrame = 0;
    Counts busiest;
    double p50 = 0, p99 = 0, max = 0, busiestCost = 0;
};

// The boss paused at home just before the slot's first frame, as the driver leaves it.
void StartAt(Boss& boss, int slot, int difficulty) {
    boss.StartBattle(difficulty);
    boss.attackIndex = slot;
    boss.timer = 0;
    boss.exitMode = 0;
    boss.x = 336.0f;
    boss.y = 150.0f;
}

Run PlaySlot(Boss& boss, int slot, int difficulty) {
    StartAt(boss, slot, difficulty);
    std::vector<double> costs;
    costs.reserve(8000);
    Run run;
    for (;;) {
        ClearScreen();
        double start = ThreadMilliseconds();
        boss.Drive(kShipX, kShipY, nullptr, 0, 0, 0);
        double cost = ThreadMilliseconds() - start;
        // The frame that ran out the time also freed everything: it belongs to the pause.
        if (boss.attackIndex != slot || boss.phase == BossPhase::Defeated) break;
        costs.push_back(cost);
        Counts live = CountLive(boss);
        if (live.bullets > run.busiest.bullets) {
            run.busiest = live;
            run.busiestFrame = static_cast<int>(costs.size()) - 1;
            run.busiestCost = cost;
        }
    }
    run.frames = static_cast<int>(costs.size());
    run.p50 = Percentile(costs, 0.5);
    run.p99 = Percentile(costs, 0.99);
    run.max = Percentile(costs, 1.0);
    return run;
}

bool Start() {
#ifdef BENCH_SDL
    SDL_RWops* probe = SDL_RWFromFile("dat/img/bullet/00.small.png", "rb");
    if (!probe) {
        std::fprintf(stderr, "bench_attacks_sdl: dat/ not found; run it from the build folder\n");
        return false;
    }
    SDL_RWclose(probe);
    platform_hooks::SetHeadless(true);
    platform_hooks::SetRandomSeed(1);  // the same frames as bench_attacks_null, run after run
#endif
    SetScreenMode(960, 720, 32, 60);
    if (PlatformInit() != 0) {
        std::fprintf(stderr, "bench_attacks: the platform did not start: %s\n", PlatformLastError());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options(argc, argv);
    if (!options.ok) {
        std::fprintf(stderr, "usage: bench_attacks_" BENCH_BACKEND " [--difficulty 0..2] [--slots 0,1,...] [--runs N]\n");
        return 2;
    }
    if (!Start()) return 1;
    auto boss = std::make_unique<Boss>();
    boss->Load();

    std::printf("attack frames on difficulty %d, backend %s: Boss::Drive per frame, thread CPU ms\n",
                options.difficulty, BENCH_BACKEND);
    std::printf("ship still at (%.0f, %.0f), no shots; not timed: player, background, side board, present, pacing\n",
                kShipX, kShipY);
    if (options.runs > 1) std::printf("each figure: median of %d runs; p99 range: min..max over the runs\n", options.runs);
    std::printf("\n%4s %6s | %7s %6s %4s %4s | %7s %7s %7s %9s | %s\n", "slot", "frames", "busiest", "bullets",
                "las", "fam", "p50", "p99", "max", "busiest", "p99 range");
    for (int slot : options.slots) {
        std::vector<Run> runs;
        for (int r = 0; r < options.runs; ++r) runs.push_back(PlaySlot(*boss, slot, options.difficulty));
        auto pick = [&](double Run::*field) {
            std::vector<double> v;
            for (const Run& run : runs) v.push_back(run.*field);
            return v;
        };
        std::vector<double> p99s = pick(&Run::p99);
        const Run& first = runs.front();
        std::printf("%4d %6d | %7d %6d %4d %4d | %7.3f %7.3f %7.3f %9.3f | %.3f..%.3f\n", slot, first.frames,
                    first.busiestFrame, first.busiest.bullets, first.busiest.lasers, first.busiest.familiars,
                    Median(pick(&Run::p50)), Median(p99s), Median(pick(&Run::max)), Median(pick(&Run::busiestCost)),
                    *std::min_element(p99s.begin(), p99s.end()), *std::max_element(p99s.begin(), p99s.end()));
        std::fflush(stdout);
    }
    boss.reset();
    PlatformEnd();
    return 0;
}
