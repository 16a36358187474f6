/*
 * Spares the event pump needless runs: the clock, the present count and Xlib's own queue are
 * checked first, and the connection's socket is looked at only when none of them calls for a run.
 */
#include "host/desktopNews.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

namespace {

constexpr double kAskEveryMs = 100;

struct DesktopLink {
  SDL_Window* window = nullptr;
  Display* display = nullptr;  // the window's X connection, if on X11
  int fd = -1;
  double askedAt = -1;     // when the pump last ran
  int windowPresents = 0;  // the count of presents then
};

}  // namespace

bool host::DesktopMayHaveNews(SDL_Window* window, double now, int windowPresents) {
  static DesktopLink link;
  if (window != link.window) {
    link = DesktopLink{};
    link.window = window;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
        info.subsystem == SDL_SYSWM_X11 && info.info.x11.display != nullptr) {
      link.display = info.info.x11.display;
      link.fd = XConnectionNumber(link.display);
    }
  }
  if (link.display == nullptr) return true;
  bool ask = link.askedAt < 0 || now - link.askedAt >= kAskEveryMs || now < link.askedAt ||
             windowPresents != link.windowPresents ||
             XEventsQueued(link.display, QueuedAlready) > 0;
  if (!ask) {
    // A zero timeout keeps this from ever blocking. An error from poll (-1) counts as news too, so
    // a failure leads to an extra pump and not to missed events.
    pollfd connection{link.fd, POLLIN, 0};
    ask = poll(&connection, 1, 0) != 0;
  }
  if (ask) {
    link.askedAt = now;
    link.windowPresents = windowPresents;
  }
  return ask;
}
