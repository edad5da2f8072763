// Data files: the conversation script and anything else read line by line. Files are read
// whole into memory at open; reads walk a cursor through the bytes. The scanner knows only
// what the game's formats use (%d, white space, literal bytes) so that no file text ever
// reaches the C library's scanf family.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform.h"

namespace {

struct DataFile {
    bool open = false;
    std::vector<char> bytes;
    size_t cursor = 0;
};

constexpr int kMaxFiles = 64;
DataFile files[kMaxFiles];

DataFile* Find(int32_t handle) {
    if (handle < 1 || handle > kMaxFiles) return nullptr;
    DataFile& f = files[handle - 1];
    return f.open ? &f : nullptr;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

void SkipBlanks(const DataFile& f, size_t& at) {
    while (at < f.bytes.size() && IsBlank(f.bytes[at])) ++at;
}

// Reads a decimal int like %d: optional sign, digits; saturates instead of overflowing.
bool ScanInt(const DataFile& f, size_t& at, int& out) {
    size_t p = at;
    SkipBlanks(f, p);
    bool negative = false;
    if (p < f.bytes.size() && (f.bytes[p] == '-' || f.bytes[p] == '+')) {
        negative = f.bytes[p] == '-';
        ++p;
    }
    size_t digitsStart = p;
    long long value = 0;
    while (p < f.bytes.size() && f.bytes[p] >= '0' && f.bytes[p] <= '9') {
        if (value < 10000000000LL) value = value * 10 + (f.bytes[p] - '0');
        ++p;
    }
    if (p == digitsStart) return false;
    if (negative) value = -value;
    if (value > 2147483647LL) value = 2147483647LL;
    if (value < -2147483648LL) value = -2147483648LL;
    out = static_cast<int>(value);
    at = p;
    return true;
}

}  // namespace

int32_t OpenDataFile(const char* path, int) {
    FILE* fp = std::fopen(path, "rb");
    if (!fp) {
        std::fprintf(stderr, "kiritou: cannot open data file %s\n", path);
        return 0;
    }
    for (int i = 0; i < kMaxFiles; ++i) {
        if (files[i].open) continue;
        DataFile& f = files[i];
        f.bytes.clear();
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, fp)) > 0) f.bytes.insert(f.bytes.end(), chunk, chunk + n);
        std::fclose(fp);
        f.cursor = 0;
        f.open = true;
        return i + 1;
    }
    std::fclose(fp);
    std::fprintf(stderr, "kiritou: too many open data files, %s not opened\n", path);
    return 0;
}

void CloseDataFile(int32_t handle) {
    if (DataFile* f = Find(handle)) {
        f->open = false;
        f->bytes.clear();
        f->cursor = 0;
    }
}

int ReadDataLine(char* buffer, int size, int32_t handle) {
    DataFile* f = Find(handle);
    if (!f || f->cursor >= f->bytes.size() || size < 1) return -1;
    size_t end = f->cursor;
    while (end < f->bytes.size() && f->bytes[end] != '\n') ++end;
    size_t length = end - f->cursor;
    if (length > 0 && f->bytes[f->cursor + length - 1] == '\r') --length;
    size_t kept = length < static_cast<size_t>(size - 1) ? length : static_cast<size_t>(size - 1);
    std::memcpy(buffer, f->bytes.data() + f->cursor, kept);
    buffer[kept] = '\0';
    // The rest of an overlong line is dropped, so the next read starts on the next line.
    f->cursor = end < f->bytes.size() ? end + 1 : end;
    return static_cast<int>(kept);
}

int ScanDataFile(int32_t handle, const char* format, ...) {
    DataFile* f = Find(handle);
    if (!f) return -1;
    size_t probe = f->cursor;
    SkipBlanks(*f, probe);
    if (probe >= f->bytes.size()) return -1;

    va_list args;
    va_start(args, format);
    int assigned = 0;
    size_t at = f->cursor;
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == 'd') {
            int value = 0;
            if (!ScanInt(*f, at, value)) break;
            *va_arg(args, int*) = value;
            ++assigned;
            ++p;
        } else if (IsBlank(*p)) {
            SkipBlanks(*f, at);
        } else {
            if (at >= f->bytes.size() || f->bytes[at] != *p) break;
            ++at;
        }
    }
    va_end(args);
    f->cursor = at;
    return assigned;
}
