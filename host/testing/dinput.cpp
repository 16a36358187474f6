/*
 * Feeds made-up input in two ways. Mouse movement and buttons are written into the input layer's
 * shared mouse feed, while joysticks are created as SDL virtual devices and driven through SDL.
 * Attached joysticks are kept in one list, whose positions are the numbers handed to the setters;
 * detaching empties the list and makes those numbers invalid.
 */
#include "host/testing/dinput.h"

#include <SDL.h>

#include <vector>

#include "host/internal/dinput.h"

namespace {

struct TestJoystick {
  SDL_JoystickID id = -1;
  SDL_Joystick* handle = nullptr;
};

std::vector<TestJoystick>& TestJoysticks() {
  static std::vector<TestJoystick> list;
  return list;
}

}  // namespace

void host::AddMouseMotion(int dx, int dy, int wheel) {
  internal::InputState& input = internal::Input();
  // Only an acquired mouse reports movement.
  if (input.acquiredMice.empty()) return;
  // Movement adds up: calls with dx 3 and then 4 add 7 in total.
  input.mouse.dx += dx;
  input.mouse.dy += dy;
  input.mouse.wheel += wheel;
}

void host::SetMouseButton(int button, bool held) {
  if (button < 0 || button > 3) return;
  // DirectInput marks a held button by the high bit, 0x80, of its byte.
  internal::Input().mouse.buttons[button] = held ? 0x80 : 0;
}

void host::ResetMouse() { internal::Input().mouse = internal::MouseFeed{}; }

int host::AttachTestJoystick(const char* name, int axes, int buttons, int hats) {
  // A successful attach keeps this reference to the joystick subsystem until DetachTestJoysticks
  // gives it back; the failure path below releases it at once.
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return -1;
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
  desc.naxes = static_cast<Uint16>(axes);
  desc.nbuttons = static_cast<Uint16>(buttons);
  desc.nhats = static_cast<Uint16>(hats);
  desc.name = name;
  int index = SDL_JoystickAttachVirtualEx(&desc);
  SDL_Joystick* handle = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
  if (handle == nullptr) {
    if (index >= 0) SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    return -1;
  }
  // The instance ID is stored because SDL's device index can shift when devices come or go.
  TestJoysticks().push_back({SDL_JoystickInstanceID(handle), handle});
  return static_cast<int>(TestJoysticks().size()) - 1;
}

namespace {

// Gives null for a number outside the list, which turns the setters into no-ops, also after a
// detach.
SDL_Joystick* TestHandle(int joystick) {
  auto& list = TestJoysticks();
  if (joystick < 0 || joystick >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(joystick)].handle;
}

}  // namespace

void host::SetTestJoystickAxis(int joystick, int axis, int value) {
  if (SDL_Joystick* handle = TestHandle(joystick)) {
    SDL_JoystickSetVirtualAxis(handle, axis, static_cast<Sint16>(value));
  }
}

void host::SetTestJoystickButton(int joystick, int button, bool pressed) {
  if (SDL_Joystick* handle = TestHandle(joystick)) {
    SDL_JoystickSetVirtualButton(handle, button, pressed ? SDL_PRESSED : SDL_RELEASED);
  }
}

void host::SetTestJoystickHat(int joystick, int hat, int sdlHatValue) {
  if (SDL_Joystick* handle = TestHandle(joystick)) {
    SDL_JoystickSetVirtualHat(handle, hat, static_cast<Uint8>(sdlHatValue));
  }
}

void host::DetachTestJoysticks() {
  auto& list = TestJoysticks();
  for (TestJoystick& entry : list) {
    SDL_JoystickClose(entry.handle);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      // Detaching needs the current device index, so it is looked up by instance ID. The search
      // stops there, since detaching changes the indexes.
      if (SDL_JoystickGetDeviceInstanceID(i) == entry.id) {
        SDL_JoystickDetachVirtual(i);
        break;
      }
    }
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }
  list.clear();
}
