#include "host/testing/window.h"

#include <SDL.h>

const std::vector<host::MessageBoxRecord>& host::MessageBoxesShown() {
  return internal::MessageBoxLog();
}

void host::ClearMessageBoxes() { internal::MessageBoxLog().clear(); }

void host::SimulateWindowClose() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}
