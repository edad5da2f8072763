/* png-probe FILE X Y W H [MIN]: prints how many pixels of the rectangle are not black (with
 * MIN: have a channel of at least MIN), or "size W H" with only FILE. Exit status 1 when the
 * file cannot be read. */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 6 && argc != 7) return 2;
    SDL_Surface* loaded = IMG_Load(argv[1]);
    if (!loaded) {
        fprintf(stderr, "png-probe: %s\n", IMG_GetError());
        return 1;
    }
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argc == 2) {
        printf("size %d %d\n", image->w, image->h);
        return 0;
    }
    int x0 = atoi(argv[2]), y0 = atoi(argv[3]), w = atoi(argv[4]), h = atoi(argv[5]);
    Uint32 min = argc == 7 ? (Uint32)atoi(argv[6]) : 1;
    long lit = 0;
    for (int y = y0; y < y0 + h && y < image->h; ++y) {
        const Uint32* row = (const Uint32*)((const Uint8*)image->pixels + (size_t)y * image->pitch);
        for (int x = x0; x < x0 + w && x < image->w; ++x)
            if (((row[x] >> 16) & 0xFF) >= min || ((row[x] >> 8) & 0xFF) >= min || (row[x] & 0xFF) >= min) ++lit;
    }
    printf("%ld\n", lit);
    return 0;
}
