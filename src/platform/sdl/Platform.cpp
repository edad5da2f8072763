// Set-up, the frame loop, clock, random numbers, sound, input and the runner's hooks.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "AtomicFile.h"
#include "Backend.h"
#include "DisplayLoss.h"
#include "SjisText.h"
#include "X11Name.h"

SdlBackend& Sdl() {
    static SdlBackend backend;
    return backend;
}

namespace {

void SetHints(bool headless) {
    // The window is shown through SDL's software renderer unless SDL_RENDER_DRIVER says
    // otherwise; the machines it runs on have no GPU, and a hidden llvmpipe texture behind the
    // software renderer costs both cores.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
}

void SetWindowIcon(SDL_Window* window) {
    if (kWindowIconPngSize == 0) return;
    SDL_RWops* bytes = SDL_RWFromConstMem(kWindowIconPng, static_cast<int>(kWindowIconPngSize));
    SDL_Surface* icon = bytes ? IMG_Load_RW(bytes, 1) : nullptr;
    if (!icon) {
        std::fprintf(stderr, "kiritou: the built-in window icon is damaged: %s\n", IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

bool Fail(const char* what) {
    Sdl().lastError = std::string(what) + ": " + SDL_GetError();
    return false;
}

bool OpenWindow(SdlBackend& s) {
#if defined(__EMSCRIPTEN__)
    // The page scales the picture itself: the canvas keeps the back buffer's size, pixel for pixel.
    s.resizable = false;
#endif
    Uint32 flags = SDL_WINDOW_SHOWN | (s.resizable ? SDL_WINDOW_RESIZABLE : 0);
    const platform_hooks::WindowPlace& place = s.startPlace;
    const int x = place.placed ? place.x : SDL_WINDOWPOS_CENTERED;
    const int y = place.placed ? place.y : SDL_WINDOWPOS_CENTERED;
    s.window = SDL_CreateWindow(s.title.c_str(), x, y, place.width > 0 ? place.width : s.screenWidth,
                                place.height > 0 ? place.height : s.screenHeight, flags);
    if (!s.window) return Fail("cannot open the window");
    SetX11WindowName(s.window, s.title);
    WatchForDisplayLoss(s.window);
    SetWindowIcon(s.window);
    if (s.presenter.Open(s.window)) return true;
    // No surface of its own: through SDL's renderer, which scales with its own filter.
    s.renderer = SDL_CreateRenderer(s.window, -1, 0);
    if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    if (!s.renderer) return Fail("cannot draw into the window");
    // Letterbox: the picture keeps its shape in a window of any size.
    SDL_RenderSetLogicalSize(s.renderer, s.screenWidth, s.screenHeight);
    s.screenTexture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, s.screenWidth,
                                        s.screenHeight);
    if (!s.screenTexture) return Fail("cannot make the screen texture");
    return true;
}

// Full screen shows the picture at a whole multiple of its size when at least twice its size
// fits, with sharp pixels, as the window surface's path does; otherwise it is scaled smoothly
// to fit.
void FitPicture(SdlBackend& s) {
    if (!s.renderer || !s.screenTexture) return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(s.renderer, &w, &h) != 0) return;
    bool whole = s.fullScreen && w >= 2 * s.screenWidth && h >= 2 * s.screenHeight;
    SDL_RenderSetIntegerScale(s.renderer, whole ? SDL_TRUE : SDL_FALSE);
    SDL_SetTextureScaleMode(s.screenTexture, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

// With no display to talk to, SDL falls back to drivers that show nothing, and the game would
// run unseen until killed. Such a driver is taken only when the player names it.
bool ShowsNothingUnasked() {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    for (const char* unseen : {"offscreen", "dummy", "evdev"})
        if (std::strcmp(driver, unseen) == 0) return true;
    return false;
}

// libwayland says on stderr that it has no runtime folder to find its socket in; with neither
// that nor WAYLAND_DISPLAY it cannot connect anyway, so SDL tries its other drivers only, in its
// own order, and a game with no display at all says so in one line.
void SkipHopelessWayland() {
    if (SDL_getenv("SDL_VIDEODRIVER") || SDL_getenv("WAYLAND_DISPLAY") || SDL_getenv("XDG_RUNTIME_DIR")) return;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (std::strcmp(driver, "wayland") == 0) continue;
        if (!drivers.empty()) drivers += ',';
        drivers += driver;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

bool Start(SdlBackend& s) {
    SetHints(s.headless);
    if (!s.headless) SkipHopelessWayland();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return Fail("cannot start SDL");
    if (!s.headless && ShowsNothingUnasked()) {
        s.lastError =
            "no display: set DISPLAY or WAYLAND_DISPLAY to a running X or Wayland desktop "
            "(or SDL_VIDEODRIVER to a video driver)";
        return false;
    }
    IMG_Init(IMG_INIT_PNG);
    if (TTF_Init() != 0) return Fail("cannot start SDL_ttf");
    if (!s.canvas.Create(s.screenWidth, s.screenHeight)) return Fail("cannot make the back buffer");
    s.canvas.SetSerial(s.plainDrawing);
    if (!s.headless && !OpenWindow(s)) return false;
    s.text.Open();
    SoundBank::Output sound = !s.headless      ? SoundBank::Output::Device
                              : s.captureAudio ? SoundBank::Output::Capture
                                               : SoundBank::Output::Silent;
    if (!s.sounds.Open(sound)) return Fail("cannot decode the sounds for the captured mix");
    s.input.Open(!s.headless);
    if (s.window && s.startPlace.fullScreen) platform_hooks::SetFullScreen(true);
    if (!s.seeded) {
        uint32_t clock = static_cast<uint32_t>(std::time(nullptr)) ^ static_cast<uint32_t>(SDL_GetPerformanceCounter());
        s.randomState = platform_detail::SeedState(clock);
    }
    return true;
}

}  // namespace

// --- set-up -----------------------------------------------------------------------------
// Nothing to do: SDL keeps running, drawing and sounding while the window is inactive.
void SetRunWhileInactive(int) {}
void SetWindowResizable(int on, int) { Sdl().resizable = on != 0; }
void SetLogFileEnabled(int) {}
void SetFullScreenResolution(int) {}
void SetWindowIconResource(int) {}
void SetWindowTitle(const char* sjisTitle) { Sdl().title = SjisToUtf8(sjisTitle); }
void SetWindowedMode(int) {}
void SetScreenMode(int width, int height, int, int) {
    if (width > 0 && height > 0) Sdl().screenWidth = width, Sdl().screenHeight = height;
}

int PlatformInit() {
    SdlBackend& s = Sdl();
    if (s.up) return 0;
    s.lastError.clear();
    s.hasLastPlace = false;
    s.quitRequested = false;
    s.presentedFrames = 0;
    s.up = Start(s);
    return s.up ? 0 : 1;
}

int PlatformEnd() {
    SdlBackend& s = Sdl();
    s.quads.Clear(s.canvas);  // waits for a shape being prepared
    s.canvas.Destroy();       // before the rest: what is still queued refers to pictures and texts
    s.presenter.Close();
    s.text.Close();
    s.sounds.Close();
    s.input.Close();
    s.images.Clear();
    s.rotations.Clear();
    platform_hooks::ReleaseHeldFrame();
    // Where the window was last, for the program to keep after it is gone.
    if (s.window) s.lastPlace = platform_hooks::CurrentWindowPlace(), s.hasLastPlace = true;
    if (s.screenTexture) SDL_DestroyTexture(s.screenTexture);
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.window) SDL_DestroyWindow(s.window);
    s.screenTexture = nullptr;
    s.renderer = nullptr;
    s.window = nullptr;
    s.fullScreen = false;
    if (TTF_WasInit()) TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    s.up = false;
    return 0;
}

const char* PlatformLastError() { return Sdl().lastError.c_str(); }
void SetDrawTargetBackBuffer() {}

// --- frame loop -------------------------------------------------------------------------
namespace {
constexpr int64_t kPrepareAfterPresents = 3;  // the title shown: start-up is over
}  // namespace

int PumpMessages() {
    SdlBackend& s = Sdl();
    if (!s.up) return 0;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) s.quitRequested = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) FitPicture(s);
        if (event.type == SDL_WINDOWEVENT) s.presenter.Invalidate();
        s.input.HandleEvent(event);
    }
    return s.quitRequested ? 1 : 0;
}

int PresentFrame() {
    SdlBackend& s = Sdl();
    if (!s.up) return -1;
    ++s.presentedFrames;
    // The game has loaded its pictures and the title is on the screen: the copies the later
    // screens blit and their texts are made meanwhile, so that none is made in the frame that
    // first shows it, and none adds to the start-up.
    if (s.presentedFrames > kPrepareAfterPresents) s.heapWarmup.Step();  // from the title's second frame
    if (s.presentedFrames == kPrepareAfterPresents && !s.plainDrawing) {
        s.images.PrepareAhead();
        s.text.Preparer().Start();  // the texts handed to PrepareText at load
    }
    if (s.headless) return 0;
    Canvas::State saved = s.canvas.Save();
    s.canvas.SetBlend(kBlendNone, 0);
    s.canvas.SetClip(0, 0, s.screenWidth, s.screenHeight);
    s.text.DrawConsole(s.canvas);
    s.canvas.Restore(saved);
    SDL_Surface* back = s.canvas.Surface();
    if (s.presenter.IsOpen()) return s.presenter.Show(back, s.canvas.Version());
    if (SDL_UpdateTexture(s.screenTexture, nullptr, back->pixels, back->pitch) != 0) return -1;
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
    SDL_RenderCopy(s.renderer, s.screenTexture, nullptr, nullptr);
    SDL_RenderPresent(s.renderer);
    return 0;
}

int ClearScreen() {
    SdlBackend& s = Sdl();
    if (!s.up) return -1;
    if (s.tap) s.tap->Clear();
    s.canvas.Clear();
    return 0;
}

// The game reads the clock only to pace the frame, after all its drawing: the drawing is
// finished here, so that the time the frame took includes it.
int32_t NowMilliseconds() {
    SdlBackend& s = Sdl();
    s.canvas.Finish();
    if (s.virtualClock) return static_cast<int32_t>((s.presentedFrames * 1000 / 60) & 0x7FFFFFFF);
    return s.clock.Now();
}

void SleepMilliseconds(int ms) {
#if defined(__EMSCRIPTEN__)
    // A page never blocks: the browser calls the game back when the next frame is due.
    (void)ms;
#else
    SdlBackend& s = Sdl();
    if (s.virtualClock) return;
    const int64_t before = s.clock.NowMicroseconds();
    s.clock.Sleep(ms);
    s.sleptMicroseconds += s.clock.NowMicroseconds() - before;
#endif
}

int RandomUpTo(int max) {
    SdlBackend& s = Sdl();
    int value = platform_detail::UniformUpTo(s.randomState, max);
    if (s.randomObserver) s.randomObserver(max, value, s.randomContext);
    return value;
}

// --- sound ------------------------------------------------------------------------------
int32_t LoadSoundFile(const char* path, int, int) { return Sdl().sounds.Load(path); }
void SetSoundVolume(int volume, int32_t sound) { Sdl().sounds.SetVolume(volume, sound); }
void PlaySoundHandle(int32_t sound, int type, int) {
    SdlBackend& s = Sdl();
    const char* path = s.sounds.Play(sound, type);
    if (path && s.soundObserver) s.soundObserver(path, s.soundContext);
}
void StopSoundHandle(int32_t sound) { Sdl().sounds.Stop(sound); }

// --- input ------------------------------------------------------------------------------
int GetAllKeyStates(char* keys256) {
    SdlBackend& s = Sdl();
    if (s.injectedKeys) {
        std::memcpy(keys256, s.injectedKeys, 256);
    } else if (s.up && !s.headless) {
        s.input.Keys(keys256);
    } else {
        std::memset(keys256, 0, 256);
    }
    return 0;
}

int GetPadButtons(int pad) {
    SdlBackend& s = Sdl();
    if (s.injectedKeys) return s.injectedPad;
    return pad == 1 ? s.input.PadBits() : 0;
}

// --- hooks ------------------------------------------------------------------------------
namespace platform_hooks {

void SetHeadless(bool on) { Sdl().headless = Sdl().virtualClock = on; }
void SetVirtualClock(bool on) { Sdl().virtualClock = on; }
void SetAudioCapture(bool on) { Sdl().captureAudio = on; }
void MixCapturedAudio(int16_t* stereoOut, int frames) { Sdl().sounds.MixCaptured(stereoOut, frames); }

void SetRandomSeed(uint32_t seed) {
    Sdl().randomState = platform_detail::SeedState(seed);
    Sdl().seeded = true;
}

void SetInjectedInput(const char* keys256, int padBits) {
    Sdl().injectedKeys = keys256;
    Sdl().injectedPad = padBits;
}

// The frame on the screen: the one held under an overlay, else the back buffer.
static SDL_Surface* ShownFrame() { return Sdl().heldFrame ? Sdl().heldFrame : Sdl().canvas.Surface(); }

// The encoder does not look at what its writes return, so the file's own error state, after the
// last byte has been flushed and the file closed, says whether the picture is whole.
static bool SaveScreenshotInto(const char* path, std::FILE* file) {
    std::string why;
    SDL_RWops* stream = SDL_RWFromFP(file, SDL_FALSE);
    if (!stream || IMG_SavePNG_RW(ShownFrame(), stream, 0) != 0) why = IMG_GetError();
    if (stream) SDL_RWclose(stream);  // leaves the file open
    if (why.empty() && (std::fflush(file) != 0 || std::ferror(file))) why = std::strerror(errno);
    if (std::fclose(file) != 0 && why.empty()) why = std::strerror(errno);
    if (!why.empty()) std::fprintf(stderr, "kiritou: cannot write %s: %s\n", path, why.c_str());
    return why.empty();
}

// Written beside its name and renamed into place only when whole: a crash or a full disk leaves
// no half picture. Into a device (the runner's /dev/stdout or /dev/full) it goes directly.
bool SaveScreenshot(const char* path) {
    if (!ShownFrame()) return false;
    struct stat info {};
    if (::stat(path, &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
        std::FILE* device = std::fopen(path, "wb");
        if (!device) {
            std::fprintf(stderr, "kiritou: cannot write %s: %s\n", path, std::strerror(errno));
            return false;
        }
        return SaveScreenshotInto(path, device);
    }
    AtomicFile atomic;
    std::string why;
    if (!atomic.Begin(path, why)) {
        std::fprintf(stderr, "kiritou: %s\n", why.c_str());
        return false;
    }
    const int fd = ::dup(atomic.Descriptor());
    std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (!file) {
        if (fd >= 0) ::close(fd);
        std::fprintf(stderr, "kiritou: cannot write %s: %s\n", path, std::strerror(errno));
        return false;
    }
    if (!SaveScreenshotInto(path, file)) return false;
    if (!atomic.Commit(why)) {
        std::fprintf(stderr, "kiritou: %s\n", why.c_str());
        return false;
    }
    return true;
}

void SetRandomObserver(RandomObserver observer, void* context) {
    Sdl().randomObserver = observer;
    Sdl().randomContext = context;
}

void SetSoundObserver(SoundObserver observer, void* context) {
    Sdl().soundObserver = observer;
    Sdl().soundContext = context;
}

void ReadLiveInput(char* keys256, int* padBits) {
    SdlBackend& s = Sdl();
    *padBits = 0;
    if (!s.up || s.headless) {
        std::memset(keys256, 0, 256);
        return;
    }
    s.input.Keys(keys256);
    *padBits = s.input.PadBits();
}

WindowKeys TakeWindowKeys() { return Sdl().input.TakeWindowKeys(); }

void SetFullScreen(bool on) {
    SdlBackend& s = Sdl();
#if defined(__EMSCRIPTEN__)
    // The page goes full screen as a whole and scales the picture itself; it knows best whether
    // it is full screen now (Escape leaves without the game seeing it).
    (void)on;
    EM_ASM({
        if (Module.toggleFullScreen) Module.toggleFullScreen();
    });
    return;
#endif
    if (!s.window || on == s.fullScreen) return;
    if (on) s.windowedPlace = CurrentWindowPlace();
    if (SDL_SetWindowFullscreen(s.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        std::fprintf(stderr, "kiritou: cannot %s full screen: %s\n", on ? "go" : "leave", SDL_GetError());
        return;
    }
    s.fullScreen = on;
    s.presenter.SetWholeMultiples(on);
    FitPicture(s);
    // Back in a window: where the player last had it, or chose it meanwhile.
    if (!on) SetWindowPlace(s.windowedPlace);
}

bool FullScreen() { return Sdl().fullScreen; }

void PauseSound(bool paused) { Sdl().sounds.Pause(paused); }

void ReuseLoadsOfReplacedGame() {
    Sdl().sounds.MarkSpare();
    Sdl().text.MarkSpare();
    Sdl().images.MarkSpare();
}

void SetPadLayout(const PadLayout& layout) { Sdl().input.SetLayout(layout); }
void SetVolumeFactors(int musicPercent, int soundPercent) { Sdl().sounds.SetFactors(musicPercent, soundPercent); }

void SetWindowPlace(const WindowPlace& place) {
    SdlBackend& s = Sdl();
    if (!s.window) {
        s.startPlace = place;
        return;
    }
    if (s.fullScreen) {
        s.windowedPlace = place;
        s.windowedPlace.fullScreen = false;
        return;
    }
    SDL_SetWindowSize(s.window, place.width, place.height);
    if (place.placed)
        SDL_SetWindowPosition(s.window, place.x, place.y);
    else
        SDL_SetWindowPosition(s.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

WindowPlace CurrentWindowPlace() {
    SdlBackend& s = Sdl();
    if (!s.window) return s.hasLastPlace ? s.lastPlace : s.startPlace;
    if (s.fullScreen) {
        WindowPlace place = s.windowedPlace;
        place.fullScreen = true;
        return place;
    }
    WindowPlace place;
    SDL_GetWindowSize(s.window, &place.width, &place.height);
    SDL_GetWindowPosition(s.window, &place.x, &place.y);
    place.placed = true;
    return place;
}

int LargestWindowScale() {
    SdlBackend& s = Sdl();
    if (!s.window) return 1;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(s.window), &usable) != 0) return 1;
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(s.window, &top, &left, &bottom, &right);
    const int scale = std::min((usable.w - left - right) / s.screenWidth, (usable.h - top - bottom) / s.screenHeight);
    return scale > 1 ? scale : 1;
}

void HoldFrame() {
    SdlBackend& s = Sdl();
    ReleaseHeldFrame();
    if (SDL_Surface* back = s.canvas.Surface()) s.heldFrame = SDL_DuplicateSurface(back);
}

void ShowHeldFrame() {
    SdlBackend& s = Sdl();
    if (s.heldFrame) s.canvas.Replace(s.heldFrame);
}

void ReleaseHeldFrame() {
    SdlBackend& s = Sdl();
    if (s.heldFrame) SDL_FreeSurface(s.heldFrame);
    s.heldFrame = nullptr;
}

void SaveDrawState() { Sdl().savedDrawState = Sdl().canvas.Save(); }
void RestoreDrawState() { Sdl().canvas.Restore(Sdl().savedDrawState); }

int64_t HelperCpuNanoseconds() { return Sdl().canvas.HelperCpuNanoseconds(); }

int64_t NowMicroseconds() {
    SdlBackend& s = Sdl();
    if (s.virtualClock) return s.presentedFrames * 1000000 / 60;
    return s.clock.NowMicroseconds();
}

void SleepUntilMicroseconds(int64_t at) {
#if defined(__EMSCRIPTEN__)
    (void)at;  // the browser calls the game back instead
#else
    SdlBackend& s = Sdl();
    if (s.virtualClock) return;
    const int64_t before = s.clock.NowMicroseconds();
    s.clock.SleepUntilMicroseconds(at);
    s.sleptMicroseconds += s.clock.NowMicroseconds() - before;
#endif
}

// The plain way renders every text where it is first drawn.
bool PreparesTexts() { return Sdl().up && !Sdl().plainDrawing; }

void PrepareText(const char* sjisText, Colour colour, int32_t font, Colour edgeColour) {
    if (!PreparesTexts() || font < TextRenderer::kDefaultFont) return;
    Sdl().text.Prepare(font, sjisText, colour, edgeColour);
}

void SetPlainDrawing(bool on) {
    SdlBackend& s = Sdl();
    s.plainDrawing = on;
    s.canvas.SetSerial(on);
}

}  // namespace platform_hooks
