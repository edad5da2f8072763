#pragma once

struct SDL_Window;

// When the X server goes away (killed, crashed, the session ended), Xlib's own handler prints
// two lines and exits, and the program around the game never hears of it. This puts a handler
// of ours in its place: it calls the program's hook (platform_hooks::SetDisplayLostHandler),
// which keeps what it must and says one line, and ends the program with status 1.
// libX11 is loaded only when the window is on X11.
void WatchForDisplayLoss(SDL_Window* window);
