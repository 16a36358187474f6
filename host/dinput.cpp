/*
 * Serves a mouse and joysticks through DirectInput-style objects on top of SDL. InputHandleEvent
 * adds mouse events up in one shared MouseFeed; GetDeviceState pumps events, hands the totals out
 * and zeroes them, so acquired mice share the movement and do not each get all of it. Joysticks
 * bypass the feed and are read from SDL during the call. A device needs SetDataFormat before
 * Acquire, and Acquire before its state can be read. Losing the focus only marks the mouse lost,
 * and the next read ends its acquisition.
 */
#include "host/dinput.h"
#include "host/internal/dinput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/presenter.h"
#include "host/window.h"

// A GUID is a single number here, so these need only differ from one another. GUID_SysMouse must
// also stay out of the joystick range below, or a controller could be opened as the mouse.
const IID IID_IDirectInput7A = {0x7A01};
const IID IID_IDirectInputDevice7A = {0x7A02};
const GUID GUID_SysMouse = {0x6D000001};
const GUID DIPROP_BUFFERSIZE = {0x9001};
const GUID DIPROP_AXISMODE = {0x9002};
const GUID DIPROP_RANGE = {0x9004};

// The second value is the size GetDeviceState demands of the caller's buffer, so it has to match
// the struct that is copied out.
const DIDATAFORMAT c_dfDIMouse = {sizeof(DIDATAFORMAT), sizeof(DIMOUSESTATE)};
const DIDATAFORMAT c_dfDIJoystick2 = {sizeof(DIDATAFORMAT), sizeof(DIJOYSTATE2)};

namespace {

// Joystick instance GUIDs carry SDL's instance id under this tag.
constexpr DWORD kJoystickGuidTag = 0x4A000000u;
// The top byte is the tag and the low 24 bits are the id: id 5 becomes 0x4A000005, and
// CreateDeviceEx masks the 5 back out.
constexpr DWORD kJoystickGuidMask = 0x00FFFFFFu;

// Where SDL's axes land in the joystick state: the stick, its twist and two
// sliders first (the axes a game controller of this kind has, in the order
// the drivers report them), then the rest.
constexpr int kAxisSlots[8] = {0, 1, 5, 6, 7, 2, 3, 4};

using host::internal::InputState;
using host::internal::MouseFeed;

InputState& S() { return host::internal::Input(); }

void SetRelativeMouse(bool on) {
  // Without video or a window the request is dropped, not kept for later.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || host::SdlWindow() == nullptr) return;
  // The game draws its own cursor and only wants movement. Full screen,
  // relative mode keeps the motion coming at the edges of the screen; in a
  // window the pointer stays free, so the title bar and the close button
  // work, and the game's cursor follows it. Drivers without relative mode
  // still report motion.
  SDL_SetRelativeMouseMode(on && host::PresenterFullScreen() ? SDL_TRUE : SDL_FALSE);
}

// The pointer's spot in the picture, kept where the game's 16 x 16 cursor
// can go.
void PointerInPicture(int windowX, int windowY, int* x, int* y) {
  // The limits are the picture's size less the cursor's: 800 - 16 = 784 and 600 - 16 = 584.
  host::WindowToPicture(windowX, windowY, x, y);
  *x = std::clamp(*x, 0, 784);
  *y = std::clamp(*y, 0, 584);
}

// Takes the device off the list but leaves its `acquired` flag to the caller. Relative mode ends
// only when the last mouse has gone, so another acquired mouse keeps it.
void ForgetMouse(IDirectInputDevice7A* device) {
  auto& mice = S().acquiredMice;
  for (auto it = mice.begin(); it != mice.end(); ++it) {
    if (*it == device) {
      mice.erase(it);
      break;
    }
  }
  if (mice.empty()) SetRelativeMouse(false);
}

// The slot order 0 to 7 is shared by this switch, AxisField, rangeMin and rangeMax, and kAxisSlots
// points into it; a change in one needs the same change in the others. An offset that is no axis
// gives -1, which SetProperty refuses.
int AxisSlotOfOffset(DWORD offset) {
  switch (offset) {
    case DIJOFS_X: return 0;
    case DIJOFS_Y: return 1;
    case DIJOFS_Z: return 2;
    case DIJOFS_RX: return 3;
    case DIJOFS_RY: return 4;
    case DIJOFS_RZ: return 5;
    case DIJOFS_SLIDER(0): return 6;
    case DIJOFS_SLIDER(1): return 7;
    default: return -1;
  }
}

LONG* AxisField(DIJOYSTATE2& state, int slot) {
  switch (slot) {
    case 0: return &state.lX;
    case 1: return &state.lY;
    case 2: return &state.lZ;
    case 3: return &state.lRx;
    case 4: return &state.lRy;
    case 5: return &state.lRz;
    case 6: return &state.rglSlider[0];
    default: return &state.rglSlider[1];
  }
}

// An SDL axis value (-32768..32767) in a reported range, rounded.
LONG ScaleAxis(Sint16 value, LONG low, LONG high) {
  // The product needs 64 bits, since a wide range times 65535 overflows a LONG. For -1000..1000
  // the span is 2000: value -32768 gives -1000, 32767 gives 1000, and 0 gives (32768 * 2000 +
  // 32767) / 65535 = 1000 above the low end, which is 0.
  std::int64_t span = static_cast<std::int64_t>(high) - low;
  std::int64_t offset = static_cast<std::int64_t>(value) + 32768;
  return static_cast<LONG>(low + (offset * span + 32767) / 65535);
}

// Directions are in hundredths of a degree, clockwise from up, so 4500 is 45 degrees. A centred
// hat falls to the default.
DWORD PovOfHat(Uint8 hat) {
  switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return POV_CENTRED;
  }
}

void ReadJoystick(IDirectInputDevice7A& device, DIJOYSTATE2& state) {
  state = DIJOYSTATE2{};
  // Zero would mean a hat held up, so clearing the state is not enough: hats the device lacks must
  // read centred.
  for (DWORD& pov : state.rgdwPOV) pov = POV_CENTRED;
  auto* joystick = static_cast<SDL_Joystick*>(device.joystick);
  int axes = SDL_JoystickNumAxes(joystick);
  // An axis the device lacks reads 0.
  for (int axis = 0; axis < axes && axis < 8; ++axis) {
    // The range belongs to the slot, not to SDL's axis number: SDL axis 2 lands in slot 5, so it
    // is written to lRz and scaled with rangeMin[5] and rangeMax[5].
    int slot = kAxisSlots[axis];
    *AxisField(state, slot) = ScaleAxis(SDL_JoystickGetAxis(joystick, axis),
                                        device.rangeMin[slot], device.rangeMax[slot]);
  }
  // Button 127 stands for "nothing bound" in the game's settings, so it
  // never reads pressed.
  int buttons = SDL_JoystickNumButtons(joystick);
  if (buttons > 127) buttons = 127;
  for (int i = 0; i < buttons; ++i) {
    state.rgbButtons[i] = SDL_JoystickGetButton(joystick, i) != 0 ? 0x80 : 0;
  }
  int hats = SDL_JoystickNumHats(joystick);
  for (int i = 0; i < hats && i < 4; ++i) state.rgdwPOV[i] = PovOfHat(SDL_JoystickGetHat(joystick, i));
}

}  // namespace

HRESULT DirectInputCreateEx(HINSTANCE, DWORD version, const IID& iid, void** directInput, void*) {
  if (directInput == nullptr) return DIERR_INVALIDPARAM;
  *directInput = nullptr;
  if (iid.data1 != IID_IDirectInput7A.data1 || version < DIRECTINPUT_VERSION) {
    return DIERR_NOINTERFACE;
  }
  auto* object = new IDirectInput7A;
  // A failure here does not fail the call, because the mouse works without joysticks. The flag
  // then keeps joysticks from being listed or opened, and Release from shutting down what never
  // started.
  object->joysticksStarted = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
  *directInput = object;
  return DI_OK;
}

HRESULT IDirectInput7A::CreateDeviceEx(const GUID& instance, const IID& iid, void** device,
                                       void*) {
  if (device == nullptr) return DIERR_INVALIDPARAM;
  *device = nullptr;
  if (iid.data1 != IID_IDirectInputDevice7A.data1) return DIERR_NOINTERFACE;
  if (instance.data1 == GUID_SysMouse.data1) {
    auto* mouse = new IDirectInputDevice7A;
    mouse->kind = IDirectInputDevice7A::Kind::Mouse;
    *device = mouse;
    return DI_OK;
  }
  if (!joysticksStarted || (instance.data1 & ~kJoystickGuidMask) != kJoystickGuidTag) {
    return DIERR_DEVICENOTREG;
  }
  auto id = static_cast<SDL_JoystickID>(instance.data1 & kJoystickGuidMask);
  // The GUID holds an instance id, while SDL opens by index, and indexes can shift as controllers
  // come and go. Hence the search for the index that has this id now.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) != id) continue;
    SDL_Joystick* joystick = SDL_JoystickOpen(i);
    if (joystick == nullptr) return DIERR_DEVICENOTREG;
    auto* controller = new IDirectInputDevice7A;
    controller->kind = IDirectInputDevice7A::Kind::Joystick;
    controller->joystick = joystick;
    *device = controller;
    return DI_OK;
  }
  return DIERR_DEVICENOTREG;
}

HRESULT IDirectInput7A::EnumDevices(DWORD deviceType, LPDIENUMDEVICESCALLBACKA callback,
                                    void* context, DWORD) {
  if (callback == nullptr) return DIERR_INVALIDPARAM;
  if (deviceType == DIDEVTYPE_MOUSE) {
    DIDEVICEINSTANCEA mouse{};
    mouse.dwSize = sizeof(mouse);
    mouse.guidInstance = GUID_SysMouse;
    mouse.guidProduct = GUID_SysMouse;
    mouse.dwDevType = DIDEVTYPE_MOUSE;
    std::strcpy(mouse.tszInstanceName, "Mouse");
    std::strcpy(mouse.tszProductName, "Mouse");
    // The mouse is the only entry of its type, so the callback's wish to stop or go on makes no
    // difference.
    callback(&mouse, context);
    return DI_OK;
  }
  if (deviceType != DIDEVTYPE_JOYSTICK || !joysticksStarted) return DI_OK;
  SDL_JoystickUpdate();
  int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) {
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
    // The count was taken before the loop, so a controller unplugged since then can give -1. It is
    // skipped, as -1 under the mask would make a GUID that fits no device.
    if (id < 0) continue;
    DIDEVICEINSTANCEA found{};
    found.dwSize = sizeof(found);
    found.guidInstance = GUID{kJoystickGuidTag | (static_cast<DWORD>(id) & kJoystickGuidMask)};
    found.guidProduct = GUID{kJoystickGuidTag};
    found.dwDevType = DIDEVTYPE_JOYSTICK;
    const char* name = SDL_JoystickNameForIndex(i);
    if (name == nullptr) name = "Game controller";
    // strncpy writes no terminator when the name fills the limit; the zero left by `found{}` ends
    // the string then.
    std::strncpy(found.tszProductName, name, MAX_PATH - 1);
    std::strncpy(found.tszInstanceName, name, MAX_PATH - 1);
    if (callback(&found, context) == DIENUM_STOP) break;
  }
  return DI_OK;
}

ULONG IDirectInput7A::Release() {
  if (--refCount > 0) return refCount;
  if (joysticksStarted) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  delete this;
  return 0;
}

HRESULT IDirectInputDevice7A::SetDataFormat(const DIDATAFORMAT* newFormat) {
  if (newFormat == nullptr) return DIERR_INVALIDPARAM;
  if (acquired) return DIERR_ACQUIRED;
  // Only the pointer is kept, so the format must outlive the device, as the global ones above do.
  format = newFormat;
  return DI_OK;
}

HRESULT IDirectInputDevice7A::SetCooperativeLevel(HWND, DWORD flags) {
  // Each pair needs exactly one of its two flags. Exclusive with foreground passes; exclusive
  // alone fails for want of a scope, and exclusive with nonexclusive fails as a contradiction.
  bool oneSharing = ((flags & DISCL_EXCLUSIVE) != 0) != ((flags & DISCL_NONEXCLUSIVE) != 0);
  bool oneScope = ((flags & DISCL_FOREGROUND) != 0) != ((flags & DISCL_BACKGROUND) != 0);
  if (!oneSharing || !oneScope) return DIERR_INVALIDPARAM;
  cooperativeFlags = flags;
  return DI_OK;
}

HRESULT IDirectInputDevice7A::SetProperty(const GUID& property, const DIPROPHEADER* header) {
  if (header == nullptr) return DIERR_INVALIDPARAM;
  if (property.data1 == DIPROP_BUFFERSIZE.data1 || property.data1 == DIPROP_AXISMODE.data1) {
    // The header is the front of a larger struct, and dwSize tells which one. It has to be checked
    // before the cast, or dwData could be read past what the caller passed.
    if (header->dwSize != sizeof(DIPROPDWORD) || header->dwHow != DIPH_DEVICE) {
      return DIERR_INVALIDPARAM;
    }
    DWORD value = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
    if (property.data1 == DIPROP_BUFFERSIZE.data1) {
      bufferSize = value;
    } else {
      axisMode = value;
    }
    return DI_OK;
  }
  if (property.data1 == DIPROP_RANGE.data1) {
    if (kind != Kind::Joystick) return DIERR_UNSUPPORTED;
    if (header->dwSize != sizeof(DIPROPRANGE)) return DIERR_INVALIDPARAM;
    const auto* range = reinterpret_cast<const DIPROPRANGE*>(header);
    // An empty or reversed range is refused, so a range set here gives ScaleAxis a span of at
    // least 1.
    if (range->lMin >= range->lMax) return DIERR_INVALIDPARAM;
    if (header->dwHow == DIPH_DEVICE) {
      for (int i = 0; i < 8; ++i) {
        rangeMin[i] = range->lMin;
        rangeMax[i] = range->lMax;
      }
      return DI_OK;
    }
    // Addressing by offset changes one axis and leaves the other seven alone. Any way of
    // addressing other than these two ends up as -1 and is refused.
    int slot = header->dwHow == DIPH_BYOFFSET ? AxisSlotOfOffset(header->dwObj) : -1;
    if (slot < 0) return DIERR_INVALIDPARAM;
    rangeMin[slot] = range->lMin;
    rangeMax[slot] = range->lMax;
    return DI_OK;
  }
  return DIERR_UNSUPPORTED;
}

HRESULT IDirectInputDevice7A::Acquire() {
  if (format == nullptr) return DIERR_INVALIDPARAM;
  // A repeated call returns before the totals are zeroed, so it costs no movement. After a loss of
  // focus GetDeviceState has cleared `acquired`, so the call goes through and resets `lost`.
  if (acquired) return DI_NOEFFECT;
  acquired = true;
  if (kind == Kind::Mouse) {
    // Movement counts from the moment the mouse is taken.
    MouseFeed& mouse = S().mouse;
    mouse.dx = mouse.dy = mouse.wheel = 0;
    mouse.lost = false;
    S().acquiredMice.push_back(this);
    SetRelativeMouse(true);
  }
  return DI_OK;
}

HRESULT IDirectInputDevice7A::Unacquire() {
  if (!acquired) return DI_NOEFFECT;
  acquired = false;
  if (kind == Kind::Mouse) ForgetMouse(this);
  return DI_OK;
}

HRESULT IDirectInputDevice7A::Poll() {
  if (!acquired) return DIERR_NOTACQUIRED;
  // A mouse has nothing to refresh, as events fill its feed. DI_NOEFFECT below is a success code,
  // not a failure.
  if (kind == Kind::Joystick) SDL_JoystickUpdate();
  return DI_NOEFFECT;
}

HRESULT IDirectInputDevice7A::GetDeviceState(DWORD size, void* data) {
  if (data == nullptr || format == nullptr || size != format->dwDataSize) return DIERR_INVALIDPARAM;
  // Pumping comes before the checks so that this read includes the newest movement and notices a
  // focus loss that is only now being delivered.
  host::PumpEvents();
  if (kind == Kind::Mouse) {
    MouseFeed& mouse = S().mouse;
    // The loss is reported once as DIERR_INPUTLOST. Later reads give DIERR_NOTACQUIRED until the
    // game calls Acquire again.
    if (acquired && mouse.lost) {
      acquired = false;
      ForgetMouse(this);
      return DIERR_INPUTLOST;
    }
    if (!acquired) return DIERR_NOTACQUIRED;
    if (size != sizeof(DIMOUSESTATE)) return DIERR_INVALIDPARAM;
    DIMOUSESTATE state{};
    state.lX = static_cast<LONG>(mouse.dx);
    state.lY = static_cast<LONG>(mouse.dy);
    state.lZ = static_cast<LONG>(mouse.wheel);
    for (int i = 0; i < 4; ++i) {
      // A click that began and ended between two reads has left `buttons` at 0, yet it reads as
      // 0x80 this once. The next read shows the button's real state.
      state.rgbButtons[i] = mouse.pressedSinceRead[i] ? 0x80 : mouse.buttons[i];
      mouse.pressedSinceRead[i] = false;
    }
    mouse.dx = mouse.dy = mouse.wheel = 0;
    std::memcpy(data, &state, sizeof(state));
    return DI_OK;
  }
  if (!acquired) return DIERR_NOTACQUIRED;
  auto* controller = static_cast<SDL_Joystick*>(joystick);
  if (controller == nullptr || !SDL_JoystickGetAttached(controller)) return DIERR_INPUTLOST;
  if (size != sizeof(DIJOYSTATE2)) return DIERR_INVALIDPARAM;
  DIJOYSTATE2 state;
  ReadJoystick(*this, state);
  std::memcpy(data, &state, sizeof(state));
  return DI_OK;
}

ULONG IDirectInputDevice7A::Release() {
  if (--refCount > 0) return refCount;
  // This must come before the delete: it takes a mouse off acquiredMice, which would otherwise
  // keep a pointer to a dead object.
  Unacquire();
  if (joystick != nullptr) SDL_JoystickClose(static_cast<SDL_Joystick*>(joystick));
  delete this;
  return 0;
}

void host::InputHandleEvent(const void* sdlEvent) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  MouseFeed& mouse = S().mouse;
  switch (e.type) {
    case SDL_MOUSEMOTION: {
      if (SDL_GetRelativeMouseMode()) {
        // Window pixels of motion become picture pixels, keeping the rest.
        const double scale = host::PictureUnitsPerWindowPixel();
        // Fractions carry over so that slow movement is not lost. At a scale of 0.4, a motion of 2
        // gives 0.8 and moves nothing; the next 2 makes 1.6, of which 1 is passed on and 0.6
        // stays. Truncating towards zero treats left and right alike.
        mouse.restX += e.motion.xrel * scale;
        mouse.restY += e.motion.yrel * scale;
        const long wholeX = std::lround(std::trunc(mouse.restX));
        const long wholeY = std::lround(std::trunc(mouse.restY));
        mouse.restX -= static_cast<double>(wholeX);
        mouse.restY -= static_cast<double>(wholeY);
        if (!S().acquiredMice.empty()) {
          mouse.dx += wholeX;
          mouse.dy += wholeY;
        }
        break;
      }
      // A free pointer: the movement that takes the game's cursor to it.
      int x = 0;
      int y = 0;
      // The feed wants movement, so the difference from the last spot is added: from 100 to 130 is
      // +30. The spot is updated even when no mouse is acquired, so movement made before Acquire
      // does not arrive afterwards as a jump.
      PointerInPicture(e.motion.x, e.motion.y, &x, &y);
      if (!S().acquiredMice.empty()) {
        mouse.dx += x - mouse.pointerX;
        mouse.dy += y - mouse.pointerY;
      }
      mouse.pointerX = x;
      mouse.pointerY = y;
      break;
    }
    case SDL_MOUSEWHEEL:
      if (!S().acquiredMice.empty()) {
        // A flipped wheel reports the opposite sign, which is turned back here. Two notches
        // towards the user then add -240.
        int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        mouse.wheel += 120L * notches;  // one notch away from the user is +120
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int index = -1;
      switch (e.button.button) {
        case SDL_BUTTON_LEFT: index = 0; break;
        case SDL_BUTTON_RIGHT: index = 1; break;
        case SDL_BUTTON_MIDDLE: index = 2; break;
        case SDL_BUTTON_X1: index = 3; break;
        default: break;
      }
      if (index < 0) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // Unlike movement, buttons are followed with no mouse acquired too, so one already held down
      // at Acquire reads as pressed.
      mouse.buttons[index] = down ? 0x80 : 0;
      if (down) mouse.pressedSinceRead[index] = true;
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) LoseMouse();
      break;
    default:
      break;
  }
}

// No device is unacquired here. The flag waits for the next GetDeviceState, whose error tells the
// game to acquire the mouse again.
void host::LoseMouse() {
  MouseFeed& mouse = S().mouse;
  // Releases that happen in the background never arrive.
  for (BYTE& button : mouse.buttons) button = 0;
  for (bool& pressed : mouse.pressedSinceRead) pressed = false;
  if (!S().acquiredMice.empty()) mouse.lost = true;
}

host::internal::InputState& host::internal::Input() {
  // Built on first use, so it is ready whichever caller comes first, and the devices and the event
  // handler all share this one state.
  static InputState s;
  return s;
}
