// Whether asking the desktop for events can find any, for the event pump
// (host/window.cpp).
#pragma once

struct SDL_Window;

namespace host {

// SDL's pump right after a wake costs more than all else an idle screen
// does, and the game wakes 75 times a second. On X11 it is worth running
// only when the X connection has data to read or Xlib holds events already,
// after something was put in the window (which waits for the server and
// reads what comes meanwhile; `windowPresents` counts those), and at least
// every 100 ms for what SDL does besides (plugged-in controllers, Ctrl+C,
// the screen saver). On any other desktop, and without a window, it always
// is. `now` is in milliseconds.
bool DesktopMayHaveNews(SDL_Window* window, double now, int windowPresents);

}  // namespace host
