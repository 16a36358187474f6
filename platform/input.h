// Input: the mouse, the joystick, held keys and text-entry latches.
#pragma once

#include "host/dinput.h"
#include "host/winTypes.h"

extern IDirectInput7A* directInput;
extern IDirectInputDevice7A* mouseDevice;
extern IDirectInputDevice7A* joystickDevice;
extern DIMOUSESTATE mouseState;
extern DIJOYSTATE2 joystickState;
extern DIJOYSTATE2 previousJoystickState;
extern DIDEVICEINSTANCEA joystickDevices[4];
extern char joystickNames[4][80];
extern int joystickCount;
extern int joystickPresent;

extern int cursorX;
extern int cursorY;
extern int keyLatches[150];

// Creates the input object and the mouse, and takes the mouse; returns the
// result of taking it.
HRESULT InitInput();
// Reads the mouse into mouseState: movement since the last read, wheel and
// buttons. A read that fails moves nothing.
void PollMouse();

// Finds the attached joysticks and opens the chosen one. 1 when the search
// failed, else 0 (whether or not a joystick could be opened).
int InitJoystick();
// The search's callback: stores up to four joysticks.
BOOL AddGameDevice(const DIDEVICEINSTANCEA* instance, void* context);
// Opens joystick `index` of those found: 0 when opened, 1 when not (after
// showing "FAILED!!!" for 1.5 s).
int OpenJoystick(int index);
// Reads the joystick into joystickState and applies the dead zones, the
// dominant-axis rule and the hat. Does nothing without a joystick.
void PollJoystick();
// The first pressed button 0..49, or -1.
int FirstJoystickButton();
// 1 when the joystick button a control is bound to is held in the last
// reading. A binding outside the button table, and BINDING_UNUSED, is never
// held.
int JoystickButtonPressed(int binding);
// 0 when the first slider moved since the last poll, else 1 when the
// second did, else -1.
int ChangedJoystickSlider();
// The name of joystick `index`, the first entry's for an index outside 0..3.
const char* JoystickName(int index);

// Releases the joystick, the mouse and the input object.
void ShutdownInput();

// One frame of a text field for one key: true when the key should type its
// character now. A held key types once until it is released.
bool TakeLatchedKey(int virtualKey, int latchSlot);

// Adds a mouse movement to the cursor and clamps it to 0..maxX x 0..maxY.
void MoveCursor(int dx, int dy, int maxX, int maxY);

// The devices released, the mouse and joystick readings, the joystick list,
// the cursor and every key latch as at start.
void ResetInput();
// Start-up's clearing of the text-entry latches 0 to 99.
void ClearKeyLatches();
