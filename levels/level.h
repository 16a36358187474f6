// The level record, its cell codes, the help signs that belong to the live
// level, and the level text file: reading, writing and saving under a free
// name.
#pragma once

#include <cstdint>
#include <iosfwd>

constexpr int LEVEL_COLUMNS = 40;
constexpr int LEVEL_ROWS = 30;  // rows 0-29 are the field
constexpr int GRID_ROWS = 31;   // row 30 is a solid floor under the field
constexpr int TILE_SIZE = 16;

// The room for a name and for a path built from one, terminator included.
constexpr int LEVEL_NAME_SIZE = 80;
constexpr int LEVEL_PATH_SIZE = 80;

// Values of tileType; the same numbers are the editor's brushes.
enum TileCode {
  EMPTY = 0,
  SOLID = 1,
  LADDER = 2,
  MONKEY_BAR = 3,
  GOLD = 4,
  FINISH_LADDER = 5,
  ENEMY = 6,
  PLAYER_1 = 7,
  HORIZONTAL_BOMB = 8,
  VERTICAL_BOMB = 9,
  CART = 10,
  UNDIGGABLE = 11,
  GAS_CAN = 12,
  HELP_SIGN = 13,
  KILL = 14,
  ICE_BLOCK = 15,
  ROPE = 16,
  PLAYER_2 = 17,
  PLAYER_3 = 18,
  PLAYER_4 = 19,
  BOMBER_ENEMY = 21,
  TELEPORT_1 = 101,
  TELEPORT_8 = 108,
};

// Values of tileFlags.
enum TileFlag {
  TILE_FLAG_NONE = 0,
  TILE_FLAG_UNDIGGABLE = 1,
  TILE_FLAG_KILL = 2,
};

// Backgrounds.
enum World {
  FOREST = 0,
  UNDERGROUND = 1,
  SNOW = 2,
  FIRE = 3,
  SPOOKY = 4,
  CLASSIC = 5,
};

// The level directories; also selects the record-time file.
enum LevelSource {
  CUSTOM = 0,
  DOWNLOADED = 1,
  SINGLE_PLAYER = 2,
};

// Plain record, no constructor: the live one starts all zero. Grids are
// [column][row], so cell (c, r) is element c * GRID_ROWS + r.
struct LevelRecord {
  char name[LEVEL_NAME_SIZE];  // file name without directory and ".txt"
  std::int32_t world;          // World
  std::int32_t tileGraphic[LEVEL_COLUMNS][GRID_ROWS];  // 0 none, 1-35 sheet cell, -1-j animated tile j
  std::int32_t tileType[LEVEL_COLUMNS][GRID_ROWS];     // TileCode
  std::int32_t holeTimer[LEVEL_COLUMNS][GRID_ROWS];
  std::int32_t tileFlags[LEVEL_COLUMNS][GRID_ROWS];    // TileFlag
  char nextMap[LEVEL_NAME_SIZE];  // empty for none
  std::int32_t goldCount;
  std::int32_t nightOn;
  std::int32_t recordTime;      // ticks, 0 for none
  std::int32_t maxPlayerIndex;  // highest player index with a start marker

  // Reads the file of `name` (from the directory of levelSource) into the
  // record. The caller sets name, levelSource and, for a preview,
  // levelPreviewLoad first.
  void LoadLevelFile();
  // The level browser's preview: reads the file of `name` (from the
  // directory of levelSource) into this record alone: its grid unconverted,
  // its world and night line, and maxPlayerIndex from the start markers of
  // players 2-4. No table, player, help sign, playMode, spawn column or
  // background of the game underneath is touched.
  void LoadLevelPreview();
  // Writes the record, the live help signs, night and world to
  // "myLevels/" + name + ".txt", making "myLevels/" when it is missing.
  // Returns 1 when the whole file was stored; 0 when nothing could be (an
  // empty name, a path that does not fit, a directory that cannot be made,
  // a refused open, a failed write or close).
  int WriteLevelFile();
  // Picks a free file name from `name` (a writable 80-character buffer)
  // unless the level already has a file, stores it in `name` and in the live
  // level's name, and writes the record. Returns WriteLevelFile's result, or
  // 0 when no free name was found (nothing is written then).
  int SaveLevelUnique(char* name);

  // The steps of a load that read the file, for the full load to call.
  // ReadLevelGrid reads the 40 x 30 cells; convertMarker, when given, runs
  // on each cell right after its two numbers were read.
  void ReadLevelGrid(std::istream& in, void (*convertMarker)(LevelRecord& record, int column, int row));
  // The keyword loop: NEXTMAP, HELPSIGN, NIGHTTIME and WORLD lines.
  void ReadLevelKeywords(std::istream& in);

  // Starts a new, empty level in the editor: frees the enemies and the
  // entity tables a level places, empties the help signs and clears rows
  // 0-29 of the picture, type and hole grids. The cell flags, row 30, the
  // players and what is in flight (blasts, particles, hatchets, the power-up
  // item, the flag) are left alone.
  void ResetLevelEntities();

  // One frame's pass over the 40 x 30 cells: holes, kill tiles, the escape
  // ladder, and the field drawn into backSurface at x 0; then the level
  // completion test (game/levelPass.cpp).
  void UpdateAndDrawLevel();
};

// One help sign of the live level.
struct HelpSign {
  std::int32_t x;
  std::int32_t y;
  std::int32_t used;  // 1: the slot holds a sign
  char text[80];      // at most 79 characters
};
constexpr int HELP_SIGN_COUNT = 5;

extern LevelRecord level;
extern HelpSign helpSigns[HELP_SIGN_COUNT];
extern int levelSource;       // LevelSource of the current level

// Cell (column, row) lies inside the grids: columns 0-39, rows 0-30.
inline bool IsGridCell(int column, int row) {
  return column >= 0 && column < LEVEL_COLUMNS && row >= 0 && row < GRID_ROWS;
}

// What GridTileType answers for a cell outside the grids: no tile code, so
// such a cell is neither solid nor free nor a ladder or bar.
constexpr int OFF_GRID = -1;

// The tileType of cell (column, row) of the live level, OFF_GRID outside.
inline int GridTileType(int column, int row) {
  return IsGridCell(column, row) ? level.tileType[column][row] : OFF_GRID;
}
extern int levelHasFile;      // the level being edited already has its own file
extern int levelPreviewLoad;  // the next load is a browser preview; every load clears it

// The directory of a level source, "myLevels/" for unknown values.
const char* LevelDirectory(int source);

// A name that can stand as a file name inside a directory: no separator, no
// control character, not "." or "..".
bool IsPlainLevelName(const char* name);

// The path a load of `name` reads: the working directory for a multiplayer
// client, else the directory of levelSource; then name and ".txt". Returns
// false, leaving `path` empty, when the name is not a plain file name or the
// path does not fit in LEVEL_PATH_SIZE.
bool BuildLevelLoadPath(const char* name, char (&path)[LEVEL_PATH_SIZE]);

// Appends the load line of `record` to "load_debug.txt".
void AppendLoadLog(const LevelRecord& record);

// 1 when `path` names a file that can be opened for reading; never creates it.
int FileExists(const char* path);

// The live level empty, no help sign, a custom level without its own file.
void ResetLevel();
// Start-up's live level: named "Bomb Wars".
void InitLevel();
