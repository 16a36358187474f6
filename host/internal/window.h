// What the windowing layer holds, for the host's own test support.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "host/window.h"

struct SDL_Window;

// The game window: its procedure and the SDL window behind it.
struct HostWindow {
  WNDPROC proc = nullptr;
  SDL_Window* sdl = nullptr;
};

namespace host {

// A message box shown: caption, then text.
struct MessageBoxRecord {
  std::string caption;
  std::string text;
};

namespace internal {

// The registered class, the one game window and the message queue.
struct Windowing {
  bool classRegistered = false;
  WNDCLASSA windowClass{};
  std::string className;
  HostWindow window;
  bool windowExists = false;
  std::deque<MSG> queue;
  bool quitPosted = false;
  int quitCode = 0;
  int cursorCount = 0;
};

Windowing& WindowState();

// Every message box shown, in order.
std::vector<MessageBoxRecord>& MessageBoxLog();

// Run at the start of every PeekMessageA, when set.
using MessagePumpHook = void (*)();
MessagePumpHook& PumpHook();

}  // namespace internal
}  // namespace host
