/*
 * Turns DirectInput mouse and joystick readings, and the key state Windows reports, into globals
 * that the screens read. InitInput must run before InitJoystick, because the device search and the
 * opening of a joystick both go through directInput. PollMouse and PollJoystick then refresh the
 * shared readings, and the button and slider queries look only at those, never at the device. The
 * cursor and the key latches are plain state with no device behind them. ShutdownInput releases
 * the devices; ResetInput also puts the shared state back to its starting values.
 */
#include "platform/input.h"

#include <cstring>

#include "common/controls.h"
#include "common/hooks.h"
#include "common/modes.h"
#include "host/keyboard.h"
#include "host/timer.h"
#include "platform/display.h"
#include "platform/text.h"

IDirectInput7A* directInput = nullptr;
IDirectInputDevice7A* mouseDevice = nullptr;
IDirectInputDevice7A* joystickDevice = nullptr;
DIMOUSESTATE mouseState = {};
DIJOYSTATE2 joystickState = {};
DIJOYSTATE2 previousJoystickState = {};
DIDEVICEINSTANCEA joystickDevices[4] = {};
char joystickNames[4][80] = {"No game device found.", "two", "three", "four"};
int joystickCount = 0;
int joystickPresent = 0;

int cursorX = 0;
int cursorY = 0;
int keyLatches[150] = {};

namespace {

template <typename T>
void ReleaseDevice(T*& object) {
  if (object == nullptr) return;
  object->Release();
  object = nullptr;
}

// Clears joystickPresent along with the device, since FirstJoystickButton and
// ChangedJoystickSlider test only that flag. The readings stay as they are; OpenJoystick clears
// them when no new device takes over.
void CloseJoystick() {
  if (joystickDevice != nullptr) joystickDevice->Unacquire();
  ReleaseDevice(joystickDevice);
  joystickPresent = 0;
}

// Scales one axis, given by its byte offset in the joystick data format, to -1000..1000. The dead
// zones and the fixed 350 in ApplyJoystickRules are measured on this scale, so the two must change
// together.
void SetAxisRange(DWORD offset) {
  DIPROPRANGE range{};
  range.diph.dwSize = sizeof(DIPROPRANGE);
  range.diph.dwHeaderSize = sizeof(DIPROPHEADER);
  range.diph.dwObj = offset;
  range.diph.dwHow = DIPH_BYOFFSET;
  range.lMin = -1000;
  range.lMax = 1000;
  joystickDevice->SetProperty(DIPROP_RANGE, &range.diph);
}

LONG Magnitude(LONG value) { return value < 0 ? -value : value; }

// Reduces a reading to at most one direction on X and Y. Dead zone bounds are exclusive: with
// deadZoneX 200, an lX of 199 becomes 0 and 200 stays, while a zone of 0 drops nothing. With lX
// 600 and lY -700, both outside their zones, lX is cleared and lY keeps its full -700.
void ApplyJoystickRules(DIJOYSTATE2& state, int deadZoneX, int deadZoneY) {
  if (-deadZoneX < state.lX && state.lX < deadZoneX) state.lX = 0;
  if (-deadZoneY < state.lY && state.lY < deadZoneY) state.lY = 0;
  if (-350 < state.lRz && state.lRz < 350) state.lRz = 0;

  // Only the stronger direction counts; a perfect diagonal goes vertical.
  if (state.lX != 0 && state.lY != 0) {
    if (Magnitude(state.lX) <= Magnitude(state.lY)) {
      state.lX = 0;
    } else {
      state.lY = 0;
    }
  }
  if (state.lX != 0 || state.lY != 0) return;

  // The hat stands in for the stick; its diagonals count as left or right.
  switch (state.rgdwPOV[0]) {
    // The hat reports hundredths of a degree clockwise from up, so 9000 is right and 27000 is
    // left. A centred hat matches no case and leaves both axes at 0. The 100 stored here is a
    // tenth of the stick's full range, so a threshold above 100 would miss the hat.
    case 0: state.lY = -100; break;
    case 4500:
    case 9000:
    case 13500: state.lX = 100; break;
    case 18000: state.lY = 100; break;
    case 22500:
    case 27000:
    case 31500: state.lX = -100; break;
    default: break;
  }
}

}  // namespace

HRESULT InitInput() {
  DirectInputCreateEx(appInstance, 0x0700, IID_IDirectInput7A,
                      reinterpret_cast<void**>(&directInput), nullptr);
  if (directInput == nullptr) return DIERR_GENERIC;
  directInput->CreateDeviceEx(GUID_SysMouse, IID_IDirectInputDevice7A,
                              reinterpret_cast<void**>(&mouseDevice), nullptr);
  if (mouseDevice == nullptr) return DIERR_GENERIC;
  mouseDevice->SetCooperativeLevel(mainWindow, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
  // The format and the buffer size are set before Acquire because DirectInput refuses to change
  // them on an acquired device.
  mouseDevice->SetDataFormat(&c_dfDIMouse);
  DIPROPDWORD buffer{};
  buffer.diph.dwSize = sizeof(DIPROPDWORD);
  buffer.diph.dwHeaderSize = sizeof(DIPROPHEADER);
  buffer.diph.dwObj = 0;
  buffer.diph.dwHow = DIPH_DEVICE;
  buffer.dwData = 10;
  mouseDevice->SetProperty(DIPROP_BUFFERSIZE, &buffer.diph);
  return mouseDevice->Acquire();
}

void PollMouse() {
  if (mouseDevice == nullptr) return;
  HRESULT result = mouseDevice->GetDeviceState(sizeof(DIMOUSESTATE), &mouseState);
  if (FAILED(result)) {
    // A failed read leaves the last movement behind; it must not be applied
    // again.
    mouseState.lX = 0;
    mouseState.lY = 0;
    mouseState.lZ = 0;
    // This only takes the mouse back; the next poll does the reading. The button states are not
    // cleared here, unlike the movement.
    if (result == DIERR_INPUTLOST || result == DIERR_NOTACQUIRED) mouseDevice->Acquire();
  }
}

BOOL AddGameDevice(const DIDEVICEINSTANCEA* instance, void*) {
  if (joystickCount >= 4) return DIENUM_STOP;
  joystickDevices[joystickCount] = *instance;
  char* name = joystickNames[joystickCount];
  std::memset(name, 0, sizeof(joystickNames[joystickCount]));
  // At most 79 characters and the terminating zero.
  for (int i = 0; i < 79 && instance->tszProductName[i] != '\0'; ++i) {
    name[i] = instance->tszProductName[i];
  }
  ++joystickCount;
  return joystickCount < 4 ? DIENUM_CONTINUE : DIENUM_STOP;
}

int InitJoystick() {
  if (directInput == nullptr) return 1;
  HRESULT result =
      directInput->EnumDevices(DIDEVTYPE_JOYSTICK, AddGameDevice, nullptr, DIEDFL_ATTACHEDONLY);
  if (FAILED(result)) return 1;
  gameHooks.LoadControlSettings();
  // Keep the chosen controller among those found, but never below the
  // first: with none found it stays 0 rather than becoming -1.
  int last = joystickCount > 0 ? joystickCount - 1 : 0;
  // With two controllers found, a stored index of 3 becomes 1. A negative index stays in the
  // settings; only the argument passed to OpenJoystick falls back to 0.
  if (controlSettings.controllerIndex > last) controlSettings.controllerIndex = last;
  int index = controlSettings.controllerIndex;
  OpenJoystick(index >= 0 && index <= 3 ? index : 0);
  return 0;
}

int OpenJoystick(int index) {
  // The controls panel opens another controller while one is open.
  CloseJoystick();
  if (directInput != nullptr && index >= 0 && index <= 3) {
    directInput->CreateDeviceEx(joystickDevices[index].guidInstance, IID_IDirectInputDevice7A,
                                reinterpret_cast<void**>(&joystickDevice), nullptr);
  }
  if (joystickDevice == nullptr) {
    // Nothing updates the readings any more; the game must not act on the
    // last ones.
    joystickState = DIJOYSTATE2{};
    previousJoystickState = DIJOYSTATE2{};
    if (frontSurface != nullptr) DrawGdiText("FAILED!!!", 380, 295, 0x00FFFF, frontSurface);
    Sleep(1500);
    return 1;
  }
  joystickPresent = 1;
  // The format comes first because the axis offsets used below refer to it, and all the properties
  // are set before Acquire, while the device still accepts changes.
  joystickDevice->SetDataFormat(&c_dfDIJoystick2);
  joystickDevice->SetCooperativeLevel(mainWindow, DISCL_EXCLUSIVE | DISCL_FOREGROUND);
  SetAxisRange(DIJOFS_X);
  SetAxisRange(DIJOFS_Y);
  SetAxisRange(DIJOFS_SLIDER(0));
  SetAxisRange(DIJOFS_RZ);
  DIPROPDWORD mode{};
  mode.diph.dwSize = sizeof(DIPROPDWORD);
  mode.diph.dwHeaderSize = sizeof(DIPROPHEADER);
  mode.diph.dwObj = 0;
  mode.diph.dwHow = DIPH_DEVICE;
  mode.dwData = DIPROPAXISMODE_ABS;
  joystickDevice->SetProperty(DIPROP_AXISMODE, &mode.diph);
  joystickDevice->Acquire();
  return 0;
}

void PollJoystick() {
  if (joystickPresent == 0 || joystickDevice == nullptr) return;
  // Saved before the new read so that ChangedJoystickSlider can compare two successive polls. The
  // copy has already been through ApplyJoystickRules.
  previousJoystickState = joystickState;
  joystickDevice->Poll();
  joystickDevice->GetDeviceState(sizeof(DIJOYSTATE2), &joystickState);
  ApplyJoystickRules(joystickState, controlSettings.deadZoneX, controlSettings.deadZoneY);
}

int FirstJoystickButton() {
  if (joystickPresent == 0) return -1;
  for (int i = 0; i < 50; ++i) {
    if (joystickState.rgbButtons[i] != 0) return i;
  }
  return -1;
}

int JoystickButtonPressed(int binding) {
  constexpr int buttonCount = sizeof(joystickState.rgbButtons) / sizeof(joystickState.rgbButtons[0]);
  if (binding < 0 || binding >= buttonCount || binding == BINDING_UNUSED) return 0;
  return joystickState.rgbButtons[binding] != 0 ? 1 : 0;
}

// Any difference counts, however small. When both sliders moved, 0 is returned and the second
// one's movement goes unreported for that poll.
int ChangedJoystickSlider() {
  if (joystickPresent == 0) return -1;
  if (joystickState.rglSlider[0] != previousJoystickState.rglSlider[0]) return 0;
  if (joystickState.rglSlider[1] != previousJoystickState.rglSlider[1]) return 1;
  return -1;
}

const char* JoystickName(int index) {
  return joystickNames[index >= 0 && index <= 3 ? index : 0];
}

void ShutdownInput() {
  CloseJoystick();
  if (mouseDevice != nullptr) mouseDevice->Unacquire();
  ReleaseDevice(mouseDevice);
  ReleaseDevice(directInput);
}

// For a key held over three calls, the first finds the latch 0, sets it and returns true, and the
// next two return false. The first call that finds the key up clears the latch. A release between
// two calls goes unnoticed, and keys that are polled together need separate slots, or the one that
// is up would clear the other's latch.
bool TakeLatchedKey(int virtualKey, int latchSlot) {
  if (latchSlot < 0 || latchSlot >= 150) return false;
  if ((GetAsyncKeyState(virtualKey) & 0x8000) == 0) {
    keyLatches[latchSlot] = 0;
    return false;
  }
  if (keyLatches[latchSlot] != 0) return false;
  keyLatches[latchSlot] = 1;
  return true;
}

// The upper limit is applied last: cursorX 790 moved by 25 with maxX 799 ends at 799.
void MoveCursor(int dx, int dy, int maxX, int maxY) {
  cursorX += dx;
  cursorY += dy;
  if (cursorX < 0) cursorX = 0;
  if (cursorY < 0) cursorY = 0;
  if (cursorX > maxX) cursorX = maxX;
  if (cursorY > maxY) cursorY = maxY;
}

void ResetInput() {
  ShutdownInput();
  mouseState = {};
  joystickState = {};
  previousJoystickState = {};
  std::memset(joystickDevices, 0, sizeof(joystickDevices));
  const char* const startNames[4] = {"No game device found.", "two", "three", "four"};
  for (int i = 0; i < 4; ++i) {
    std::memset(joystickNames[i], 0, sizeof(joystickNames[i]));
    std::strcpy(joystickNames[i], startNames[i]);
  }
  joystickCount = 0;
  joystickPresent = 0;
  cursorX = 0;
  cursorY = 0;
  std::memset(keyLatches, 0, sizeof(keyLatches));
}

void ClearKeyLatches() {
  for (int i = 0; i < 100; ++i) keyLatches[i] = 0;
}
