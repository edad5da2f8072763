#pragma once

#include <string>

struct SDL_Window;

// SDL gives the X11 window its title twice: as _NET_WM_NAME in UTF-8, which window managers
// show, and as WM_NAME in the locale's 8-bit encoding, which cannot hold the Japanese title,
// so tools that read WM_NAME (xdotool, xwininfo, older window managers) see it garbled.
// Rewrites WM_NAME as UTF8_STRING. libX11 is loaded only when the window is on X11, so
// the program needs no X11 library anywhere else.
void SetX11WindowName(SDL_Window* window, const std::string& utf8Title);
