// What the play frame does after the local player has died, while a level
// waits for its first move, and when a match ends: the single-player
// failure box with its retry, the respawns and the elimination of a match,
// the cooperative death box, the intro box, the match goal and last player
// standing tests with their results, and the result boxes with Rematch! and
// New Match!. Every box is drawn in field coordinates, before the HUD moves
// the field to screen x 160; its buttons are tested with the cursor moved
// 160 pixels left.
#pragma once

// The declarations of the four phases are in game/playFrame.h, with the
// other steps of the frame:
//   RunDeathPhase (phase 10), RunIntroPhase (11), RunMatchEndTest (12),
//   RunMatchResultPhase (13).
#include "game/playFrame.h"

// The texts of the result box, by the flag that shows it: localWon in a
// cooperative match, localWon otherwise, then playerWon[0] to [3].
extern const char* const MATCH_RESULT_TEXTS[6];
