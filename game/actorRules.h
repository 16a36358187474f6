// Small reads shared by the actor update's movement and the player's
// actions: grid cells that may lie off the field, who an actor is, held keys
// and joystick buttons.
#pragma once

#include "common/cheatStates.h"
#include "common/session.h"
#include "game/actor.h"
#include "host/keyboard.h"
#include "levels/level.h"
#include "platform/input.h"

namespace actorRules {

// Positions can come from a peer, and an actor at the field's edge looks
// one cell past it: a cell off the grid has no tile (GridTileType), no flag
// and no hole.
inline int TileType(int column, int row) { return GridTileType(column, row); }
inline int TileFlags(int column, int row) {
  return IsGridCell(column, row) ? level.tileFlags[column][row] : TILE_FLAG_NONE;
}
inline int HoleTimer(int column, int row) {
  return IsGridCell(column, row) ? level.holeTimer[column][row] : 0;
}
// A dug cell: its hole timer above 0 or below -1.
inline bool IsHoleCell(int column, int row) {
  const int timer = HoleTimer(column, row);
  return timer > 0 || timer < -1;
}

// 0-3 for a record of players, -1 for any other.
inline int PlayerSlot(const ActorRecord& actor) {
  for (int i = 0; i < PLAYER_COUNT; ++i) {
    if (&actor == &players[i]) return i;
  }
  return -1;
}
inline bool IsLocalPlayer(const ActorRecord& actor) {
  return localPlayerIndex >= 0 && localPlayerIndex < PLAYER_COUNT && &actor == &players[localPlayerIndex];
}
inline bool IsEnemy(const ActorRecord& actor) { return EnemySlotIndex(actor) >= 0; }

inline bool InSession() { return netInGame == 1; }
inline bool CheatOn(int cheat) { return cheatStates[cheat] == CHEAT_ON; }

inline bool KeyHeld(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

// The route-search grid covers the 40 x 30 cells of the field; a mark for a
// cell beyond it is dropped.
inline void MarkGridBlocked(ActorRecord& actor, int column, int row) {
  if (column >= 0 && column < LEVEL_COLUMNS && row >= 0 && row < LEVEL_ROWS) {
    actor.searchGrid[column][row] = GRID_BLOCKED;
  }
}

// What the update does to an actor that was stopped; only enemies read it.
inline void BlockedReaction(ActorRecord& actor) {
  actor.needsPlan = 1;
  actor.searchSuspended = 0;
  actor.thinkDelay = 15;
}

}  // namespace actorRules
