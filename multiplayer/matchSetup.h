// The goal test of a multiplayer match; the match records it reads are in
// common/match.
#pragma once

#include "common/match.h"

// 1 when player index p has met its goal.
int IsMatchGoalReached(int p);
