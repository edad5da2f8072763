// The state of the sdl backend: one instance behind every operation of platform.h.
// Tests of the backend include this header to look at the back buffer and the caches.
#pragma once

#include <cstdint>
#include <string>

#include "Canvas.h"
#include "ImageStore.h"
#include "InputReader.h"
#include "PreparedQuads.h"
#include "Presenter.h"
#include "RotationCache.h"
#include "SoundBank.h"
#include "TextRenderer.h"
#include "platform.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

struct SdlBackend {
    // Set up before PlatformInit.
    std::string title;  // UTF-8
    bool resizable = true;
    int screenWidth = 960;
    int screenHeight = 720;
    bool headless = false;
    // Every frame drawn the plain way: one thread, nothing prepared ahead or skipped.
    bool plainDrawing = false;

    // Hooks of the runner and tools.
    bool seeded = false;
    const char* injectedKeys = nullptr;
    int injectedPad = 0;
    platform_hooks::RandomObserver randomObserver = nullptr;
    void* randomContext = nullptr;
    platform_hooks::SoundObserver soundObserver = nullptr;
    void* soundContext = nullptr;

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
    Canvas canvas;
    ImageStore images;
    RotationCache rotations;
    PreparedQuads quads;
    TextRenderer text;
    SoundBank sounds;
    InputReader input;
};

SdlBackend& Sdl();

// The program's icon, a PNG built into it; absent (size 0) when the build made none.
extern const unsigned char kWindowIconPng[];
extern const unsigned long kWindowIconPngSize;
