// State of the play HUD shared with the rest of the game.
#pragma once

// Frames left of the "record time" banner.
extern int recordBannerFrames;

// A swaying rope from (x, yFrom) up to (x, yTo) on the back buffer, in
// field pixels; nothing when yFrom <= yTo. The third argument is not used.
void DrawRopeLine(int x, int yFrom, int x2, int yTo);

// No record banner.
void ResetHud();
