// The shipped levels, read by the game's own level load: the campaign chain
// from the new game's level to the menu, the exact file format with each
// world's own pictures, help signs that fit their banner, every campaign
// level finished by a careful player (tests/levels/playerModel.h), and the
// match maps the lobby lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/cheatStates.h"
#include "common/match.h"
#include "common/modes.h"
#include "common/session.h"
#include "game/actor.h"
#include "levels/level.h"
#include "levels/levelList.h"
#include "levels/levelLoad.h"
#include "multiplayer/hills.h"
#include "platform/text.h"
#include "tests/levels/playerModel.h"
#include "tests/testSupport.h"

namespace {

namespace fs = std::filesystem;
using playerModel::Cell;
using playerModel::Snapshot;

constexpr const char* NEW_GAME_LEVEL = "Level 01";
constexpr int CAMPAIGN_LENGTH = 25;
constexpr int MATCH_MAP_COUNT = 7;

// The level folders as they ship (the run directory's myLevels/ may hold the
// player's own files under the same names).
const fs::path SHIPPED = OREVAULT_DATA_DIR;

// The names of the maps shipped for matches, into the player's own folder.
std::vector<std::string> MatchMaps() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(SHIPPED / "myLevels")) names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Pictures of the tile sheet each world builds with.
struct WorldPictures {
  std::set<int> diggable;
  std::set<int> undiggable;
  int ladder;
  int bar;
};
const std::map<int, WorldPictures>& PicturesByWorld() {
  static const std::map<int, WorldPictures> table = {
      {FOREST, {{1, 6}, {5}, 2, 3}},     {UNDERGROUND, {{7}, {8}, 2, 9}},  {SNOW, {{12, 26}, {13}, 14, 15}},
      {FIRE, {{16}, {17}, 14, 18}},      {SPOOKY, {{20}, {21}, 19, 22}},   {CLASSIC, {{23}, {24}, 2, 25}},
  };
  return table;
}
// Scenery that stands in free cells: grass, mushrooms, bushes, mine props,
// crystals, torches, pumpkins, gravestones, bones and the animated tiles
// that are no danger (sparkles, drips, reeds, torch flames).
const std::set<int> SCENERY = {10, 11, 27, 29, 30, 31, 33, 34, 35, -2, -3, -4, -7};
// The animated tiles a kill cell shows: water, lava, blades.
const std::set<int> DEADLY = {-1, -5, -6};

// The marker codes of a level file, cell by cell, as stored.
std::vector<int> StoredCodes(const std::string& file) {
  std::istringstream in(file);
  std::vector<int> codes;
  for (int i = 0; i < LEVEL_COLUMNS * LEVEL_ROWS; ++i) {
    int graphic = 0, code = 0;
    in >> graphic >> code;
    codes.push_back(code);
  }
  return codes;
}

bool Contains(const std::vector<Cell>& cells, Cell at) { return std::find(cells.begin(), cells.end(), at) != cells.end(); }

class ShippedLevels : public testSupport::FontFixture {
 protected:
  void SetUp() override {
    FontFixture::SetUp();
    savedPlayMode_ = playMode;
    // The shipped folders, as a fresh layout puts them.
    for (const char* folder : {"spLevels", "myLevels"}) {
      fs::create_directory(folder);
      for (const auto& entry : fs::directory_iterator(SHIPPED / folder)) {
        fs::copy_file(entry.path(), fs::path(folder) / entry.path().filename());
      }
    }
    ResetSession();
    ResetMatchRecords();
    ResetCheatStates();
    for (ActorRecord& p : players) p.connected = 0;
  }
  void TearDown() override {
    for (ActorRecord& p : players) p.connected = 0;
    playMode = savedPlayMode_;
    FontFixture::TearDown();
  }

  // A load for play, as New Game, the next map or the lobby makes it.
  Snapshot LoadForPlay(const std::string& name, int source) {
    levelSource = source;
    levelPreviewLoad = 0;
    playMode = 1;
    std::strcpy(level.name, name.c_str());
    level.LoadLevelFile();
    return Snapshot::FromLiveLevel();
  }

  std::vector<std::string> CampaignChain() {
    std::vector<std::string> chain;
    std::set<std::string> seen;
    std::string name = NEW_GAME_LEVEL;
    while (!name.empty() && fs::exists("spLevels/" + name + ".txt") && seen.insert(name).second) {
      chain.push_back(name);
      LoadForPlay(name, SINGLE_PLAYER);
      name = level.nextMap;
    }
    if (!name.empty()) chain.push_back("(broken link to " + name + ")");
    return chain;
  }

  static std::vector<std::string> SignTexts() {
    std::vector<std::string> texts;
    for (const HelpSign& sign : helpSigns) {
      if (sign.used == 1) texts.push_back(sign.text);
    }
    return texts;
  }

  testSupport::ScopedWorkDir dir;
  int savedPlayMode_ = 0;
};

TEST_F(ShippedLevels, TheCampaignChainsFromTheNewGameLevelThroughEveryWorldBackToTheMenu) {
  const std::vector<std::string> chain = CampaignChain();
  ASSERT_GE(chain.size(), static_cast<std::size_t>(CAMPAIGN_LENGTH));
  EXPECT_EQ(chain.back().rfind("(broken", 0), std::string::npos) << chain.back();
  LoadForPlay(chain.back(), SINGLE_PLAYER);
  EXPECT_STREQ(level.nextMap, "") << "the last level leads back to the menu";

  std::set<std::string> files;
  for (const auto& entry : fs::directory_iterator("spLevels")) files.insert(entry.path().stem().string());
  EXPECT_EQ(files, std::set<std::string>(chain.begin(), chain.end())) << "every shipped level is on the chain";

  // Each element of the game appears, and the level where it first
  // appears explains it on a sign.
  std::set<int> worlds;
  std::set<std::string> met;
  for (const std::string& name : chain) {
    SCOPED_TRACE(name);
    const Snapshot s = LoadForPlay(name, SINGLE_PLAYER);
    worlds.insert(s.world);
    std::set<std::string> here;
    for (int c = 0; c < LEVEL_COLUMNS; ++c) {
      for (int r = 0; r < LEVEL_ROWS; ++r) {
        if (s.type[c][r] == LADDER) here.insert("ladder");
        if (s.type[c][r] == MONKEY_BAR) here.insert("monkey bar");
        if (s.flags[c][r] & TILE_FLAG_UNDIGGABLE) here.insert("stone");
        if (s.flags[c][r] & TILE_FLAG_KILL) here.insert("kill tile");
      }
    }
    for (const playerModel::Item& item : s.items) {
      here.insert(item.kind == playerModel::ITEM_ROPE             ? "rope"
                  : item.kind == playerModel::ITEM_HORIZONTAL_BOMB ? "horizontal bomb"
                  : item.kind == playerModel::ITEM_VERTICAL_BOMB   ? "vertical bomb"
                                                                   : "gas can");
    }
    if (!s.carts.empty()) here.insert("cart");
    if (!s.iceBlocks.empty()) here.insert("ice block");
    if (!s.teleports.empty()) here.insert("teleport");
    if (s.enemies.size() > s.bombers.size()) here.insert("enemy");
    if (!s.bombers.empty()) here.insert("bomber enemy");
    if (s.night) here.insert("night");
    bool introduces = false;
    for (const std::string& element : here) introduces = met.insert(element).second || introduces;
    if (introduces) {
      EXPECT_FALSE(SignTexts().empty()) << "a new element without a help sign";
    }
  }
  EXPECT_EQ(worlds, (std::set<int>{FOREST, UNDERGROUND, SNOW, FIRE, SPOOKY, CLASSIC}));
  for (const char* element : {"ladder", "monkey bar", "stone", "kill tile", "rope", "horizontal bomb", "vertical bomb",
                              "gas can", "cart", "ice block", "teleport", "enemy", "bomber enemy", "night"}) {
    EXPECT_TRUE(met.count(element)) << "the campaign never shows a " << element;
  }
}

TEST_F(ShippedLevels, EveryFileIsInTheExactLevelFormatWithItsWorldsOwnPictures) {
  std::vector<std::pair<std::string, int>> files;
  for (const auto& entry : fs::directory_iterator("spLevels")) files.push_back({entry.path().stem().string(), SINGLE_PLAYER});
  for (const std::string& map : MatchMaps()) files.push_back({map, CUSTOM});
  for (const auto& [name, source] : files) {
    SCOPED_TRACE(name);
    const std::string path = std::string(LevelDirectory(source)) + name + ".txt";
    const std::string shipped = testSupport::ReadFile(path);
    // The editor's load keeps every marker; its writer puts back the file.
    levelSource = source;
    playMode = 2;
    std::strcpy(level.name, name.c_str());
    level.LoadLevelFile();
    level.WriteLevelFile();
    const std::string written = testSupport::ReadFile("myLevels/" + name + ".txt");
    const auto differ = std::mismatch(written.begin(), written.end(), shipped.begin(), shipped.end());
    EXPECT_TRUE(written == shipped) << "first difference at byte " << (differ.first - written.begin()) << " of "
                                    << shipped.size();

    ASSERT_TRUE(PicturesByWorld().count(level.world));
    const WorldPictures& pictures = PicturesByWorld().at(level.world);
    for (int c = 0; c < LEVEL_COLUMNS; ++c) {
      for (int r = 0; r < LEVEL_ROWS; ++r) {
        const int code = level.tileType[c][r];
        const int picture = level.tileGraphic[c][r];
        SCOPED_TRACE(std::to_string(c) + "," + std::to_string(r));
        switch (code) {
          case SOLID: EXPECT_TRUE(pictures.diggable.count(picture)) << picture; break;
          case UNDIGGABLE: EXPECT_TRUE(pictures.undiggable.count(picture)) << picture; break;
          case LADDER: EXPECT_EQ(picture, pictures.ladder); break;
          case MONKEY_BAR: EXPECT_EQ(picture, pictures.bar); break;
          case KILL: EXPECT_TRUE(DEADLY.count(picture)) << picture; break;
          case EMPTY: EXPECT_TRUE(picture == 0 || SCENERY.count(picture)) << picture; break;
          default: EXPECT_EQ(picture, 0) << "a marker cell shows its object, not a tile"; break;
        }
      }
    }
  }
}

TEST_F(ShippedLevels, HelpSignsFitTheirBannerAndStandWhereThePlayerCanRead) {
  std::vector<std::pair<std::string, int>> files;
  for (const auto& entry : fs::directory_iterator("spLevels")) files.push_back({entry.path().stem().string(), SINGLE_PLAYER});
  for (const std::string& map : MatchMaps()) files.push_back({map, CUSTOM});
  for (const auto& [name, source] : files) {
    SCOPED_TRACE(name);
    const Snapshot s = LoadForPlay(name, source);
    const std::vector<Cell> reach = playerModel::PlainReach(s, s.start, false);
    for (const HelpSign& sign : helpSigns) {
      if (sign.used != 1) continue;
      SCOPED_TRACE(sign.text);
      // The banner is 384 pixels with a frame of one pixel each side.
      EXPECT_LE(MeasureText(sign.text), 380);
      EXPECT_EQ(sign.x % TILE_SIZE, 0);
      EXPECT_EQ(sign.y % TILE_SIZE, 0);
      EXPECT_TRUE(Contains(reach, {sign.x / TILE_SIZE, sign.y / TILE_SIZE})) << "out of reach";
    }
  }
}

TEST_F(ShippedLevels, EveryCampaignLevelCanBeFinishedByACarefulPlayer) {
  for (const auto& entry : fs::directory_iterator("spLevels")) {
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    const std::vector<int> stored = StoredCodes(testSupport::ReadFile(entry.path()));
    EXPECT_EQ(std::count(stored.begin(), stored.end(), PLAYER_1), 1);
    const Snapshot s = LoadForPlay(name, SINGLE_PLAYER);
    EXPECT_EQ(static_cast<int>(s.gold.size()), level.goldCount);
    EXPECT_GT(s.gold.size(), 0u);
    EXPECT_EQ(std::count(stored.begin(), stored.end(), GOLD), level.goldCount) << "no gold bar lost to a full table";
    EXPECT_EQ(std::count(stored.begin(), stored.end(), ENEMY) + std::count(stored.begin(), stored.end(), BOMBER_ENEMY),
              static_cast<long>(s.enemies.size()));

    // Enemies start well away from the player, who meets them only after
    // the intro's first move.
    for (const Cell& e : s.enemies) {
      EXPECT_GE(std::abs(e.c - s.start.c) + std::abs(e.r - s.start.r), 10) << "enemy at " << e.c << "," << e.r;
    }
    // Carts and ice blocks rest on something when the level starts.
    for (const std::vector<Cell>* objects : {&s.carts, &s.iceBlocks}) {
      for (const Cell& o : *objects) {
        const int below = s.type[o.c][o.r + 1];
        EXPECT_TRUE(below == SOLID || below == LADDER || below == MONKEY_BAR) << o.c << "," << o.r;
      }
    }
    std::map<int, int> pads;
    for (const playerModel::TeleportPad& t : s.teleports) ++pads[t.channel];
    for (const auto& [channel, count] : pads) EXPECT_EQ(count, 2) << "teleport channel " << channel;

    const playerModel::Result result = playerModel::Finish(s);
    EXPECT_FALSE(result.searchTooLarge) << result.statesVisited;
    EXPECT_TRUE(result.finished) << "cells reached ('!' gold out of reach):\n" << result.picture;
  }
}

TEST_F(ShippedLevels, TheLobbysPickerListsTheMatchMapsAndEachIsFitForAMatch) {
  ListCustomLevels();
  std::set<std::string> listed;
  for (int i = 0; i < levelListCount; ++i) listed.insert(levelList[i].name);
  const std::vector<std::string> maps = MatchMaps();
  ASSERT_GE(maps.size(), static_cast<std::size_t>(MATCH_MAP_COUNT));
  for (const std::string& map : maps) EXPECT_TRUE(listed.count(map + ".txt")) << map;
  // The lobby shows the start-up's level until another is picked: it ships.
  InitLevel();
  EXPECT_TRUE(listed.count(std::string(level.name) + ".txt")) << level.name;

  for (const std::string& map : maps) {
    SCOPED_TRACE(map);
    for (int i = 1; i < PLAYER_COUNT; ++i) players[i].connected = 1;
    const Snapshot s = LoadForPlay(map, CUSTOM);
    for (int i = 1; i < PLAYER_COUNT; ++i) players[i].connected = 0;
    EXPECT_GE(level.maxPlayerIndex, 1) << "room for at least two players";
    ASSERT_EQ(s.starts.size(), static_cast<std::size_t>(level.maxPlayerIndex + 1));

    // Every player can get to every other start, the hill and the flag.
    std::vector<std::vector<Cell>> reach;
    for (const Cell& start : s.starts) reach.push_back(playerModel::PlainReach(s, start, false));
    auto everyoneReaches = [&](Cell at) {
      return std::all_of(reach.begin(), reach.end(), [&](const std::vector<Cell>& r) { return Contains(r, at); });
    };
    for (const Cell& start : s.starts) EXPECT_TRUE(everyoneReaches(start)) << "start " << start.c << "," << start.r;

    ScoreHillSites(level);
    EXPECT_GT(hillSiteCount, 0);
    EXPECT_GT(hillSiteMaximum, hillSiteAverage) << "a hill needs sites above the average";
    for (int i = 0; i <= LEVEL_COLUMNS - 4; ++i) {
      for (int j = 0; j <= LEVEL_ROWS - 4; ++j) {
        if (ScoreHillSite(level, i, j) <= hillSiteAverage) continue;
        bool reachable = false;
        for (int c = i; c < i + 4; ++c) {
          for (int r = j; r < j + 4; ++r) reachable = reachable || everyoneReaches({c, r});
        }
        EXPECT_TRUE(reachable) << "hill site " << i << "," << j;
      }
    }

    // Players who come back after a death and the flag both drop in from
    // the top row of a spawn column.
    ASSERT_GT(spawnColumnCount, 0);
    int safeFlagColumns = 0;
    for (int k = 0; k < spawnColumnCount; ++k) {
      const int c = spawnColumns[k];
      const std::vector<Cell> back = playerModel::PlainReach(s, {c, 0}, false);
      EXPECT_TRUE(Contains(back, s.start)) << "a player dropped in at column " << c << " is stuck";
      int row = 0;
      while (s.type[c][row + 1] != SOLID && (s.flags[c][row + 1] & TILE_FLAG_KILL) == 0) ++row;
      if (s.type[c][row + 1] == SOLID) {
        ++safeFlagColumns;
        EXPECT_TRUE(everyoneReaches({c, row})) << "the flag rests out of reach at " << c << "," << row;
      }
    }
    EXPECT_GT(safeFlagColumns, 0);

    // A cooperative match plays the map as a level: all gold, then the top.
    EXPECT_GT(s.gold.size(), 0u);
    const playerModel::Result result = playerModel::Finish(s);
    EXPECT_TRUE(result.finished) << result.picture;
  }
}

}  // namespace
