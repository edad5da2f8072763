// For the program around the game: what to do when the display goes away.
#pragma once

namespace platform_hooks {

// Called, instead of returning, when the display goes away (the X server died): it keeps what
// must be kept and says one line; the program then ends with status 1. nullptr: only a line.
using DisplayLostHandler = void (*)(void* context);
void SetDisplayLostHandler(DisplayLostHandler handler, void* context);

}  // namespace platform_hooks
