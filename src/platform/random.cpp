// The game's only random source. PCG32 (O'Neill): small, fast and the same on every machine,
// so a seed replays a battle exactly.
#include "platform.h"

namespace platform_detail {

namespace {
uint32_t Next(uint64_t& state) {
    uint64_t old = state;
    state = old * 6364136223846793005ULL + 1442695040888963407ULL;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}
}  // namespace

uint64_t SeedState(uint32_t seed) {
    uint64_t state = 0;
    Next(state);
    state += 0x853c49e6748fea9bULL ^ seed;
    Next(state);
    return state;
}

int UniformUpTo(uint64_t& state, int max) {
    if (max <= 0) return 0;
    uint32_t range = static_cast<uint32_t>(max) + 1u;
    uint32_t limit = 0xFFFFFFFFu - (0xFFFFFFFFu % range);  // reject the uneven tail
    uint32_t r;
    do {
        r = Next(state);
    } while (r >= limit);
    return static_cast<int>(r % range);
}

}  // namespace platform_detail
