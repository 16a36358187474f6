// State of the play frame shared with the rest of the game.
#pragma once

#include "common/modes.h"  // playMode

// Ticks of the current attempt, counted from the first move.
extern int levelTimerFrames;

// Gold pieces still lying or carried, recounted every play frame.
extern int goldLeft;

// The shared animation frame 0-3, one step every 8 play frames.
extern int animFrame;

// A help sign is touched by the local player this frame: cleared before the
// signs are updated, set by the touched sign.
extern int helpSignShown;
// Top of the help-sign banner in the field: -16 hidden, at most 60.
extern int helpSignBannerY;
