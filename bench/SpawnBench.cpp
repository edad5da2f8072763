// Cost of filling the 10000-bullet pool from empty, one SpawnBullet per bullet, against the
// same fill with a walk from index 0 for every spawn (what a plain linear search would cost).
//   bench/bench_spawn [--frames N]   (N fills per figure)
#include "BenchSupport.h"
#include "engine/Boss.h"

namespace {

struct WalkedPool {
    Bullet records[BulletPool::kSize];
    int32_t states[BulletPool::kSize] = {};
    int Spawn(float x) {
        for (int i = 0; i < BulletPool::kSize; ++i) {
            if (states[i] != 0) continue;
            states[i] = 1;
            records[i].x = x;
            records[i].age = 0;
            records[i].grazeLeft = 1;
            return i;
        }
        return -1;
    }
};

}  // namespace

int main(int argc, char** argv) {
    BenchArgs args(argc, argv, {});
    static Boss boss;
    static WalkedPool walked;
    FrameTimes fill(args.frames), walk(args.frames), full(args.frames);
    int sink = 0;
    for (int f = 0; f < args.frames; ++f) {
        boss.bullets.FreeAll();
        fill.Time([&] {
            for (int i = 0; i < BulletPool::kSize; ++i)
                sink += boss.SpawnBullet({.x = float(i), .y = 10, .angle = 1, .speed = 2, .kind = i % 19});
        });
        full.Time([&] {
            for (int i = 0; i < 1000; ++i) sink += boss.SpawnBullet({.x = 1});
        });
        std::memset(walked.states, 0, sizeof walked.states);
        walk.Time([&] {
            for (int i = 0; i < BulletPool::kSize; ++i) sink += walked.Spawn(float(i));
        });
    }
    std::printf("%d fills of 10000 bullets, processor ms per fill (p50 / p99 / max)\n", args.frames);
    Stats f = fill.Cpu(), w = walk.Cpu(), u = full.Cpu();
    std::printf("  SpawnBullet (free-slot map)  %7.3f / %7.3f / %7.3f   (%.1f ns per spawn)\n", f.p50, f.p99, f.max,
                f.p50 * 1e6 / BulletPool::kSize);
    std::printf("  walk from index 0 per spawn  %7.3f / %7.3f / %7.3f\n", w.p50, w.p99, w.max);
    std::printf("  1000 spawns into a full pool %7.3f / %7.3f / %7.3f\n", u.p50, u.p99, u.max);
    return sink == 42 ? 1 : 0;
}
