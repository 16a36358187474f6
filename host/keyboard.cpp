/*
 * Keeps one table of 256 held flags, indexed by virtual key code, that input events write and
 * GetAsyncKeyState reads. KeyboardHandleEvent turns an SDL key or mouse button into a virtual key,
 * sets or clears its flag, and lets UpdateModifier derive the combined SHIFT, CTRL and ALT flags
 * from the left and right ones. A lookup pumps events first and then answers from the table.
 */
#include "host/keyboard.h"

#include <SDL.h>

#include <array>

#include "host/internal/keyboard.h"
#include "host/window.h"

// The table is built with every flag false on the first call. Callers get a reference to that one
// table, so a write through it shows in later lookups.
std::array<bool, 256>& host::internal::HeldKeys() {
  static std::array<bool, 256> held{};
  return held;
}

// SHIFT, CTRL and ALT are held while either of their two keys is. Only a
// change of one of those keys recomputes them, so other keys leave them be.
void host::internal::UpdateModifier(int changedKey) {
  auto& held = HeldKeys();
  switch (changedKey) {
    case VK_LSHIFT:
    // With both SHIFT keys down, releasing the left one leaves VK_SHIFT held, because the right
    // flag is still true.
    case VK_RSHIFT: held[VK_SHIFT] = held[VK_LSHIFT] || held[VK_RSHIFT]; break;
    case VK_LCONTROL:
    case VK_RCONTROL: held[VK_CONTROL] = held[VK_LCONTROL] || held[VK_RCONTROL]; break;
    case VK_LMENU:
    case VK_RMENU: held[VK_MENU] = held[VK_LMENU] || held[VK_RMENU]; break;
    default: break;
  }
}

namespace {

using host::internal::UpdateModifier;

std::array<bool, 256>& Held() { return host::internal::HeldKeys(); }

int VirtualKeyOfMouseButton(int button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return VK_LBUTTON;
    case SDL_BUTTON_RIGHT: return VK_RBUTTON;
    case SDL_BUTTON_MIDDLE: return VK_MBUTTON;
    default: return 0;
  }
}

}  // namespace

// Returns 0 for a key without a counterpart here. SDL's letter and digit codes are consecutive, so
// an offset is enough: SDLK_c is 2 past SDLK_a and gives 'C'.
int host::VirtualKeyOfSdlKey(int key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VK_NUMPAD0 + 1 + (key - SDLK_KP_1);
  switch (key) {
    // SDL numbers keypad 0 after keypad 9, so it cannot join the range test above.
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN: return VK_RETURN;
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_LSHIFT: return VK_LSHIFT;
    case SDLK_RSHIFT: return VK_RSHIFT;
    case SDLK_LCTRL: return VK_LCONTROL;
    case SDLK_RCTRL: return VK_RCONTROL;
    case SDLK_LALT: return VK_LMENU;
    case SDLK_RALT: return VK_RMENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
    default: return 0;
  }
}

void host::KeyboardHandleEvent(const void* sdlEvent) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      int vk = VirtualKeyOfSdlKey(e.key.keysym.sym);
      // Code 0 means unmapped, and its slot stays untouched. A repeated key-down just sets true
      // again. The flag must change before UpdateModifier runs, since that reads it.
      if (vk != 0) Held()[vk] = e.type == SDL_KEYDOWN;
      UpdateModifier(vk);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int vk = VirtualKeyOfMouseButton(e.button.button);
      if (vk != 0) Held()[vk] = e.type == SDL_MOUSEBUTTONDOWN;
      break;
    }
    case SDL_WINDOWEVENT:
      // Keys released while the window is in the background never arrive.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Held().fill(false);
      break;
    default:
      break;
  }
}

// Codes outside the table count as not held. A held key gives just the top bit, which makes the
// SHORT negative (-32768). The low bit, pressed since the last call, is not reported.
SHORT GetAsyncKeyState(int virtualKey) {
  host::PumpEvents();
  if (virtualKey < 0 || virtualKey > 255) return 0;
  return Held()[virtualKey] ? static_cast<SHORT>(0x8000) : static_cast<SHORT>(0);
}

