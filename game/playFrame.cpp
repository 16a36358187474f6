#include "game/playFrame.h"

int levelTimerFrames = 0;
int animFrame = 0;
int goldLeft = 0;
int helpSignShown = 0;
int helpSignBannerY = -16;
