// The small animated player or enemy figure of the menus' message boxes and
// the waiting and progress boxes.
#pragma once

#include "game/actor.h"

// Advances the character's walk by one call (one step every 8 calls; a
// non-zero digCountdown holds the dig pose once reached) and, unless
// skipDraw is non-zero, draws its current cell at (x, y) on the back buffer.
void DrawCharacterSprite(ActorRecord& character, int x, int y, int skipDraw);
