/* shrink-picture IN.png OUT.jpg WIDTH QUALITY: the picture scaled smoothly to WIDTH pixels
 * wide, keeping its shape, saved as JPEG (for the README's small screenshots). */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: shrink-picture IN.png OUT.jpg WIDTH QUALITY\n");
        return 2;
    }
    SDL_Surface* loaded = IMG_Load(argv[1]);
    if (!loaded) {
        fprintf(stderr, "shrink-picture: %s\n", IMG_GetError());
        return 1;
    }
    SDL_Surface* in = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    int width = atoi(argv[3]);
    int height = in->h * width / in->w;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!out || SDL_SoftStretchLinear(in, NULL, out, NULL) != 0 || IMG_SaveJPG(out, argv[2], atoi(argv[4])) != 0) {
        fprintf(stderr, "shrink-picture: %s\n", SDL_GetError());
        return 1;
    }
    return 0;
}
