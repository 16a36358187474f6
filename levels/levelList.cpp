/*
 * Builds the list of level files in one directory by going through it twice: once to count, once
 * to fill an array of that size. The three List functions choose the directory, and ListLevels
 * makes it the current levelSource and replaces the previous list, so pointers into the old one
 * become invalid.
 */
#include "levels/levelList.h"

#include <cstring>
#include <string>

#include "common/hooks.h"
#include "host/files.h"
#include "levels/level.h"

LevelListEntry* levelList = nullptr;
int levelListCount = 0;

namespace {

// A name too long for an entry is left out rather than cut into the name
// of some other file.
bool Listable(const WIN32_FIND_DATAA& found) {
  const std::size_t length = strnlen(found.cFileName, sizeof(found.cFileName));
  // At least 4 characters, so that taking off ".txt" cannot go below zero; less than the entry's
  // size leaves room for the terminator.
  return length >= 4 && length < sizeof(LevelListEntry::name);
}

void ListLevels(int source, const char* pattern) {
  // Set before the lookups below, as the source also selects the record-time file.
  levelSource = source;

  int count = 0;
  WIN32_FIND_DATAA found;
  HANDLE counting = FindFirstFileA(pattern, &found);
  if (counting != INVALID_HANDLE_VALUE) {
    do {
      if (Listable(found)) ++count;
    } while (FindNextFileA(counting, &found));
  }
  levelListCount = count;

  delete[] levelList;
  levelList = new LevelListEntry[static_cast<std::size_t>(count) + 1];
  for (int i = 0; i <= count; ++i) {
    levelList[i].name[0] = '\0';
    levelList[i].recordTime = 0;
    levelList[i].players = 0;
  }

  HANDLE filling = FindFirstFileA(pattern, &found);
  if (filling != INVALID_HANDLE_VALUE) {
    int j = 0;
    do {
      // In a do-while loop, continue still evaluates the condition, so the search moves on to the
      // next file.
      if (!Listable(found)) continue;
      if (j > levelListCount) continue;  // appeared after the count: no room
      LevelListEntry& entry = levelList[j];
      const std::size_t length = std::strlen(found.cFileName);
      std::memcpy(entry.name, found.cFileName, length + 1);
      // "Cave.txt" has 8 characters, and the first 4 give the level name "Cave".
      const std::string levelName(found.cFileName, length - 4);
      gameHooks.LookupRecordTime(levelName.c_str(), entry.recordTime);
      ++j;
    } while (FindNextFileA(filling, &found));
  }

  if (counting != INVALID_HANDLE_VALUE) FindClose(counting);
  if (filling != INVALID_HANDLE_VALUE) FindClose(filling);
}

}  // namespace

void ListCustomLevels() { ListLevels(CUSTOM, "myLevels/*.txt"); }
void ListDownloadedLevels() { ListLevels(DOWNLOADED, "downloadLevels/*.txt"); }
void ListSinglePlayerLevels() { ListLevels(SINGLE_PLAYER, "spLevels/*.txt"); }

void ResetLevelList() {
  delete[] levelList;
  // Null makes the delete[] of a later listing harmless.
  levelList = nullptr;
  levelListCount = 0;
}
