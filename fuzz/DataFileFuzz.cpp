// The conversation script as the game reads it, from any bytes: records of "%d,%d," and the
// rest of the line as text, until a record cannot be read. Every line handed back fits its
// buffer, ends in a NUL and holds no line break.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "DataFileCursor.h"

namespace {

constexpr int kLineBytes = 99;  // as the conversation box asks: its 98 bytes and the NUL

int Scan(DataFileCursor& cursor, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int assigned = cursor.Scan(format, args);
    va_end(args);
    return assigned;
}

void CheckLine(const char* line, int kept) {
    if (kept < 0) return;
    if (kept >= kLineBytes || line[kept] != '\0' || std::strlen(line) > static_cast<size_t>(kept)) __builtin_trap();
    if (std::memchr(line, '\n', static_cast<size_t>(kept))) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DataFileCursor cursor;
    cursor.Bytes().assign(data, data + size);
    cursor.Rewind();
    // Each pass reads at least one byte or stops, so the loop ends; the bound is a second guard.
    for (size_t records = 0; records <= size + 1; ++records) {
        int mode = 12345, face = 67890;
        int scanned = Scan(cursor, "%d,%d,", &mode, &face);
        if (scanned != 2) break;
        if (mode == -1) break;
        char line[kLineBytes];
        std::memset(line, 0x55, sizeof line);
        CheckLine(line, cursor.ReadLine(line, kLineBytes));
    }
    // The line reader alone, over every line, with a small buffer and the smallest.
    cursor.Rewind();
    char small[4];
    for (size_t lines = 0; lines <= size + 1; ++lines) {
        int kept = cursor.ReadLine(small, sizeof small);
        if (kept < 0) break;
        if (kept >= static_cast<int>(sizeof small) || small[kept] != '\0') __builtin_trap();
    }
    cursor.Rewind();
    char one[1];
    if (cursor.ReadLine(one, 1) > 0) __builtin_trap();
    return 0;
}
