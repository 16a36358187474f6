// The shipped campaign: every level reads completely, the chain of next maps
// starts at the new game's level and ends, and each level can be finished
// without digging: all gold reachable from the start, and the top row
// reachable once the escape ladder shows.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/playFrame.h"
#include "levels/level.h"
#include "common/modes.h"
#include "common/session.h"
#include "tests/testSupport.h"

namespace {

namespace fs = std::filesystem;

struct Cell {
  int c;
  int r;
  bool operator<(const Cell& o) const { return c != o.c ? c < o.c : r < o.r; }
};

// The cells the player can stand in, walking, climbing, hanging and
// falling, from `start`; with `escape` the escape ladder counts as a ladder.
std::set<Cell> Reachable(const LevelRecord& record, Cell start, bool escape) {
  auto code = [&](int c, int r) {
    if (r >= LEVEL_ROWS) return static_cast<int>(SOLID);
    const int t = record.tileType[c][r];
    return escape && t == FINISH_LADDER ? static_cast<int>(LADDER) : t;
  };
  auto blocked = [&](int c, int r) {
    if (c < 0 || c >= LEVEL_COLUMNS || r < 0) return true;
    const int t = code(c, r);
    return t == SOLID || t == UNDIGGABLE || t == CART || t == ICE_BLOCK || t == KILL;
  };
  std::set<Cell> seen{start};
  std::vector<Cell> open{start};
  while (!open.empty()) {
    const Cell at = open.back();
    open.pop_back();
    const int here = code(at.c, at.r);
    const bool held = here == LADDER || here == MONKEY_BAR || blocked(at.c, at.r + 1) ||
                      code(at.c, at.r + 1) == LADDER;
    std::vector<Cell> next;
    if (!held) {
      next = {{at.c, at.r + 1}};
    } else {
      next = {{at.c - 1, at.r}, {at.c + 1, at.r}, {at.c, at.r + 1}};
      if (here == LADDER) next.push_back({at.c, at.r - 1});
    }
    for (const Cell& n : next) {
      if (n.r >= LEVEL_ROWS || blocked(n.c, n.r) || seen.count(n)) continue;
      seen.insert(n);
      open.push_back(n);
    }
  }
  return seen;
}

TEST(CampaignLevels, EveryLevelIsCompleteChainedAndCanBeFinished) {
  const fs::path shipped = testSupport::RunDir() / "spLevels";
  testSupport::ScopedWorkDir dir;
  fs::create_directory("spLevels");
  for (const auto& entry : fs::directory_iterator(shipped)) {
    fs::copy_file(entry.path(), fs::path("spLevels") / entry.path().filename());
  }
  ResetModes();
  ResetSession();
  levelSource = SINGLE_PLAYER;
  levelPreviewLoad = 0;
  playMode = 2;  // an editor load: the markers stay in the grid to be checked

  std::set<std::string> visited;
  std::string name = "Level 01";  // the new game's first level
  while (!name.empty()) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(fs::exists("spLevels/" + name + ".txt"));
    ASSERT_TRUE(visited.insert(name).second) << "the chain loops";

    // Every number of the grid comes from the file: fill with a value no
    // level uses and look for it afterwards.
    std::memset(&level, 0, sizeof(level));
    for (auto& column : level.tileType) {
      for (int& t : column) t = 99;
    }
    std::strcpy(level.name, name.c_str());
    level.LoadLevelFile();

    std::vector<Cell> starts;
    int gold = 0;
    for (int c = 0; c < LEVEL_COLUMNS; ++c) {
      for (int r = 0; r < LEVEL_ROWS; ++r) {
        const int t = level.tileType[c][r];
        ASSERT_NE(t, 99) << c << "," << r;
        if (t == PLAYER_1) starts.push_back({c, r});
        if (t == GOLD) ++gold;
        if (t == SOLID || t == UNDIGGABLE) {
          EXPECT_NE(level.tileGraphic[c][r], 0) << "a solid cell needs a picture";
        }
      }
    }
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_GT(gold, 0);
    EXPECT_GE(level.world, FOREST);
    EXPECT_LE(level.world, CLASSIC);

    const std::set<Cell> collecting = Reachable(level, starts[0], false);
    for (int c = 0; c < LEVEL_COLUMNS; ++c) {
      for (int r = 0; r < LEVEL_ROWS; ++r) {
        if (level.tileType[c][r] == GOLD) {
          EXPECT_TRUE(collecting.count({c, r})) << "gold at " << c << "," << r;
        }
      }
    }
    bool exits = false;
    for (const Cell& cell : Reachable(level, starts[0], true)) exits = exits || cell.r == 0;
    EXPECT_TRUE(exits) << "the top row cannot be reached";

    name = level.nextMap;
  }
  EXPECT_GE(visited.size(), 3u);
  // Every shipped level belongs to the chain.
  EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::directory_iterator("spLevels"), fs::directory_iterator{})),
            visited.size());
}

}  // namespace
