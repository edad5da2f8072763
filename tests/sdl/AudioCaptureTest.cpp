// The headless runner's captured mix: the game's sounds decoded as for the device and mixed
// offline as SDL_mixer mixes them, with three overlapping plays per sound, each sound's
// volume, and saturation after every addition, so that clipping shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "StereoWav.h"
#include "platform.h"

namespace {

// A 16-bit stereo WAV file at 44100 Hz whose frame i holds (left(i), right(i)).
std::string MakeStereoWav(const std::string& name, int frames, const std::function<int16_t(int)>& left,
                          const std::function<int16_t(int)>& right) {
    return WriteStereoWav(::testing::TempDir() + "kiritou_capture_" + name + ".wav", frames, left, right);
}

std::string Constant(const std::string& name, int frames, int16_t value) {
    return MakeStereoWav(
        name, frames, [=](int) { return value; }, [=](int) { return value; });
}

class Captured : public ::testing::Test {
protected:
    void SetUp() override {
        platform_hooks::SetHeadless(true);
        platform_hooks::SetAudioCapture(true);
        ASSERT_EQ(PlatformInit(), 0) << PlatformLastError();
    }
    void TearDown() override {
        PlatformEnd();
        platform_hooks::SetAudioCapture(false);
    }

    int32_t Load(const std::string& path, int volume) {
        int32_t sound = LoadSoundFile(path.c_str(), 3, -1);
        SetSoundVolume(volume, sound);
        return sound;
    }

    // The next `frames` stereo frames of the mix.
    static std::vector<int16_t> Next(int frames) {
        std::vector<int16_t> out(2 * frames, 12345);
        platform_hooks::MixCapturedAudio(out.data(), frames);
        return out;
    }
    // Runs of equal left samples: (value, frames) in order.
    static std::vector<std::pair<int, int>> RunsOf(const std::vector<int16_t>& stereo) {
        std::vector<std::pair<int, int>> runs;
        for (size_t i = 0; i < stereo.size(); i += 2) {
            if (runs.empty() || runs.back().first != stereo[i])
                runs.push_back({stereo[i], 1});
            else
                ++runs.back().second;
        }
        return runs;
    }
};

using Runs = std::vector<std::pair<int, int>>;

// 100 frames of 1000 at full volume: plays add up while they overlap, each ends after its own
// length, and a fourth play restarts the sound's oldest channel.
TEST_F(Captured, PlaysOverlapThreeAtATimeAndAFourthRestartsTheOldest) {
    int32_t sound = Load(Constant("thousand", 100, 1000), 255);
    ASSERT_GE(sound, 0);
    EXPECT_EQ(RunsOf(Next(10)), (Runs{{0, 10}}));
    PlaySoundHandle(sound, kPlayOnce, 1);  // channel 0 from frame 10
    EXPECT_EQ(RunsOf(Next(60)), (Runs{{1000, 60}}));
    PlaySoundHandle(sound, kPlayOnce, 1);  // channel 1 from 70
    EXPECT_EQ(RunsOf(Next(20)), (Runs{{2000, 20}}));
    PlaySoundHandle(sound, kPlayOnce, 1);  // channel 2 from 90
    PlaySoundHandle(sound, kPlayOnce, 1);  // channel 0 again from 90, its first play cut short
    // Channel 1 ends at 170, channel 2 and channel 0 at 190.
    EXPECT_EQ(RunsOf(Next(120)), (Runs{{3000, 80}, {2000, 20}, {0, 20}}));
}

// Volume 200 is 100/128 of full scale and a sample at a volume rounds towards zero. Each
// addition saturates at once, channel by channel: two full plays of 30000 clip at 32767
// before the two plays of -30001 come in, where a sum clipped only at the end would be -2.
TEST_F(Captured, VolumesScaleAndEveryAdditionSaturatesAsTheDeviceMixDoes) {
    int32_t up = Load(Constant("up", 50, 30000), 255);       // channels 0..2
    int32_t down = Load(Constant("down", 50, -30001), 200);  // channels 3..5
    ASSERT_GE(up, 0);
    ASSERT_GE(down, 0);
    PlaySoundHandle(down, kPlayOnce, 1);
    EXPECT_EQ(RunsOf(Next(10)), (Runs{{-23438, 10}}));  // -30001 * 100 / 128 = -23438.3
    SetSoundVolume(255, down);                          // a new volume applies to what plays
    EXPECT_EQ(RunsOf(Next(10)), (Runs{{-30001, 10}}));
    PlaySoundHandle(up, kPlayOnce, 1);
    PlaySoundHandle(up, kPlayOnce, 1);
    PlaySoundHandle(down, kPlayOnce, 1);
    EXPECT_EQ(RunsOf(Next(60)), (Runs{{32767 - 30001 - 30001, 30}, {32767 - 30001, 20}, {0, 10}}));
}

// A looped sound runs on without a gap, left and right in their places, until it is stopped;
// played again it starts from its first frame.
TEST_F(Captured, LoopsRunOnUntilStoppedAndPlaysStartFromTheBeginning) {
    int32_t ramp = Load(MakeStereoWav(
                            "ramp", 100, [](int i) { return int16_t(i); }, [](int i) { return int16_t(-i); }),
                        255);
    ASSERT_GE(ramp, 0);
    PlaySoundHandle(ramp, kPlayLoop, 1);
    std::vector<int16_t> looped = Next(250);
    for (int k = 0; k < 250; ++k) {
        ASSERT_EQ(looped[2 * k], k % 100) << "frame " << k;
        ASSERT_EQ(looped[2 * k + 1], -(k % 100)) << "frame " << k;
    }
    StopSoundHandle(ramp);
    EXPECT_EQ(RunsOf(Next(5)), (Runs{{0, 5}}));
    PlaySoundHandle(ramp, kPlayOnce, 1);
    std::vector<int16_t> again = Next(3);
    EXPECT_EQ(again, (std::vector<int16_t>{0, 0, 1, -1, 2, -2}));
}

}  // namespace
