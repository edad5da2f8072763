#pragma once

#include <bit>
#include <cassert>
#include <cstdint>

// Which of N slots are free, one bit each (1 = free), with a summary bit per word so that the
// lowest free slot is found with two find-first-set steps rather than a walk over the slots.
template <int N>
class FreeSlotMap {
public:
    static constexpr int kWords = (N + 63) / 64;
    static constexpr int kSummaryWords = (kWords + 63) / 64;

    void MarkAllFree() {
        for (int w = 0; w < kWords; ++w) words[w] = ~uint64_t{0};
        if (N % 64 != 0) words[kWords - 1] = (uint64_t{1} << (N % 64)) - 1;
        for (int s = 0; s < kSummaryWords; ++s) summary[s] = ~uint64_t{0};
        if (kWords % 64 != 0) summary[kSummaryWords - 1] = (uint64_t{1} << (kWords % 64)) - 1;
    }
    void MarkFree(int slot) {
        assert(slot >= 0 && slot < N);
        int w = slot >> 6;
        words[w] |= uint64_t{1} << (slot & 63);
        summary[w >> 6] |= uint64_t{1} << (w & 63);
    }
    void MarkUsed(int slot) {
        assert(slot >= 0 && slot < N);
        int w = slot >> 6;
        words[w] &= ~(uint64_t{1} << (slot & 63));
        if (words[w] == 0) summary[w >> 6] &= ~(uint64_t{1} << (w & 63));
    }
    bool IsFree(int slot) const {
        assert(slot >= 0 && slot < N);
        return (words[slot >> 6] >> (slot & 63)) & 1;
    }
    // The lowest free slot, or -1 when every slot is used.
    int Lowest() const {
        for (int s = 0; s < kSummaryWords; ++s) {
            if (summary[s] == 0) continue;
            int w = s * 64 + std::countr_zero(summary[s]);
            return w * 64 + std::countr_zero(words[w]);
        }
        return -1;
    }

private:
    uint64_t words[kWords] = {};
    uint64_t summary[kSummaryWords] = {};
};
