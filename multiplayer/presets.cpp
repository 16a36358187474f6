/*
 * Stores the four setup records as one fixed-size binary file and keeps the list of names that the
 * preset panel shows. Saving copies three loose match options into the first record before
 * encoding, and loading copies them back out, so they travel with the preset. Both refuse a path
 * that is not the preset directory followed by an accepted name. The list must be built with
 * ListPresets before names are read, and each rebuild frees the old array.
 */
#include "multiplayer/presets.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include "host/files.h"
#include "multiplayer/matchSetup.h"

// Owned by this unit and null until the first listing. A pointer into it is dead after ListPresets
// or ResetPresets.
char (*presetNames)[PRESET_NAME_SLOT] = nullptr;
// Counts every directory entry, "." and ".." included; ShownPresetCount takes those two off, so 5
// entries show 3.
int presetEntryCount = 0;
int presetPage = 0;
int presetTabX = 680;
int presetTabTarget = 680;
int presetPanelHeight = 0;

namespace {

constexpr char PRESET_DIRECTORY[] = "presets/";
constexpr int PRESET_DIRECTORY_LENGTH = sizeof(PRESET_DIRECTORY) - 1;

// A path the preset operations accept: "presets/" and a preset name.
bool IsPresetPath(const char* path) {
  if (path == nullptr) return false;
  if (std::strncmp(path, PRESET_DIRECTORY, PRESET_DIRECTORY_LENGTH) != 0) return false;
  return IsPresetName(path + PRESET_DIRECTORY_LENGTH);
}

}  // namespace

int ShownPresetCount() { return presetEntryCount > 2 ? presetEntryCount - 2 : 0; }

bool IsPresetName(const char* name) {
  if (name == nullptr) return false;
  const std::size_t length = std::strlen(name);
  if (length == 0 || length > PRESET_NAME_MAX) return false;
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  for (std::size_t i = 0; i < length; ++i) {
    const char c = name[i];
    // Without separators and the drive colon, a name cannot lead out of the preset directory.
    if (c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

bool MakePresetPath(const char* name, char* path) {
  // The result is emptied first, so a refused name leaves an empty string. The caller's buffer
  // must hold PRESET_PATH_SIZE bytes.
  path[0] = '\0';
  if (!IsPresetName(name)) return false;
  std::snprintf(path, PRESET_PATH_SIZE, "%s%s", PRESET_DIRECTORY, name);
  return true;
}

bool SavePresetFile(const char* path) {
  if (!IsPresetPath(path)) return false;
  playerSetups[0].savedLoadMapItems = loadMapItems;
  playerSetups[0].savedRespawnItems = respawnItems;
  playerSetups[0].savedInfiniteRopes = infiniteRopes;

  unsigned char bytes[PRESET_FILE_BYTES];
  for (int slot = 0; slot < 4; ++slot) {
    EncodePlayerSetup(playerSetups[slot], bytes + PLAYER_SETUP_BYTES * slot);
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.write(reinterpret_cast<const char*>(bytes), PRESET_FILE_BYTES);
  return static_cast<bool>(file);
}

bool LoadPresetFile(const char* path) {
  if (!IsPresetPath(path)) return false;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    // Opening a missing file for reading leaves it behind, empty.
    std::ofstream created(path, std::ios::binary | std::ios::app);
    return false;
  }
  // One byte more than a preset holds tells a long file from a whole one.
  unsigned char bytes[PRESET_FILE_BYTES + 1];
  file.read(reinterpret_cast<char*>(bytes), sizeof(bytes));
  // The byte count decides, not the stream's state: a whole preset runs into the end of the file
  // while asking for the extra byte.
  if (file.gcount() != PRESET_FILE_BYTES) return false;

  // The records are decoded aside, so the live setups change only after the file has proved to
  // have the right size.
  PlayerSetupRecord loaded[4];
  for (int slot = 0; slot < 4; ++slot) {
    DecodePlayerSetup(bytes + PLAYER_SETUP_BYTES * slot, loaded[slot]);
  }
  std::memcpy(playerSetups, loaded, sizeof(playerSetups));
  loadMapItems = playerSetups[0].savedLoadMapItems;
  respawnItems = playerSetups[0].savedRespawnItems;
  infiniteRopes = playerSetups[0].savedInfiniteRopes;
  return true;
}

void ListPresets() {
  WIN32_FIND_DATAA found;
  int count = 0;
  HANDLE search = FindFirstFileA("presets/*.*", &found);
  if (search != INVALID_HANDLE_VALUE) {
    count = 1;
    while (FindNextFileA(search, &found)) ++count;
    FindClose(search);
  }
  presetEntryCount = count;

  delete[] presetNames;
  // The extra slot keeps the array from being empty, and the trailing parentheses fill it with
  // NULs, so unused slots read as empty names.
  presetNames = new char[presetEntryCount + 1][PRESET_NAME_SLOT]();

  search = FindFirstFileA("presets/*.*", &found);
  if (search == INVALID_HANDLE_VALUE) return;
  // The directory's own entries are left out by name, wherever the listing
  // puts them; a name longer than a slot is cut (it then names no preset).
  int slot = 0;
  // A continue in this loop still runs the condition below, which moves on to the next entry.
  do {
    if (std::strcmp(found.cFileName, ".") == 0 || std::strcmp(found.cFileName, "..") == 0) {
      continue;
    }
    // The directory is read twice, and files may have been added since the count was taken. This
    // stops the copy at the size allocated.
    if (slot >= ShownPresetCount()) break;
    std::size_t length = 0;
    while (length < PRESET_NAME_SLOT - 1 && found.cFileName[length] != '\0') ++length;
    std::memcpy(presetNames[slot], found.cFileName, length);
    presetNames[slot][length] = '\0';
    ++slot;
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

// Deleting a null list does nothing, so this may be called before any listing and more than once.
void ResetPresets() {
  delete[] presetNames;
  presetNames = nullptr;
  presetEntryCount = 0;
  presetPage = 0;
  presetTabX = 680;
  presetTabTarget = 680;
  presetPanelHeight = 0;
}
