// The level files of one level directory with their record times, as the
// level browser and the map pick show them.
#pragma once

#include <cstdint>

struct LevelListEntry {
  char name[80];             // file name as the directory gives it, ".txt" included
  std::int32_t recordTime;   // ticks, 0 when the level has none
  std::int32_t players;      // highest player index with a start; filled by the browser
};

// levelListCount + 1 entries on the heap (the last one a spare); null until
// the first listing.
extern LevelListEntry* levelList;
extern int levelListCount;

// Each makes its directory the current levelSource and refills the list.
void ListCustomLevels();
void ListDownloadedLevels();
void ListSinglePlayerLevels();

// The listing freed: no entry.
void ResetLevelList();
