// The joystick settings the player chooses in the controls panel, kept
// between runs in "mySettings".
#pragma once

#include "common/controls.h"

// The range of a dead zone on the joystick's -1000..1000 axis scale.
constexpr int DEAD_ZONE_MIN = 0;
constexpr int DEAD_ZONE_MAX = 1000;

// Reads "mySettings" (creating it empty when missing). The fields take the
// file's numbers in order; from the first one missing or not a number on,
// the fields keep the values they had. Dead zones are kept to their range.
void LoadControlSettings();
// Writes the eleven fields to "mySettings", one a line.
void SaveControlSettings();
