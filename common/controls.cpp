/*
 * Holds the live joystick settings; a reset assigns a freshly defaulted record.
 */
#include "common/controls.h"

ControlSettings controlSettings;

void ResetControlSettings() { controlSettings = ControlSettings{}; }
