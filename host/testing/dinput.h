// Test support for the mouse and controllers: movement and buttons as if
// the user moved and pressed them, and virtual SDL joysticks, which the game
// sees like real ones.
#pragma once

namespace host {

// Movement and wheel as if the user moved the mouse; buttons 0 left, 1
// right, 2 middle, 3 the fourth.
void AddMouseMotion(int dx, int dy, int wheel);
void SetMouseButton(int button, bool held);
// Forgets movement, buttons and where the pointer was.
void ResetMouse();

// Axis values are SDL's (-32768..32767), hats SDL's hat bits. Attach returns
// the joystick's number for the setters, or -1.
int AttachTestJoystick(const char* name, int axes, int buttons, int hats);
void SetTestJoystickAxis(int joystick, int axis, int value);
void SetTestJoystickButton(int joystick, int button, bool pressed);
void SetTestJoystickHat(int joystick, int hat, int sdlHatValue);
void DetachTestJoysticks();

// SDL hat bits, so tests need not include SDL.
constexpr int HAT_CENTERED = 0x00;
constexpr int HAT_UP = 0x01;
constexpr int HAT_RIGHT = 0x02;
constexpr int HAT_DOWN = 0x04;
constexpr int HAT_LEFT = 0x08;

}  // namespace host
