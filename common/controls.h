// The joystick settings the player chooses in the controls panel, read by
// the input layer; frontend/controlSettings keeps them in "mySettings".
#pragma once

// A button or slider binding that binds nothing; read as a button that is
// never pressed.
constexpr int BINDING_UNUSED = 127;

struct ControlSettings {
  int deadZoneX = 500;
  int deadZoneY = 700;
  int digForward = 0;
  int digBehind = 3;
  int digLeft = BINDING_UNUSED;
  int digRight = BINDING_UNUSED;
  int dropHorizontalBomb = 4;
  int dropVerticalBomb = 2;
  int useRope = 5;
  int bombSlider = BINDING_UNUSED;
  int controllerIndex = 0;
};

extern ControlSettings controlSettings;

// The settings back to their defaults.
void ResetControlSettings();
