// Directory listings with arbitrary file names: the three level listings
// and the preset listing, over folders holding whatever files and folders
// the input names. A level listing holds exactly the names the file system
// matches with "*.txt" that fit an entry, each with the record time its
// records file keeps for it; the preset listing holds every entry but the
// folder's own two, cut to a slot; a listed name is read from its own
// folder or not at all; and the browser and the preset panel draw every page
// of them.
//
// Input: entries, each a byte (bits 0-1 the folder: myLevels,
// downloadLevels, spLevels, presets; bit 2 a folder rather than a file)
// and a name up to the next '/'.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzzGame.h"
#include "fuzz/fuzzInput.h"
#include "fuzz/fuzzTargets.h"
#include "common/modes.h"
#include "frontend/levelBrowser.h"
#include "frontend/localFiles.h"
#include "levels/level.h"
#include "levels/levelList.h"
#include "multiplayer/presets.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

constexpr const char* FOLDERS[] = {"myLevels", "downloadLevels", "spLevels", "presets"};
constexpr int MAX_ENTRIES = 40;

bool HasControlCharacter(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
  });
}

bool EndsWithTxt(const std::string& name) { return name.size() >= 4 && name.compare(name.size() - 4, 4, ".txt") == 0; }

void CheckLevelListing(int source, void (*list)(), const std::set<std::string>& names,
                       const std::map<std::string, int>& times) {
  list();
  FUZZ_CHECK(levelSource == source, "a listing did not make its folder the level source");
  std::set<std::string> expected;
  for (const std::string& name : names) {
    if (EndsWithTxt(name) && name.size() < sizeof(LevelListEntry::name)) expected.insert(name);
  }
  FUZZ_CHECK(levelListCount == static_cast<int>(expected.size()), std::string(FOLDERS[source]) + " lists " +
                                                                      std::to_string(levelListCount) + " levels for " +
                                                                      std::to_string(expected.size()));
  if (levelListCount != static_cast<int>(expected.size())) return;
  std::set<std::string> listed;
  for (int i = 0; i < levelListCount; ++i) {
    const std::string name(levelList[i].name, strnlen(levelList[i].name, sizeof(levelList[i].name)));
    listed.insert(name);
    const auto time = times.find(name);
    if (time != times.end()) {
      FUZZ_CHECK(levelList[i].recordTime == time->second, "\"" + name + "\" is listed with another record time");
    }
    char path[LEVEL_PATH_SIZE];
    if (BuildLevelLoadPath(name.substr(0, name.size() - 4).c_str(), path)) {
      FUZZ_CHECK(std::string(path) == std::string(LevelDirectory(source)) + name, "\"" + name + "\" is read from " + path);
    }
  }
  FUZZ_CHECK(levelList[levelListCount].name[0] == '\0', "the spare entry is not empty");
  FUZZ_CHECK(listed == expected, std::string(FOLDERS[source]) + " lists other names than it holds");
}

void CheckPresetListing(const std::set<std::string>& names) {
  ListPresets();
  FUZZ_CHECK(ShownPresetCount() == static_cast<int>(names.size()), "the preset panel counts " +
                                                                       std::to_string(ShownPresetCount()) + " for " +
                                                                       std::to_string(names.size()));
  std::set<std::string> expected;
  for (const std::string& name : names) expected.insert(name.substr(0, PRESET_NAME_SLOT - 1));
  std::set<std::string> listed;
  for (int i = 0; i < ShownPresetCount(); ++i) listed.insert(presetNames[i]);
  FUZZ_CHECK(listed == expected, "the preset listing holds other names than the folder");
  for (presetPage = 0; presetPage * 10 < ShownPresetCount() || presetPage == 0; ++presetPage) {
    DrawPresetPanel(20, 400, 176);
  }
}

}  // namespace

int FuzzListings(const std::uint8_t* data, std::size_t size) {
  ResetForInput();
  FuzzInput in(data, size);
  std::set<std::string> names[4];
  for (int i = 0; i < MAX_ENTRIES && !in.Empty(); ++i) {
    const std::uint8_t kind = in.Byte();
    std::string name = in.Until('/');
    name = name.substr(0, std::min(name.size(), name.find('\0')));
    if (name.empty() || name == "." || name == ".." || name.size() > 255) continue;
    const int folder = kind & 3;
    std::error_code error;
    const fs::path path = FuzzWorkDir() / FOLDERS[folder] / name;
    if ((kind & 4) != 0) {
      fs::create_directory(path, error);
    } else {
      WriteWholeFile(path, "");
    }
    if (fs::exists(fs::symlink_status(path, error))) names[folder].insert(name);
  }

  // Records for the level names a records file can hold.
  std::map<std::string, int> times[3];
  for (int source = 0; source < 3; ++source) {
    std::string records;
    int time = 100 * (source + 1);
    for (const std::string& name : names[source]) {
      if (!EndsWithTxt(name) || HasControlCharacter(name) || name.size() - 4 > 79) continue;
      records += name.substr(0, name.size() - 4) + "\r\n" + std::to_string(++time) + "\r\n";
      times[source][name] = time;
    }
    WriteWholeFile(RecordsFileName(source), records);
  }

  CheckLevelListing(CUSTOM, ListCustomLevels, names[0], times[0]);
  CheckLevelListing(DOWNLOADED, ListDownloadedLevels, names[1], times[1]);
  CheckLevelListing(SINGLE_PLAYER, ListSinglePlayerLevels, names[2], times[2]);
  CheckPresetListing(names[3]);

  // The browser shows the last listing, every page of it.
  levelBrowserOpen = 1;
  menuMode = 1;
  for (levelBrowserPage = 0; levelBrowserPage < BrowserPageCount(levelListCount); ++levelBrowserPage) {
    RunLevelBrowser();
  }
  return 0;
}

void ListingsSeeds(FuzzSeeds& out) {
  auto input = [](std::initializer_list<std::pair<int, std::string>> entries) {
    FuzzInputWriter w;
    for (const auto& [kind, name] : entries) w.Byte(kind).Text(name + "/");
    return w.bytes();
  };
  out.push_back({"shipped-like", input({{0, "Cave.txt"}, {0, "Bridge.txt"}, {2, "Level 01.txt"}, {2, "Level 02.txt"},
                                        {1, "Downloaded One.txt"}, {3, "Deathmatch"}, {3, "Co-op night"}})});
  out.push_back({"odd-names", input({{0, ".txt"}, {0, "a.TXT"}, {0, "notes.txt.bak"}, {4, "folder.txt"},
                                     {0, std::string(90, 'x') + ".txt"}, {1, "tab\there.txt"}, {3, std::string(100, 'p')},
                                     {7, "sub"}, {0, "\xC3\xA9t\xC3\xA9.txt"}})});
}

}  // namespace fuzz
