#include "HeapWarmup.h"

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void HeapWarmup::Step() {
#if defined(__GLIBC__)
    if (Done()) return;
    // Above what the game ever frees at once: the heap's top is never handed back.
    if (frame == 0) mallopt(M_TRIM_THRESHOLD, 1 << 30);
    void** mine = blocks + static_cast<ptrdiff_t>(frame) * kBlocksAFrame;
    for (int i = 0; i < kBlocksAFrame; ++i) {
        mine[i] = std::malloc(kBlockBytes);
        // Not zeros: the kernel may take back a page that holds only zeros, to be touched anew.
        if (mine[i]) std::memset(mine[i], 0xA5, kBlockBytes);
    }
    if (++frame < kFrames) return;
    for (void*& block : blocks) {  // back to the heap, which keeps them
        std::free(block);
        block = nullptr;
    }
#else
    (void)blocks;
    frame = kFrames;  // the page's memory grows as the browser gives it; nothing to touch
#endif
}
