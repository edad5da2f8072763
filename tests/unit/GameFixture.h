#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "ResetSingletons.h"
#include "app/Game.h"
#include "app/Keyboard.h"
#include "app/Pad.h"
#include "formats/Cp932.h"
#include "platform.h"

namespace testutil {

inline std::string Utf8(const std::string& sjis) {
    std::string out;
    return Cp932(Cp932::Way::ToUtf8).Convert(sjis, out, false) ? out : "<not CP932>";
}

inline std::string Sjis(const std::string& utf8) {
    std::string out;
    return Cp932(Cp932::Way::FromUtf8).Convert(utf8, out, false) ? out : "<not UTF-8>";
}

// Writes `bytes` to `path`, making its folders.
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string Number(double v) {
    char buffer[32];
    if (v == std::floor(v))
        std::snprintf(buffer, sizeof buffer, "%.0f", v);
    else
        std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

// "Op(n,n,...) text", the text turned into UTF-8 so that expectations read as the player sees them.
inline std::string Describe(const rec::Call& call) {
    std::string s = call.op;
    s.append("(");
    for (size_t i = 0; i < call.num.size(); ++i) s.append(i ? "," : "").append(Number(call.num[i]));
    s.append(")");
    if (!call.text.empty()) s.append(" ").append(Utf8(call.text));
    return s;
}

inline std::string Call(const std::string& op, std::initializer_list<double> num, const std::string& utf8 = {}) {
    return Describe(rec::Call{op, num, {}}).append(utf8.empty() ? "" : " ").append(utf8);
}

inline const Colour kWhite = 0xFFFFFF;
inline const Colour kGrey150 = 0x969696;
inline const Colour kGrey100 = 0x646464;

inline std::string Text(int x, int y, Colour colour, int32_t font, const std::string& utf8) {
    return Call("DrawTextWithFont", {double(x), double(y), double(colour), double(font), 0, 0}, utf8);
}
inline std::string Background(int32_t picture) { return Call("DrawImageAt", {0, 0, double(picture), 0}); }

}  // namespace testutil

// A Game driven frame by frame over the recording backend, run in an empty folder of its own
// so that no battle finds a conversation script unless the test writes one (UseScript).
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        testutil::ResetSingletons();
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "." + test->name();
        for (char& c : name)
            if (c == '/') c = '_';
        startFolder = std::filesystem::current_path();
        folder = std::filesystem::path(::testing::TempDir()) / ("kiritou_game_" + name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        game = std::make_unique<Game>();
    }

    // Data files are not the recording backend's: a battle left open must not hold its script
    // into the next test.
    void TearDown() override {
        game->dialogue.CloseScript();
        std::filesystem::current_path(startFolder);
    }

    // The script the next battle start opens, as Shift-JIS from the UTF-8 given.
    void UseScript(const std::string& utf8) {
        testutil::WriteFile(folder / "dat/text/minmin.txt", testutil::Sjis(utf8));
    }

    // One frame with exactly these keys down; keeps the frame's calls.
    bool Frame(std::initializer_list<int> keys = {}) {
        rec::ReleaseAllKeys();
        for (int k : keys) rec::SetKey(k, true);
        rec::ClearCalls();
        bool keepGoing = game->Update();
        frameCalls = rec::Calls();
        return keepGoing;
    }

    // A press needs a frame with the key up before it.
    void Press(std::initializer_list<int> keys) {
        Frame();
        Frame(keys);
    }

    std::vector<std::string> Named(std::initializer_list<const char*> ops) const {
        std::vector<std::string> out;
        for (const rec::Call& c : frameCalls)
            for (const char* op : ops)
                if (c.op == op) out.push_back(testutil::Describe(c));
        return out;
    }
    std::vector<std::string> Drawn() const {
        return Named({"DrawImageAt", "DrawImageRotatedF", "DrawTextWithFont", "DrawTextFormatted",
                      "DrawTextFormattedDefaultFont", "PrintOnScreen"});
    }
    std::vector<std::string> Sounds() const { return Named({"PlaySoundHandle", "StopSoundHandle"}); }

    std::unique_ptr<Game> game;
    std::vector<rec::Call> frameCalls;
    std::filesystem::path startFolder;
    std::filesystem::path folder;
};

// Sound calls as the recording backend describes them (with the sound's path).
inline std::string Played(const char* path, int32_t handle, int type) {
    return testutil::Call("PlaySoundHandle", {double(handle), double(type), 1}, path);
}
inline std::string Stopped(const char* path, int32_t handle) {
    return testutil::Call("StopSoundHandle", {double(handle)}, path);
}
