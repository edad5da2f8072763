// Per-frame cost of the bullet motion and the battle drawing with 2000, 5000 and 10000 live
// bullets of mixed kinds, states and headings, scattered over the pool.
//
// Built twice: with the null platform (the game logic alone: the motion's sines and cosines,
// the walk over 10000 records, the draw-call arguments) and with the recording backend (which
// also stores every draw call, as the unit tests see them; clearing the record between frames
// is not timed).
//   bench/bench_battle_null [--frames N] [--counts 2000,5000,10000]
//   bench/bench_battle_recording ...
#include "BattleScene.h"
#include "platform.h"

#ifndef BENCH_BACKEND
#define BENCH_BACKEND "null"
#endif

namespace {

void ForgetCalls() {
#ifdef BENCH_RECORDING
    rec::ClearCalls();
#endif
}

}  // namespace

int main(int argc, char** argv) {
    BenchArgs args(argc, argv, {2000, 5000, 10000});
    static Boss boss;
    std::printf("backend %s, %d frames per figure, ms per frame (mean / min)\n", BENCH_BACKEND, args.frames);
    std::printf("%8s %20s %20s %20s %8s\n", "bullets", "MoveBullets", "DrawBattle", "both", "left");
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
        std::printf("%8d %9.3f / %8.3f %9.3f / %8.3f %9.3f / %8.3f %8d\n", live, move.Mean(), move.Min(),
                    draw.Mean(), draw.Min(), both.Mean(), both.Min(), LiveBulletCount(boss));
    }
    return 0;
}
