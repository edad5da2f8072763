// Per-frame cost of each attack of the battle, played from its first frame to its time-out with
// the ship standing still at its start point (336, 540), never shooting, bombing or losing a life.
//
// One row per attack slot: the frames it ran, its busiest frame (most live bullets, with its
// lasers and familiars), its worst frame (the dearest one, with its live bullets) and the cost
// of a whole Boss::Drive frame — the attack, bullet motion, hits, grazes and DrawBattle — in ms:
// p50, p99 and max over the attack's frames, and the cost of the busiest frame itself. When
// every slot is played, a last row takes all their frames together: the battle's attacks back to
// back. With --runs N every figure is the median of N runs (the same frames each run: the seed
// is fixed), and min..max of p99 and of max over the runs are shown beside them.
//
// bench_attacks_null draws through a platform that does nothing: the game logic alone, thread
// CPU time.
// bench_attacks_sdl draws through the real sdl backend into its back buffer, offscreen, with
// ClearScreen before every frame and the queued drawing finished inside the frame's time,
// which is processor time of the game's thread and the drawing helpers; run it from the build
// folder (it reads dat/):
//   SDL_VIDEODRIVER=offscreen bench/bench_attacks_sdl [--difficulty 2] [--slots 0,4,10] [--runs 3]
//       [--drawing ours|plain]
// --drawing plain draws the simple way to compare with: one thread, every frame drawn, nothing
// prepared ahead (the turned bullets still come from their turned copies).
// Not timed: the player, the background, the side board, the conversation, the pauses between
// attacks, PresentFrame and the frame pacing; the player's shots are absent (so no damage ends
// an attack early and familiars are never hit: the final card climbs its levels by time only).
// bench_game times whole frames of the real game, the player's shots and bombs included.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "attacks/AttackTable.h"
#include "engine/Boss.h"
#include "platform.h"

#ifdef BENCH_SDL
#include <SDL.h>

#include "sdl/Backend.h"
#endif

namespace {

constexpr float kShipX = 336.0f;
constexpr float kShipY = 540.0f;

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
    bool plain = false;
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
            } else if (key == "--drawing") {
                plain = value == "plain";
                ok = ok && (plain || value == "ours");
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
    int worstFrame = 0;
    int worstBullets = 0;
    double p50 = 0, p99 = 0, max = 0, busiestCost = 0;
    std::vector<double> costs;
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

// The frame's drawing is queued by the sdl backend and done in bands when it is finished: that
// belongs to the frame.
void FinishDrawing() {
#ifdef BENCH_SDL
    Sdl().canvas.Finish();
#endif
}

Run PlaySlot(Boss& boss, int slot, int difficulty) {
    StartAt(boss, slot, difficulty);
    Run run;
    std::vector<double>& costs = run.costs;
    costs.reserve(8000);
    double worst = -1;
    for (;;) {
        ClearScreen();
        double start = CpuMilliseconds();
        boss.Drive(kShipX, kShipY, nullptr, 0, false, false);
        FinishDrawing();
        double cost = CpuMilliseconds() - start;
        // The frame that ran out the time also freed everything: it belongs to the pause.
        if (boss.attackIndex != slot || boss.phase == BossPhase::Defeated) break;
        costs.push_back(cost);
        Counts live = CountLive(boss);
        if (live.bullets > run.busiest.bullets) {
            run.busiest = live;
            run.busiestFrame = static_cast<int>(costs.size()) - 1;
            run.busiestCost = cost;
        }
        if (cost > worst) {
            worst = cost;
            run.worstFrame = static_cast<int>(costs.size()) - 1;
            run.worstBullets = live.bullets;
        }
    }
    run.frames = static_cast<int>(costs.size());
    run.p50 = Percentile(costs, 0.5);
    run.p99 = Percentile(costs, 0.99);
    run.max = Percentile(costs, 1.0);
    return run;
}

bool Start(bool plain) {
#ifdef BENCH_SDL
    SDL_RWops* probe = SDL_RWFromFile("dat/img/bullet/00.small.png", "rb");
    if (!probe) {
        std::fprintf(stderr, "bench_attacks_sdl: dat/ not found; run it from the build folder\n");
        return false;
    }
    SDL_RWclose(probe);
    platform_hooks::SetHeadless(true);
    platform_hooks::SetRandomSeed(1);  // the same frames as bench_attacks_null, run after run
    platform_hooks::SetPlainDrawing(plain);
#else
    (void)plain;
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
        std::fprintf(stderr, "usage: bench_attacks_" BENCH_BACKEND
                             " [--difficulty 0..2] [--slots 0,1,...] [--runs N] [--drawing ours|plain]\n");
        return 2;
    }
    if (!Start(options.plain)) return 1;
    auto boss = std::make_unique<Boss>();
    boss->Load();

#ifdef BENCH_SDL
    const char* clock = options.plain
                            ? "drawn the plain way (one thread, every frame drawn), drawing finished, processor time"
                            : "processor time of the game's thread and the drawing helpers, drawing finished";
#else
    const char* clock = "thread processor time";
#endif
    std::printf("attack frames on difficulty %d, backend %s: Boss::Drive per frame, %s, ms\n", options.difficulty,
                BENCH_BACKEND, clock);
    std::printf(
        "ship still at (%.0f, %.0f), no shots; not timed: player, background, side board, conversation,\n"
        "pauses between attacks, present, pacing\n",
        kShipX, kShipY);
    if (options.runs > 1)
        std::printf("each figure: median of %d runs; p99 and max ranges: min..max over the runs\n", options.runs);
    std::printf("\n%5s %6s | %7s %6s %4s %4s | %6s %6s | %7s %7s %7s %9s | %-13s %s\n", "slot", "frames", "busiest",
                "bullets", "las", "fam", "worst", "bullets", "p50", "p99", "max", "busiest", "p99 range", "max range");
    // All frames of every slot, run by run: the battle's attacks back to back.
    std::vector<std::vector<double>> battle(static_cast<size_t>(options.runs));
    auto row = [&](const char* label, const std::vector<Run>& runs, bool counts) {
        auto pick = [&](double Run::*field) {
            std::vector<double> v;
            v.reserve(runs.size());
            for (const Run& run : runs) v.push_back(run.*field);
            return v;
        };
        std::vector<double> p99s = pick(&Run::p99), maxes = pick(&Run::max);
        const Run& first = runs.front();
        char busiest[48] = "", worst[24] = "", busiestCost[16] = "", range[48] = "";
        if (counts) {
            std::snprintf(busiestCost, sizeof busiestCost, "%.3f", Median(pick(&Run::busiestCost)));
            std::snprintf(busiest, sizeof busiest, "%7d %6d %4d %4d", first.busiestFrame, first.busiest.bullets,
                          first.busiest.lasers, first.busiest.familiars);
            std::snprintf(worst, sizeof worst, "%6d %6d", first.worstFrame, first.worstBullets);
        }
        std::snprintf(range, sizeof range, "%.3f..%.3f", *std::min_element(p99s.begin(), p99s.end()),
                      *std::max_element(p99s.begin(), p99s.end()));
        std::printf("%5s %6d | %24s | %13s | %7.3f %7.3f %7.3f %9s | %-13s %.3f..%.3f\n", label, first.frames, busiest,
                    worst, Median(pick(&Run::p50)), Median(p99s), Median(maxes), busiestCost, range,
                    *std::min_element(maxes.begin(), maxes.end()), *std::max_element(maxes.begin(), maxes.end()));
        std::fflush(stdout);
    };
    for (int slot : options.slots) {
        std::vector<Run> runs;
        for (int r = 0; r < options.runs; ++r) {
            runs.push_back(PlaySlot(*boss, slot, options.difficulty));
            battle[static_cast<size_t>(r)].insert(battle[static_cast<size_t>(r)].end(), runs.back().costs.begin(),
                                                  runs.back().costs.end());
        }
        row(std::to_string(slot).c_str(), runs, true);
    }
    if (options.slots.size() == static_cast<size_t>(AttackTable::kSlots)) {
        std::vector<Run> runs;
        for (const std::vector<double>& costs : battle) {
            Run& run = runs.emplace_back();
            run.frames = static_cast<int>(costs.size());
            run.p50 = Percentile(costs, 0.5);
            run.p99 = Percentile(costs, 0.99);
            run.max = Percentile(costs, 1.0);
        }
        row("all", runs, false);
    }
    boss.reset();
    PlatformEnd();
    return 0;
}
