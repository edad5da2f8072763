#include "ReplayRecorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/AtomicFile.h"

namespace fs = std::filesystem;

namespace {

constexpr char kExtension[] = ".replay";
constexpr char kStampPattern[] = "dddd-dd-dd_dd-dd-dd";
constexpr size_t kStampBytes = sizeof kStampPattern - 1;
constexpr int kMaxSameSecond = 99;
constexpr auto kWriteEvery = std::chrono::milliseconds(500);
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// A browser page has one thread, and its files are in memory: each change of keys is written
// at once, on the game's thread.
constexpr bool kWriterThread = false;
#else
constexpr bool kWriterThread = true;
#endif

// The number after the date and time, 1 for none: 2025-01-31_21-05-09-2.replay is the second
// replay started in that second.
int SameSecondNumber(const std::string& name) {
    if (name[kStampBytes] == '.') return 1;
    return std::atoi(name.c_str() + kStampBytes + 1);
}

}  // namespace

ReplayRecorder::~ReplayRecorder() {
    if (started) Finish(recorded);
}

bool ReplayRecorder::IsReplayName(const std::string& name) {
    const size_t extension = sizeof kExtension - 1;
    if (name.size() < kStampBytes + extension || name.compare(name.size() - extension, extension, kExtension) != 0)
        return false;
    for (size_t i = 0; i < kStampBytes; ++i) {
        bool digit = name[i] >= '0' && name[i] <= '9';
        if (kStampPattern[i] == 'd' ? !digit : name[i] != kStampPattern[i]) return false;
    }
    const std::string suffix = name.substr(kStampBytes, name.size() - extension - kStampBytes);
    if (suffix.empty()) return true;
    if (suffix.size() < 2 || suffix.size() > 3 || suffix[0] != '-') return false;
    return std::all_of(suffix.begin() + 1, suffix.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool ReplayRecorder::Older(const std::string& a, const std::string& b) {
    int order = a.compare(0, kStampBytes, b, 0, kStampBytes);
    if (order != 0) return order < 0;
    return SameSecondNumber(a) < SameSecondNumber(b);
}

std::string ReplayRecorder::SameSecondName(const std::string& stamp, int n, const char* extension) {
    std::string name = stamp;
    if (n > 1) name.append("-").append(std::to_string(n));
    return name.append(extension);
}

void ReplayRecorder::Start(const std::string& into, const Replay::Header& replayHeader, std::time_t now) {
    if (started) return;
    folder = into;
    header = replayHeader;
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
    stamp = text;
    started = true;
    if (kWriterThread) {
        writer = std::thread([this] { Write(); });
    } else {
        Open();
    }
}

// A run with no key held is no line; a mark (frame 0 to the frame marked) is one.
void ReplayRecorder::Push(const InputLine& run) {
    if (run.first > 0 && run.keys == 0 && run.pad == 0) return;
    size_t at = head.load(std::memory_order_relaxed);
    if (overflowed.load(std::memory_order_relaxed) || at - tail.load(std::memory_order_acquire) >= kQueued) {
        overflowed.store(true, std::memory_order_relaxed);
        return;
    }
    queue[at % kQueued] = run;
    head.store(at + 1, std::memory_order_release);
    if (!kWriterThread) Drain();
}

// The run held so far ends here, so that the lines written go up to this frame; a key held on
// goes on in a line of its own.
void ReplayRecorder::Mark() {
    Push(current);
    current = InputLine{};
    Push(InputLine{0, recorded, 0, 0});
}

void ReplayRecorder::Record(int32_t frame, uint16_t keys, uint16_t pad) {
    if (!started) return;
    recorded = frame;
    if (current.last > 0 && frame == current.last + 1 && keys == current.keys && pad == current.pad) {
        current.last = frame;
    } else {
        Push(current);
        current = InputLine{frame, frame, keys, pad};
    }
    if (frame % kMarkEvery == 0) Mark();
}

void ReplayRecorder::Flush() {
    if (!started) return;
    Mark();
    {
        std::lock_guard<std::mutex> lock(mutex);
        hurry.store(true, std::memory_order_release);
    }
    wake.notify_one();
}

void ReplayRecorder::Finish(int32_t frameCount, const char* ending, const Replay::Ended& howEnded) {
    if (!started) {
        if (ending) std::fprintf(stderr, "kiritou: %s\n", ending);
        return;
    }
    started = false;
    Push(current);
    current = InputLine{};
    {
        std::lock_guard<std::mutex> lock(mutex);
        frames = frameCount;
        how = howEnded;
        finishing.store(true, std::memory_order_release);
    }
    wake.notify_one();
    if (kWriterThread) {
        writer.join();
    } else {
        Drain();
        Close();
    }
    if (!path.empty() && !stopped)
        std::fprintf(stderr, "kiritou: %s%sthe replay of this run is %s\n", ending ? ending : "", ending ? "; " : "",
                     path.c_str());
    else if (ending)
        std::fprintf(stderr, "kiritou: %s\n", ending);
}

// Nothing worth keeping was written: the file goes.
void ReplayRecorder::Fail(const std::string& why) {
    if (failed || stopped) return;
    failed = true;
    std::fprintf(stderr, "kiritou: no replay of this run: %s\n", why.c_str());
    if (file >= 0) ::close(file);
    file = -1;
    if (!path.empty()) {
        std::error_code ignored;
        fs::remove(path, ignored);
    }
    path.clear();
}

// The lines on the disk are kept: the replay plays to the last whole one.
void ReplayRecorder::Stop(const std::string& why) {
    if (failed || stopped) return;
    if (written == 0) return Fail(why);
    stopped = true;
    std::fprintf(stderr, "kiritou: the replay %s stops at frame %d: %s\n", path.c_str(), written, why.c_str());
    if (file >= 0) ::close(file);
    file = -1;
}

// Written and flushed to the disk; false with errno set when any of it was not.
bool ReplayRecorder::Append(const std::string& bytes) {
    const char* at = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t put = ::write(file, at, left);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        at += put;
        left -= static_cast<size_t>(put);
    }
    return ::fdatasync(file) == 0;
}

bool ReplayRecorder::Open() {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return Fail("cannot make the folder " + folder + ": " + error.message()), false;
    return true;
}

// The replay appears under its name with its first lines already in it, written beside it and
// linked into place, so that no replay is ever seen empty or without a frame, and never over
// another replay.
bool ReplayRecorder::Create(const std::string& bytes) {
    std::string pattern = (fs::path(folder) / ".replay.XXXXXX").string();
    file = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (file < 0) return Fail("cannot write in " + folder + ": " + std::strerror(errno)), false;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(file, 0666 & ~mask);
    bool linked = false;
    if (Append(bytes)) {
        for (int n = 1; n <= kMaxSameSecond && !linked; ++n) {
            path = (fs::path(folder) / SameSecondName(stamp, n, kExtension)).string();
            linked = ::link(pattern.c_str(), path.c_str()) == 0;
            if (!linked && (errno == EMLINK || errno == EPERM || errno == ENOSYS || errno == EOPNOTSUPP)) {
                // A file system without hard links (the browser's among them): the written
                // file is renamed onto the name, and only onto a free one.
                struct stat taken {};
                if (::lstat(path.c_str(), &taken) == 0) {
                    errno = EEXIST;
                    continue;
                }
                linked = ::rename(pattern.c_str(), path.c_str()) == 0;
            }
            if (!linked && errno != EEXIST) break;
        }
    }
    const std::string why = std::strerror(errno);
    ::unlink(pattern.c_str());
    if (!linked) {
        path.clear();
        return Fail("cannot write a replay in " + folder + ": " + why), false;
    }
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    Prune();
    return true;
}

void ReplayRecorder::Prune() const {
    std::error_code error;
    std::vector<std::string> names;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (IsReplayName(name) && it->is_regular_file(error)) names.push_back(name);
    }
    if (names.size() <= static_cast<size_t>(kKept)) return;
    std::sort(names.begin(), names.end(), Older);
    for (size_t i = 0; i + kKept < names.size(); ++i) fs::remove(fs::path(folder) / names[i], error);
}

// Of the marks in the queue only the last is written: one a drain says how far the lines go.
void ReplayRecorder::Drain() {
    const size_t end = head.load(std::memory_order_acquire);
    const size_t begin = tail.load(std::memory_order_relaxed);
    size_t lastMark = end;
    for (size_t at = begin; at != end; ++at)
        if (queue[at % kQueued].first == 0) lastMark = at;
    lines.clear();
    int32_t upTo = written;
    for (size_t at = begin; at != end; ++at) {
        const InputLine& run = queue[at % kQueued];
        if (run.first > 0) {
            lines.append(run.Format()).append("\n");
            upTo = run.last;
        } else if (at == lastMark && run.last > upTo) {
            lines.append(Replay::ProgressLine(run.last)).append("\n");
            upTo = run.last;
        }
    }
    tail.store(end, std::memory_order_release);
    if (file < 0 && !failed && !lines.empty()) {
        if (Create(Replay::HeaderLine(header) + "\n" + lines)) written = upTo;
    } else if (file >= 0 && !lines.empty()) {
        if (Append(lines))
            written = upTo;
        else
            Stop(std::string("cannot write: ") + std::strerror(errno));
    }
    if (overflowed.load(std::memory_order_relaxed))
        Stop("writing fell " + std::to_string(kQueued) + " changes of keys behind the game");
}

void ReplayRecorder::Write() {
    Open();
    for (;;) {
        bool done = false;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait_for(lock, kWriteEvery, [this] {
                return finishing.load(std::memory_order_acquire) || hurry.load(std::memory_order_acquire);
            });
            done = finishing.load(std::memory_order_acquire);
            hurry.store(false, std::memory_order_relaxed);
        }
        Drain();
        if (done) break;
    }
    Close();
}

// The closed replay, its closing line after the lines appended, is put in place whole: until the
// rename the appended file stays as it is, playable to its last whole line.
void ReplayRecorder::Close() {
    if (failed || stopped) return;
    if (file < 0) {  // no key held, and too short for a mark
        if (frames >= 1 && Create(Replay::HeaderLine(header) + "\n" + Replay::EndLine(frames, how) + "\n")) {
            ::close(file);
            file = -1;
        }
        return;
    }
    if (frames < 1) {  // a run closed before its first frame has nothing to replay
        ::close(file);
        file = -1;
        std::error_code ignored;
        fs::remove(path, ignored);
        path.clear();
        return;
    }
    std::string whole;
    const off_t size = ::lseek(file, 0, SEEK_END);
    bool read = size > 0;
    if (read) {
        whole.resize(static_cast<size_t>(size));
        for (size_t at = 0; read && at < whole.size();) {
            const ssize_t got = ::pread(file, whole.data() + at, whole.size() - at, static_cast<off_t>(at));
            if (got < 0 && errno == EINTR) continue;
            read = got > 0;
            if (read) at += static_cast<size_t>(got);
        }
    }
    if (!read) return Stop(std::string("cannot read it back to close it: ") + std::strerror(errno));
    whole.append(Replay::EndLine(frames, how)).append("\n");
    std::string error;
    if (!AtomicFile::Write(path, whole, error)) return Stop("cannot close it: " + error);
    ::close(file);
    file = -1;
}
