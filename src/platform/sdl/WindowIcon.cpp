// Stand-ins for the icon that the asset generator builds into the program: a build without
// it still links and simply shows no icon. Kept apart from their users so that the compiler
// cannot fold the empty size into them.
#include "Backend.h"

__attribute__((weak)) extern const unsigned char kWindowIconPng[] = {0};
__attribute__((weak)) extern const unsigned long kWindowIconPngSize = 0;
