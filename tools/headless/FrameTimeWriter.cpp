/*
 * Measures the processor time between Start and Stop and writes it as one text line per frame.
 * Start must come before each Stop, which subtracts its reading. A write error is remembered
 * rather than reported at once, and Close gives the verdict.
 */
#include "FrameTimeWriter.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform.h"

FrameTimeWriter::~FrameTimeWriter() { Close(); }

bool FrameTimeWriter::Open(const std::string& path) {
    file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "kiritou-headless: cannot write the frame times %s: %s\n", path.c_str(),
                     std::strerror(errno));
        return false;
    }
    return true;
}

int64_t FrameTimeWriter::CpuNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec + platform_hooks::HelperCpuNanoseconds();
}

void FrameTimeWriter::Start() { startedAt = CpuNanoseconds(); }

void FrameTimeWriter::Stop(int frame) {
    if (!file) return;
    // Adding 500 rounds to the nearest microsecond: 1499 ns gives 1, 1500 ns gives 2.
    long long micros = (CpuNanoseconds() - startedAt + 500) / 1000;
    if (std::fprintf(file, "%d %lld\n", frame, micros) < 0) Fail();
}

// The first failure says why; later ones follow from it.
void FrameTimeWriter::Fail() {
    if (!failed) why = std::strerror(errno);
    failed = true;
}

bool FrameTimeWriter::Close() {
    if (!file) return !failed;
    // Buffered lines may reach the disk only here, so a full disk can show up this late.
    if (std::fclose(file) != 0) Fail();
    file = nullptr;
    return !failed;
}
