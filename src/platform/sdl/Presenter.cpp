/*
 * Puts a finished back buffer on the window's own surface. Show is the entry for each frame: it
 * fetches the surface, lets Fit place the picture, repaints the background when the surface is new
 * to it, then has Scale copy the pixels and pushes the surface to the screen. The remembered
 * surface, its size and the last shown version decide how much of that work a frame needs, so Open
 * must succeed before Show can draw.
 */
#include "Presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

Presenter::Place Presenter::Fit(int width, int height, int windowWidth, int windowHeight, bool whole) {
    Place p;
    if (width <= 0 || height <= 0 || windowWidth <= 0 || windowHeight <= 0) return p;
    const int times = std::min(windowWidth / width, windowHeight / height);
    if (whole && times >= 2) {
        // A 640 x 480 picture in 1920 x 1200 gives min(3, 2) = 2, so 1280 x 960 at (320, 120).
        p.width = width * times;
        p.height = height * times;
        p.x = (windowWidth - p.width) / 2;
        p.y = (windowHeight - p.height) / 2;
        return p;
    }
    // Compared as whole numbers: which side limits the picture.
    if (static_cast<int64_t>(windowWidth) * height <= static_cast<int64_t>(windowHeight) * width) {
        p.width = windowWidth;
        // Rounded to the nearest pixel: 640 x 480 in 1001 x 800 gives (480480 + 320) / 640 = 751.
        // The comparison above keeps the result within the window's height.
        p.height = static_cast<int>((static_cast<int64_t>(height) * windowWidth + width / 2) / width);
    } else {
        p.height = windowHeight;
        p.width = static_cast<int>((static_cast<int64_t>(width) * windowHeight + height / 2) / height);
    }
    p.x = (windowWidth - p.width) / 2;
    p.y = (windowHeight - p.height) / 2;
    return p;
}

bool Presenter::Open(SDL_Window* w) {
    Close();
    if (!w || !SDL_GetWindowSurface(w)) return false;
    window = w;
    return true;
}

void Presenter::Close() {
    window = nullptr;
    // The surface belongs to the window, so it is only forgotten, not freed.
    target = nullptr;
    Invalidate();
}

void Presenter::PrepareMaps(int sourceWidth, int sourceHeight, const Place& place) {
    const int key[6] = {sourceWidth, sourceHeight, place.x, place.y, place.width, place.height};
    if (std::equal(key, key + 6, mapsFor)) return;
    std::copy(key, key + 6, mapsFor);
    columnOf.resize(static_cast<size_t>(place.width));
    rowOf.resize(static_cast<size_t>(place.height));
    // The centre of window pixel i lies over back-buffer pixel floor((i + 0.5) * source / placed).
    for (int i = 0; i < place.width; ++i)
        columnOf[i] = static_cast<int>((static_cast<int64_t>(2 * i + 1) * sourceWidth) / (2 * place.width));
    // Two source rows placed on three give 0, 1, 1. The quotient stays below sourceHeight, so the
    // index needs no clamp.
    for (int i = 0; i < place.height; ++i)
        rowOf[i] = static_cast<int>((static_cast<int64_t>(2 * i + 1) * sourceHeight) / (2 * place.height));
}

// Both surfaces must have 4-byte pixels of one format, and the place must lie inside `out`; the
// caller does any locking.
void Presenter::Scale(SDL_Surface* back, SDL_Surface* out, const Place& place) {
    auto rowIn = [](SDL_Surface* s, int y) {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
    };
    if (place.width == back->w && place.height == back->h) {
        for (int y = 0; y < back->h; ++y)
            std::memcpy(rowIn(out, place.y + y) + place.x, rowIn(back, y), static_cast<size_t>(back->w) * 4);
        return;
    }
    PrepareMaps(back->w, back->h, place);
    const int* columns = columnOf.data();
    for (int y = 0; y < place.height; ++y) {
        uint32_t* dst = rowIn(out, place.y + y) + place.x;
        // An enlarged picture repeats source rows, so the finished row above is copied instead of
        // being looked up again.
        if (y > 0 && rowOf[y] == rowOf[y - 1]) {
            std::memcpy(dst, rowIn(out, place.y + y - 1) + place.x, static_cast<size_t>(place.width) * 4);
            continue;
        }
        const uint32_t* src = rowIn(back, rowOf[y]);
        for (int x = 0; x < place.width; ++x) dst[x] = src[columns[x]];
    }
}

int Presenter::Show(SDL_Surface* back, uint64_t version) {
    if (!window || !back) return -1;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return -1;
    // The size is compared too, as a new surface may get the old one's address.
    bool fresh = surface != target || surface->w != targetWidth || surface->h != targetHeight;
    if (!fresh && version == shownVersion) return 0;
    Place place = Fit(back->w, back->h, surface->w, surface->h, wholeMultiples);
    if (fresh) {
        // A new surface: the bars are drawn once, the picture every frame.
        if (SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0)) != 0) return -1;
        target = surface, targetWidth = surface->w, targetHeight = surface->h;
    }
    if (place.width > 0 && place.height > 0) {
        if (surface->format->format == back->format->format) {
            if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return -1;
            Scale(back, surface, place);
            if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        } else {
            SDL_Rect to{place.x, place.y, place.width, place.height};
            if (SDL_BlitScaled(back, nullptr, surface, &to) != 0) return -1;
        }
    }
    if (SDL_UpdateWindowSurface(window) != 0) return -1;
    // Set only after the update succeeded, so a failed frame is tried again even with an unchanged
    // version.
    shownVersion = version;
    return 0;
}
