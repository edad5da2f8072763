// Data files as the conversation script uses them: lines of Shift-JIS text and "%d,%d," scans.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform.h"

namespace {

std::string WriteFixture(const std::string& name, const std::string& bytes) {
    std::string path = ::testing::TempDir() + "kiritou_datafile_" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

// 春眠 in Shift-JIS, then a CRLF line, a long line and a last line without a break.
const std::string kScript = std::string("\x8f\x74\x96\xb0\n") + "ab\r\n" + "0123456789ABCDEF\n" + "end";

TEST(DataFile, ReadsLinesShorterAndLongerThanTheBuffer) {
    int32_t file = OpenDataFile(WriteFixture("lines", kScript).c_str(), 0);
    ASSERT_NE(file, 0);
    char buffer[8];
    EXPECT_EQ(ReadDataLine(buffer, sizeof buffer, file), 4);
    EXPECT_STREQ(buffer, "\x8f\x74\x96\xb0");  // 春眠, bytes kept as they are
    EXPECT_EQ(ReadDataLine(buffer, sizeof buffer, file), 2);
    EXPECT_STREQ(buffer, "ab");  // the CR of CRLF is not part of the line
    EXPECT_EQ(ReadDataLine(buffer, sizeof buffer, file), 7);
    EXPECT_STREQ(buffer, "0123456");  // size - 1 bytes; the rest of the line is dropped
    EXPECT_EQ(ReadDataLine(buffer, sizeof buffer, file), 3);
    EXPECT_STREQ(buffer, "end");
    std::memcpy(buffer, "KEEP", 5);
    EXPECT_EQ(ReadDataLine(buffer, sizeof buffer, file), -1);
    EXPECT_STREQ(buffer, "KEEP");  // the end of the file writes nothing
    CloseDataFile(file);
}

TEST(DataFile, ScansNumbersSeparatedByCommas) {
    int32_t file = OpenDataFile(WriteFixture("scan", "12,-3,\n 7,8,\n").c_str(), 0);
    ASSERT_NE(file, 0);
    int a = 0, b = 0;
    EXPECT_EQ(ScanDataFile(file, "%d,%d,", &a, &b), 2);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, -3);
    EXPECT_EQ(ScanDataFile(file, "%d,%d,", &a, &b), 2);  // %d skips the line break and blank
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 8);
    a = b = 99;
    EXPECT_EQ(ScanDataFile(file, "%d,%d,", &a, &b), -1);
    EXPECT_EQ(a, 99);  // the end of the file assigns nothing
    EXPECT_EQ(b, 99);
    CloseDataFile(file);
}

TEST(DataFile, AScanStopsAtTheFirstMismatch) {
    int32_t file = OpenDataFile(WriteFixture("mismatch", "5;6,").c_str(), 0);
    int a = 0, b = 42;
    EXPECT_EQ(ScanDataFile(file, "%d,%d,", &a, &b), 1);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 42);
    CloseDataFile(file);
}

TEST(DataFile, HandlesThatAreNotOpenReadNothing) {
    std::string path = WriteFixture("closed", "1,2,\nline\n");
    int32_t closed = OpenDataFile(path.c_str(), 0);
    CloseDataFile(closed);
    for (int32_t handle : {int32_t{0}, closed, int32_t{-1}, int32_t{999}}) {
        char buffer[8] = "KEEP";
        int a = 77;
        EXPECT_EQ(ReadDataLine(buffer, sizeof buffer, handle), -1) << handle;
        EXPECT_STREQ(buffer, "KEEP") << handle;
        EXPECT_EQ(ScanDataFile(handle, "%d,", &a), -1) << handle;
        EXPECT_EQ(a, 77) << handle;
    }
    EXPECT_EQ(OpenDataFile((::testing::TempDir() + "kiritou_no_such_file").c_str(), 0), 0);
}

}  // namespace
