// Shows the back buffer in the window: copied straight into the window's own surface, and in
// a window of another size scaled to fit with its shape kept (black bars on the long sides),
// each window pixel taking the back-buffer pixel under its centre. A frame whose pixels are
// already on the screen is not sent again, unless the window asked to be drawn.
#pragma once

#include <cstdint>
#include <vector>

struct SDL_Surface;
struct SDL_Window;
struct SDL_Rect;

class Presenter {
public:
    // Where the picture of a back buffer of `width` x `height` goes in a window of `windowWidth`
    // x `windowHeight`: as large as fits, centred; with `whole`, at the largest whole multiple
    // of its size that fits, so every pixel is a sharp square, when that is at least twice its
    // size (a smaller screen, such as 1920 x 1080, is filled instead of showing a small picture).
    struct Place {
        int x = 0, y = 0, width = 0, height = 0;
    };
    static Place Fit(int width, int height, int windowWidth, int windowHeight, bool whole = false);

    // False when the window has no surface of its own to draw into.
    bool Open(SDL_Window* window);
    void Close();
    bool IsOpen() const { return window != nullptr; }
    // The window was uncovered, resized or restored: show the next frame whatever it holds.
    void Invalidate() { shownVersion = ~uint64_t(0); }
    // Full screen shows whole multiples of the picture; a window fills itself.
    void SetWholeMultiples(bool on) {
        wholeMultiples = on;
        target = nullptr;  // the bars change with the place
        Invalidate();
    }

    // `version` counts the changes of the back buffer's pixels; 0 = success.
    int Show(SDL_Surface* back, uint64_t version);

    // Scales `back` into `target` at `place` as Show does; public for the tests.
    void Scale(SDL_Surface* back, SDL_Surface* target, const Place& place);

private:
    void PrepareMaps(int sourceWidth, int sourceHeight, const Place& place);

    SDL_Window* window = nullptr;
    SDL_Surface* target = nullptr;  // the window surface the maps and bars were made for
    int targetWidth = 0, targetHeight = 0;
    uint64_t shownVersion = ~uint64_t(0);
    bool wholeMultiples = false;
    // For each column and row of the placed picture, the back-buffer column or row it shows.
    std::vector<int> columnOf;
    std::vector<int> rowOf;
    int mapsFor[6] = {};  // source width, height and the place they were made for
};
