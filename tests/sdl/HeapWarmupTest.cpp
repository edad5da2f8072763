// The title's idle frames touch the memory the battle's first turned copies are later made in,
// so that a battle frame does not pay for new pages.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "sdl/HeapWarmup.h"

namespace {

long MinorFaultsOfThisThread() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// What the battle does when a ring of new bullets appears: many small copies, written at once.
long FaultsOfSmallCopies(size_t bytes) {
    constexpr size_t kCopy = 6 << 10;
    std::vector<void*> copies;
    copies.reserve(bytes / kCopy);
    const long before = MinorFaultsOfThisThread();
    for (size_t made = 0; made + kCopy <= bytes; made += kCopy) {
        copies.push_back(std::malloc(kCopy));
        std::memset(copies.back(), 0x5A, kCopy);
    }
    const long faults = MinorFaultsOfThisThread() - before;
    for (void* copy : copies) std::free(copy);
    return faults;
}

TEST(HeapWarmup, CopiesMadeAfterTheTitleFramesTouchNoNewPages) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the heap is glibc's only on Linux";
#endif
    HeapWarmup warmup;
    for (int frame = 0; frame < HeapWarmup::kFrames; ++frame) {
        EXPECT_FALSE(warmup.Done());
        warmup.Step();
    }
    EXPECT_TRUE(warmup.Done());
    constexpr size_t kBytes = size_t(16) << 20;  // half of what the title touches
    const long pages = static_cast<long>(kBytes / 4096);
    EXPECT_LT(FaultsOfSmallCopies(kBytes), pages / 20) << "of " << pages << " pages";
    // Freed again, the copies' memory also stays: a later battle frame finds it touched.
    EXPECT_LT(FaultsOfSmallCopies(kBytes), pages / 20) << "of " << pages << " pages";
}

}  // namespace
