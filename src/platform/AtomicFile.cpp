#include "AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* at = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        at += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

// The rename itself is only on the disk once the folder is; a folder that cannot be opened
// or flushed (some file systems refuse) costs nothing but that guarantee.
void FlushFolder(const std::string& folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

// A temporary file of a write that never finished (the game killed, the power cut between the
// write and the rename) would stay hidden beside the file for ever. Those of `name` old enough
// that no writer can still be filling them are removed before the next one is made; a young one
// may belong to another copy of the game writing at this moment, and is left alone.
void SweepLeftovers(const std::string& folder, const std::string& name) {
    constexpr time_t kOldEnough = 10 * 60;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const std::string prefix = "." + name + ".";
    const time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view candidate(entry->d_name);
        // The suffix is mkostemp's six characters.
        if (candidate.size() != prefix.size() + 6 || candidate.substr(0, prefix.size()) != prefix) continue;
        struct stat info {};
        const std::string path = folder + "/" + std::string(candidate);
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (now - info.st_mtime >= kOldEnough) ::unlink(path.c_str());
    }
    ::closedir(dir);
}

}  // namespace

bool AtomicFile::Write(const std::string& path, std::string_view bytes, std::string& error) {
    AtomicFile file;
    if (!file.Begin(path, error)) return false;
    if (!WriteAll(file.fd, bytes)) {
        error = std::string("cannot write ") + file.temp + ": " + std::strerror(errno);
        file.Abandon();
        return false;
    }
    return file.Commit(error);
}

AtomicFile::~AtomicFile() { Abandon(); }

bool AtomicFile::Begin(const std::string& path, std::string& error) {
    Abandon();
    target = path;
    // Only a file is replaced: a rename would put the new bytes in place of a device, a FIFO or
    // whatever else has the name (and, run as root, of /dev/full itself).
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        error = "cannot write " + path + ": " + (S_ISDIR(info.st_mode) ? "a folder" : "not a regular file") +
                " has its name";
        return false;
    }
    SweepLeftovers(FolderOf(path), NameOf(path));
    // Hidden and unique, beside the file it replaces: the rename stays within one file system,
    // and two writers of the same file never share a temporary one.
    std::string pattern = FolderOf(path) + "/." + NameOf(path) + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot write ") + path + ": " + std::strerror(errno);
        return false;
    }
    temp = name.data();
    // mkostemp makes the file readable by its owner only; what the player keeps is readable as
    // any file of theirs would be.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    return true;
}

bool AtomicFile::Commit(std::string& error) {
    if (fd < 0 && temp.empty()) {
        error = "nothing to write";
        return false;
    }
    if (fd < 0) {
        // The writer closed the descriptor it was given; open the file again to flush it.
        fd = ::open(temp.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) {
            error = std::string("cannot write ") + target + ": " + std::strerror(errno);
            Abandon();
            return false;
        }
    }
    const bool flushed = ::fsync(fd) == 0;
    const int flushError = errno;
    const bool closed = ::close(fd) == 0;
    const int closeError = errno;
    fd = -1;
    if (!flushed || !closed) {
        error = std::string("cannot write ") + target + ": " + std::strerror(flushed ? closeError : flushError);
        Abandon();
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        error = std::string("cannot write ") + target + ": " + std::strerror(errno);
        Abandon();
        return false;
    }
    temp.clear();
    FlushFolder(FolderOf(target));
    return true;
}

void AtomicFile::Abandon() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    if (!temp.empty()) ::unlink(temp.c_str());
    temp.clear();
}
