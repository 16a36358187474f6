// The joystick settings the player chooses in the controls panel, kept
// between runs in "mySettings".
#pragma once

#include "common/controls.h"

// Reads "mySettings" (creating it empty when missing). The fields take the
// file's numbers in order; from the first one missing or not a number on,
// the fields keep the values they had.
void LoadControlSettings();
// Writes the eleven fields to "mySettings", one a line.
void SaveControlSettings();
