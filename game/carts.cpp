#include "game/carts.h"

Cart carts[CART_COUNT] = {};
IceBlock iceBlocks[ICE_BLOCK_COUNT] = {};
Teleport teleports[TELEPORT_COUNT] = {};
