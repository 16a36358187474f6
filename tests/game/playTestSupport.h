// What the play tests share: a display with every image surface of the game
// (blank), a fresh working directory, the game core and the shared state at their start, a frozen
// clock, no key held, and helpers that hold keys for a run of frames.
#pragma once

#include <initializer_list>

#include "tests/testSupport.h"

namespace playTest {

class PlayFixture : public testSupport::DisplayFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Holds the keys for `frames` play frames, then lets them go.
  static void RunFrames(int frames, std::initializer_list<int> keys = {});
  // The same around single updates of the local player.
  static void UpdateLocal(int frames, std::initializer_list<int> keys = {});

  testSupport::ScopedWorkDir dir;
  testSupport::ScopedTestClock clock;
};

// An empty level with a solid floor on row `floorRow` across the field.
void LayFloor(int floorRow);
// Puts player slot `slot` alive at (x, y), facing right, with its targets
// there and nothing else running.
void PlacePlayer(int slot, int x, int y);
// Puts enemy slot `slot` active at (x, y) with its targets there.
void PlaceEnemy(int slot, int x, int y);

}  // namespace playTest
