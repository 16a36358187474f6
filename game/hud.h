// State of the play HUD shared with the rest of the game.
#pragma once

// Frames left of the "record time" banner.
extern int recordBannerFrames;
