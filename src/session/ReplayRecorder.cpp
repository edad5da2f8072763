#include "ReplayRecorder.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr char kExtension[] = ".replay";
constexpr char kStampPattern[] = "dddd-dd-dd_dd-dd-dd";
constexpr size_t kStampBytes = sizeof kStampPattern - 1;
constexpr int kMaxSameSecond = 99;
constexpr auto kWriteEvery = std::chrono::milliseconds(100);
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
    if (started) Finish(current.last);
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

void ReplayRecorder::Push(const InputLine& run) {
    if (run.keys == 0 && run.pad == 0) return;  // no line: nothing held
    size_t at = head.load(std::memory_order_relaxed);
    if (overflowed.load(std::memory_order_relaxed) || at - tail.load(std::memory_order_acquire) >= kQueued) {
        overflowed.store(true, std::memory_order_relaxed);
        return;
    }
    queue[at % kQueued] = run;
    head.store(at + 1, std::memory_order_release);
    if (!kWriterThread) Drain();
}

void ReplayRecorder::Record(int32_t frame, uint16_t keys, uint16_t pad) {
    if (!started) return;
    if (current.last > 0 && frame == current.last + 1 && keys == current.keys && pad == current.pad) {
        current.last = frame;
        return;
    }
    Push(current);
    current = InputLine{frame, frame, keys, pad};
}

void ReplayRecorder::Finish(int32_t frameCount) {
    if (!started) return;
    started = false;
    Push(current);
    current = InputLine{};
    {
        std::lock_guard<std::mutex> lock(mutex);
        frames = frameCount;
        finishing.store(true, std::memory_order_release);
    }
    wake.notify_one();
    if (kWriterThread) {
        writer.join();
    } else {
        Drain();
        Close();
    }
    if (!path.empty()) std::fprintf(stderr, "kiritou: the replay of this run is %s\n", path.c_str());
}

void ReplayRecorder::Fail(const std::string& why) {
    if (failed) return;
    failed = true;
    std::fprintf(stderr, "kiritou: no replay of this run: %s\n", why.c_str());
    if (file) std::fclose(file);
    file = nullptr;
    if (!path.empty()) {
        std::error_code ignored;
        fs::remove(path, ignored);
    }
    path.clear();
}

bool ReplayRecorder::Open() {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return Fail("cannot make the folder " + folder + ": " + error.message()), false;
    for (int n = 1; n <= kMaxSameSecond && !file; ++n) {
        std::string name = SameSecondName(stamp, n, kExtension);
        path = (fs::path(folder) / name).string();
        file = std::fopen(path.c_str(), "wx");  // never over another replay
        if (!file && errno != EEXIST) break;
    }
    if (!file) {
        std::string why = "cannot write " + path + ": " + std::strerror(errno);
        path.clear();
        return Fail(why), false;
    }
    std::fprintf(file, "%s\n", Replay::HeaderLine(header).c_str());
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

void ReplayRecorder::Drain() {
    size_t end = head.load(std::memory_order_acquire);
    for (size_t at = tail.load(std::memory_order_relaxed); at != end; ++at) {
        if (file) std::fprintf(file, "%s\n", queue[at % kQueued].Format().c_str());
        tail.store(at + 1, std::memory_order_release);
    }
    if (overflowed.load(std::memory_order_relaxed))
        Fail("writing " + path + " fell " + std::to_string(kQueued) + " changes of keys behind the game");
    if (file && std::fflush(file) != 0) Fail("cannot write " + path + ": " + std::strerror(errno));
}

void ReplayRecorder::Write() {
    Open();
    for (;;) {
        bool done = false;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait_for(lock, kWriteEvery, [this] { return finishing.load(std::memory_order_acquire); });
            done = finishing.load(std::memory_order_acquire);
        }
        Drain();
        if (done) break;
    }
    Close();
}

void ReplayRecorder::Close() {
    if (!file) return;
    if (frames < 1) {  // a run closed before its first frame has nothing to replay
        std::fclose(file);
        file = nullptr;
        std::error_code ignored;
        fs::remove(path, ignored);
        path.clear();
        return;
    }
    std::fprintf(file, "%s\n", Replay::EndLine(frames).c_str());
    bool written = std::ferror(file) == 0;
    if (std::fclose(file) != 0) written = false;
    file = nullptr;
    if (!written) Fail("cannot write " + path + ": " + std::strerror(errno));
}
