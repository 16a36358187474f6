// The controls panel of the main menu's controls page: the joystick's two
// dead zones, the buttons of the seven actions, the slider that chooses the
// bomb kind, and which of the joysticks found is used.
#pragma once

// The row waiting for a joystick button or slider, or -1.
extern int bindingWaitRow;
// Frames before a spin box, a check box or the controller arrow takes
// another click; the lobby's spin boxes count down the same one.
extern int lobbyClickDelay;

// The panel's rows: the dead-zone heading, then the fields they set.
enum ControlsRow {
  CONTROLS_ROW_SENSITIVITY = 0,
  CONTROLS_ROW_DIG_FORWARD = 1,
  CONTROLS_ROW_DIG_BEHIND = 2,
  CONTROLS_ROW_DIG_LEFT = 3,
  CONTROLS_ROW_DIG_RIGHT = 4,
  CONTROLS_ROW_HORIZONTAL_BOMB = 5,
  CONTROLS_ROW_VERTICAL_BOMB = 6,
  CONTROLS_ROW_ROPE = 7,
  CONTROLS_ROW_BOMB_SLIDER = 8,
};
constexpr int CONTROLS_ROW_COUNT = 9;

// One frame of the panel with its top-left corner at (x, y), drawn into the
// back buffer; the menu presents it. Changes act on controlSettings at once;
// "OK!" saves them and slides back to the options page. Always returns 0.
int DrawJoystickSetupPanel(int x, int y);

// No binding waited for, no click delay.
void ResetControlsPanel();
