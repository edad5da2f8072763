/*
 * Replaces the window's title and icon name with UTF-8 through Xlib functions looked up at run
 * time. If the window is not on X11, or the library or one of its three functions is absent, it
 * returns and leaves the title as it was.
 */
#include "X11Name.h"

#include <SDL.h>
#include <SDL_syswm.h>

void SetX11WindowName(SDL_Window* window, const std::string& utf8Title) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads this version to know the struct's layout, so it must be set before the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    void* x11 = SDL_LoadObject("libX11.so.6");
    if (!x11) return;
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using ChangeProperty = int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
    using Flush = int (*)(Display*);
    auto internAtom = reinterpret_cast<InternAtom>(SDL_LoadFunction(x11, "XInternAtom"));
    auto changeProperty = reinterpret_cast<ChangeProperty>(SDL_LoadFunction(x11, "XChangeProperty"));
    auto flush = reinterpret_cast<Flush>(SDL_LoadFunction(x11, "XFlush"));
    if (internAtom && changeProperty && flush) {
        Display* display = info.info.x11.display;
        Atom utf8String = internAtom(display, "UTF8_STRING", False);
        const auto* bytes = reinterpret_cast<const unsigned char*>(utf8Title.data());
        int length = static_cast<int>(utf8Title.size());
        changeProperty(display, info.info.x11.window, XA_WM_NAME, utf8String, 8, PropModeReplace, bytes, length);
        changeProperty(display, info.info.x11.window, XA_WM_ICON_NAME, utf8String, 8, PropModeReplace, bytes, length);
        // Xlib queues requests in a buffer; without the flush the new names could wait there until
        // some later call sends them.
        flush(display);
    }
    SDL_UnloadObject(x11);
#else
    (void)window;
    (void)utf8Title;
#endif
}
