/* Small X11 helper for the window test:
 *   x11-window close WINDOW            asks the window to close, as a window manager's close
 *                                      button does (WM_DELETE_WINDOW)
 *   x11-window lit WINDOW X Y W H      prints how many pixels of the rectangle are not black
 *   x11-window grab WINDOW FILE.ppm    writes what the window shows as a PPM picture
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int Close(Display* display, Window window) {
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return 0;
}

static int Lit(Display* display, Window window, int x, int y, int w, int h) {
    XImage* image = XGetImage(display, window, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    if (!image) return 1;
    long lit = 0;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if ((XGetPixel(image, i, j) & 0xFFFFFF) != 0) ++lit;
    printf("%ld\n", lit);
    XDestroyImage(image);
    return 0;
}

static int Grab(Display* display, Window window, const char* path) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return 1;
    XImage* image = XGetImage(display, window, 0, 0, (unsigned)attributes.width, (unsigned)attributes.height, AllPlanes,
                              ZPixmap);
    FILE* file = image ? fopen(path, "wb") : NULL;
    if (!file) return 1;
    fprintf(file, "P6\n%d %d\n255\n", attributes.width, attributes.height);
    for (int j = 0; j < attributes.height; ++j)
        for (int i = 0; i < attributes.width; ++i) {
            unsigned long p = XGetPixel(image, i, j);
            unsigned char rgb[3] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8), (unsigned char)p};
            fwrite(rgb, 1, 3, file);
        }
    XDestroyImage(image);
    return fclose(file) == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(NULL);
    if (!display || argc < 3) return 2;
    Window window = (Window)strtoul(argv[2], NULL, 0);
    int status = 2;
    if (strcmp(argv[1], "close") == 0) status = Close(display, window);
    if (strcmp(argv[1], "grab") == 0 && argc == 4) status = Grab(display, window, argv[3]);
    if (strcmp(argv[1], "lit") == 0 && argc == 7)
        status = Lit(display, window, atoi(argv[3]), atoi(argv[4]), atoi(argv[5]), atoi(argv[6]));
    XCloseDisplay(display);
    return status;
}
