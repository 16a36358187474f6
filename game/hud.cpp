#include "game/hud.h"

int recordBannerFrames = 0;
