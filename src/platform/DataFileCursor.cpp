/*
 * Reads a data file held in memory, by line or by format, from one shared position, so ReadLine
 * and Scan can be mixed and each goes on where the other stopped. Both return -1 at the end
 * without moving that position. Scan works on a copy of it and stores the copy back when it
 * finishes.
 */
#include "DataFileCursor.h"

#include <cstring>

namespace {

bool IsBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

void DataFileCursor::Clear() {
    bytes.clear();
    at = 0;
}

void DataFileCursor::SkipBlanks(size_t& from) const {
    while (from < bytes.size() && IsBlank(bytes[from])) ++from;
}

// A decimal int like %d: optional sign, digits; saturates instead of overflowing.
bool DataFileCursor::ScanInt(size_t& from, int& out) const {
    size_t p = from;
    SkipBlanks(p);
    bool negative = false;
    if (p < bytes.size() && (bytes[p] == '-' || bytes[p] == '+')) {
        negative = bytes[p] == '-';
        ++p;
    }
    size_t digitsStart = p;
    long long value = 0;
    while (p < bytes.size() && bytes[p] >= '0' && bytes[p] <= '9') {
        // Digits past this cap are still consumed but no longer counted, so value stays below
        // 100000000000 and cannot overflow before the clamp below.
        if (value < 10000000000LL) value = value * 10 + (bytes[p] - '0');
        ++p;
    }
    // A lone sign or no digit fails with from and out untouched, so Scan stays in front of the
    // blanks skipped here.
    if (p == digitsStart) return false;
    if (negative) value = -value;
    if (value > 2147483647LL) value = 2147483647LL;
    if (value < -2147483648LL) value = -2147483648LL;
    out = static_cast<int>(value);
    from = p;
    return true;
}

int DataFileCursor::ReadLine(char* buffer, int size) {
    if (at >= bytes.size() || size < 1) return -1;
    size_t end = at;
    while (end < bytes.size() && bytes[end] != '\n') ++end;
    size_t length = end - at;
    if (length > 0 && bytes[at + length - 1] == '\r') --length;
    // One byte is kept for the NUL: size 5 turns "abcdefg" into "abcd".
    size_t kept = length < static_cast<size_t>(size - 1) ? length : static_cast<size_t>(size - 1);
    std::memcpy(buffer, bytes.data() + at, kept);
    buffer[kept] = '\0';
    // The rest of an overlong line is dropped, so the next read starts on the next line.
    at = end < bytes.size() ? end + 1 : end;
    return static_cast<int>(kept);
}

int DataFileCursor::Scan(const char* format, va_list args) {
    size_t probe = at;
    SkipBlanks(probe);
    if (probe >= bytes.size()) return -1;
    int assigned = 0;
    size_t p = at;
    for (const char* f = format; *f; ++f) {
        if (f[0] == '%' && f[1] == 'd') {
            int value = 0;
            if (!ScanInt(p, value)) break;
            *va_arg(args, int*) = value;
            ++assigned;
            ++f;
        } else if (IsBlank(static_cast<unsigned char>(*f))) {
            SkipBlanks(p);
        } else {
            if (p >= bytes.size() || bytes[p] != static_cast<unsigned char>(*f)) break;
            ++p;
        }
    }
    // A mismatch keeps what matched before it: "%d,%d" on "12,x" assigns 12, returns 1 and leaves
    // the position at the x.
    at = p;
    return assigned;
}
