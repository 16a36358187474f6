/*
 * Drives carts, ice blocks and teleports one update call at a time against a small hand-built
 * level, then reads back their position, their cells and their side effects. The objects, players,
 * enemies and level live in global arrays, so a test fills the slots it needs and a table-driven
 * test rebuilds the world for each case. A body at rest is also written into the terrain as a
 * solid cell, and one in motion is not, so a test that starts an object moving by hand must empty
 * that cell itself. Positions are in pixels and cells are 16 pixels wide, so x 160 is column 10.
 * The teleport tests reuse the cart and block helpers to check that teleports carry them too.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/testing/keyboard.h"
#include "tests/game/fieldFixture.h"

namespace {

using fieldTest::FieldTest;

class TerrainTest : public FieldTest {
 protected:
  // A standing cart or resting block makes its cell solid, as the level
  // load places them.
  static Cart& StandingCart(int slot, int x, int y) {
    // Starts from a fresh record, so nothing a slot held before, such as a pusher or a roll in
    // progress, reaches the test.
    carts[slot] = Cart{};
    carts[slot].state = 1;
    carts[slot].x = x;
    carts[slot].y = y;
    level.tileType[x / 16][y / 16] = SOLID;
    return carts[slot];
  }
  static IceBlock& RestingBlock(int slot, int x, int y) {
    iceBlocks[slot] = IceBlock{};
    iceBlocks[slot].state = 1;
    iceBlocks[slot].x = x;
    iceBlocks[slot].y = y;
    level.tileType[x / 16][y / 16] = SOLID;
    return iceBlocks[slot];
  }
  // Frames until the object is gone or has stopped (0: not within the limit).
  template <typename Step>
  static int RunUntil(Step step, int limit = 800) {
    // Counts from 1, so the result is the number of calls made, including the one that finished.
    // Callers that ignore the result rely on the expectations after the loop to notice a run that
    // hit the limit.
    for (int frame = 1; frame <= limit; ++frame) {
      if (step()) return frame;
    }
    return 0;
  }
  // The key stays down until ReleaseKeys, so a test lets go right after the update that should see
  // it; otherwise later updates would read the key too.
  static void HoldKey(int key) { host::SetKeyHeld(key, true); }
  static void ReleaseKeys() { host::ReleaseAllKeys(); }
};

// ---- Carts ----

TEST_F(TerrainTest, APushedCartRollsToTheWallAndBlowsItAway) {
  // Row 11 starts at pixel 176, just under a cart whose top is at 160.
  Floor(11);
  Solid(20, 10);
  Cart& cart = StandingCart(0, 160, 160);
  Place(players[0], 144, 160);
  Place(enemies[0], 240, 160);
  HoldKey(VK_RIGHT);
  cart.UpdateCart();
  ReleaseKeys();
  EXPECT_EQ(cart.rolling, 1);
  EXPECT_EQ(cart.dirRight, 1);
  EXPECT_EQ(cart.pusher, 0);
  EXPECT_EQ(level.tileType[10][10], EMPTY) << "the cart's cell is free while it rolls";

  // From 160 to 305 is 145 pixels at one pixel per update: the pushing call above already moves
  // the cart by one, and this loop does the other 144.
  const int frames = RunUntil([&] {
    cart.UpdateCart();
    return cart.state == 0;
  });
  // The wall in column 20 starts at pixel 320. At 305 the cart covers 305 to 320, so exactly its
  // last pixel is inside the wall.
  EXPECT_EQ(cart.x, 305) << "its front enters the wall";
  EXPECT_EQ(frames, 144);
  EXPECT_EQ(enemies[0].state, 2) << "run over on the way";
  EXPECT_EQ(level.tileType[20][10], EMPTY);
  EXPECT_EQ(level.tileGraphic[20][10], 0);
  ASSERT_EQ(ActiveExplosions(), 1);
  // A rolling cart's blast starts 32 pixels left of the cart, at 273, with reach 0. A standing
  // cart that blows up uses its own x and reach 10 instead.
  EXPECT_EQ(explosions[0].x, 305 - 32);
  EXPECT_EQ(explosions[0].reach, 0);
  EXPECT_EQ(explosions[0].owner, 0) << "the pusher's blast";
}

TEST_F(TerrainTest, APlayerZeroPushesACartOnlyAlignedAndSteering) {
  struct Case {
    const char* what;
    int playerX, playerY, key, stickX;
    int rolling, dirRight;
  };
  // The cart is at 160, so a player touches it at 144 or 176, one cell to either side. Steering
  // away from the cart, or standing two pixels off its row at 158, must leave it at rest.
  const Case cases[] = {
      {"from the left with Right", 144, 160, VK_RIGHT, 0, 1, 1},
      {"from the right with Left", 176, 160, VK_LEFT, 0, 1, 0},
      {"from the left with the stick", 144, 160, 0, 500, 1, 1},
      {"from the left with Left", 144, 160, VK_LEFT, 0, 0, 0},
      {"between rows", 144, 158, VK_RIGHT, 0, 0, 0},
      {"a pixel too far", 142, 160, VK_RIGHT, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    Floor(11);
    Cart& cart = StandingCart(0, 160, 160);
    Place(players[0], c.playerX, c.playerY);
    if (c.key != 0) HoldKey(c.key);
    // Written in every case, zero included, so the stick of one case cannot steer the next.
    joystickState.lX = c.stickX;
    cart.UpdateCart();
    ReleaseKeys();
    EXPECT_EQ(cart.rolling, c.rolling);
    // The direction is checked only for a cart that rolls; for one at rest this test makes no
    // claim about it.
    if (c.rolling) {
      EXPECT_EQ(cart.dirRight, c.dirRight);
    }
  }
}

TEST_F(TerrainTest, OtherPlayersPushByWalkingIntoACartWhenConnected) {
  struct Case {
    const char* what;
    int connected, playerX, targetX;
    int rolling, dirRight;
  };
  // These players have no keys here, so the push is read from where they are heading: a target of
  // 200 seen from 144 means right. A target of -1 means none; it needs its own row because, taken
  // as a number, it is less than 176 and would look like walking left.
  const Case cases[] = {
      {"walking right into it", 1, 144, 200, 1, 1},
      {"walking left into it", 1, 176, 100, 1, 0},
      {"standing beside it", 1, 144, 144, 0, 0},
      {"without a horizontal target", 1, 176, -1, 0, 0},
      {"an empty slot", 0, 144, 200, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    Match(true);
    Floor(11);
    Cart& cart = StandingCart(0, 160, 160);
    ActorRecord& player = Place(players[2], c.playerX, 160);
    player.targetX = c.targetX;
    player.connected = c.connected;
    cart.UpdateCart();
    EXPECT_EQ(cart.rolling, c.rolling);
    if (c.rolling) {
      EXPECT_EQ(cart.dirRight, c.dirRight);
      // The pusher is stored as the player's slot number, which the kill and blast credit use
      // later.
      EXPECT_EQ(cart.pusher, 2);
    }
  }
}

TEST_F(TerrainTest, ACartsPusherIsCreditedForItsKillsAndItsBlast) {
  Match(true);
  Floor(11);
  Solid(14, 10);
  Cart& cart = StandingCart(0, 160, 160);
  ActorRecord& pusher = Place(players[3], 144, 160);
  pusher.connected = 1;
  pusher.targetX = 300;
  Place(enemies[0], 190, 160);
  cart.UpdateCart();
  ASSERT_EQ(cart.rolling, 1);
  EXPECT_EQ(cart.pusher, 3);
  // With the pusher far away, the credit can only come from the slot the cart remembered when it
  // was pushed, not from whoever stands near it.
  pusher.x = 600;
  RunUntil([&] {
    cart.UpdateCart();
    return cart.state == 0;
  });
  EXPECT_EQ(enemies[0].state, 2);
  EXPECT_EQ(matchStats[3].enemyKills, 1);
  // Slot 0 is checked as well, so a kill booked to the first player by default would show.
  EXPECT_EQ(matchStats[0].enemyKills, 0);
  ASSERT_EQ(ActiveExplosions(), 1);
  EXPECT_EQ(explosions[0].owner, 3);
}

TEST_F(TerrainTest, ACartFallsOffAnEdgeAndRollsOnWhereItLands) {
  // This floor ends at column 10. Sixteen steps take the cart from 160 to 176, where it stands
  // wholly over column 11 with nothing below.
  Floor(11, 0, 10);
  Floor(13);
  Cart& cart = StandingCart(0, 160, 160);
  cart.rolling = 1;
  cart.dirRight = 1;
  // A real push empties the cart's cell. Setting the roll by hand skips that, so the test does it.
  level.tileType[10][10] = EMPTY;
  // Rolls off column 10 and falls two rows.
  const auto step = [&] { cart.UpdateCart(); };
  for (int i = 0; i < 16; ++i) step();
  EXPECT_EQ(cart.x, 176);
  EXPECT_EQ(cart.y, 160);
  // The lower floor is row 13, at pixel 208, so the cart lands with its top at 192. That is 32
  // pixels down at one per frame.
  for (int i = 0; i < 32; ++i) step();
  EXPECT_EQ(cart.x, 176) << "it does not move sideways while it falls";
  EXPECT_EQ(cart.y, 192);
  step();
  EXPECT_EQ(cart.x, 177);
  EXPECT_EQ(cart.y, 192);
  EXPECT_EQ(cart.state, 1);
}

TEST_F(TerrainTest, AStandingCartBlowsUpOnlyWhenItsOwnCellIsBlownOpen) {
  Floor(11);
  Cart& cart = StandingCart(0, 160, 160);
  // A cart at rest does not react to losing its floor. An ice block does, and falls.
  level.tileType[10][11] = EMPTY;  // its floor holed
  cart.UpdateCart();
  EXPECT_EQ(cart.state, 1);
  EXPECT_EQ(cart.rolling, 0);
  EXPECT_EQ(ActiveExplosions(), 0);

  // An emptied cell with a running hole timer is the state of a cell that was blown open. The
  // update clears the timer as it blows up the cart.
  level.tileType[10][10] = EMPTY;  // its own cell
  level.holeTimer[10][10] = 320;
  cart.UpdateCart();
  EXPECT_EQ(cart.state, 0);
  EXPECT_EQ(level.holeTimer[10][10], 0);
  ASSERT_EQ(ActiveExplosions(), 1);
  EXPECT_EQ(explosions[0].x, 160);
  EXPECT_EQ(explosions[0].reach, 10);
  // Nobody pushed this cart, so no player owns the blast.
  EXPECT_EQ(explosions[0].owner, NO_OWNER);
  // The blast reaches from x - 160 to x + 240.
  Place(enemies[0], 0, 160);
  // The right end is exclusive: 160 + 240 is 400, so an enemy at 399 is hit and one at 400
  // survives.
  Place(enemies[1], 399, 160);
  Place(enemies[2], 400, 160);
  explosions[0].UpdateExplosion();
  EXPECT_EQ(enemies[0].state, 2);
  EXPECT_EQ(enemies[1].state, 2);
  EXPECT_EQ(enemies[2].state, 1);
}

TEST_F(TerrainTest, ACartRollingOffTheFieldVanishesWithoutExploding) {
  struct Case {
    const char* what;
    int x, dirRight, clampedX;
  };
  // Column 39 is the last one and starts at pixel 624, so a single update in either case tries to
  // leave the field.
  const Case cases[] = {
      {"right from x 624", 624, 1, 624},
      {"left from x 0", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    Floor(11);
    Cart& cart = StandingCart(0, c.x, 160);
    cart.rolling = 1;
    cart.dirRight = c.dirRight;
    level.tileType[c.x / 16][10] = EMPTY;
    // If the update did look at column 40, it would take this value for a wall, and the cart would
    // explode instead of vanishing.
    level.holeTimer[0][10] = SOLID;  // what a read past the last column would find
    cart.UpdateCart();
    EXPECT_EQ(cart.state, 0);
    EXPECT_EQ(cart.x, c.clampedX);
    EXPECT_EQ(ActiveExplosions(), 0);
  }
}

// ---- Ice blocks ----

TEST_F(TerrainTest, APushedBlockSlidesToAWallAndSettlesAlignedIntoTheTerrain) {
  Floor(11);
  // The wall covers pixels 48 to 63, so the block comes to rest against it at 64, which is column
  // 4.
  Solid(3, 10);
  IceBlock& block = RestingBlock(0, 160, 160);
  Place(players[0], 176, 160);
  HoldKey(VK_LEFT);
  block.UpdateIceBlock();
  ReleaseKeys();
  EXPECT_EQ(block.moving, 1);
  EXPECT_EQ(block.dirRight, 0);
  EXPECT_EQ(level.tileType[10][10], EMPTY);
  players[0].x = 600;
  // From 160 to 64 is 96 pixels, and the loop takes as many frames, not counting the pushing call
  // above.
  const int frames = RunUntil([&] {
    block.UpdateIceBlock();
    return block.moving == 0;
  });
  EXPECT_EQ(frames, 96);
  EXPECT_EQ(block.x, 64);
  EXPECT_EQ(block.state, 1);
  EXPECT_EQ(level.tileType[4][10], SOLID);
  EXPECT_EQ(level.holeTimer[4][10], 0);
  EXPECT_EQ(level.tileType[3][10], SOLID) << "the wall stays";
}

TEST_F(TerrainTest, ABlockKeepsALadderItSettlesOnAndGivesItBack) {
  Floor(11);
  // The wall in column 8 stops the block on column 9, exactly over the ladder.
  Solid(8, 10);
  level.tileType[9][10] = LADDER;
  level.tileGraphic[9][10] = 12;
  // Column 12 is where the block settles the second time. Its cell is empty but has a picture, so
  // the test can see that picture being erased.
  level.tileGraphic[12][10] = 5;
  IceBlock& block = RestingBlock(0, 160, 160);
  block.moving = 1;
  block.dirRight = 0;
  level.tileType[10][10] = EMPTY;
  RunUntil([&] {
    block.UpdateIceBlock();
    return block.moving == 0;
  });
  EXPECT_EQ(block.x, 144);
  EXPECT_EQ(block.underTile, LADDER);
  EXPECT_EQ(level.tileType[9][10], SOLID);
  EXPECT_EQ(level.tileGraphic[9][10], 12) << "the ladder's picture stays";

  // Pushed away to the right, it gives the ladder back; settling on an
  // empty cell erases that cell's picture.
  Solid(13, 10);
  // One cell left of the block, which is the wall's own cell. The push still works, because it
  // looks at the player's place and floor and not at whether the player's cell is solid.
  Place(players[0], 128, 160);
  HoldKey(VK_RIGHT);
  block.UpdateIceBlock();
  ReleaseKeys();
  // The ladder comes back in the pushing call itself, before the block has slid clear of the cell.
  EXPECT_EQ(level.tileType[9][10], LADDER);
  players[0].x = 600;
  RunUntil([&] {
    block.UpdateIceBlock();
    return block.moving == 0;
  });
  // The wall in column 13 starts at 208, so the block stops at 192.
  EXPECT_EQ(block.x, 192);
  EXPECT_EQ(block.underTile, 0);
  EXPECT_EQ(level.tileType[12][10], SOLID);
  EXPECT_EQ(level.tileGraphic[12][10], 0);
}

TEST_F(TerrainTest, APushNeedsAFreeCellAheadAndAPlayerStandingFirm) {
  struct Case {
    const char* what;
    int blockX, playerX, playerY, key;
    int ahead;        // the type of the cell ahead of the block
    int playerFloor;  // the type of the cell under the player
    bool pushes;
  };
  // A push needs three things at once: a cell ahead inside the field, that cell not solid, and
  // something under the player. Ladders count as free when ahead and as firm when underfoot.
  const Case cases[] = {
      {"to the right, free", 160, 144, 160, VK_RIGHT, EMPTY, SOLID, true},
      {"into a ladder", 160, 144, 160, VK_RIGHT, LADDER, SOLID, true},
      {"into a wall", 160, 144, 160, VK_RIGHT, SOLID, SOLID, false},
      {"standing on a ladder top", 160, 144, 160, VK_RIGHT, EMPTY, LADDER, true},
      {"over nothing", 160, 144, 160, VK_RIGHT, EMPTY, EMPTY, false},
      {"past the last column", 624, 608, 160, VK_RIGHT, EMPTY, SOLID, false},
      {"to the left from column 0", 0, 16, 160, VK_LEFT, EMPTY, SOLID, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    Floor(11);
    IceBlock& block = RestingBlock(0, c.blockX, 160);
    const int aheadColumn = c.key == VK_RIGHT ? c.blockX / 16 + 1 : c.blockX / 16 - 1;
    // Two rows aim outside the field: 624 / 16 + 1 is 40 and 0 / 16 - 1 is -1. There is no cell to
    // set up for them, and writing one would corrupt other level data.
    if (aheadColumn >= 0 && aheadColumn < LEVEL_COLUMNS) level.tileType[aheadColumn][10] = c.ahead;
    level.tileType[c.playerX / 16][11] = c.playerFloor;
    Place(players[0], c.playerX, c.playerY);
    HoldKey(c.key);
    block.UpdateIceBlock();
    ReleaseKeys();
    EXPECT_EQ(block.moving, c.pushes ? 1 : 0);
    // A refused push must leave the block in the terrain, so its cell stays solid.
    EXPECT_EQ(level.tileType[c.blockX / 16][10], c.pushes ? EMPTY : SOLID);
  }
}

TEST_F(TerrainTest, ABlockSlidingOutOfTheFieldVanishes) {
  Floor(11);
  IceBlock& block = RestingBlock(0, 624, 160);
  // Started by hand in the last column, so the very first update carries the block over the edge.
  block.moving = 1;
  block.dirRight = 1;
  level.tileType[39][10] = EMPTY;
  level.holeTimer[0][10] = SOLID;  // what a read past the last column would find
  block.UpdateIceBlock();
  EXPECT_EQ(block.state, 0);
  EXPECT_EQ(block.x, 624);
  EXPECT_EQ(level.holeTimer[0][10], SOLID) << "nothing is written past the last column";
}

TEST_F(TerrainTest, ASlidingBlockCrushesTheLivingLocalPlayer) {
  struct Case {
    const char* what;
    int dirRight, alive, powerup, cheat;
    bool crushed;
  };
  // The two directions do not follow the same rule. The invincibility power-up saves a player from
  // a block sliding left but not from one sliding right, while a dead player is never counted as
  // crushed again.
  const Case cases[] = {
      {"sliding left", 0, 1, POWERUP_NONE, CHEAT_OFF, true},
      {"sliding right", 1, 1, POWERUP_NONE, CHEAT_OFF, true},
      {"sliding left, invincible", 0, 1, POWERUP_INVINCIBLE, CHEAT_OFF, false},
      {"sliding right, invincible", 1, 1, POWERUP_INVINCIBLE, CHEAT_OFF, true},
      {"sliding right, the cheat", 1, 1, POWERUP_NONE, CHEAT_ON, false},
      {"sliding left over a dead player", 0, 0, POWERUP_NONE, CHEAT_OFF, false},
      {"sliding right over a dead player", 1, 0, POWERUP_NONE, CHEAT_OFF, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    Match(true);
    cheatStates[CHEAT_INVINCIBILITY] = c.cheat;
    Floor(11);
    IceBlock& block = RestingBlock(0, 160, 160);
    block.moving = 1;
    block.dirRight = c.dirRight;
    level.tileType[10][10] = EMPTY;
    // Either position overlaps the block by six pixels on its leading side: 170 against a block
    // that ends at 176, or a player that ends at 166 against a block that starts at 160.
    ActorRecord& player = Place(players[0], c.dirRight ? 170 : 150, 160);
    player.state = c.alive;
    player.powerup = c.powerup;
    // Emptied right before the update, so any particle counted afterwards comes from this crush.
    ClearParticles();
    block.UpdateIceBlock();
    EXPECT_EQ(player.state, c.crushed ? 0 : c.alive);
    EXPECT_EQ(matchStats[0].cubeDeaths, c.crushed ? 1 : 0);
    EXPECT_EQ(LiveParticles() > 0, c.crushed) << "the death dust";
  }
}

TEST_F(TerrainTest, ASlidingBlockKillsEnemiesForItsPusher) {
  Match(true);
  Floor(11);
  IceBlock& block = RestingBlock(0, 160, 160);
  ActorRecord& pusher = Place(players[1], 144, 160);
  pusher.connected = 1;
  pusher.targetX = 300;
  Place(enemies[0], 200, 160);
  block.UpdateIceBlock();
  ASSERT_EQ(block.moving, 1);
  EXPECT_EQ(block.pusher, 1);
  // The pusher leaves after the push, and the kill must still be booked to its slot.
  pusher.connected = 0;
  // The block's right edge reaches the enemy at 200 when its x is 184, so 30 frames from 160 are
  // enough.
  for (int i = 0; i < 30; ++i) block.UpdateIceBlock();
  EXPECT_EQ(enemies[0].state, 2);
  EXPECT_EQ(matchStats[1].enemyKills, 1);
}

TEST_F(TerrainTest, ABlockWhoseFloorIsEmptiedFallsAndSettlesOnTheNextFloor) {
  Floor(11);
  Floor(14);
  IceBlock& block = RestingBlock(0, 160, 160);
  // Emptying the floor cell is enough to set a resting block moving; no player is involved.
  level.tileType[10][11] = EMPTY;
  block.UpdateIceBlock();
  EXPECT_EQ(block.moving, 1);
  EXPECT_EQ(level.tileType[10][10], EMPTY);
  RunUntil([&] {
    block.UpdateIceBlock();
    return block.moving == 0;
  });
  // Row 14 starts at 224, so the block rests at 208, in row 13.
  EXPECT_EQ(block.y, 208);
  EXPECT_EQ(level.tileType[10][13], SOLID);
}

TEST_F(TerrainTest, AFallingBlockRestsOnAPlayersHeadAndBlocksStack) {
  Floor(20);
  IceBlock& lower = RestingBlock(0, 160, 160);
  IceBlock& upper = RestingBlock(1, 160, 144);
  lower.moving = 1;
  upper.moving = 1;
  level.tileType[10][10] = EMPTY;
  level.tileType[10][9] = EMPTY;
  Place(players[0], 160, 200);
  const auto frame = [&] {
    upper.UpdateIceBlock();  // the upper one first: it must wait on the lower
    lower.UpdateIceBlock();
  };
  // The lower block needs only 24 frames to come down from 160 to the player's head; the rest of
  // the hundred show that both blocks hold still there.
  for (int i = 0; i < 100; ++i) frame();
  EXPECT_EQ(lower.y, 184) << "hovering on the player's head";
  // A block held up by a player has not settled: it still counts as moving and is not written into
  // the terrain, so it can fall on once the player leaves.
  EXPECT_EQ(lower.moving, 1);
  EXPECT_LE(upper.y, 168);

  players[0].x = 600;  // the player steps away
  for (int i = 0; i < 200; ++i) frame();
  EXPECT_EQ(lower.moving, 0);
  // The floor is at pixel 320, so the lower block ends at 304 and the upper one on top of it at
  // 288.
  EXPECT_EQ(lower.y, 304);
  EXPECT_EQ(upper.moving, 0);
  EXPECT_EQ(upper.y, 288);
  EXPECT_EQ(level.tileType[10][19], SOLID);
  EXPECT_EQ(level.tileType[10][18], SOLID);
}

TEST_F(TerrainTest, ARestingBlockWhoseCellIsBlownOpenIsGone) {
  Floor(11);
  IceBlock& block = RestingBlock(0, 160, 160);
  // What the block was covering must reappear when the block is destroyed, just as it does when
  // the block is pushed away.
  block.underTile = MONKEY_BAR;
  level.tileType[10][10] = EMPTY;
  level.holeTimer[10][10] = 300;
  block.UpdateIceBlock();
  EXPECT_EQ(block.state, 0);
  EXPECT_EQ(level.tileType[10][10], MONKEY_BAR);
  EXPECT_EQ(level.holeTimer[10][10], 0);
}

TEST_F(TerrainTest, ACrushOnAClientIsReportedToThePeers) {
  Match(false);
  Floor(11);
  IceBlock& block = RestingBlock(0, 160, 160);
  block.moving = 1;
  block.dirRight = 1;
  level.tileType[10][10] = EMPTY;
  // In this client match the local player is slot 1, so that is the slot whose crush is decided
  // and reported here.
  Place(players[1], 170, 160);
  block.UpdateIceBlock();
  EXPECT_EQ(players[1].state, 0);
  EXPECT_EQ(Queued(MSG_KILL), (Frames{{-1, KILL_BY_ICE_BLOCK, 0}}));
}

// ---- Teleports ----

class TeleportTest : public TerrainTest {
 protected:
  static Teleport& At(int slot, int channel, int x, int y) {
    teleports[slot] = Teleport{.active = 1, .channel = channel, .x = x, .y = y, .frame = 0, .tick = 0};
    return teleports[slot];
  }
};

TEST_F(TeleportTest, UpOnATeleportCarriesThePlayerToItsTwin) {
  // The destination is the first active teleport on the same channel, in slot order, other than
  // the one being used. From slot 1 that is slot 2, and from slot 2 it is slot 1.
  At(0, 3, 400, 96);  // another channel
  Teleport& here = At(1, 2, 160, 160);
  At(2, 2, 320, 48);
  At(3, 2, 480, 48);  // a later twin is not taken
  ActorRecord& player = Place(players[0], 160, 160);
  here.UpdateTeleport();
  EXPECT_EQ(player.x, 160) << "not without Up";

  HoldKey(VK_UP);
  here.UpdateTeleport();
  ReleaseKeys();
  EXPECT_EQ(player.x, 320);
  EXPECT_EQ(player.y, 48);
  // The walk target moves along with the player, so no target from before the jump is left to walk
  // back to.
  EXPECT_EQ(player.targetX, 320);
  EXPECT_EQ(player.targetY, 48);
  EXPECT_EQ(player.teleportCooldown, TELEPORT_COOLDOWN);
  EXPECT_EQ(player.highlight, 1);
  EXPECT_GT(LiveParticles(), 0) << "dust where it arrives";

  // The twin does not send it back while the cooldown runs.
  HoldKey(VK_UP);
  teleports[2].UpdateTeleport();
  EXPECT_EQ(player.x, 320);
  // Stands in for the cooldown running out. Up is still held, so this alone decides whether the
  // jump happens.
  player.teleportCooldown = 0;
  teleports[2].UpdateTeleport();
  EXPECT_EQ(player.x, 160) << "back by the first twin in slot order";
}

TEST_F(TeleportTest, ALoneTeleportMovesNobodyButStartsTheCooldown) {
  Teleport& lone = At(0, 5, 160, 160);
  // Same channel but inactive, so it must not be taken as a twin.
  teleports[1] = Teleport{.active = 0, .channel = 5, .x = 320, .y = 48, .frame = 0, .tick = 0};
  ActorRecord& player = Place(players[0], 160, 160);
  // Pushing the stick up works like holding the Up key.
  joystickState.lY = -300;
  lone.UpdateTeleport();
  EXPECT_EQ(player.x, 160);
  EXPECT_EQ(player.y, 160);
  EXPECT_EQ(player.teleportCooldown, TELEPORT_COOLDOWN);
  EXPECT_EQ(LiveParticles(), 0);
}

TEST_F(TeleportTest, RollingCartsAndMovingBlocksExactlyOverATeleportJumpAndAreHeld) {
  Teleport& here = At(0, 1, 160, 160);
  At(1, 1, 320, 48);
  Floor(11);
  Floor(4);
  // One pixel short of the teleport, so a single update brings the cart exactly over it.
  Cart& cart = StandingCart(0, 159, 160);
  cart.rolling = 1;
  cart.dirRight = 1;
  level.tileType[9][10] = EMPTY;
  IceBlock& resting = RestingBlock(0, 160, 160);  // resting: stays
  // Placing the resting block made this cell solid, and the cart would run into it as into a wall.
  // The block itself is not updated in this test, so emptying its cell does not destroy it.
  level.tileType[10][10] = EMPTY;
  cart.UpdateCart();
  ASSERT_EQ(cart.x, 160);
  here.UpdateTeleport();
  EXPECT_EQ(cart.x, 320);
  EXPECT_EQ(cart.y, 48);
  EXPECT_EQ(cart.teleportHold, TELEPORT_HOLD);
  EXPECT_EQ(resting.x, 160);

  // Back over its arrival teleport, ignored for five frames.
  teleports[1].UpdateTeleport();
  EXPECT_EQ(cart.x, 320);
  // The hold runs down in the cart's own updates, not in the teleport's.
  for (int i = 0; i < 5; ++i) cart.UpdateCart();
  EXPECT_EQ(cart.teleportHold, 0);

  IceBlock& moving = RestingBlock(1, 160, 160);
  moving.moving = 1;
  here.UpdateTeleport();
  EXPECT_EQ(moving.x, 320);
  EXPECT_EQ(moving.teleportHold, TELEPORT_HOLD);
}

TEST_F(TeleportTest, InAMatchTheJumpIsSentForTheLocalPlayer) {
  // As a client the local player is slot 1, so that slot stands on the teleport and answers to the
  // key.
  Match(false);
  Teleport& here = At(0, 4, 160, 160);
  At(1, 4, 320, 48);
  Place(players[1], 160, 160);
  HoldKey(VK_UP);
  here.UpdateTeleport();
  EXPECT_EQ(Queued(MSG_POSITION_JUMP), (Frames{{320, 48, 320, 48, 1}}));
}

TEST_F(TeleportTest, ATeleportCyclesItsThreePicturesFiveFramesEach) {
  Teleport& t = At(0, 1, 160, 160);
  std::vector<int> shown;
  for (int i = 0; i < 16; ++i) {
    t.UpdateTeleport();
    // Subtracting the base from what was drawn at the teleport leaves the picture's offset: 0, 16
    // or 32.
    shown.push_back(Back(160, 160) - fieldTest::kTeleportBase);
  }
  // The first picture shows for four frames rather than five because the fifth update switches
  // before it draws. After that each picture lasts five frames, and the cycle wraps from 32 to 0.
  const std::vector<int> expected = {0, 0, 0, 0, 16, 16, 16, 16, 16, 32, 32, 32, 32, 32, 0, 0};
  EXPECT_EQ(shown, expected);
}

}  // namespace
