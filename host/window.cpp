// The game window on SDL. The game's own window is a tiny pop-up; the picture
// it shows comes from the display (host/ddraw.cpp), which sizes and shows the
// SDL window when the display mode is set.
#include "host/window.h"
#include "host/internal/window.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "host/ddraw.h"
#include "host/dinput.h"
#include "host/desktopNews.h"
#include "host/internal/presenter.h"
#include "host/gdiObjects.h"
#include "host/keyboard.h"
#include "host/presenter.h"
#include "host/winsock.h"

namespace {

using host::internal::Windowing;

// All window functions work on this one shared record, so there is one class, one window and one
// message queue.
Windowing& W() { return host::internal::WindowState(); }

}  // namespace

const char* const IDC_ARROW = "arrow";

const char* MAKEINTRESOURCEA(int id) {
  // The number itself travels as the pointer value, so the result must not be read as a string.
  return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(id));
}

BOOL RegisterClassA(const WNDCLASSA* windowClass) {
  if (windowClass == nullptr || windowClass->lpszClassName == nullptr ||
      windowClass->lpfnWndProc == nullptr) {
    return FALSE;
  }
  // Only one class is kept: a second registration replaces the first.
  W().windowClass = *windowClass;
  W().className = windowClass->lpszClassName;
  W().classRegistered = true;
  return TRUE;
}

HWND CreateWindowExA(DWORD, const char* className, const char* title, DWORD style, int x, int y,
                     int width, int height, HWND, HMENU, HINSTANCE, void*) {
  Windowing& w = W();
  // The class must be registered first, under exactly this name.
  if (!w.classRegistered || className == nullptr || w.className != className) return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "No display: %s\n", SDL_GetError());
    return nullptr;
  }
  // With no desktop to show on, SDL falls back to drivers that draw into
  // memory, and the game would run unseen. They serve only when asked for
  // by name (as the tests do).
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // An empty SDL_VIDEODRIVER counts as not asked for.
  if ((asked == nullptr || *asked == '\0') && driver != nullptr &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    std::fprintf(stderr,
                 "No display: no X11 or Wayland desktop to show the game on (DISPLAY and "
                 "WAYLAND_DISPLAY name none that answers).\n");
    // Each failure after SDL_InitSubSystem gives its reference back before returning.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // Hidden at first; the display shows the window once a mode is set.
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (style & WS_POPUP) flags |= SDL_WINDOW_BORDERLESS;
  w.window.sdl = SDL_CreateWindow(title != nullptr ? title : "", x, y, width, height, flags);
  if (w.window.sdl == nullptr) {
    std::fprintf(stderr, "Cannot create the window: %s\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  w.window.proc = w.windowClass.lpfnWndProc;
  w.windowExists = true;
  // Called directly, so the procedure has handled WM_CREATE before the caller gets its handle. Its
  // result is not looked at.
  w.window.proc(&w.window, WM_CREATE, 0, 0);
  // The handle points into the shared record, so callers do not own it and must not free it.
  return &w.window;
}

BOOL DestroyWindow(HWND window) {
  Windowing& w = W();
  if (window != &w.window || !w.windowExists) return FALSE;
  // The procedure runs while the window still exists. The presenter is then detached before the
  // SDL window it draws to goes away.
  w.window.proc(window, WM_DESTROY, 0, 0);
  host::DetachPresenter();
  if (w.window.sdl != nullptr) SDL_DestroyWindow(w.window.sdl);
  w.window.sdl = nullptr;
  w.windowExists = false;
  return TRUE;
}

void* host::SdlWindow() { return W().windowExists ? W().window.sdl : nullptr; }

void host::PumpEvents() {
  // Sockets are polled on each call, even when there is no video to pump.
  host::PollSockets();
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    host::ServiceDisplay();
    return;
  }
  // Asking the desktop for new events costs system calls, and the game
  // asks in every message check and key or mouse query: the desktop is asked
  // at most once a millisecond, while events already queued (among them
  // those that tests push) are taken every time.
  static double lastAsked = -1;
  const double now = host::NowMs();
  // The last test covers a clock that was set back: with lastAsked at 5000 and now at 0, the
  // desktop would otherwise go unasked for five seconds.
  if (lastAsked < 0 || now - lastAsked >= 1.0 || now < lastAsked) {
    lastAsked = now;
    if (host::DesktopMayHaveNews(W().windowExists ? W().window.sdl : nullptr, now,
                                 host::internal::Presenter().windowPresents)) {
      SDL_PumpEvents();
    }
  }
  SDL_Event e;
  // SDL_PeepEvents only takes what is queued; SDL_PollEvent would pump the desktop itself and
  // defeat the limit above.
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    host::InputHandleEvent(&e);
    switch (e.type) {
      case SDL_QUIT:
        // Closing the desktop window destroys the game window.
        if (W().windowExists) PostMessageA(&W().window, WM_DESTROY, 0, 0);
        break;
      case SDL_WINDOWEVENT:
        // A minimised full-screen game loses its video memory, as the
        // exclusive display does when the user switches away.
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && W().windowExists &&
            (SDL_GetWindowFlags(W().window.sdl) & SDL_WINDOW_FULLSCREEN) != 0) {
          // Only full-screen windows are affected; minimising a windowed game keeps its surfaces.
          host::LoseAllSurfaces();
        }
        host::PresenterWindowEvent(e.window.event);
        host::KeyboardHandleEvent(&e);
        break;
      default:
        host::KeyboardHandleEvent(&e);
        break;
    }
  }
  host::ServiceDisplay();
}

BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  // The hook runs before the pump, so events it pushes can already be delivered by this call.
  if (host::internal::PumpHook() != nullptr) host::internal::PumpHook()();
  host::PumpEvents();
  Windowing& w = W();
  for (auto it = w.queue.begin(); it != w.queue.end(); ++it) {
    if (window != nullptr && it->hwnd != window) continue;
    // Both limits zero means no filter; otherwise the range includes both ends.
    if ((filterMin != 0 || filterMax != 0) &&
        (it->message < filterMin || it->message > filterMax)) {
      continue;
    }
    *msg = *it;
    // Erasing invalidates the iterator, so the function must return straight after it.
    if (removeFlags & PM_REMOVE) w.queue.erase(it);
    return TRUE;
  }
  // The quit message comes once the queue holds nothing else.
  if (w.quitPosted && (filterMin == 0 && filterMax == 0)) {
    *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(w.quitCode), 0, SDL_GetTicks(), {0, 0}};
    // Without PM_REMOVE the quit stays posted and is reported again next time.
    if (removeFlags & PM_REMOVE) w.quitPosted = false;
    return TRUE;
  }
  return FALSE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageA(const MSG* msg) {
  // WM_QUIT carries no window, so dispatching it does nothing.
  if (msg == nullptr || msg->hwnd == nullptr || msg->hwnd->proc == nullptr) return 0;
  return msg->hwnd->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only queues the message; the procedure runs later, when the loop peeks and dispatches it.
  W().queue.push_back(MSG{window, message, wParam, lParam, 0, {0, 0}});
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  // Kept as a flag outside the queue, so messages posted after this call still come before
  // WM_QUIT.
  W().quitPosted = true;
  W().quitCode = exitCode;
}

LRESULT DefWindowProcA(HWND, UINT, WPARAM, LPARAM) { return 0; }

HDC BeginPaint(HWND, PAINTSTRUCT* paint) {
  if (paint != nullptr) *paint = PAINTSTRUCT{};
  return nullptr;
}

BOOL EndPaint(HWND, const PAINTSTRUCT*) { return TRUE; }

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT) {
  // Logged before the box opens, because the SDL box blocks until the user closes it.
  host::internal::MessageBoxLog().push_back({caption != nullptr ? caption : "", text != nullptr ? text : ""});
  std::fprintf(stderr, "%s: %s\n", caption != nullptr ? caption : "", text != nullptr ? text : "");
  const char* driver = SDL_GetCurrentVideoDriver();
  // With a memory-only driver, or none, no box opens and the call returns at once, so unattended
  // runs do not hang.
  bool realDisplay = driver != nullptr && std::strcmp(driver, "dummy") != 0 &&
                     std::strcmp(driver, "offscreen") != 0;
  if (realDisplay) {
    SDL_Window* parent = owner != nullptr ? owner->sdl : nullptr;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption != nullptr ? caption : "",
                             text != nullptr ? text : "", parent);
  }
  return IDOK;
}

int ShowCursor(BOOL show) {
  // Calls are counted: from 0, two hides give -2, and the pointer returns only after two shows
  // bring the count back to 0.
  W().cursorCount += show ? 1 : -1;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_ShowCursor(W().cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return W().cursorCount;
}

HICON LoadIconA(HINSTANCE, const char*) { return nullptr; }
HCURSOR LoadCursorA(HINSTANCE, const char*) { return nullptr; }
HGDIOBJ GetStockObject(int which) {
  return which == SYSTEM_FONT ? host::StockSystemFont() : nullptr;
}

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom) {
  if (rect == nullptr) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b) {
  // The overlap runs from the larger left and top to the smaller right and bottom: 0..10 and 5..20
  // give 5..10. It is built in a local, so out may be the same rectangle as a or b.
  RECT r{a->left > b->left ? a->left : b->left, a->top > b->top ? a->top : b->top,
         a->right < b->right ? a->right : b->right, a->bottom < b->bottom ? a->bottom : b->bottom};
  // Rectangles that merely touch, such as 0..10 and 10..20, count as not overlapping.
  if (r.left >= r.right || r.top >= r.bottom) {
    *out = RECT{0, 0, 0, 0};
    return FALSE;
  }
  *out = r;
  return TRUE;
}

BOOL PtInRect(const RECT* rect, POINT point) {
  // Right and bottom lie outside: a rectangle from 0 to 10 holds 9 but not 10.
  return point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
         point.y < rect->bottom;
}

host::internal::MessagePumpHook& host::internal::PumpHook() {
  static MessagePumpHook hook = nullptr;
  return hook;
}

std::vector<host::MessageBoxRecord>& host::internal::MessageBoxLog() {
  static std::vector<MessageBoxRecord> boxes;
  return boxes;
}

host::internal::Windowing& host::internal::WindowState() {
  // Built on first use, so it is ready even for code that runs during static initialisation.
  static Windowing w;
  return w;
}
