// Recording backend for tests: every drawing and sound call is kept with its arguments, in
// order; keys, pad, clock and random numbers are set by the test; nothing touches the disk
// except the data-file operations.
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <map>

#include "DisplayLost.h"
#include "platform.h"

namespace {

// Keeps everything the backend pretends to be in one State, reached through S(). The platform
// functions append what they were asked to do to its call list and answer from its handles, keys,
// clock and random queue; the functions in rec fill those beforehand and read the results
// afterwards. All operations share the one list, so a test can check the order of a draw against a
// sound or a presented frame. The state outlives a single test: marks, counters and handles carry
// over until Reset.
struct Handle {
    std::string path;
    int volume = 255;
};

// Reset assigns a freshly built State, so the initialisers here are also the values after a reset;
// a new field needs one too.
struct State {
    std::vector<rec::Call> calls;
    std::map<int32_t, Handle> handles;
    // Counts up and is not reused before Reset, so handles stay clear of -1 and of the data files'
    // 1..64.
    int32_t nextHandle = 100;
    char keys[256] = {};
    // Kept apart from `keys` because a tap shows up in ReadLiveInput alone; GetAllKeyStates does
    // not look here.
    char tapped[256] = {};
    int pad = 0;
    uint32_t clock = 0;        // unsigned, so a test may run it over the 31-bit wrap
    int32_t microseconds = 0;  // into the clock's present millisecond, 0..999
    std::deque<int> queuedRandom;
    uint64_t randomState = platform_detail::SeedState(1);
    // Being in the map is what marks a path; the bool stored with it is not consulted.
    std::map<std::string, bool> missing;
    bool allMissing = false;
    int endAfterPumps = 0;
    int pumps = 0;
    int presents = 0;
    // Borrowed, not copied: the caller's 256 bytes must stay alive until the pointer is replaced.
    // Non-null also means that injection is on, for the pad as well as the keys.
    const char* injectedKeys = nullptr;
    int injectedPad = 0;
    platform_hooks::RandomObserver randomObserver = nullptr;
    void* randomContext = nullptr;
    platform_hooks::SoundObserver soundObserver = nullptr;
    void* soundContext = nullptr;
    platform_hooks::WindowKeys windowKeys;
    bool fullScreen = false;
    platform_hooks::PadLayout padLayout;
    int musicFactor = 100;
    int soundFactor = 100;
    platform_hooks::WindowPlace windowPlace;
    int largestScale = 1;
    bool frameHeld = false;
    void (*pumpCallback)(int pump, void* context) = nullptr;
    void* pumpContext = nullptr;
};

// Built at the first call, so it is ready however early that comes. Reset assigns into the same
// object, so a State& held across it stays valid.
State& S() {
    static State state;
    return state;
}

// Appending may move the stored calls, so a reference to one Call must not be kept across further
// operations; a reference to the list itself may.
void Record(const char* op, std::vector<double> num, std::string text = {}) {
    S().calls.push_back(rec::Call{op, std::move(num), std::move(text)});
}

bool IsMissing(const std::string& path) { return S().allMissing || S().missing.count(path) > 0; }

// Loading a path twice gives two handles with separate volumes; HandleFor tells them apart by
// order of loading.
int32_t NewHandle(const std::string& path) {
    int32_t h = S().nextHandle++;
    S().handles[h] = Handle{path, 255};
    return h;
}

// A failed load is recorded too, so num[0] is either the new handle or -1. Failure uses up no
// handle number.
int32_t LoadResource(const char* op, const char* path) {
    if (IsMissing(path)) {
        std::fprintf(stderr, "kiritou: cannot load %s\n", path);
        Record(op, {-1}, path);
        return -1;
    }
    int32_t h = NewHandle(path);
    Record(op, {static_cast<double>(h)}, path);
    return h;
}

// Texts beyond 1023 bytes are cut, as vsnprintf keeps the last byte of the buffer for the NUL. The
// caller still owns `args` and ends it.
std::string Format(const char* format, va_list args) {
    char buffer[1024];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    return buffer;
}

}  // namespace

// --- set-up and loop -------------------------------------------------------------------
void SetRunWhileInactive(int on) { Record("SetRunWhileInactive", {double(on)}); }
void SetWindowResizable(int on, int fit) { Record("SetWindowResizable", {double(on), double(fit)}); }
void SetLogFileEnabled(int on) { Record("SetLogFileEnabled", {double(on)}); }
void SetFullScreenResolution(int policy) { Record("SetFullScreenResolution", {double(policy)}); }
void SetWindowIconResource(int resource) { Record("SetWindowIconResource", {double(resource)}); }
void SetWindowTitle(const char* title) { Record("SetWindowTitle", {}, title); }
void SetWindowedMode(int on) { Record("SetWindowedMode", {double(on)}); }
void SetScreenMode(int w, int h, int bits, int rate) {
    Record("SetScreenMode", {double(w), double(h), double(bits), double(rate)});
}
int PlatformInit() {
    Record("PlatformInit", {});
    return 0;
}
int PlatformEnd() {
    Record("PlatformEnd", {});
    return 0;
}
const char* PlatformLastError() { return ""; }
void SetDrawTargetBackBuffer() { Record("SetDrawTargetBackBuffer", {}); }

// The count rises before the callback, which therefore sees 1 on the first pump, and whatever the
// callback records follows this PumpMessages entry. The end is tested last, so a callback can call
// EndAfterPumps and stop this very pump. With a count of 3, pumps 1 and 2 return 0 and pump 3 and
// later ones return 1.
int PumpMessages() {
    State& s = S();
    ++s.pumps;
    Record("PumpMessages", {});
    if (s.pumpCallback) s.pumpCallback(s.pumps, s.pumpContext);
    return (s.endAfterPumps > 0 && s.pumps >= s.endAfterPumps) ? 1 : 0;
}
// Counted apart from the list, so PresentCount still holds after ClearCalls.
int PresentFrame() {
    ++S().presents;
    Record("PresentFrame", {});
    return 0;
}
int ClearScreen() {
    Record("ClearScreen", {});
    return 0;
}
// Dropping the top bit keeps the result non-negative: a clock of 0x80000005 reads as 5.
int32_t NowMilliseconds() { return static_cast<int32_t>(S().clock & 0x7FFFFFFFu); }
// Goes into the list as "Sleep", the name SleepUntilMicroseconds uses as well. A wait of 0 or less
// is recorded but leaves the clock alone.
void SleepMilliseconds(int ms) {
    Record("Sleep", {double(ms)});
    if (ms > 0) S().clock += static_cast<uint32_t>(ms);
}

int RandomUpTo(int max) {
    State& s = S();
    int value;
    if (!s.queuedRandom.empty()) {
        // A queued value is returned as it is, even above `max`, and the generator does not
        // advance for it.
        value = s.queuedRandom.front();
        s.queuedRandom.pop_front();
    } else {
        value = platform_detail::UniformUpTo(s.randomState, max);
    }
    Record("RandomUpTo", {double(max), double(value)});
    if (s.randomObserver) s.randomObserver(max, value, s.randomContext);
    return value;
}

// --- pictures and drawing ---------------------------------------------------------------
Colour MakeColor(int r, int g, int b) {
    // Each part is taken modulo 256, not clamped: (255, 128, 0) gives 0xFF8000, while a red of 256
    // becomes 0.
    return (static_cast<Colour>(r & 255) << 16) | (static_cast<Colour>(g & 255) << 8) | static_cast<Colour>(b & 255);
}

int32_t LoadImageFile(const char* path, int) { return LoadResource("LoadImageFile", path); }

int LoadImageCells(const char* path, int total, int columns, int rows, int w, int h, int32_t* out, int) {
    bool missing = IsMissing(path);
    if (missing) std::fprintf(stderr, "kiritou: cannot load %s\n", path);
    // Cells are stored as path#0, path#1 and so on, the names HandleFor needs to find them; the
    // missing mark is looked up under the plain path. The handles are not among the recorded
    // numbers.
    for (int i = 0; i < total; ++i) out[i] = missing ? -1 : NewHandle(std::string(path) + "#" + std::to_string(i));
    Record("LoadImageCells", {double(total), double(columns), double(rows), double(w), double(h)}, path);
    return missing ? -1 : 0;
}

void DrawImageAt(int x, int y, int32_t image, int transparent) {
    Record("DrawImageAt", {double(x), double(y), double(image), double(transparent)});
}
// Floats widen to double without change, so a coordinate of 0.1f must be compared with 0.1f, not
// with 0.1.
void DrawImageAtF(float x, float y, int32_t image, int transparent) {
    Record("DrawImageAtF", {x, y, double(image), double(transparent)});
}
void DrawImageMirroredF(float x, float y, int32_t image, int transparent) {
    Record("DrawImageMirroredF", {x, y, double(image), double(transparent)});
}
void DrawImageRotatedF(float cx, float cy, double scale, double angle, int32_t image, int transparent, int flipX,
                       int flipY) {
    Record("DrawImageRotatedF",
           {cx, cy, scale, angle, double(image), double(transparent), double(flipX), double(flipY)});
}
void DrawImageQuadF(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, int32_t image,
                    int transparent) {
    Record("DrawImageQuadF", {x1, y1, x2, y2, x3, y3, x4, y4, double(image), double(transparent)});
}
void DrawRectangle(int x1, int y1, int x2, int y2, Colour colour, int filled) {
    Record("DrawRectangle", {double(x1), double(y1), double(x2), double(y2), double(colour), double(filled)});
}
void DrawLineSegment(int x1, int y1, int x2, int y2, Colour colour, int thickness) {
    Record("DrawLineSegment", {double(x1), double(y1), double(x2), double(y2), double(colour), double(thickness)});
}
void SetBlendMode(int mode, int parameter) { Record("SetBlendMode", {double(mode), double(parameter)}); }
void SetBilinear(int on) { Record("SetBilinear", {double(on)}); }
void SetClipArea(int x1, int y1, int x2, int y2) {
    Record("SetClipArea", {double(x1), double(y1), double(x2), double(y2)});
}

// --- text -------------------------------------------------------------------------------
int32_t CreateTextFont(const char* face, int size, int thickness, int type, int, int, int, int) {
    // A face marked through MarkMissing still loads; fonts fail under MarkAllMissing alone.
    if (S().allMissing) {
        Record("CreateTextFont", {-1, double(size), double(thickness), double(type)}, face);
        return -1;
    }
    int32_t h = NewHandle(face);
    Record("CreateTextFont", {double(h), double(size), double(thickness), double(type)}, face);
    return h;
}
void DrawTextWithFont(int x, int y, const char* text, Colour colour, int32_t font, Colour edge, int vertical) {
    Record("DrawTextWithFont", {double(x), double(y), double(colour), double(font), double(edge), double(vertical)},
           text);
}
void DrawTextDefaultFont(int x, int y, const char* text, Colour colour, Colour edge) {
    Record("DrawTextDefaultFont", {double(x), double(y), double(colour), double(edge)}, text);
}
void DrawTextFormatted(int x, int y, Colour colour, int32_t font, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = Format(format, args);
    va_end(args);
    Record("DrawTextFormatted", {double(x), double(y), double(colour), double(font)}, text);
}
void DrawTextFormattedDefaultFont(int x, int y, Colour colour, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = Format(format, args);
    va_end(args);
    Record("DrawTextFormattedDefaultFont", {double(x), double(y), double(colour)}, text);
}
// Eight pixels a byte: a stand-in width that tests can compute by hand.
int TextWidthDefaultFont(const char* text, int length, int) {
    (void)text;
    // Takes the caller's byte count without looking at the text: three two-byte characters are 6
    // bytes, so 48 pixels.
    return length * 8;
}
void PrintOnScreen(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = Format(format, args);
    va_end(args);
    Record("PrintOnScreen", {}, text);
}

// --- sound ------------------------------------------------------------------------------
int32_t LoadSoundFile(const char* path, int, int) { return LoadResource("LoadSoundFile", path); }
// An unknown handle changes no volume, yet the call is recorded. The volume is stored unclamped,
// as VolumeOf will return it.
void SetSoundVolume(int volume, int32_t sound) {
    auto it = S().handles.find(sound);
    if (it != S().handles.end()) it->second.volume = volume;
    Record("SetSoundVolume", {double(volume), double(sound)});
}
void PlaySoundHandle(int32_t sound, int type, int fromStart) {
    Record("PlaySoundHandle", {double(sound), double(type), double(fromStart)}, rec::PathOf(sound));
    // Playing a failed handle (-1) is recorded above but not reported to the observer, since no
    // sound would start.
    if (sound >= 0 && S().soundObserver) S().soundObserver(rec::PathOf(sound).c_str(), S().soundContext);
}
void StopSoundHandle(int32_t sound) { Record("StopSoundHandle", {double(sound)}, rec::PathOf(sound)); }

// --- input ------------------------------------------------------------------------------
int GetAllKeyStates(char* keys) {
    // Injected keys replace the test's own keys altogether; the two are not merged.
    const char* source = S().injectedKeys ? S().injectedKeys : S().keys;
    for (int i = 0; i < 256; ++i) keys[i] = source[i];
    return 0;
}
int GetPadButtons(int) { return S().injectedKeys ? S().injectedPad : S().pad; }

// --- hooks ------------------------------------------------------------------------------
namespace platform_hooks {
void SetHeadless(bool) {}
void SetAudioCapture(bool) {}
void MixCapturedAudio(int16_t* stereoOut, int frames) {
    // Two samples a frame, left and right: 100 frames fill 200 values.
    for (int i = 0; i < 2 * frames; ++i) stereoOut[i] = 0;
}
// Values still in the queue come out before the newly seeded sequence.
void SetRandomSeed(uint32_t seed) { S().randomState = platform_detail::SeedState(seed); }
void SetInjectedInput(const char* keys, int padBits) {
    S().injectedKeys = keys;
    S().injectedPad = padBits;
}
bool SaveScreenshot(const char* path) {
    Record("SaveScreenshot", {}, path);
    return false;
}
int64_t HelperCpuNanoseconds() { return 0; }
// Widened before multiplying, since the clock in microseconds does not fit 32 bits. Clock 5 with
// 250 microseconds gives 5250.
int64_t NowMicroseconds() { return int64_t{S().clock} * 1000 + S().microseconds; }
// Recorded as a Sleep of the milliseconds it spans, rounded up.
void SleepUntilMicroseconds(int64_t at) {
    State& s = S();
    const int64_t ahead = at - NowMicroseconds();
    // A time already reached leaves no Sleep in the list.
    if (ahead <= 0) return;
    // From 5250 to 7000 is 1750 ahead, recorded as a Sleep of 2.
    const int64_t spanned = (ahead + 999) / 1000;
    Record("Sleep", {static_cast<double>(spanned)});
    // Set from `at` rather than advanced by the rounded span, so the clock lands exactly on the
    // time asked for: from 5250 to 5300 records a Sleep of 1 but stays in millisecond 5.
    s.clock = static_cast<uint32_t>(at / 1000);
    s.microseconds = static_cast<int32_t>(at % 1000);
}
bool PreparesTexts() { return false; }
void PrepareText(const char*, Colour, int32_t, Colour) {}
void SetPlainDrawing(bool) {}
void SetRandomObserver(RandomObserver observer, void* context) {
    S().randomObserver = observer;
    S().randomContext = context;
}
void SetSoundObserver(SoundObserver observer, void* context) {
    S().soundObserver = observer;
    S().soundContext = context;
}

// No display to lose.
void SetDisplayLostHandler(DisplayLostHandler, void*) {}
// Reads the test's keys and pad even while others are injected. Taps are cleared once read, so
// several taps of a key between two reads show as one.
void ReadLiveInput(char* keys, int* padBits) {
    for (int i = 0; i < 256; ++i) keys[i] = static_cast<char>(S().keys[i] | S().tapped[i]);
    for (char& t : S().tapped) t = 0;
    *padBits = S().pad;
}
WindowKeys TakeWindowKeys() {
    WindowKeys keys = S().windowKeys;
    // Emptied after copying, so a press is reported once.
    S().windowKeys = WindowKeys{};
    return keys;
}
void SetFullScreen(bool on) {
    Record("SetFullScreen", {double(on)});
    S().fullScreen = on;
}
bool FullScreen() { return S().fullScreen; }
void PauseSound(bool paused) { Record("PauseSound", {double(paused)}); }
void SetPadLayout(const PadLayout& layout) { S().padLayout = layout; }
void SetVolumeFactors(int music, int sound) {
    S().musicFactor = music;
    S().soundFactor = sound;
}
void SetWindowPlace(const WindowPlace& place) { S().windowPlace = place; }
WindowPlace CurrentWindowPlace() {
    WindowPlace place = S().windowPlace;
    // The full-screen flag comes from the last SetFullScreen, not from the stored place;
    // WindowPlaceSet returns the place exactly as it was given.
    place.fullScreen = S().fullScreen;
    return place;
}
int LargestWindowScale() { return S().largestScale; }
// Not recorded as calls: the pixels stay the backend's own business.
void HoldFrame() { S().frameHeld = true; }
void ShowHeldFrame() {}
// Nothing is loaded here to be reused: the calls the tests compare stay as they were.
void ReuseLoadsOfReplacedGame() {}
void ReleaseHeldFrame() { S().frameHeld = false; }
void SaveDrawState() { Record("SaveDrawState", {}); }
void RestoreDrawState() { Record("RestoreDrawState", {}); }
}  // namespace platform_hooks

// --- test control -----------------------------------------------------------------------
namespace rec {
// Also drops the observers, the pump callback and the injected input. Handles start at 100 again,
// so one kept from before may then name a different file.
void Reset() { S() = State{}; }
// This is the live list, which goes on growing; copy it to compare before and after.
const std::vector<Call>& Calls() { return S().calls; }
void ClearCalls() { S().calls.clear(); }
std::vector<Call> CallsNamed(const std::string& op) {
    std::vector<Call> out;
    for (const Call& c : S().calls)
        if (c.op == op) out.push_back(c);
    return out;
}
void SetKey(int code, bool down) { S().keys[code & 255] = down ? 1 : 0; }
void TapKey(int code) { S().tapped[code & 255] = 1; }
// Lets go of the pad as well, but leaves pending taps and injected input in place.
void ReleaseAllKeys() {
    for (char& k : S().keys) k = 0;
    S().pad = 0;
}
void SetPad(int bits) { S().pad = bits; }
void SetClock(int32_t ms) { S().clock = static_cast<uint32_t>(ms), S().microseconds = 0; }
// Keeps the microseconds within the millisecond, which SetClock zeroes.
void AdvanceClock(int32_t ms) { S().clock += static_cast<uint32_t>(ms); }
void AdvanceClockMicroseconds(int32_t us) {
    State& s = S();
    // Whole milliseconds carry into the clock: 700 plus 600 makes 1300, one millisecond more and
    // 300 left.
    const int64_t to = s.microseconds + int64_t{us};
    s.clock += static_cast<uint32_t>(to / 1000);
    s.microseconds = static_cast<int32_t>(to % 1000);
}
void QueueRandom(int value) { S().queuedRandom.push_back(value); }
size_t QueuedRandomLeft() { return S().queuedRandom.size(); }
void MarkMissing(const std::string& path) { S().missing[path] = true; }
// Turning this off leaves the paths marked one by one still missing.
void MarkAllMissing(bool on) { S().allMissing = on; }
std::string PathOf(int32_t handle) {
    auto it = S().handles.find(handle);
    return it == S().handles.end() ? std::string() : it->second.path;
}
int VolumeOf(int32_t sound) {
    auto it = S().handles.find(sound);
    return it == S().handles.end() ? -1 : it->second.volume;
}
int32_t HandleFor(const std::string& path, int nth) {
    // The map runs in ascending handle order, which is the order of loading. `nth` drops only on a
    // matching path: with 1, the first match takes it to 0 and the second is returned.
    for (const auto& [h, info] : S().handles)
        if (info.path == path && nth-- == 0) return h;
    return -1;
}
// Compared with all pumps since the last Reset, not with those after this call.
void EndAfterPumps(int count) { S().endAfterPumps = count; }
int PresentCount() { return S().presents; }
void PressWindowKeys(const platform_hooks::WindowKeys& keys) {
    S().windowKeys.pause += keys.pause;
    S().windowKeys.fullScreen += keys.fullScreen;
    S().windowKeys.screenshot += keys.screenshot;
    S().windowKeys.padMenu += keys.padMenu;
    S().windowKeys.padLost += keys.padLost;
    S().windowKeys.focusLost += keys.focusLost;
    // A set of bits, not a count: adding button 2 twice would give 4 + 4 = 8, which is button 3.
    S().windowKeys.padPressed |= keys.padPressed;
}
void OnPump(void (*callback)(int pump, void* context), void* context) {
    S().pumpCallback = callback;
    S().pumpContext = context;
}
bool IsFullScreen() { return S().fullScreen; }
platform_hooks::PadLayout PadLayoutSet() { return S().padLayout; }
int MusicFactor() { return S().musicFactor; }
int SoundFactor() { return S().soundFactor; }
platform_hooks::WindowPlace WindowPlaceSet() { return S().windowPlace; }
bool FrameHeld() { return S().frameHeld; }
void SetLargestWindowScale(int scale) { S().largestScale = scale; }
}  // namespace rec
