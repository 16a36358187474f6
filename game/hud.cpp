#include "game/hud.h"

int recordBannerFrames = 0;

void ResetHud() { recordBannerFrames = 0; }
