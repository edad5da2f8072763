// The operations the game calls for its window, drawing, sound, input, random numbers and
// data files. The game logic sees only this header; a backend supplies the definitions:
//   sdl        the real one (window or offscreen), over SDL2 and its companions;
//   recording  for tests: records every call, fakes clock, keys, pad and random numbers.
//
// Contract shared by every backend:
//   - handles are int32; a failed picture, font or sound load gives -1, a failed data file 0;
//     drawing or playing a failed handle does nothing;
//   - texts are NUL-terminated Shift-JIS (code page 932) byte strings;
//   - coordinates are pixels of the 960 x 720 back buffer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#if defined(__GNUC__)
#define KIRITOU_PRINTF(fmtIndex, firstArg) __attribute__((format(printf, fmtIndex, firstArg)))
#else
#define KIRITOU_PRINTF(fmtIndex, firstArg)
#endif

// ---------------------------------------------------------------------------------------
// Set-up, called by the entry point in this order before PlatformInit.
void SetRunWhileInactive(int on);
void SetWindowResizable(int on, int fit);
void SetLogFileEnabled(int on);
void SetFullScreenResolution(int policy);
void SetWindowIconResource(int resource);
void SetWindowTitle(const char* sjisTitle);
void SetWindowedMode(int on);
void SetScreenMode(int width, int height, int colourBits, int refreshRate);

int PlatformInit();  // 0 = up; otherwise PlatformLastError() says why
int PlatformEnd();   // releases every handle, closes the window
const char* PlatformLastError();
void SetDrawTargetBackBuffer();

// ---------------------------------------------------------------------------------------
// Frame loop.
int PumpMessages();              // nonzero when the program must end (window closed)
int PresentFrame();              // 0 = success
int ClearScreen();               // 0 = success; black
int32_t NowMilliseconds();       // 31-bit millisecond tick count
void SleepMilliseconds(int ms);  // the system's millisecond sleep, to a tick; 0 only yields

// ---------------------------------------------------------------------------------------
// Random numbers: uniform 0..max inclusive; the game's only random source.
int RandomUpTo(int max);

// ---------------------------------------------------------------------------------------
// Pictures and drawing.
using Colour = uint32_t;
Colour MakeColor(int r, int g, int b);

int32_t LoadImageFile(const char* path, int unused);
// Cuts `total` equal cells row by row into `handlesOut`; 0 on success, -1 on failure (then
// every handle written is -1).
int LoadImageCells(const char* path, int total, int columns, int rows, int cellWidth, int cellHeight,
                   int32_t* handlesOut, int unused);

void DrawImageAt(int x, int y, int32_t image, int transparent);
void DrawImageAtF(float x, float y, int32_t image, int transparent);
void DrawImageMirroredF(float x, float y, int32_t image, int transparent);
// Centred at (cx, cy), scaled, turned clockwise on screen by `angle` radians.
void DrawImageRotatedF(float cx, float cy, double scale, double angle, int32_t image, int transparent, int flipX,
                       int flipY);
// Stretched onto the corners top-left, top-right, bottom-right, bottom-left.
void DrawImageQuadF(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, int32_t image,
                    int transparent);
void DrawRectangle(int x1, int y1, int x2, int y2, Colour colour, int filled);
void DrawLineSegment(int x1, int y1, int x2, int y2, Colour colour, int thickness = 1);

enum BlendMode { kBlendNone = 0, kBlendAlpha = 1, kBlendAdd = 2 };
void SetBlendMode(int mode, int parameter);
void SetBilinear(int on);
void SetClipArea(int x1, int y1, int x2, int y2);

// ---------------------------------------------------------------------------------------
// Text.
int32_t CreateTextFont(const char* sjisFace, int size, int thickness, int fontType, int charSet, int edgeSize,
                       int italic, int handle);
void DrawTextWithFont(int x, int y, const char* sjisText, Colour colour, int32_t font, Colour edgeColour, int vertical);
void DrawTextDefaultFont(int x, int y, const char* sjisText, Colour colour, Colour edgeColour = 0);
void DrawTextFormatted(int x, int y, Colour colour, int32_t font, const char* format, ...) KIRITOU_PRINTF(5, 6);
void DrawTextFormattedDefaultFont(int x, int y, Colour colour, const char* format, ...) KIRITOU_PRINTF(4, 5);
int TextWidthDefaultFont(const char* sjisText, int lengthInBytes, int vertical);
// Formatted text added to a console that is drawn over every later frame.
void PrintOnScreen(const char* format, ...) KIRITOU_PRINTF(1, 2);

// ---------------------------------------------------------------------------------------
// Sound. Types for PlaySoundHandle:
enum PlayType { kPlayOnce = 1, kPlayLoop = 3 };
int32_t LoadSoundFile(const char* path, int buffers, int unused);
void SetSoundVolume(int volume, int32_t sound);  // 0..255
void PlaySoundHandle(int32_t sound, int type, int fromStart);
void StopSoundHandle(int32_t sound);

// ---------------------------------------------------------------------------------------
// Input.
int GetAllKeyStates(char* keys256);  // DirectInput scan codes, nonzero = down
int GetPadButtons(int pad);          // bit 0 down, 1 left, 2 right, 3 up, 4 + k button k + 1

// ---------------------------------------------------------------------------------------
// Data files (shared by every backend; they read the disk).
int32_t OpenDataFile(const char* path, int unused);  // 0 on failure
void CloseDataFile(int32_t file);
// Rest of the current line, at most size - 1 bytes, NUL-terminated; the line break is
// consumed but not stored. At the end of the file, or on a handle that is not open, writes
// nothing and returns -1.
int ReadDataLine(char* buffer, int size, int32_t file);
// Reads from the current position by `format`, which knows %d, white space (skips any) and
// literal bytes. Returns the number of values assigned; -1 at the end of the file or on a
// handle that is not open, when nothing is assigned.
int ScanDataFile(int32_t file, const char* format, ...);

// ---------------------------------------------------------------------------------------
// Shared by the backends.
namespace platform_detail {
// Our own generator (PCG32): uniform integer 0..max inclusive, without modulo bias.
int UniformUpTo(uint64_t& state, int max);
uint64_t SeedState(uint32_t seed);
}  // namespace platform_detail

// ---------------------------------------------------------------------------------------
// Hooks for the headless runner and tools. The game itself never calls these.
namespace platform_hooks {

// Before PlatformInit: no window or sound device; offscreen software rendering; a virtual
// clock that advances 1000/60 ms per presented frame and sleeps that return at once.
void SetHeadless(bool on);
// Before PlatformInit: the same virtual clock with the window and sound kept (the browser
// page's test mode, which plays a replay as fast as it can).
void SetVirtualClock(bool on);
// Before PlatformInit, with SetHeadless: the sounds are decoded as for the device and mixed
// offline instead, 16-bit stereo at 44100 Hz, taken with MixCapturedAudio; PlatformInit fails
// when they cannot be.
void SetAudioCapture(bool on);
// The next `frames` stereo frames of the captured mix (silence when not capturing).
void MixCapturedAudio(int16_t* stereoOut, int frames);
void SetRandomSeed(uint32_t seed);
// Replaces the keyboard and pad with the given state until called with nullptr.
void SetInjectedInput(const char* keys256, int padBits);
// Writes the current back buffer to a PNG; true on success.
bool SaveScreenshot(const char* path);
// Called for every RandomUpTo and every sound started (with its load path).
using RandomObserver = void (*)(int max, int value, void* context);
using SoundObserver = void (*)(const char* path, void* context);
void SetRandomObserver(RandomObserver observer, void* context);
void SetSoundObserver(SoundObserver observer, void* context);
// Draws every frame the plain way, for comparing: on one thread, nothing prepared ahead,
// nothing skipped; the pixels must be the ones the usual way gives where it does not say
// otherwise.
void SetPlainDrawing(bool on);
// Processor time spent so far by the backend's own helper threads (drawing), in nanoseconds;
// 0 for a backend without any.
int64_t HelperCpuNanoseconds();
// The tick count's own clock in microseconds, for reading the keys as late as a frame allows:
// NowMilliseconds() is NowMicroseconds() / 1000, taken to 31 bits.
int64_t NowMicroseconds();
// Sleeps until NowMicroseconds() reaches `at`; at once if it has.
void SleepUntilMicroseconds(int64_t at);

// For the program around the game: pause, full screen, screenshots and replays.
// The keyboard and first joypad as GetAllKeyStates and GetPadButtons would give them now,
// whatever is injected: keys tapped since the last call count as down once.
void ReadLiveInput(char* keys256, int* padBits);
// Presses of the program's own keys since the last call; the game never reads these keys.
struct WindowKeys {
    int pause = 0;       // Pause or P
    int fullScreen = 0;  // F11 or Alt+Enter
    int screenshot = 0;  // F12
    int padMenu = 0;     // the joypad's Menu button (Back by default) or Guide
    int padLost = 0;     // the joypad the game reads was pulled out
    int focusLost = 0;   // the window lost the keyboard's focus
    int padPressed = 0;  // bit b: joypad button b pressed (KeyNames' numbers: SDL's, then the triggers)
};
WindowKeys TakeWindowKeys();
// The joypad's buttons for Shot, Bomb, Slow, Abort and the menu (KeyNames' numbers), and the
// sticks' dead zone in per cent; the game's pad bits stay where they were, only the buttons
// that set them change.
struct PadLayout {
    int shot = 0, bomb = 1, slow = 9, abort = 6, menu = 4;
    int deadZone = 25;
};
void SetPadLayout(const PadLayout& layout);
// Factors over the game's own volumes, 0..100 per cent, heard at once.
void SetVolumeFactors(int musicPercent, int soundPercent);
// The window: before PlatformInit how it opens, after it where it goes now.
struct WindowPlace {
    int width = 960, height = 720;
    bool placed = false;  // else centred
    int x = 0, y = 0;
    bool fullScreen = false;
};
void SetWindowPlace(const WindowPlace& place);
// Where the window is, its size as a window also while it is full screen; after PlatformEnd,
// where it was last.
WindowPlace CurrentWindowPlace();
// The largest whole multiple of the screen that fits the desktop as a window, at least 1.
int LargestWindowScale();
// The frame as the game drew it, kept aside while something is drawn over it: screenshots
// take the kept frame, and ShowHeldFrame puts it back to draw over afresh.
void HoldFrame();
void ShowHeldFrame();
void ReleaseHeldFrame();
// A borderless window over the whole desktop, the picture letterboxed at the largest size
// (a whole multiple of 960 x 720 when one fits), or the window as it was.
void SetFullScreen(bool on);
bool FullScreen();
void PauseSound(bool paused);  // every sound and the music stop where they are, or go on
// Drawing over a finished frame without disturbing the blend mode, clip area and sampling
// the game left set.
void SaveDrawState();
void RestoreDrawState();
// A new game replaces the one that ran (practice, restart, watching a replay): what the old one
// loaded is taken again by the new one's loads of the same files and fonts instead of being
// loaded anew, so that trying a card a thousand times costs no more than trying it once.
void ReuseLoadsOfReplacedGame();
// Whether PrepareText does anything here: a backend that renders texts ahead of their use.
bool PreparesTexts();
// Renders a text ahead, off the game's thread, as DrawTextWithFont (font > 0) or
// DrawTextDefaultFont (font 0) would draw it, so that its first draw costs no more than later
// ones; the pixels are the same either way. What is handed over at load is rendered once the
// title shows.
void PrepareText(const char* sjisText, Colour colour, int32_t font, Colour edgeColour);
// OpenDataFile without a word on stderr when the file cannot be opened: for reading a file
// ahead, whose trouble the game tells when it opens it itself.
int32_t OpenDataFileQuietly(const char* path);

}  // namespace platform_hooks

// ---------------------------------------------------------------------------------------
// Control of the recording backend (tests only; linked only with that backend).
namespace rec {

struct Call {
    std::string op;           // the operation's name, e.g. "DrawImageRotatedF"
    std::vector<double> num;  // numeric arguments in order (ints, floats and colours exactly)
    std::string text;         // text argument (Shift-JIS bytes; formatted texts as printed)
};

void Reset();  // forgets every handle, call, key, clock value and queued random number
const std::vector<Call>& Calls();
void ClearCalls();
std::vector<Call> CallsNamed(const std::string& op);

void SetKey(int keyCode, bool down);
// Down for one read of the live keyboard only, as a key pressed and let go between two frames.
void TapKey(int keyCode);
void ReleaseAllKeys();
void SetPad(int bits);

void SetClock(int32_t ms);
void AdvanceClock(int32_t ms);              // SleepMilliseconds(ms) also advances it by ms
void AdvanceClockMicroseconds(int32_t us);  // within a millisecond, for NowMicroseconds

// RandomUpTo returns queued values first (in order), then a fixed-seed generator.
void QueueRandom(int value);
size_t QueuedRandomLeft();

// Loads of this path (or of every path) fail with -1 and print one stderr line.
void MarkMissing(const std::string& path);
void MarkAllMissing(bool on);
std::string PathOf(int32_t handle);  // the path or face a handle was made from
int VolumeOf(int32_t sound);
int32_t HandleFor(const std::string& path, int nth = 0);  // nth load of that path, or -1

// PumpMessages returns nonzero from the given call on (0 = never).
void EndAfterPumps(int count);
int PresentCount();

// Program keys that the next TakeWindowKeys reports; each field adds presses.
void PressWindowKeys(const platform_hooks::WindowKeys& keys);
// Called at the start of every PumpMessages with its count from 1 (nullptr: none), so a test
// can press keys between frames.
void OnPump(void (*callback)(int pump, void* context), void* context);
bool IsFullScreen();
// The settings the program around the game last gave the backend.
platform_hooks::PadLayout PadLayoutSet();
int MusicFactor();
int SoundFactor();
platform_hooks::WindowPlace WindowPlaceSet();
bool FrameHeld();
void SetLargestWindowScale(int scale);

}  // namespace rec
