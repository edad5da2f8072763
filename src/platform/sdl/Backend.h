// The state of the sdl backend: one instance behind every operation of platform.h.
// Tests of the backend include this header to look at the back buffer and the caches.
#pragma once

#include <cstdint>
#include <string>

#include "Canvas.h"
#include "HeapWarmup.h"
#include "ImageStore.h"
#include "InputReader.h"
#include "PreparedQuads.h"
#include "Presenter.h"
#include "RotationCache.h"
#include "SoundBank.h"
#include "TextRenderer.h"
#include "TickClock.h"
#include "platform.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

// Sees every drawing operation as the game calls it, before it is drawn; the benchmarks use it
// to draw the same frame again the naive way.
class DrawTap {
public:
    virtual ~DrawTap() = default;
    virtual void Clear() = 0;
    // Centred at (x, y) when `centred`, else with its top-left corner there.
    virtual void Picture(int32_t image, float x, float y, double scale, double angle, bool centred, bool transparent,
                         bool flipX, bool flipY) = 0;
    virtual void Quad(int32_t image, const Point* corners, bool transparent) = 0;
    virtual void Rect(int x1, int y1, int x2, int y2, Colour colour, bool filled) = 0;
    virtual void Line(int x1, int y1, int x2, int y2, Colour colour, int thickness) = 0;
    virtual void Text(int x, int y, const Sprite& text) = 0;
    virtual void Blend(int mode, int parameter) = 0;
    virtual void Bilinear(bool on) = 0;
    virtual void Clip(int x1, int y1, int x2, int y2) = 0;
};

struct SdlBackend {
    // Set up before PlatformInit.
    std::string title;  // UTF-8
    bool resizable = true;
    int screenWidth = 960;
    int screenHeight = 720;
    bool headless = false;
    bool virtualClock = false;  // 1000/60 ms per presented frame, sleeps return at once; on when headless
    // Every frame drawn the plain way: one thread, nothing prepared ahead or skipped.
    bool plainDrawing = false;
    bool captureAudio = false;               // headless only
    platform_hooks::WindowPlace startPlace;  // how the window opens
    platform_hooks::WindowPlace lastPlace;   // where it was when the platform ended
    bool hasLastPlace = false;

    // Hooks of the runner and tools.
    bool seeded = false;
    const char* injectedKeys = nullptr;
    int injectedPad = 0;
    platform_hooks::RandomObserver randomObserver = nullptr;
    void* randomContext = nullptr;
    platform_hooks::SoundObserver soundObserver = nullptr;
    void* soundContext = nullptr;
    Canvas::State savedDrawState;
    DrawTap* tap = nullptr;
    int64_t sleptMicroseconds = 0;  // in SleepMilliseconds, for timing frames without their sleep
    TickClock clock;

    // While the platform is up.
    bool up = false;
    bool quitRequested = false;
    int64_t presentedFrames = 0;
    uint64_t randomState = platform_detail::SeedState(1);
    std::string lastError;
    SDL_Window* window = nullptr;
    Presenter presenter;  // the window's own surface; without one, the renderer below
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* screenTexture = nullptr;
    bool fullScreen = false;
    platform_hooks::WindowPlace windowedPlace;  // kept while full screen
    SDL_Surface* heldFrame = nullptr;           // the game's frame while a menu is drawn over it
    Canvas canvas;
    ImageStore images;
    RotationCache rotations;
    HeapWarmup heapWarmup;
    PreparedQuads quads;
    TextRenderer text;
    SoundBank sounds;
    InputReader input;
};

SdlBackend& Sdl();

// The program's icon, a PNG built into it; absent (size 0) when the build made none.
extern const unsigned char kWindowIconPng[];
extern const unsigned long kWindowIconPngSize;
