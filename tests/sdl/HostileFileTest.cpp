// Files under dat/ that are missing, damaged or not files at all: each load fails at once with
// one line naming the file and the reason, and never waits on a FIFO or reads a device without
// end. The whole game meets the same files in tests/e2e/hostile_files.sh.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "RegularFile.h"
#include "platform.h"
#include "sdl/Backend.h"
#include "sdl/PictureHeader.h"

namespace {

// The same name gives the same path in every test of this file, so the makers below must clear or
// reuse what an earlier test left there.
std::string TempPath(const std::string& name) { return ::testing::TempDir() + "kiritou_hostile_" + name; }

// The unlink comes first because the path may still hold a FIFO or a link: opening a FIFO for
// writing waits for a reader, and writing through a link would change its target.
void WriteFile(const std::string& path, const std::string& bytes) {
    unlink(path.c_str());
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string WriteBytes(const std::string& name, const std::string& bytes) {
    std::string path = TempPath(name);
    WriteFile(path, bytes);
    return path;
}

// What stands where a file should: each maker returns the path.
std::string Missing() {
    std::string path = TempPath("missing");
    unlink(path.c_str());
    return path;
}
// When an earlier test has already made the folder, mkdir fails and the path still names a folder,
// so the result is not needed.
std::string Folder() {
    std::string path = TempPath("folder");
    mkdir(path.c_str(), 0700);
    return path;
}
// No one ever opens the other end, so a plain blocking open for reading would hang the test
// instead of failing it.
std::string Fifo() {
    std::string path = TempPath("fifo");
    unlink(path.c_str());
    mkfifo(path.c_str(), 0600);
    return path;
}
// The path itself is a link, so the expected reason, "a device", holds only if the type is judged
// after following it. Reading it would never reach an end.
std::string EndlessDevice() {
    std::string path = TempPath("zero");
    unlink(path.c_str());
    symlink("/dev/zero", path.c_str());
    return path;
}
// The link exists but its target is never created, so it must be reported just like a missing
// file.
std::string DanglingLink() {
    std::string path = TempPath("dangling");
    unlink(path.c_str());
    symlink(TempPath("nowhere").c_str(), path.c_str());
    return path;
}
// Sparse: 8 GB that take no room on the disk.
std::string Huge() {
    std::string path = WriteBytes("huge", "1,0,");
    truncate(path.c_str(), 8LL << 30);
    // 8LL << 30 is 8589934592 bytes, the 8192 MB of the expected message; the LL keeps the shift
    // from overflowing an int.
    return path;
}

struct StandIn {
    const char* name;
    std::string (*make)();
    const char* why;
};

// The reason in the last row names the script bound, so that row fits only opens that use this
// bound.
const StandIn kStandIns[] = {
    {"missing", Missing, "No such file or directory"},
    {"folder", Folder, "a folder, not a file"},
    {"FIFO", Fifo, "a FIFO, not a regular file"},
    {"/dev/zero", EndlessDevice, "a device, not a regular file"},
    {"dangling link", DanglingLink, "No such file or directory"},
    {"8 GB", Huge, "8192 MB, larger than the 1 MB a script file may have"},
};

TEST(RegularFile, RefusesWhatIsNotARegularFileOfSaneSizeAndSaysWhy) {
    for (const StandIn& s : kStandIns) {
        RegularFile file;
        EXPECT_FALSE(file.Open(s.make().c_str(), RegularFile::Kind::Script)) << s.name;
        EXPECT_EQ(file.Why(), s.why) << s.name;
        EXPECT_FALSE(file.IsOpen()) << s.name;
    }
    // An ordinary file must still open and give back its bytes unchanged, which shows that the
    // refusals above are not a refusal of everything.
    RegularFile file;
    ASSERT_TRUE(file.Open(WriteBytes("plain", "1,0,abc\n").c_str(), RegularFile::Kind::Script)) << file.Why();
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(file.ReadAll(bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "1,0,abc\n");
}

TEST(RegularFile, EachKindHasItsOwnBound) {
    std::string path = WriteBytes("sized", "");
    // The size is 16777217 bytes. The message gives whole megabytes, so both of its numbers read
    // 16 although the file is too large. The content does not matter, as nothing is read.
    truncate(path.c_str(), (16LL << 20) + 1);  // one byte over a sound's bound
    RegularFile file;
    EXPECT_FALSE(file.Open(path.c_str(), RegularFile::Kind::Sound));
    EXPECT_EQ(file.Why(), "16 MB, larger than the 16 MB a sound file may have");
    // The same object is opened again, first after a refusal and then while it holds a file, so
    // Open has to cope with both states.
    EXPECT_TRUE(file.Open(path.c_str(), RegularFile::Kind::Music));
    EXPECT_TRUE(file.Open(path.c_str(), RegularFile::Kind::Picture));
}

TEST(DataFile, StandInsForTheScriptFailToOpenWithALineNamingThem) {
    for (const StandIn& s : kStandIns) {
        std::string path = s.make();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(OpenDataFile(path.c_str(), 0), 0) << s.name;
        // The whole captured output is compared, so a second line or any other chatter fails the
        // test too.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "kiritou: cannot open data file " + path + ": " + s.why + "\n")
            << s.name;
    }
}

// A PNG signature and header chunk claiming the given size (the check needs no more).
std::string PngHeader(uint32_t width, uint32_t height, uint32_t chunkLength = 13, const char* type = "IHDR") {
    // The result is 33 bytes: 8 of signature, 4 of length, 4 of type, 13 of header data and 4 of
    // CRC. One byte less is already an incomplete header.
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    // PNG numbers are big-endian, so the highest byte goes first: 960 is 0x3C0 and becomes 00 00
    // 03 C0.
    auto put32 = [&](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((v >> shift) & 255));
    };
    put32(chunkLength);
    bytes += type;
    put32(width), put32(height);
    // The explicit length is needed because the literal holds zero bytes, at which a plain C
    // string would end.
    bytes += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
    put32(0);                                         // a CRC the check does not read
    return bytes;
}

TEST(PictureHeader, PassesPngsUpTo4096PerSideAndNothingElse) {
    struct Case {
        std::string bytes;
        bool passes;
        std::string why;
    };
    // The rows sit on the edges: 4096 passes and 4097 does not, on either side of the picture.
    // 0x80000000 must be reported as 2147483648, so a side may not turn negative on the way. The
    // cut to 32 bytes is one short of a full header.
    const Case cases[] = {
        {PngHeader(1, 1), true, ""},
        {PngHeader(4096, 4096), true, ""},
        {PngHeader(960, 720), true, ""},
        {PngHeader(4097, 16), false, "its header claims 4097x16 pixels, more than the 4096x4096 a picture may have"},
        {PngHeader(16, 65535), false, "its header claims 16x65535 pixels, more than the 4096x4096 a picture may have"},
        {PngHeader(0x80000000u, 1), false,
         "its header claims 2147483648x1 pixels, more than the 4096x4096 a picture may have"},
        {PngHeader(0, 7), false, "its header claims an empty picture, 0x7"},
        {PngHeader(8, 8).substr(0, 32), false, "a PNG picture without its header"},
        {PngHeader(8, 8, 12), false, "a PNG picture without its header"},
        {PngHeader(8, 8, 13, "IDAT"), false, "a PNG picture without its header"},
        {std::string("\xFF\xD8\xFF\xE0", 4) + std::string(40, '\0'), false, "not a PNG picture"},  // JPEG
        {"", false, "not a PNG picture"},
    };
    for (const Case& c : cases) {
        int width = -1, height = -1;
        std::string why;
        bool passes = PictureHeader::Check(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(),
                                           width, height, why);
        EXPECT_EQ(passes, c.passes) << c.why;
        EXPECT_EQ(why, c.why);
    }
    // The loop checks only verdict and reason. Here the sides themselves are checked, with
    // different values so that swapped ones would show.
    int width = 0, height = 0;
    std::string why;
    std::string header = PngHeader(960, 720);
    ASSERT_TRUE(
        PictureHeader::Check(reinterpret_cast<const unsigned char*>(header.data()), header.size(), width, height, why));
    EXPECT_EQ(width, 960);
    EXPECT_EQ(height, 720);
}

class HostileLoads : public ::testing::Test {
protected:
    void SetUp() override {
        // Headless mode has to be chosen before PlatformInit. If the assertion fails, the test
        // body is skipped but TearDown still runs.
        platform_hooks::SetHeadless(true);
        ASSERT_EQ(PlatformInit(), 0) << PlatformLastError();
    }
    void TearDown() override { PlatformEnd(); }
};

// 69 bytes that claim a 65535 x 65535 picture: decoded, they would cost 17 GB.
TEST_F(HostileLoads, APictureClaimingAHugeSizeIsRefusedBeforeDecoding) {
    // The 33 header bytes and 36 zeros make a tiny file, so the bound on file size cannot catch
    // it; only the size claimed in the header can.
    std::string path = WriteBytes("huge.png", PngHeader(65535, 65535) + std::string(36, '\0'));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(LoadImageFile(path.c_str(), 0), -1);
    // The cells start at 7, so finding -1 in them afterwards proves that the failed load wrote
    // every one.
    int32_t cells[4] = {7, 7, 7, 7};
    EXPECT_EQ(LoadImageCells(path.c_str(), 4, 2, 2, 16, 16, cells, 0), -1);
    std::string said = ::testing::internal::GetCapturedStderr();
    const std::string line = "kiritou: cannot load picture " + path +
                             ": its header claims 65535x65535 pixels, more than the 4096x4096 a picture may have\n";
    EXPECT_EQ(said.substr(0, line.size()), line);
    // Searching from just past the first line finds only a second copy of it, the one from
    // LoadImageCells.
    EXPECT_NE(said.find(line, line.size()), std::string::npos);  // the sheet says so too
    for (int32_t cell : cells) EXPECT_EQ(cell, -1);
}

TEST_F(HostileLoads, PicturesThatAreNotFilesFailWithTheirReason) {
    for (const StandIn& s : kStandIns) {
        if (std::string(s.name) == "8 GB") continue;  // a picture's bound differs; RegularFile covers it
        std::string path = s.make();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(LoadImageFile(path.c_str(), 0), -1) << s.name;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "kiritou: cannot load picture " + path + ": " + s.why + "\n");
    }
}

// Without a device the sounds are decoded all the same, so a file the game cannot play is never
// reported as played.
TEST_F(HostileLoads, SoundsThatCannotBeDecodedFailAlsoWithoutADevice) {
    std::vector<std::string> started;
    // The observer gets `started` as its context and keeps that pointer, so it has to be removed
    // before the vector goes out of scope.
    platform_hooks::SetSoundObserver(
        [](const char* path, void* context) { static_cast<std::vector<std::string>*>(context)->push_back(path); },
        &started);
    struct Case {
        const char* name;
        std::string path;
        const char* why;  // the start of the reason, where it is ours
    };
    // An ID3 tag and nothing after it: the mixer used to keep the stream of such a file.
    std::string id3Only = std::string("ID3\x03\x00\x00\x00\x00\x00\x0a", 10) + std::string(10, '\0');
    // A tune (under a music folder) is opened for streaming, not decoded whole.
    const std::string music = ::testing::TempDir() + "kiritou_hostile_tunes/music/";
    std::filesystem::create_directories(music);
    const std::string tuneOfATag = music + "tag.mp3", emptyTune = music + "empty.mp3";
    // The tag's last size byte is 0x0a, so it claims 10 bytes, exactly the zeros that follow; no
    // sound data remains after it.
    WriteFile(tuneOfATag, std::string("ID3\x03\x00\x00\x00\x00\x00\x0a", 10) + std::string(10, '\0'));
    WriteFile(emptyTune, "");
    const Case cases[] = {
        {"missing", Missing(), "No such file or directory"},
        {"folder", Folder(), "a folder, not a file"},
        {"FIFO", Fifo(), "a FIFO, not a regular file"},
        {"/dev/zero", EndlessDevice(), "a device, not a regular file"},
        {"empty", WriteBytes("empty.wav", ""), ""},
        {"a tune, only a tag", tuneOfATag, ""},
        {"an empty tune", emptyTune, ""},
        {"random", WriteBytes("random.wav", std::string("RIFF\x13\x37\xca\xfe junk that is no sound at all", 37)), ""},
        {"only a tag", WriteBytes("tag.mp3", id3Only), ""},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        int32_t sound = LoadSoundFile(c.path.c_str(), 3, -1);
        std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(sound, -1) << c.name;
        // Playing the failed handle must not reach the observer, which the empty `started`
        // confirms after the loop.
        PlaySoundHandle(sound, kPlayOnce, 1);
        const std::string kind = c.path.find("/music/") != std::string::npos ? "music " : "sound ";
        const std::string line = "kiritou: cannot load " + kind + c.path + ": " + c.why;
        EXPECT_EQ(said.substr(0, line.size()), line) << c.name;
        EXPECT_EQ(said.find("NULL src"), std::string::npos) << said;
        // One newline, together with the matching start, means that each failure printed a single
        // line.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    EXPECT_TRUE(started.empty());
    platform_hooks::SetSoundObserver(nullptr, nullptr);
}

}  // namespace
