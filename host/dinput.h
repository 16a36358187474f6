// The input device interface the game polls: the system mouse and game
// controllers, in the shape the game's input code calls them. The mouse is
// fed from the desktop's mouse events; controllers are SDL joysticks.
#pragma once

#include <cstddef>

#include "host/ddraw.h"
#include "host/winTypes.h"

extern const IID IID_IDirectInput7A;
extern const IID IID_IDirectInputDevice7A;
extern const GUID GUID_SysMouse;

constexpr DWORD DIRECTINPUT_VERSION = 0x0700;

constexpr HRESULT DI_OK = S_OK;
constexpr HRESULT DI_NOEFFECT = 1;
constexpr HRESULT DIERR_GENERIC = E_FAIL;
constexpr HRESULT DIERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DIERR_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT DIERR_DEVICENOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT DIERR_INPUTLOST = static_cast<HRESULT>(0x8007001Eu);
constexpr HRESULT DIERR_NOTACQUIRED = static_cast<HRESULT>(0x8007000Cu);
constexpr HRESULT DIERR_ACQUIRED = static_cast<HRESULT>(0x800700AAu);
constexpr HRESULT DIERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001u);

// Cooperative levels.
constexpr DWORD DISCL_EXCLUSIVE = 0x00000001;
constexpr DWORD DISCL_NONEXCLUSIVE = 0x00000002;
constexpr DWORD DISCL_FOREGROUND = 0x00000004;
constexpr DWORD DISCL_BACKGROUND = 0x00000008;

// Device enumeration.
constexpr DWORD DIDEVTYPE_MOUSE = 2;
constexpr DWORD DIDEVTYPE_JOYSTICK = 4;
constexpr DWORD DIEDFL_ALLDEVICES = 0x00000000;
constexpr DWORD DIEDFL_ATTACHEDONLY = 0x00000001;
constexpr BOOL DIENUM_STOP = 0;
constexpr BOOL DIENUM_CONTINUE = 1;

// Property addressing and values.
constexpr DWORD DIPH_DEVICE = 0;
constexpr DWORD DIPH_BYOFFSET = 1;
constexpr DWORD DIPROPAXISMODE_ABS = 0;
constexpr DWORD DIPROPAXISMODE_REL = 1;

// A point-of-view hat that is centred reads as this, no angle.
constexpr DWORD POV_CENTRED = 0xFFFFFFFFu;

constexpr int MAX_PATH = 260;

struct DIMOUSESTATE {
  LONG lX;
  LONG lY;
  LONG lZ;
  BYTE rgbButtons[4];
};

struct DIJOYSTATE2 {
  LONG lX;
  LONG lY;
  LONG lZ;
  LONG lRx;
  LONG lRy;
  LONG lRz;
  LONG rglSlider[2];
  DWORD rgdwPOV[4];
  BYTE rgbButtons[128];
  LONG lVX;
  LONG lVY;
  LONG lVZ;
  LONG lVRx;
  LONG lVRy;
  LONG lVRz;
  LONG rglVSlider[2];
  LONG lAX;
  LONG lAY;
  LONG lAZ;
  LONG lARx;
  LONG lARy;
  LONG lARz;
  LONG rglASlider[2];
  LONG lFX;
  LONG lFY;
  LONG lFZ;
  LONG lFRx;
  LONG lFRy;
  LONG lFRz;
  LONG rglFSlider[2];
};

// Object offsets within a DIJOYSTATE2, for properties addressed by offset.
constexpr DWORD DIJOFS_X = offsetof(DIJOYSTATE2, lX);
constexpr DWORD DIJOFS_Y = offsetof(DIJOYSTATE2, lY);
constexpr DWORD DIJOFS_Z = offsetof(DIJOYSTATE2, lZ);
constexpr DWORD DIJOFS_RX = offsetof(DIJOYSTATE2, lRx);
constexpr DWORD DIJOFS_RY = offsetof(DIJOYSTATE2, lRy);
constexpr DWORD DIJOFS_RZ = offsetof(DIJOYSTATE2, lRz);
constexpr DWORD DIJOFS_SLIDER(int n) {
  return static_cast<DWORD>(offsetof(DIJOYSTATE2, rglSlider) + n * sizeof(LONG));
}

// Which state a device reports: the mouse's or the extended joystick's.
struct DIDATAFORMAT {
  DWORD dwSize;
  DWORD dwDataSize;
};
extern const DIDATAFORMAT c_dfDIMouse;
extern const DIDATAFORMAT c_dfDIJoystick2;

struct DIPROPHEADER {
  DWORD dwSize;
  DWORD dwHeaderSize;
  DWORD dwObj;
  DWORD dwHow;
};

struct DIPROPDWORD {
  DIPROPHEADER diph;
  DWORD dwData;
};

struct DIPROPRANGE {
  DIPROPHEADER diph;
  LONG lMin;
  LONG lMax;
};

// Property names.
extern const GUID DIPROP_BUFFERSIZE;
extern const GUID DIPROP_AXISMODE;
extern const GUID DIPROP_RANGE;

struct DIDEVICEINSTANCEA {
  DWORD dwSize;
  GUID guidInstance;
  GUID guidProduct;
  DWORD dwDevType;
  char tszInstanceName[MAX_PATH];
  char tszProductName[MAX_PATH];
};

using LPDIENUMDEVICESCALLBACKA = BOOL (*)(const DIDEVICEINSTANCEA* instance, void* context);

class IDirectInputDevice7A {
 public:
  HRESULT SetDataFormat(const DIDATAFORMAT* format);
  HRESULT SetCooperativeLevel(HWND window, DWORD flags);
  HRESULT SetProperty(const GUID& property, const DIPROPHEADER* header);
  HRESULT Acquire();
  HRESULT Unacquire();
  HRESULT Poll();
  HRESULT GetDeviceState(DWORD size, void* data);
  ULONG Release();

  // Host side.
  enum class Kind { Mouse, Joystick };
  Kind kind = Kind::Mouse;
  void* joystick = nullptr;  // the open SDL_Joystick of a controller
  const DIDATAFORMAT* format = nullptr;
  DWORD cooperativeFlags = 0;
  DWORD bufferSize = 0;
  DWORD axisMode = DIPROPAXISMODE_ABS;
  bool acquired = false;
  // Reported range of each axis, in the order X, Y, Z, Rx, Ry, Rz,
  // slider 0, slider 1; the device's own range until a range is set.
  LONG rangeMin[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  LONG rangeMax[8] = {65535, 65535, 65535, 65535, 65535, 65535, 65535, 65535};
  ULONG refCount = 1;
};

class IDirectInput7A {
 public:
  HRESULT CreateDeviceEx(const GUID& instance, const IID& iid, void** device, void* outer);
  HRESULT EnumDevices(DWORD deviceType, LPDIENUMDEVICESCALLBACKA callback, void* context,
                      DWORD flags);
  ULONG Release();

  ULONG refCount = 1;
  bool joysticksStarted = false;
};

HRESULT DirectInputCreateEx(HINSTANCE instance, DWORD version, const IID& iid, void** directInput,
                            void* outer);

namespace host {

// Takes one SDL event (an SDL_Event*): mouse motion, wheel and buttons, and
// the window losing the focus (which takes the mouse away).
void InputHandleEvent(const void* sdlEvent);

// The mouse taken away, as when the game leaves the foreground.
void LoseMouse();

}  // namespace host
