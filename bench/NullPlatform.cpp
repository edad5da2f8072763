// A platform that does nothing: every drawing and sound call returns at once, so a benchmark
// linked with it measures the game logic alone. Handles are counted up; random numbers come
// from the shared generator.
#include <cstring>

#include "platform.h"

namespace {
// One counter serves pictures, cells, fonts and sounds alike, so a number is not reused across
// kinds. It starts at 1, so 0 is not handed out as a handle.
int32_t nextHandle = 1;
// Seeded with a constant, so runs that never call SetRandomSeed draw the same sequence.
uint64_t randomState = platform_detail::SeedState(1);
const char* injectedKeys = nullptr;  // a script's keys, as the sdl backend takes them
int injectedPad = 0;
}  // namespace

void SetRunWhileInactive(int) {}
void SetWindowResizable(int, int) {}
void SetLogFileEnabled(int) {}
void SetFullScreenResolution(int) {}
void SetWindowIconResource(int) {}
void SetWindowTitle(const char*) {}
void SetWindowedMode(int) {}
void SetScreenMode(int, int, int, int) {}
int PlatformInit() { return 0; }
int PlatformEnd() { return 0; }
const char* PlatformLastError() { return ""; }
void SetDrawTargetBackBuffer() {}
int PumpMessages() { return 0; }
int PresentFrame() { return 0; }
int ClearScreen() { return 0; }
// Time stands still here: a loop that waits for this value to advance would not end.
int32_t NowMilliseconds() { return 0; }
void SleepMilliseconds(int) {}
int RandomUpTo(int max) { return platform_detail::UniformUpTo(randomState, max); }

Colour MakeColor(int r, int g, int b) {
    // Each channel keeps its low 8 bits and is not clamped, so 256 becomes 0. Red lands in bits 16
    // to 23: (255, 128, 0) gives 0xFF8000.
    return (static_cast<Colour>(r & 255) << 16) | (static_cast<Colour>(g & 255) << 8) | static_cast<Colour>(b & 255);
}
int32_t LoadImageFile(const char*, int) { return nextHandle++; }
int LoadImageCells(const char*, int total, int, int, int, int, int32_t* out, int) {
    // The caller's array needs room for total handles. They are consecutive: with the counter at
    // 5, a total of 8 writes 5 to 12.
    for (int i = 0; i < total; ++i) out[i] = nextHandle++;
    return 0;
}
void DrawImageAt(int, int, int32_t, int) {}
void DrawImageAtF(float, float, int32_t, int) {}
void DrawImageMirroredF(float, float, int32_t, int) {}
void DrawImageRotatedF(float, float, double, double, int32_t, int, int, int) {}
void DrawImageQuadF(float, float, float, float, float, float, float, float, int32_t, int) {}
void DrawRectangle(int, int, int, int, Colour, int) {}
void DrawLineSegment(int, int, int, int, Colour, int) {}
void SetBlendMode(int, int) {}
void SetBilinear(int) {}
void SetClipArea(int, int, int, int) {}

int32_t CreateTextFont(const char*, int, int, int, int, int, int, int) { return nextHandle++; }
void DrawTextWithFont(int, int, const char*, Colour, int32_t, Colour, int) {}
void DrawTextDefaultFont(int, int, const char*, Colour, Colour) {}
void DrawTextFormatted(int, int, Colour, int32_t, const char*, ...) {}
void DrawTextFormattedDefaultFont(int, int, Colour, const char*, ...) {}
// The text itself is not read; a length of 5 gives 40.
int TextWidthDefaultFont(const char*, int length, int) { return length * 8; }
void PrintOnScreen(const char*, ...) {}

int32_t LoadSoundFile(const char*, int, int) { return nextHandle++; }
void SetSoundVolume(int, int32_t) {}
void PlaySoundHandle(int32_t, int, int) {}
void StopSoundHandle(int32_t) {}

int GetAllKeyStates(char* keys) {
    if (injectedKeys) {
        // The pointer is kept, not the keys, so the script's 256 bytes must outlive its use, and
        // changes to them show at the next call.
        std::memcpy(keys, injectedKeys, 256);
    } else {
        std::memset(keys, 0, 256);
    }
    return 0;
}
int GetPadButtons(int) { return injectedPad; }

namespace platform_hooks {
void SetHeadless(bool) {}
void SetRandomSeed(uint32_t seed) { randomState = platform_detail::SeedState(seed); }
void SetInjectedInput(const char* keys, int padBits) {
    injectedKeys = keys;
    // Null keys also zero the pad, so both injected inputs end together.
    injectedPad = keys ? padBits : 0;
}
bool SaveScreenshot(const char*) { return false; }
int64_t HelperCpuNanoseconds() { return 0; }
// Widened before multiplying, since a 32-bit product would overflow past 2,147,483 milliseconds,
// about 36 minutes.
int64_t NowMicroseconds() { return int64_t{NowMilliseconds()} * 1000; }
void SleepUntilMicroseconds(int64_t) {}
void SetPlainDrawing(bool) {}
void SetRandomObserver(RandomObserver, void*) {}
void SetSoundObserver(SoundObserver, void*) {}
void ReuseLoadsOfReplacedGame() {}
bool PreparesTexts() { return false; }
void PrepareText(const char*, Colour, int32_t, Colour) {}
}  // namespace platform_hooks
