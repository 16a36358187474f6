// A model of what a careful player can do in a level, for the tests of the
// shipped levels. It reads a level as the game's own load for play left it
// (the live grids and the object tables) and searches, cell by cell, for a
// way to take every gold bar and then reach the top row.
//
// The model only ever grants moves the game's rules allow: walking, ladders,
// monkey bars, falling, dropping through a hole dug beside the feet,
// teleports, ropes, the player's own bombs, pushed carts and ice blocks
// (simulated frame by frame), each with the safety margins a player needs.
// It leaves out enemies, which a careful player traps or avoids, and any
// move that would need split-second timing. So a level the model finishes
// can be finished; a level it cannot finish may still be possible.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "levels/level.h"

namespace playerModel {

struct Cell {
  int c = 0;
  int r = 0;
  bool operator==(const Cell& o) const { return c == o.c && r == o.r; }
};

enum ItemKind { ITEM_ROPE, ITEM_HORIZONTAL_BOMB, ITEM_VERTICAL_BOMB, ITEM_GAS_CAN };

struct Item {
  ItemKind kind;
  Cell at;
};

struct TeleportPad {
  int channel;
  Cell at;
};

// The level as a load for play left it.
struct Snapshot {
  std::string name;
  int world = 0;
  int night = 0;
  int type[LEVEL_COLUMNS][GRID_ROWS] = {};
  int flags[LEVEL_COLUMNS][GRID_ROWS] = {};
  int graphic[LEVEL_COLUMNS][GRID_ROWS] = {};
  std::vector<Cell> gold;
  std::vector<Item> items;
  std::vector<Cell> carts;
  std::vector<Cell> iceBlocks;
  std::vector<TeleportPad> teleports;  // in slot order
  std::vector<Cell> enemies;
  std::vector<Cell> bombers;
  std::vector<Cell> starts;  // players 1-4 that have a start (index = player)
  Cell start;                // player 1

  // Reads `level` and the tables after a load for play.
  static Snapshot FromLiveLevel();
};

// The cells the player can move between without using anything up, from
// `from` on the level as loaded (holes may be dug; no rope, bomb or push).
std::vector<Cell> PlainReach(const Snapshot& snapshot, Cell from, bool escapeLadder);

struct Result {
  bool finished = false;
  bool searchTooLarge = false;
  int statesVisited = 0;
  std::string picture;  // the level with every cell the search reached
};

// Takes all gold, then reaches the top row.
Result Finish(const Snapshot& snapshot);

}  // namespace playerModel
