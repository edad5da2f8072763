// Counts such as the side board's "Graze %4d" pad with spaces. In a proportional face a space
// is narrower than a digit and digits differ in width, so a padded count would not stay
// right-aligned as it grows. Texts with digits are therefore laid out with tabular figures:
// every digit, and every space that pads a number, takes a cell as wide as the face's widest
// digit, with the digit centred in it; the rest of the text, and the one space that follows a
// word, keep the face's own spacing.
#pragma once

#include <string>

#include <SDL.h>

typedef struct _TTF_Font TTF_Font;

namespace tabular_figures {

bool HasFigures(const std::string& utf8);  // an ASCII digit
// The text as TTF_RenderUTF8_Blended draws it, on a transparent ARGB surface, with the
// outline of `edge` (the same face with an outline of `edgeSize`, or null) under it; null
// when the face has no digits or nothing could be drawn.
SDL_Surface* Render(TTF_Font* face, TTF_Font* edge, int edgeSize, const std::string& utf8, SDL_Color colour,
                    SDL_Color edgeColour);

}  // namespace tabular_figures
