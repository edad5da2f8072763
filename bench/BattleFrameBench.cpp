// Per-frame cost of the bullet motion and the battle drawing with 2000, 5000 and 10000 live
// bullets of mixed kinds, states and headings, scattered over the pool.
//
// Built twice: with the null platform (the game logic alone: the motion's sines and cosines,
// the walk over 10000 records, the draw-call arguments) and with the recording backend (which
// also stores every draw call, as the unit tests see them; clearing the record between frames
// is not timed).
//   bench/bench_battle_null [--frames N] [--counts 2000,5000,10000]
//   bench/bench_battle_recording ...
#include "BenchSupport.h"
#include "engine/Boss.h"
#include "engine/FloatMath.h"
#include "platform.h"

#ifndef BENCH_BACKEND
#define BENCH_BACKEND "null"
#endif

namespace {

// A spell card in full swing: the boss fights with its circle, the pool holds `live` bullets
// that stay inside the field for the whole run (slow, away from the edges).
void BuildScene(Boss& boss, int live) {
    boss.StartBattle(2);
    boss.phase = BossPhase::Fight;
    boss.timer = 0;
    boss.x = 336.0f;
    boss.y = 150.0f;
    boss.exitMode = 1;
    boss.maxHp = boss.hp = 50000;
    boss.timeLeft = 45;
    BenchRandom random;
    for (int i = 0; i < BulletPool::kSize; ++i) {
        int kind = static_cast<int>(random.Next() % 19);
        BulletState state = random.Next() % 8 == 0 ? BulletState::Faded
                            : random.Next() % 4 == 0 ? BulletState::Sturdy
                                                     : BulletState::Active;
        boss.SpawnBullet({.state = state,
                          .x = random.Between(100, 572),
                          .y = random.Between(100, 620),
                          .angle = random.Between(0, fm::kTwoPi),
                          .speed = random.Between(0, 0.2f),
                          .kind = kind,
                          .colour = static_cast<int>(random.Next() % (kind == 18 ? 9 : 8)),
                          .graceFrames = 0});
    }
    for (int left = BulletPool::kSize; left > live;) {
        int i = static_cast<int>(random.Next() % BulletPool::kSize);
        if (!boss.bullets[i].IsLive()) continue;
        boss.FreeBullet(i);
        --left;
    }
}

int LiveCount(const Boss& boss) {
    int n = 0;
    for (const Bullet& b : boss.bullets) n += b.IsLive();
    return n;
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
    std::printf("backend %s, %d frames per figure, ms per frame (mean / min)\n", BENCH_BACKEND, args.frames);
    std::printf("%8s %20s %20s %20s %8s\n", "bullets", "MoveBullets", "DrawBattle", "both", "left");
    for (int live : args.counts) {
        BuildScene(boss, live);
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
                    draw.Mean(), draw.Min(), both.Mean(), both.Min(), LiveCount(boss));
    }
    return 0;
}
