// Writes a file so that a crash, a kill, a power cut or a full disk never leaves it
// half-written: the bytes go to a temporary file in the same folder, are flushed to the disk
// and only then renamed over the old file, which stays as it was when anything fails. Used for
// everything the game keeps for the player: settings, records, replays, screenshots.
#pragma once

#include <string>
#include <string_view>

class AtomicFile {
public:
    // The whole file at once; false, with a few words in `error`, when it could not be written
    // (the old file, if any, is then untouched).
    static bool Write(const std::string& path, std::string_view bytes, std::string& error);

    // For writers that want a file of their own to write into (a PNG encoder): Begin makes the
    // temporary file, the writer fills TempPath(), Commit flushes it and puts it in place of
    // `path`. A file neither committed nor abandoned is removed by the destructor.
    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool Begin(const std::string& path, std::string& error);
    const std::string& TempPath() const { return temp; }
    // The temporary file's descriptor, open for writing; -1 before Begin or after Commit.
    int Descriptor() const { return fd; }
    bool Commit(std::string& error);
    void Abandon();

private:
    std::string target;
    std::string temp;
    int fd = -1;
};
