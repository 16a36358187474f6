// The whole load of a level: the resets of the player and entity tables,
// the marker cells turned into objects, the spawn columns, the night and
// start rules, the match extras and the background of the level's world.
#pragma once

#include "levels/level.h"

// The columns whose top cell of the live level is EMPTY, LADDER or
// MONKEY_BAR, in ascending order; rebuilt by every load.
extern int spawnColumns[LEVEL_COLUMNS];
extern int spawnColumnCount;  // entries of spawnColumns, 0-40

// Turns the marker in cell (column, row) of `record` into the object of its
// table and leaves the cell its play code; a full table drops the object.
// A load for play runs it on every cell right after the cell is read.
void ConvertLevelMarker(LevelRecord& record, int column, int row);

// No spawn column.
void ResetLevelLoad();
