#include "RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr uint64_t kMiB = 1024 * 1024;

// What stands in a file's place when it is not a regular file.
const char* NotAFile(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder, not a file";
    if (S_ISFIFO(mode)) return "a FIFO, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a regular file";
    if (S_ISSOCK(mode)) return "a socket, not a regular file";
    return "not a regular file";
}

std::string Amount(uint64_t bytes) {
    if (bytes >= kMiB) return std::to_string(bytes / kMiB) + " MB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

uint64_t RegularFile::MaxBytes(Kind kind) {
    switch (kind) {
        case Kind::Picture:
            return 64 * kMiB;  // a picture is at most 4096 x 4096 anyway
        case Kind::Sound:
            return 16 * kMiB;  // decoded whole: a minute and a half of CD sound as WAV
        case Kind::Music:
            return 32 * kMiB;  // half an hour of MP3
        case Kind::Font:
            return 256 * kMiB;  // read a glyph at a time, never whole
        case Kind::Script:
            return 1 * kMiB;  // some ten thousand lines
        case Kind::Replay:
            return 16 * kMiB;  // read whole; a day of play is far less
        case Kind::Settings:
            return 64 * 1024;  // a few lines of names and values
    }
    return 0;
}

const char* RegularFile::KindName(Kind kind) {
    switch (kind) {
        case Kind::Picture:
            return "picture";
        case Kind::Sound:
            return "sound";
        case Kind::Music:
            return "music";
        case Kind::Font:
            return "font";
        case Kind::Script:
            return "script";
        case Kind::Replay:
            return "replay";
        case Kind::Settings:
            return "settings";
    }
    return "file";
}

RegularFile::~RegularFile() { Close(); }

bool RegularFile::Refuse(const std::string& reason) {
    Close();
    why = reason;
    return false;
}

bool RegularFile::Open(const char* path, Kind kind) {
    Close();
    why.clear();
    const uint64_t maxBytes = MaxBytes(kind);
    // Looked at before it is opened: opening some devices does something by itself.
    struct stat info {};
    if (stat(path, &info) != 0) return Refuse(std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return Refuse(NotAFile(info.st_mode));
    // Non-blocking, should a FIFO have taken the file's place since.
    fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Refuse(std::strerror(errno));
    if (fstat(fd, &info) != 0) return Refuse(std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return Refuse(NotAFile(info.st_mode));
    size = static_cast<uint64_t>(info.st_size);
    if (size > maxBytes)
        return Refuse(Amount(size) + ", larger than the " + Amount(maxBytes) + " a " + KindName(kind) +
                      " file may have");
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return true;
}

bool RegularFile::ReadAll(std::vector<unsigned char>& out) {
    out.clear();
    if (fd < 0) return false;
    out.resize(static_cast<size_t>(size));
    size_t got = 0;
    // Never more than the size seen at opening, which the bound has passed: a file that grows
    // meanwhile is read as it was.
    while (got < out.size()) {
        ssize_t n = read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.clear();
            return Refuse(std::strerror(errno));
        }
        if (n == 0) break;  // it shrank meanwhile
        got += static_cast<size_t>(n);
    }
    out.resize(got);
    return true;
}

int RegularFile::Release() {
    int released = fd;
    fd = -1;
    return released;
}

void RegularFile::Close() {
    if (fd >= 0) close(fd);
    fd = -1;
    size = 0;
}
