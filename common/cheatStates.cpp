/*
 * Defines the cheat states and the gold, starting as ResetCheatStates leaves them.
 */
#include "common/cheatStates.h"

int cheatStates[CHEAT_COUNT] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int goldAvailable = 0;

void ResetCheatStates() {
  for (int& state : cheatStates) state = CHEAT_NOT_BOUGHT;
  goldAvailable = 0;
}
