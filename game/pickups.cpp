#include "game/pickups.h"

GoldPiece goldPieces[GOLD_PIECE_COUNT] = {};
GasCan gasCans[GAS_CAN_COUNT] = {};
RopePickup ropePickups[ROPE_PICKUP_COUNT] = {};
PowerupItem powerupItem = {};
Hatchet hatchets[HATCHET_COUNT] = {};
