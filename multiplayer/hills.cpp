#include "multiplayer/hills.h"

HillZone hills[HILL_COUNT] = {};
FlagRecord matchFlag = {};
