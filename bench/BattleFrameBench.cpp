// Per-frame cost of the bullet motion and the battle drawing with 2000, 5000 and 10000 live
// bullets of mixed kinds, states and headings, scattered over the pool; and of the player's
// collision and graze passes (TestPlayerHit, then CountGrazes) over as many bullets of mixed
// kinds and speeds (many fast enough to be swept), with the player clear of all of them so
// that every pass runs to its end and nothing is freed.
//
// Built twice: with the null platform (the game logic alone: the motion's sines and cosines,
// the walk over 10000 records, the draw-call arguments) and with the recording backend (which
// also stores every draw call, as the unit tests see them; clearing the record between frames
// is not timed).
//   bench/bench_battle_null [--frames N] [--counts 2000,5000,10000]
//   bench/bench_battle_recording ...
#include "BattleScene.h"
#include "BenchSupport.h"
#include "engine/Boss.h"
#include "engine/FloatMath.h"
#include "platform.h"

#ifndef BENCH_BACKEND
#define BENCH_BACKEND "null"
#endif

namespace {

// The player at the bottom of the field; every bullet, its sweep and its graze ring stay above
// y 660, five lasers and four familiars further up.
constexpr float kPlayerX = 336.0f;
constexpr float kPlayerY = 690.0f;

void BuildCollisionScene(Boss& boss, int live) {
    StartSpellFight(boss, 0);
    BenchRandom random;
    for (int i = 0; i < live; ++i) {
        int kind = static_cast<int>(random.Next() % 19);
        BulletState state = random.Next() % 8 == 0   ? BulletState::Faded
                            : random.Next() % 4 == 0 ? BulletState::Sturdy
                                                     : BulletState::Active;
        bool drifts = random.Next() % 4 == 0;
        boss.SpawnBullet({.state = state,
                          .x = random.Between(40, 632),
                          .y = random.Between(40, 600),
                          .vx = drifts ? random.Between(-1, 1) : 0.0f,
                          .vy = drifts ? random.Between(-1, 1) : 0.0f,
                          .angle = random.Between(0, fm::kTwoPi),
                          .speed = random.Between(0, 8),
                          .kind = kind});
    }
    for (int k = 0; k < 5; ++k)
        boss.PlaceLaser(
            {.halfWidth = 20, .angle = 0.3f * k, .length = 400, .hitScale = 1, .rootX = 100.0f + 100 * k, .rootY = 80});
    boss.UpdateLasers();
    for (int k = 0; k < 4; ++k)
        boss.familiars[k] = Familiar{.x = 100.0f + 150 * k, .y = 250, .radius = 20, .state = 11, .hp = 1000};
}

void ForgetCalls() {
#ifdef BENCH_RECORDING
    rec::ClearCalls();
#endif
}

}  // namespace

int main(int argc, char** argv) {
    BenchArgs args(argc, argv, {2000, 5000, 10000});
    static Boss boss;
    boss.Load();
    std::printf("backend %s, %d frames per figure, processor ms per frame (p50 / p99 / max)\n", BENCH_BACKEND,
                args.frames);
    std::printf("left out: every pixel (the backend draws nothing), presenting, pacing\n");
    std::printf("%8s %22s %22s %22s %8s %22s\n", "bullets", "MoveBullets", "DrawBattle", "both", "left", "hit+graze");
    int hits = 0;
    int grazes = 0;
    for (int live : args.counts) {
        BuildBattleScene(boss, live);
        FrameTimes move(args.frames), draw(args.frames), both(args.frames);
        for (int f = 0; f < args.frames; ++f) {
            move.Time([] { boss.MoveBullets(); });
            draw.Time([] { boss.DrawBattle(); });
            ForgetCalls();
            both.Time([] {
                boss.MoveBullets();
                boss.DrawBattle();
            });
            ForgetCalls();
        }
        int left = LiveBulletCount(boss);
        BuildCollisionScene(boss, live);
        FrameTimes collide(args.frames);
        for (int f = 0; f < args.frames; ++f) {
            collide.Time([&] {
                hits += boss.TestPlayerHit(kPlayerX, kPlayerY);
                grazes += boss.CountGrazes(kPlayerX, kPlayerY);
            });
        }
        auto figure = [](const FrameTimes& t) {
            static char text[4][48];
            static int next = 0;
            Stats s = t.Cpu();
            char* out = text[next++ % 4];
            std::snprintf(out, 48, "%6.3f /%6.3f /%6.3f", s.p50, s.p99, s.max);
            return out;
        };
        std::printf("%8d %22s %22s %22s %8d %22s\n", live, figure(move), figure(draw), figure(both), left,
                    figure(collide));
    }
    // The collision scene is built to keep the player untouched; a hit or graze means it was not.
    if (hits != 0 || grazes != 0) {
        std::printf("the collision scene touched the player: %d hits, %d grazes\n", hits, grazes);
        return 1;
    }
    return 0;
}
