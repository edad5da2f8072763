// A file the game reads (a picture, sound, tune, font, the conversation script, a replay or a
// settings file such as the desktop's user-dirs.dirs), opened so
// that a damaged dat/ folder can never stall or swamp the start-up: opening never blocks (a
// FIFO or a device in a file's place is refused, not waited on), only a regular file is read,
// and each kind of file has a size beyond which it is refused before a byte is read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class RegularFile {
public:
    enum class Kind { Picture, Sound, Music, Font, Script, Replay, Settings };

    // The largest file of a kind the game reads: far above anything the asset generator makes,
    // low enough that the pictures and sounds decoded from the largest files stay in memory.
    static uint64_t MaxBytes(Kind kind);
    // "picture", "sound", "music", "font", "script", "replay" or "settings", for messages.
    static const char* KindName(Kind kind);

    RegularFile() = default;
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // False with Why() set when the path is missing, unreadable, not a regular file or larger
    // than the kind allows.
    bool Open(const char* path, Kind kind);
    bool IsOpen() const { return fd >= 0; }
    uint64_t Size() const { return size; }
    // The whole file; false with Why() set when a read fails.
    bool ReadAll(std::vector<unsigned char>& out);
    // Hands the open descriptor to the caller, who closes it; -1 when not open.
    int Release();
    void Close();
    // Why the last Open or ReadAll failed, in a few words.
    const std::string& Why() const { return why; }

private:
    bool Refuse(const std::string& reason);

    int fd = -1;
    uint64_t size = 0;
    std::string why;
};
