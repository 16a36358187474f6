#include "game/bombs.h"

Bomb bombs[BOMB_COUNT] = {};
Explosion explosions[EXPLOSION_COUNT] = {};
