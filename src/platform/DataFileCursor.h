// The bytes of one open data file and the reading position in them: the line reader and the
// scanner behind ReadDataLine and ScanDataFile. The scanner knows only what the game's formats
// use (%d, white space, literal bytes), so that no file text ever reaches the C library's
// scanf family.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <vector>

class DataFileCursor {
public:
    // The file's bytes, to be filled by the caller; the position goes back to the start.
    std::vector<unsigned char>& Bytes() { return bytes; }
    void Rewind() { at = 0; }
    void Clear();

    // Rest of the current line, at most size - 1 bytes, NUL-terminated, without its line break
    // (LF or CR LF); the rest of an overlong line is dropped. -1, writing nothing, at the end.
    int ReadLine(char* buffer, int size);
    // Reads by `format` from the current position. The number of values assigned; -1, assigning
    // nothing, when only blanks are left.
    int Scan(const char* format, va_list args);

private:
    bool ScanInt(size_t& from, int& out) const;
    void SkipBlanks(size_t& from) const;

    std::vector<unsigned char> bytes;
    size_t at = 0;
};
