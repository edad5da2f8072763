// Memory for the game's thread, touched while the title shows. On the machines the game runs
// in virtual, the first touch of a new page of memory costs microseconds; a battle frame that
// makes its first turned copies of new bullets took a few hundred such pages at once and cost
// twice an ordinary frame. The title's idle frames touch the pages instead, a megabyte at a
// time, and give them back to the heap, which keeps them: the copies are then made in memory
// that is already there.
#pragma once

#include <cstddef>

class HeapWarmup {
public:
    static constexpr int kFrames = 32;
    static constexpr size_t kBlockBytes = size_t(64) << 10;  // from the heap, not mapped apart
    static constexpr int kBlocksAFrame = 16;

    // Called each frame once the title shows; touches the next megabyte, and after kFrames
    // frees them all. Only on the game's thread: each thread allocates from a heap of its own.
    // The first step makes the heap keep what is freed from then on: not earlier, where it
    // would also stop the heap from reusing start-up's big blocks (start-up took 30 ms more).
    void Step();
    bool Done() const { return frame >= kFrames; }

private:
    void* blocks[kFrames * kBlocksAFrame] = {};
    int frame = 0;
};
