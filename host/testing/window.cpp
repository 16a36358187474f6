/*
 * Reads and resets the window layer's shared state, and plays the user's part through SDL events
 * or the pump hook.
 */
#include "host/testing/window.h"

#include <SDL.h>

#include "host/presenter.h"

const std::vector<host::MessageBoxRecord>& host::MessageBoxesShown() {
  return internal::MessageBoxLog();
}

void host::ClearMessageBoxes() { internal::MessageBoxLog().clear(); }

void host::SimulateWindowClose() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  // Takes the real path: PumpEvents later turns this event into a posted WM_DESTROY.
  SDL_PushEvent(&e);
}

void host::ResetWindowing() {
  internal::Windowing& w = internal::WindowState();
  // The presenter lets go before its SDL window is destroyed. The window procedure gets no
  // WM_DESTROY here.
  host::DetachPresenter();
  if (w.windowExists && w.window.sdl != nullptr) SDL_DestroyWindow(w.window.sdl);
  w.window = HostWindow{};
  w.windowExists = false;
  w.classRegistered = false;
  w.queue.clear();
  w.quitPosted = false;
  w.cursorCount = 0;
}

void host::SetMessagePumpHook(void (*hook)()) { internal::PumpHook() = hook; }
