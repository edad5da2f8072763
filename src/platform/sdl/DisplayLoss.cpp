#include "DisplayLoss.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <unistd.h>

#include <cstdio>

#include "DisplayLost.h"

namespace {

platform_hooks::DisplayLostHandler handler = nullptr;
void* handlerContext = nullptr;

#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib must not be called again: the hook only finishes files, and the program ends here.
int OnDisplayLost(Display*) {
    if (handler)
        handler(handlerContext);
    else
        std::fputs("kiritou: the display went away\n", stderr);
    std::fflush(stderr);
    _exit(1);
}
#endif

}  // namespace

void platform_hooks::SetDisplayLostHandler(DisplayLostHandler lost, void* context) {
    handler = lost;
    handlerContext = context;
}

void WatchForDisplayLoss(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    void* x11 = SDL_LoadObject("libX11.so.6");  // kept loaded: the handler is in its hands
    if (!x11) return;
    using IOErrorHandler = int (*)(Display*);
    using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);
    auto set = reinterpret_cast<SetIOErrorHandler>(SDL_LoadFunction(x11, "XSetIOErrorHandler"));
    if (set) set(OnDisplayLost);
#else
    (void)window;
#endif
}
