// The player model the shipped-level tests rely on, on small levels read by
// the game's own load: each way in that the rules allow is found, and each
// that they refuse (a wall, a missing item, no way back, a blast with no room
// to run) is not.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/cheatStates.h"
#include "common/match.h"
#include "common/modes.h"
#include "common/session.h"
#include "game/actor.h"
#include "levels/level.h"
#include "tests/levels/playerModel.h"
#include "tests/testSupport.h"

namespace {

namespace fs = std::filesystem;

// A level file from rows of the level tool's legend; rows are padded with
// free cells, row 29 is stone.
std::string LevelFile(std::vector<std::string> rows) {
  rows.resize(LEVEL_ROWS - 1);
  rows.push_back(std::string(LEVEL_COLUMNS, '='));
  std::string text;
  for (int c = 0; c < LEVEL_COLUMNS; ++c) {
    for (int r = 0; r < LEVEL_ROWS; ++r) {
      const char ch = c < static_cast<int>(rows[r].size()) ? rows[r][c] : '.';
      int graphic = 0, code = 0;
      switch (ch) {
        case '#': graphic = 23; code = SOLID; break;
        case '=': graphic = 24; code = UNDIGGABLE; break;
        case 'H': graphic = 2; code = LADDER; break;
        case '-': graphic = 25; code = MONKEY_BAR; break;
        case '~': graphic = -1; code = KILL; break;
        case '$': code = GOLD; break;
        case 'X': code = FINISH_LADDER; break;
        case 'P': code = PLAYER_1; break;
        case 'h': code = HORIZONTAL_BOMB; break;
        case 'v': code = VERTICAL_BOMB; break;
        case 'c': code = CART; break;
        case 'i': code = ICE_BLOCK; break;
        case 'r': code = ROPE; break;
        case '1': code = TELEPORT_1; break;
        default: break;
      }
      text += std::to_string(graphic) + " " + std::to_string(code) + " ";
    }
    text += "\r\n";
  }
  return text + "WORLD 5\r\nEND";
}

class PlayerModel : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSession();
    ResetCheatStates();
    savedPlayMode_ = playMode;
    fs::create_directory("myLevels");
  }
  void TearDown() override { playMode = savedPlayMode_; }

  bool Finishes(const std::vector<std::string>& rows) {
    testSupport::WriteFile("myLevels/Case.txt", LevelFile(rows));
    levelSource = CUSTOM;
    levelPreviewLoad = 0;
    playMode = 1;
    std::strcpy(level.name, "Case");
    level.LoadLevelFile();
    const playerModel::Result result = playerModel::Finish(playerModel::Snapshot::FromLiveLevel());
    EXPECT_FALSE(result.searchTooLarge);
    return result.finished;
  }

  testSupport::ScopedWorkDir dir;
  int savedPlayMode_ = 0;
};

// Each case: the level's rows (from row 0) and whether it can be finished.
struct Case {
  const char* what;
  std::vector<std::string> rows;
  bool finishes;
};

// A row of the lower field: a row shorter than the field is padded with free
// cells and ends in the escape ladder at column 39.
std::string Row(const std::string& left) {
  if (left.size() >= static_cast<std::size_t>(LEVEL_COLUMNS)) return left;
  return left + std::string(LEVEL_COLUMNS - 1 - left.size(), '.') + "X";
}
// Rows 0-28: the escape ladder up the right edge, then `lower` at the bottom.
std::vector<std::string> Field(const std::vector<std::string>& lower) {
  std::vector<std::string> rows(LEVEL_ROWS - 1 - lower.size(), Row(""));
  for (const std::string& row : lower) rows.push_back(Row(row));
  return rows;
}

TEST_F(PlayerModel, FindsTheWaysTheRulesAllowAndNoOthers) {
  const std::string roof(LEVEL_COLUMNS - 1, '=');
  const std::string pitFloor = "#######." + std::string(32, '#');
  const std::string waterFloor = "#####~~~~~" + std::string(30, '#');
  // Above a thick stone floor, walled off from the escape ladder.
  std::vector<std::string> thickFloor(25, std::string(38, '.') + "=X");
  thickFloor.push_back(Row("..P.v" + std::string(33, '.') + "="));
  thickFloor.push_back(Row(roof));
  thickFloor.push_back(Row(roof));
  thickFloor.push_back(Row("....$"));
  const Case cases[] = {
      {"a walk and a ladder", Field({"..........$", ".........#H#", "..........H", "..P.......H...........$"}), true},
      {"gold behind stone", Field({"..P.......=$="}), false},
      {"a drop with no way back", Field({"..P", "########.####", "......=...=", "......=...=", "......=.$.="}), false},
      {"a ledge under a roof, no rope", Field({roof, ".....$", "....####", "", "..P"}), false},
      {"the same ledge and a rope", Field({roof, ".....$", "....####", "", "..P.r"}), true},
      {"dug through brick into a box", Field({"..P", "=====##" + roof.substr(7), "....=.$=", "....=#==", ""}), true},
      {"the same box under stone", Field({"..P", roof, "....=.$=", "....=#==", ""}), false},
      {"water in the way", Field({"..P.....~.....$"}), false},
      {"a bar over the water", Field({"..P..-----....$", waterFloor}), true},
      {"a stone wall and a bomb", Field({"..P.h.......=$"}), true},
      {"a stone wall and no bomb", Field({"..P.........=$"}), false},
      {"a blast with no room to run", Field({"=Ph=$"}), false},
      {"a vertical bomb through a thick floor", thickFloor, true},
      {"a teleport into a sealed room", Field({"=1.$=.P.1"}), true},
      {"a teleport without a twin", Field({"=..$=.P.1"}), false},
      {"an ice block filling a pit", Field({"..P.i...................$", pitFloor}), true},
      {"the pit without the block", Field({"..P.....................$", pitFloor}), false},
      {"a cart through a stone wall", Field({"..P.c.......=$"}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Finishes(c.rows), c.finishes);
  }
}

}  // namespace
