// Data files: the conversation script and anything else read line by line. A file is read
// whole into memory at open (a script is small, and RegularFile refuses anything that is not
// a regular file of sane size); reads walk a cursor through the bytes.
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "DataFileCursor.h"
#include "RegularFile.h"
#include "platform.h"

namespace {

struct DataFile {
    bool open = false;
    DataFileCursor text;
};

constexpr int kMaxFiles = 64;
DataFile files[kMaxFiles];

DataFile* Find(int32_t handle) {
    if (handle < 1 || handle > kMaxFiles) return nullptr;
    DataFile& f = files[handle - 1];
    return f.open ? &f : nullptr;
}

int32_t Open(const char* path, bool complain) {
    DataFile* slot = nullptr;
    int32_t handle = 0;
    for (int i = 0; i < kMaxFiles && !slot; ++i)
        if (!files[i].open) slot = &files[i], handle = i + 1;
    if (!slot) {
        if (complain) std::fprintf(stderr, "kiritou: too many open data files, %s not opened\n", path);
        return 0;
    }
    RegularFile file;
    if (!file.Open(path, RegularFile::Kind::Script) || !file.ReadAll(slot->text.Bytes())) {
        if (complain) std::fprintf(stderr, "kiritou: cannot open data file %s: %s\n", path, file.Why().c_str());
        slot->text.Clear();
        return 0;
    }
    slot->text.Rewind();
    slot->open = true;
    return handle;
}

}  // namespace

int32_t OpenDataFile(const char* path, int) { return Open(path, true); }

int32_t platform_hooks::OpenDataFileQuietly(const char* path) { return Open(path, false); }

void CloseDataFile(int32_t handle) {
    if (DataFile* f = Find(handle)) {
        f->open = false;
        f->text.Clear();
    }
}

int ReadDataLine(char* buffer, int size, int32_t handle) {
    DataFile* f = Find(handle);
    return f ? f->text.ReadLine(buffer, size) : -1;
}

int ScanDataFile(int32_t handle, const char* format, ...) {
    DataFile* f = Find(handle);
    if (!f) return -1;
    va_list args;
    va_start(args, format);
    int assigned = f->text.Scan(format, args);
    va_end(args);
    return assigned;
}
