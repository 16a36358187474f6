#include "game/playFrame.h"

int levelTimerFrames = 0;
