/* png-probe FILE X Y W H [MIN]: prints how many pixels of the rectangle are not black (with
 * MIN: have a channel of at least MIN), or "size W H" with only FILE.
 * png-probe diff FILE1 FILE2 X Y W H: prints how many pixels of the rectangle differ.
 * png-probe png IN OUT.png: writes any picture SDL_image reads (a PPM) as PNG.
 * Exit status 1 when a file cannot be read. */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static SDL_Surface* Load(const char* path) {
    SDL_Surface* loaded = IMG_Load(path);
    if (!loaded) {
        fprintf(stderr, "png-probe: %s\n", IMG_GetError());
        return NULL;
    }
    return SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
}

static Uint32 Pixel(const SDL_Surface* image, int x, int y) {
    if (x < 0 || y < 0 || x >= image->w || y >= image->h) return 0xFF000000u;
    return ((const Uint32*)((const Uint8*)image->pixels + (size_t)y * image->pitch))[x] & 0xFFFFFF;
}

static int Diff(char** argv) {
    SDL_Surface* a = Load(argv[2]);
    SDL_Surface* b = Load(argv[3]);
    if (!a || !b) return 1;
    int x0 = atoi(argv[4]), y0 = atoi(argv[5]), w = atoi(argv[6]), h = atoi(argv[7]);
    long differ = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) differ += Pixel(a, x, y) != Pixel(b, x, y);
    printf("%ld\n", differ);
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 8 && strcmp(argv[1], "diff") == 0) return Diff(argv);
    if (argc == 4 && strcmp(argv[1], "png") == 0) {
        SDL_Surface* in = Load(argv[2]);
        return in && IMG_SavePNG(in, argv[3]) == 0 ? 0 : 1;
    }
    if (argc != 2 && argc != 6 && argc != 7) return 2;
    SDL_Surface* image = Load(argv[1]);
    if (!image) return 1;
    if (argc == 2) {
        printf("size %d %d\n", image->w, image->h);
        return 0;
    }
    int x0 = atoi(argv[2]), y0 = atoi(argv[3]), w = atoi(argv[4]), h = atoi(argv[5]);
    Uint32 min = argc == 7 ? (Uint32)atoi(argv[6]) : 1;
    long lit = 0;
    for (int y = y0; y < y0 + h && y < image->h; ++y)
        for (int x = x0; x < x0 + w && x < image->w; ++x) {
            Uint32 p = Pixel(image, x, y);
            if (((p >> 16) & 0xFF) >= min || ((p >> 8) & 0xFF) >= min || (p & 0xFF) >= min) ++lit;
        }
    printf("%ld\n", lit);
    return 0;
}
