/*
 * Checks the actions a play frame runs for the local player (laying bombs, giving up a life) and
 * the host's power-up spawning. Tests write keys, joystick buttons and match state into shared
 * globals, call an action once per simulated frame, then read the bomb table, the player record
 * and the send queue. Because those globals outlast a case, table-driven tests call ResetWorld
 * before each one. Match has to come before Bomber, which places whichever player localPlayerIndex
 * names at that moment.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/playFrame.h"
#include "host/testing/keyboard.h"
#include "tests/game/fieldFixture.h"

namespace {

using fieldTest::FieldTest;

class FrameActionTest : public FieldTest {
 protected:
  // The local player standing on a floor at (x, y) with bombs of both kinds.
  static ActorRecord& Bomber(int x, int y, int facing) {
    // The floor goes in the row right under the player: y 160 is row 10, so row 11 becomes solid.
    Floor(y / 16 + 1);
    ActorRecord& player = Place(players[localPlayerIndex], x, y);
    player.facing = facing;
    player.horizontalBombs = 3;
    player.verticalBombs = 3;
    return player;
  }
  static int PlacedBombs() {
    int placed = 0;
    for (const Bomb& b : bombs) placed += b.state == 1 ? 1 : 0;
    return placed;
  }
  static void Hold(std::initializer_list<int> keys) {
    for (int key : keys) host::SetKeyHeld(key, true);
  }
};

// B is tried first and V only gets its turn when no horizontal bomb was available, so both keys
// with a horizontal stock of 0 lay a vertical one.
TEST_F(FrameActionTest, BAndVDropOneBombAFrameHorizontalFirst) {
  struct Case {
    const char* what;
    int horizontalStock;
    std::vector<int> keys;
    int vertical;  // the kind laid, -1 none
  };
  const Case cases[] = {
      {"B", 3, {'B'}, 0},
      {"V", 3, {'V'}, 1},
      {"B and V together", 3, {'B', 'V'}, 0},
      {"B and V with no horizontal bomb left", 0, {'B', 'V'}, 1},
      {"nothing held", 3, {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    ActorRecord& player = Bomber(160, 160, FACING_RIGHT);
    player.horizontalBombs = c.horizontalStock;
    for (int key : c.keys) host::SetKeyHeld(key, true);
    RunBombDropAction();
    EXPECT_EQ(PlacedBombs(), c.vertical < 0 ? 0 : 1);
    if (c.vertical >= 0) {
      EXPECT_EQ(bombs[0].vertical, c.vertical);
      EXPECT_EQ(bombs[0].fuse, BOMB_FUSE);
      EXPECT_EQ(bombs[0].owner, 0);
      EXPECT_EQ(player.bombCooldown, BOMB_DROP_COOLDOWN);
      // Only the stock of the kind laid is compared; the vertical stock starts at 3 in each case,
      // hence the fixed 2.
      EXPECT_EQ(c.vertical ? player.verticalBombs : player.horizontalBombs, c.vertical ? 2 : c.horizontalStock - 1);
    }
  }
}

TEST_F(FrameActionTest, HoldingBDropsAgainOnlyOnceTheCooldownHasRunOut) {
  ActorRecord& player = Bomber(160, 160, FACING_RIGHT);
  Hold({'B'});
  int dropped = 0;
  for (int frame = 0; frame < 250; ++frame) {
    const int before = player.horizontalBombs;
    RunBombDropAction();
    if (player.horizontalBombs != before) ++dropped;
    if (player.bombCooldown > 0) player.bombCooldown -= 1;  // as the actor update counts it
    // Clearing the table after each frame leaves a free slot for the next drop, so the wait
    // between drops comes from the cooldown alone.
    for (Bomb& b : bombs) b.state = 0;
  }
  EXPECT_EQ(dropped, 3);
}

// The bomb snaps to a column: x 165 lies in column 10, so facing right gives column 11 (176),
// facing left column 9 (144), and climbing the player's own column (160). SHIFT swaps the side for
// horizontal bombs but leaves vertical ones ahead.
TEST_F(FrameActionTest, TheBombGoesAheadOfThePlayerOrUnderItWhileItClimbs) {
  struct Case {
    const char* what;
    int x, facing, vertical, shift;
    int bombX;
  };
  const Case cases[] = {
      {"facing right", 165, FACING_RIGHT, 0, 0, 176},
      {"facing left", 165, FACING_LEFT, 0, 0, 144},
      {"on a bar facing right", 160, FACING_BAR_RIGHT, 0, 0, 176},
      {"on a bar facing left", 160, FACING_BAR_LEFT, 0, 0, 144},
      {"facing right with SHIFT", 160, FACING_RIGHT, 0, 1, 144},
      {"facing left with SHIFT", 160, FACING_LEFT, 0, 1, 176},
      {"vertical, facing right with SHIFT", 160, FACING_RIGHT, 1, 1, 176},
      {"climbing", 165, FACING_CLIMB, 0, 0, 160},
      {"climbing, vertical", 165, FACING_CLIMB, 1, 0, 160},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    Bomber(c.x, 160, c.facing);
    Hold({c.vertical ? 'V' : 'B'});
    if (c.shift) Hold({VK_SHIFT});
    RunBombDropAction();
    ASSERT_EQ(PlacedBombs(), 1);
    EXPECT_EQ(bombs[0].x, c.bombX);
    EXPECT_EQ(bombs[0].y, 160);
  }
}

// The target cell is the neighbouring column at the player's exact y. At y 152 the bomb would
// straddle rows 9 and 10, so a solid tile in either one refuses it, while at y 160 it covers row
// 10 only and the floor in row 11 does not matter. Columns -1 and 40 lie outside the level.
TEST_F(FrameActionTest, ABombThatCannotBePlacedIsGivenBackButTheCooldownStays) {
  struct Case {
    const char* what;
    int x, y, facing;
    int solidColumn, solidRow;  // -1: none
    bool placed;
  };
  const Case cases[] = {
      {"against a wall", 160, 160, FACING_RIGHT, 11, 10, false},
      {"a wall behind", 160, 160, FACING_RIGHT, 9, 10, true},
      {"between rows, the lower row solid", 160, 152, FACING_RIGHT, 11, 10, false},
      {"between rows, the upper row solid", 160, 152, FACING_RIGHT, 11, 9, false},
      {"on a floor, the row below solid", 160, 160, FACING_RIGHT, 11, 11, true},
      {"climbing at its exact y", 160, 150, FACING_CLIMB, -1, -1, true},
      {"column 0 facing left", 0, 160, FACING_LEFT, -1, -1, false},
      {"column 39 facing right", 624, 160, FACING_RIGHT, -1, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    ActorRecord& player = Bomber(c.x, 160, c.facing);
    // The y is changed after Bomber has laid the floor for y 160. Passing 152 to Bomber would make
    // row 10 solid and block the drop for the wrong reason.
    player.y = c.y;
    if (c.solidColumn >= 0) Solid(c.solidColumn, c.solidRow);
    Hold({'B'});
    RunBombDropAction();
    EXPECT_EQ(PlacedBombs(), c.placed ? 1 : 0);
    EXPECT_EQ(player.horizontalBombs, c.placed ? 2 : 3);
    EXPECT_EQ(player.bombCooldown, BOMB_DROP_COOLDOWN);
    if (c.placed) {
      EXPECT_EQ(bombs[0].y, c.y);
    }
  }
}

// Unlike a blocked cell, a full bomb table gives nothing back: the stock falls from 3 to 2
// although no bomb appears.
TEST_F(FrameActionTest, WithEveryBombSlotTakenTheBombIsSpent) {
  for (Bomb& b : bombs) b.state = 1;
  ActorRecord& player = Bomber(160, 160, FACING_RIGHT);
  Hold({'B'});
  RunBombDropAction();
  EXPECT_EQ(player.horizontalBombs, 2);
  EXPECT_EQ(player.bombCooldown, BOMB_DROP_COOLDOWN);
}

// Without a slider both buttons work and bombKindVertical is ignored. With one bound, only the
// button matching the kind it selects drops a bomb.
TEST_F(FrameActionTest, TheJoystickButtonsDropByTheSlidersChoice) {
  struct Case {
    const char* what;
    int slider, kindVertical, button;
    int vertical;  // the kind laid, -1 none
  };
  const int h = 4;  // the default bindings
  const int v = 2;
  const Case cases[] = {
      {"no slider, horizontal button", BINDING_UNUSED, 1, h, 0},
      {"no slider, vertical button", BINDING_UNUSED, 0, v, 1},
      {"slider on vertical, horizontal button", 0, 1, h, -1},
      {"slider on vertical, vertical button", 0, 1, v, 1},
      {"slider on horizontal, horizontal button", 0, 0, h, 0},
      {"slider on horizontal, vertical button", 0, 0, v, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    Bomber(160, 160, FACING_RIGHT);
    controlSettings.bombSlider = c.slider;
    bombKindVertical = c.kindVertical;
    // DirectInput marks a pressed button by the high bit of its byte.
    joystickState.rgbButtons[c.button] = 0x80;
    RunBombDropAction();
    EXPECT_EQ(PlacedBombs(), c.vertical < 0 ? 0 : 1);
    if (c.vertical >= 0) {
      EXPECT_EQ(bombs[0].vertical, c.vertical);
    }
  }
}

TEST_F(FrameActionTest, ABindingOutsideTheButtonTableIsNeverPressed) {
  for (BYTE& button : joystickState.rgbButtons) button = 0x80;
  EXPECT_EQ(JoystickButtonPressed(0), 1);
  EXPECT_EQ(JoystickButtonPressed(126), 1);
  // These values are unusable as an index into the 128 entries of rgbButtons, so they must be
  // refused before the table is read.
  for (int binding : {-1, BINDING_UNUSED, 128, 5000}) {
    EXPECT_EQ(JoystickButtonPressed(binding), 0) << binding;
    ResetWorld();
    // ResetWorld has cleared the joystick state, so the buttons are pressed again; otherwise no
    // bomb would drop whatever the binding.
    for (BYTE& button : joystickState.rgbButtons) button = 0x80;
    Bomber(160, 160, FACING_RIGHT);
    controlSettings.dropHorizontalBomb = binding;
    controlSettings.dropVerticalBomb = binding;
    RunBombDropAction();
    EXPECT_EQ(PlacedBombs(), 0) << binding;
  }
}

// The reach is fixed when the bomb is laid. Gas cans count one for one, megabombs replace them
// with 10, and the active cheat overrides both with 20.
TEST_F(FrameActionTest, TheReachComesFromGasCansThePowerupAndTheCheat) {
  struct Case {
    const char* what;
    int gasCans, powerup, cheat;
    int reach;
  };
  const Case cases[] = {
      {"gas cans", 3, POWERUP_NONE, CHEAT_OFF, 3},
      {"megabombs", 3, POWERUP_MEGA_BOMBS, CHEAT_OFF, 10},
      {"Super Bomb Mode", 3, POWERUP_NONE, CHEAT_ON, 20},
      {"the cheat wins over the power-up", 3, POWERUP_MEGA_BOMBS, CHEAT_ON, 20},
      {"the cheat bought but off", 2, POWERUP_NONE, CHEAT_OFF, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    ActorRecord& player = Bomber(160, 160, FACING_RIGHT);
    player.gasCans = c.gasCans;
    player.powerup = c.powerup;
    cheatStates[CHEAT_SUPER_BOMB_MODE] = c.cheat;
    Hold({'B'});
    RunBombDropAction();
    ASSERT_EQ(PlacedBombs(), 1);
    EXPECT_EQ(bombs[0].reach, c.reach);
  }
}

TEST_F(FrameActionTest, NoDropForTheFlagCarrierWhileTypingOrOutsidePlay) {
  struct Case {
    const char* what;
    int carrier, chat, mode;
  };
  const Case cases[] = {
      {"carrying the flag", 1, 0, 1},
      {"typing a chat line", -1, 1, 1},
      {"in the intro", -1, 0, 3},
      {"editing", -1, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    Match(false);  // the client steering player 2
    Bomber(160, 160, FACING_RIGHT);
    // Only the local player's own index, 1 on this client, stops the drop; -1 means nobody carries
    // the flag.
    matchFlag.carrier = c.carrier;
    chatInputActive = c.chat;
    playMode = c.mode;
    Hold({'B', 'V'});
    RunBombDropAction();
    EXPECT_EQ(PlacedBombs(), 0);
  }
  ResetWorld();
  Match(false);
  Bomber(160, 160, FACING_RIGHT);
  matchFlag.carrier = 0;  // another player carries it
  Hold({'B'});
  RunBombDropAction();
  EXPECT_EQ(PlacedBombs(), 1);
  EXPECT_EQ(bombs[0].owner, 1);
}

TEST_F(FrameActionTest, InAMatchTheActionsAreSentToThePeers) {
  Match(false);  // the client steering player 2
  ActorRecord& player = Bomber(160, 160, FACING_LEFT);
  player.gasCans = 2;
  Hold({'V'});
  RunBombDropAction();
  // 144 is column 9, to the left of the player in column 10, and 2 is the reach from the two gas
  // cans.
  EXPECT_EQ(Queued(MSG_BOMB_DROPPED), (Frames{{144, 160, 1, 2, 1}}));

  // A bomb given back is not sent.
  ResetSendQueue();
  // With the cooldown still running the action would stop before trying to place anything, and the
  // empty queue would prove nothing about a refused bomb.
  player.bombCooldown = 0;
  Solid(9, 10);
  RunBombDropAction();
  EXPECT_EQ(Queued(MSG_BOMB_DROPPED), Frames{});

  Hold({'K'});
  RunSelfKillAction();
  EXPECT_EQ(Queued(MSG_KILL), (Frames{{-1, KILL_SELF, 0}}));

  ResetWorld();
  Match(true);
  spawnColumns[0] = 7;
  spawnColumnCount = 1;
  Hold({VK_CONTROL});
  RunPowerupAction();
  // The item's time is already zero after the reset, so one call spawns it: kind 4 because CTRL is
  // held, at x 112 from column 7.
  EXPECT_EQ(Queued(MSG_POWERUP), (Frames{{100, 4, 112, 0}}));

  // Single player sends nothing.
  ResetWorld();
  Bomber(160, 160, FACING_RIGHT);
  Hold({'B', 'K'});
  RunBombDropAction();
  RunSelfKillAction();
  EXPECT_EQ(sendQueueLength, 0);
}

TEST_F(FrameActionTest, KGivesUpTheLifeOnlyWhilePlaying) {
  struct Case {
    const char* what;
    int inMatch, mode, chat;
    bool dies;
  };
  const Case cases[] = {
      {"single player", 0, 1, 0, true},
      {"in the intro", 0, 3, 0, false},
      {"editing", 0, 2, 0, false},
      {"typing a chat line", 1, 1, 1, false},
      {"in a match", 1, 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    if (c.inMatch) Match(false);
    playMode = c.mode;
    chatInputActive = c.chat;
    ActorRecord& player = Place(players[localPlayerIndex], 160, 160);
    matchStats[localPlayerIndex].selfKills = 4;
    Hold({'K'});
    RunSelfKillAction();
    EXPECT_EQ(player.state, c.dies ? 0 : 1);
    EXPECT_EQ(LiveParticles() > 0, c.dies);
    // The self-kill count rises only in a match; a single-player death leaves it at 4.
    EXPECT_EQ(matchStats[localPlayerIndex].selfKills, c.dies && c.inMatch ? 5 : 4);
    if (c.dies && c.inMatch) {
      EXPECT_EQ(statPopup.icon, STAT_ICON_SELF_KILLS);
      EXPECT_EQ(statPopup.value, 5);
    }
  }
}

// In a match the player is back in the same frame it dies, so a K held over
// a few frames must not spend a life in each of them.
TEST_F(FrameActionTest, InAMatchOnePressOfKGivesUpOneLife) {
  Match(false);
  playMode = 1;
  spawnColumns[0] = 3;
  spawnColumnCount = 1;
  ActorRecord& player = Place(players[localPlayerIndex], 160, 160);
  player.lives = 3;
  // The death phase follows the kill within the same simulated frame, so the player is alive again
  // before the next check of K.
  const auto frames = [](int n) {
    for (int i = 0; i < n; ++i) {
      RunSelfKillAction();
      RunDeathPhase();
    }
  };
  Hold({'K'});
  frames(8);
  EXPECT_EQ(player.state, 1) << "respawned";
  EXPECT_EQ(player.lives, 2);
  EXPECT_EQ(matchStats[localPlayerIndex].selfKills, 1);
  EXPECT_EQ(Queued(MSG_KILL), (Frames{{-1, KILL_SELF, 0}}));

  host::ReleaseAllKeys();
  // One frame has to run with K up so that the release is noticed; without it the second hold
  // would count as the first press continuing.
  frames(1);
  Hold({'K'});
  frames(8);
  EXPECT_EQ(player.lives, 1) << "a new press gives up the next life";
  EXPECT_EQ(matchStats[localPlayerIndex].selfKills, 2);
}

TEST_F(FrameActionTest, TheHostPlacesANewPowerupAtASpawnColumnWhenItsTimeHasCome) {
  Match(true);
  spawnColumns[0] = 4;
  spawnColumns[1] = 9;
  spawnColumnCount = 2;
  // The first two calls count the delay down to 0 and the third places the item, so zero is
  // reached one frame before the spawn.
  powerupItem.respawnTicks = 2;
  RunPowerupAction();
  RunPowerupAction();
  EXPECT_EQ(powerupItem.active, 0);
  EXPECT_EQ(powerupItem.respawnTicks, 0);
  RunPowerupAction();
  ASSERT_EQ(powerupItem.active, 1);
  // The column is picked at random, so either one is accepted: 4 * 16 = 64 or 9 * 16 = 144.
  EXPECT_TRUE(powerupItem.x == 64 || powerupItem.x == 144) << powerupItem.x;
  EXPECT_EQ(powerupItem.y, 0);
  EXPECT_GE(powerupItem.kind, 0);
  EXPECT_LE(powerupItem.kind, 4);

  // Then it falls, one pixel a frame.
  RunPowerupAction();
  EXPECT_EQ(powerupItem.y, 1);

  // CTRL held as it spawns makes it a hatchet.
  for (int i = 0; i < 20; ++i) {
    // A fresh item is inactive with no delay left, so each pass spawns at once. The repeats matter
    // because the kind is otherwise random and a single 4 could be luck.
    powerupItem = PowerupItem{};
    host::SetKeyHeld(VK_CONTROL, true);
    RunPowerupAction();
    EXPECT_EQ(powerupItem.kind, 4);
  }
}

TEST_F(FrameActionTest, NoPowerupIsPlacedOutsideTheHostsPlay) {
  struct Case {
    const char* what;
    int inMatch, host, cooperative, mode, columns;
  };
  const Case cases[] = {
      {"single player", 0, 0, 0, 1, 2},
      {"a client", 1, 0, 0, 1, 2},
      {"a cooperative match", 1, 1, 1, 1, 2},
      {"the intro", 1, 1, 0, 3, 2},
      {"no spawn column", 1, 1, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    if (c.inMatch) Match(c.host == 1);
    playerSetups[0].cooperative = c.cooperative;
    playMode = c.mode;
    spawnColumnCount = c.columns;
    // The delay is zero after ResetWorld, so this single call would place an item if the
    // conditions for spawning were met.
    RunPowerupAction();
    EXPECT_EQ(powerupItem.active, 0);
  }
}

}  // namespace
