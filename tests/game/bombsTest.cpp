/*
 * Steps bombs and explosions by hand and checks what they do to the field, the actors, the match
 * statistics and the messages for other machines. A bomb burns and falls inside UpdateBomb; the
 * call in which it goes off also opens the holes, kills, lights neighbouring bombs and takes an
 * explosion slot, which UpdateExplosion then draws and lets kill on. Many tests set the fuse to 1,
 * so that a single update sets the bomb off. The tables are global, so the tests that loop over a
 * list of cases reset the world before each one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/game/fieldFixture.h"

namespace {

using fieldTest::FieldTest;

class BombTest : public FieldTest {
 protected:
  // Rewrites the whole slot, so nothing of an earlier bomb stays, and returns a reference into the
  // table through which tests shorten the fuse. Owners 0 to 3 are players; 15 means no player.
  static Bomb& LitBomb(int slot, int x, int y, int reach = 0, int owner = 0, int vertical = 0) {
    bombs[slot] = Bomb{.state = 1, .fuse = BOMB_FUSE, .x = x, .y = y, .reach = reach, .noFall = 0,
                       .owner = owner, .vertical = vertical, .wasFalling = 0, .respawnAt = 0};
    return bombs[slot];
  }
  // Fuse 0 means unlit: nothing counts down until a landing or a blast lights the bomb.
  static Bomb& UnlitBomb(int slot, int x, int y, int vertical = 0) {
    bombs[slot] = Bomb{.state = 1, .fuse = 0, .x = x, .y = y, .reach = 0, .noFall = 0,
                       .owner = 0, .vertical = vertical, .wasFalling = 0, .respawnAt = 0};
    return bombs[slot];
  }
  // Runs the bomb until it goes off; returns the frames it took (0: never
  // within the limit).
  static int RunUntilGone(Bomb& bomb, int limit = 400) {
    for (int frame = 1; frame <= limit; ++frame) {
      bomb.UpdateBomb();
      // State 2, a collected bomb waiting to come back, does not count as gone.
      if (bomb.state == 0) return frame;
    }
    return 0;
  }
  // Runs every active explosion, as the play frame does, until none is
  // left; returns the frames.
  static int RunExplosionsOut(int limit = 100) {
    for (int frame = 1; frame <= limit; ++frame) {
      for (Explosion& e : explosions) {
        if (e.state == 1) e.UpdateExplosion();
      }
      // Checked after the updates, so the frame in which the last explosion ends is counted too.
      if (ActiveExplosions() == 0) return frame;
    }
    return 0;
  }
};

// ---- Fuse, fall and detonation ----

TEST_F(BombTest, ADroppedBombGoesOffAfterEightyFramesAndItsBlastLivesThirtyEightFrames) {
  Floor(11);
  Floor(10, 4, 16);
  level.tileType[10][10] = EMPTY;  // where the bomb lies
  level.tileGraphic[10][10] = 0;
  Bomb& bomb = LitBomb(0, 160, 160);
  EXPECT_EQ(RunUntilGone(bomb), BOMB_FUSE);
  EXPECT_EQ(bomb.y, 160) << "it rests on the floor while it burns";

  // Reach 0: its own cell and two on each side, cleared for good by the
  // player's own bomb in single player.
  for (int c = 4; c <= 16; ++c) {
    // The bomb lies in column 160 / 16 = 10, so two cells on each side make columns 8 to 12.
    const bool hit = c >= 8 && c <= 12;
    EXPECT_EQ(level.tileType[c][10], hit ? EMPTY : SOLID) << "column " << c;
    EXPECT_EQ(level.tileGraphic[c][10], hit ? 0 : 7) << "column " << c;
  }
  EXPECT_EQ(level.tileType[10][11], SOLID) << "the floor under it stays";

  ASSERT_EQ(ActiveExplosions(), 1);
  // The explosion's x is the left edge of the first cell hit, 8 * 16 = 128.
  EXPECT_EQ(explosions[0].x, 128);
  EXPECT_EQ(explosions[0].y, 160);
  EXPECT_EQ(explosions[0].owner, 0);
  EXPECT_EQ(SoundsPlayed().front(), SOUND_EXPLOSION);
  EXPECT_EQ(RunExplosionsOut(), 38);

  // The same slot again starts from the tick it ended with.
  LitBomb(0, 160, 160);
  RunUntilGone(bombs[0]);
  // Two frames fewer than in a fresh slot: spawning does not clear the tick, so a blast's length
  // depends on the slot's past.
  EXPECT_EQ(RunExplosionsOut(), 36);
}

TEST_F(BombTest, ALitBombFallingPastARowWaitsForTheFirstAlignedFrame) {
  // The floor's top is at 13 * 16 = 208, so the 16-pixel bomb rests at 192, which is also the
  // first multiple of 16 after 180. That makes 80 + 12 frames.
  Floor(13);
  Bomb& bomb = LitBomb(0, 160, 100);
  // 80 frames of falling bring it to y 180; it goes off at 192.
  EXPECT_EQ(RunUntilGone(bomb), 92);
  EXPECT_EQ(bomb.y, 192);
  EXPECT_EQ(explosions[0].y, 192);
}

TEST_F(BombTest, ABuriedLitBombSinksButNeverIntoTheFloorRow) {
  Floor(28);
  Floor(29);
  // Starts inside the solid row 28 and sinks into row 29, whose top is 464. One row further and
  // its blast would open the floor row at LEVEL_ROWS.
  Bomb& bomb = LitBomb(0, 160, 448, 1);
  EXPECT_EQ(RunUntilGone(bomb), BOMB_FUSE);
  EXPECT_EQ(bomb.y, 464);
  for (int c = 0; c < LEVEL_COLUMNS; ++c) {
    EXPECT_EQ(level.tileType[c][LEVEL_ROWS], SOLID) << "column " << c;
    EXPECT_EQ(level.holeTimer[c][LEVEL_ROWS], 0) << "column " << c;
  }
  EXPECT_EQ(level.tileType[10][29], EMPTY) << "it blows its own row";
  EXPECT_EQ(level.tileType[10][28], SOLID);
}

// A blast covers 2 + reach cells on each side of the bomb, cut at the grid's edges. Reach 3 at
// column 38 would span 33 to 43 and stops at 39; reach 20 at column 0 spans 0 to 22.
TEST_F(BombTest, ABlastStaysInsideTheGrid) {
  struct Case {
    const char* what;
    int x, y, reach, vertical;
    int firstHit, lastHit;  // columns (horizontal) or rows (vertical)
  };
  const Case cases[] = {
      {"reach 0 at column 1", 16, 160, 0, 0, 0, 3},
      {"reach 3 at column 38", 608, 160, 3, 0, 33, 39},
      {"reach 20 at column 0", 0, 160, 20, 0, 0, 22},
      {"vertical, reach 3 at row 28", 160, 448, 3, 1, 23, 29},
      {"vertical, reach 0 at row 0", 160, 0, 0, 1, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    for (int col = 0; col < LEVEL_COLUMNS; ++col)
      for (int row = 0; row < LEVEL_ROWS; ++row) Solid(col, row);
    level.tileType[c.x / 16][c.y / 16] = EMPTY;  // the bomb's own cell, resting on the next
    // Owner 15, because player 1's bomb in single player clears cells for good and would leave no
    // timer to read.
    Bomb& bomb = LitBomb(0, c.x, c.y, c.reach, 15, c.vertical);
    bomb.fuse = 1;
    bomb.UpdateBomb();
    ASSERT_EQ(bomb.state, 0);
    for (int col = 0; col < LEVEL_COLUMNS; ++col) {
      // Runs to GRID_ROWS, so a hole opened below the playable rows would show as well.
      for (int row = 0; row < GRID_ROWS; ++row) {
        const int along = c.vertical ? row : col;
        const bool onLine = c.vertical ? col == c.x / 16 : row == c.y / 16;
        const bool own = col == c.x / 16 && row == c.y / 16;
        const bool hit = onLine && !own && along >= c.firstHit && along <= c.lastHit;
        ASSERT_EQ(level.holeTimer[col][row], hit ? 500 : 0) << "cell " << col << "," << row;
      }
    }
  }
}

// A timed hole keeps its tile and graphic in this frame and gets only a timer: 500, or -501 for
// players 2 and 4 in a match. Player 1's bomb in single player removes the tile instead and leaves
// the timer at 0.
TEST_F(BombTest, TheHolesABlastLeavesDependOnTheGameAndTheOwner) {
  struct Case {
    const char* what;
    int inMatch, owner;
    int type, graphic, timer;
  };
  const Case cases[] = {
      {"single player, an enemy's bomb", 0, 15, SOLID, 7, 500},
      {"single player, the player's bomb", 0, 0, EMPTY, 0, 0},
      {"match, player 1", 1, 0, SOLID, 7, 500},
      {"match, player 2", 1, 1, SOLID, 7, -501},
      {"match, player 3", 1, 2, SOLID, 7, 500},
      {"match, player 4", 1, 3, SOLID, 7, -501},
      {"match, no owner", 1, 15, SOLID, 7, 500},
      {"match, an owner out of range counts as none", 1, 9, SOLID, 7, 500},
      {"single player, an owner out of range counts as none", 0, -4, SOLID, 7, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    if (c.inMatch) Match(true);
    Floor(11);
    Solid(11, 10);
    // The flag does not protect the tile from a blast: every case expects it to be opened or
    // removed.
    level.tileFlags[11][10] = TILE_FLAG_UNDIGGABLE;
    Bomb& bomb = LitBomb(0, 160, 160, 0, c.owner);
    bomb.fuse = 1;
    bomb.UpdateBomb();
    EXPECT_EQ(level.tileType[11][10], c.type);
    EXPECT_EQ(level.tileGraphic[11][10], c.graphic);
    EXPECT_EQ(level.holeTimer[11][10], c.timer);
    // Owners 9 and -4 are stored as 15 before the explosion gets them.
    EXPECT_EQ(explosions[0].owner, c.owner == 9 || c.owner == -4 ? 15 : c.owner);
  }
}

TEST_F(BombTest, AnOpenHoleIsHitAgainAndAFreeCellIsNot) {
  Floor(11);
  level.holeTimer[9][10] = 40;   // an open hole, its cell emptied
  level.holeTimer[11][10] = -1;  // the last frame of an upward hole: closed
  // Neither cell beside the bomb holds a tile, so the timer decides: 40 is an open hole and starts
  // over at 500, while -1 is left alone.
  Bomb& bomb = LitBomb(0, 160, 160, 0, 15);
  bomb.fuse = 1;
  bomb.UpdateBomb();
  EXPECT_EQ(level.holeTimer[9][10], 500);
  EXPECT_EQ(level.holeTimer[11][10], -1);
  EXPECT_EQ(level.holeTimer[10][10], 0);
}

// ---- Unlit bombs ----

TEST_F(BombTest, AnUnlitBombOnAFloorNeverLightsUntilItsFloorIsBlownAway) {
  Floor(11);
  Bomb& bomb = UnlitBomb(0, 160, 160);
  // 200 updates are well over the fuse of 80, so a burning bomb would be gone by now.
  for (int i = 0; i < 200; ++i) bomb.UpdateBomb();
  EXPECT_EQ(bomb.fuse, 0);
  EXPECT_EQ(bomb.y, 160);

  level.tileType[10][11] = EMPTY;  // the floor blown away
  Floor(12);
  // One pixel a frame brings it from 160 to 176 in 16 frames, on top of row 12. Only the next
  // update finds that it can fall no further and lights it.
  for (int i = 0; i < 16; ++i) bomb.UpdateBomb();
  EXPECT_EQ(bomb.y, 176);
  EXPECT_EQ(bomb.wasFalling, 1);
  EXPECT_EQ(bomb.fuse, 0) << "still falling";
  bomb.UpdateBomb();
  EXPECT_EQ(bomb.y, 176);
  EXPECT_EQ(bomb.fuse, BOMB_FUSE) << "lit by the landing";
  // The landing replaces the owner 0 that UnlitBomb gave it, so the blast is no player's.
  EXPECT_EQ(bomb.owner, 15);
}

TEST_F(BombTest, APinnedBombStaysOverFreeSpace) {
  Bomb& bomb = UnlitBomb(0, 160, 160);
  // There is no floor here, so without noFall the bomb would drop a pixel each frame.
  bomb.noFall = 1;
  for (int i = 0; i < 50; ++i) bomb.UpdateBomb();
  EXPECT_EQ(bomb.y, 160);
  EXPECT_EQ(bomb.fuse, 0);
}

// A collected bomb waits in state 2 only in a match that has item respawn and is not cooperative.
// Otherwise its slot is freed with state 0.
TEST_F(BombTest, PlayersTouchingALevelBombPickItUp) {
  struct Case {
    const char* what;
    int vertical, inMatch, respawn, cooperative;
    int state, respawnAt;
  };
  const Case cases[] = {
      {"horizontal, single player", 0, 0, 1, 0, 0, 0},
      {"vertical, single player", 1, 0, 1, 0, 0, 0},
      {"a match with item respawn", 0, 1, 1, 0, 2, 800},
      {"a match without item respawn", 0, 1, 0, 0, 0, 0},
      {"a cooperative match", 0, 1, 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    // Sounds add up from case to case, and each case expects exactly one.
    ForgetSounds();
    if (c.inMatch) Match(true);
    respawnItems = c.respawn;
    playerSetups[0].cooperative = c.cooperative;
    Floor(11);
    Bomb& bomb = UnlitBomb(0, 160, 160, c.vertical);
    // 10 pixels left of the bomb, so the 16-pixel boxes overlap by 6.
    Place(players[0], 150, 160);
    bomb.UpdateBomb();
    EXPECT_EQ(bomb.state, c.state);
    EXPECT_EQ(bomb.respawnAt, c.respawnAt);
    EXPECT_EQ(players[0].horizontalBombs, c.vertical ? 0 : 1);
    EXPECT_EQ(players[0].verticalBombs, c.vertical ? 1 : 0);
    EXPECT_EQ(SoundsPlayed(), std::vector<int>{SOUND_ITEM});
  }
}

TEST_F(BombTest, OfTwoPlayersOnOneBombEachMachineGivesItToItsOwnPlayer) {
  Match(false);  // the client steering player 2
  respawnItems = 1;
  Floor(11);
  Bomb& bomb = UnlitBomb(0, 160, 160);
  Place(players[0], 160, 160);
  Place(players[1], 165, 160).connected = 1;
  Place(players[2], 160, 160);  // not connected: an empty slot
  // One update handles both touching players, even though the first has already taken the bomb.
  // Each pickup plays its sound and sets the respawn time, 800 and then 1000, but only the local
  // player's count goes up.
  bomb.UpdateBomb();
  EXPECT_EQ(players[0].horizontalBombs, 0);
  EXPECT_EQ(players[1].horizontalBombs, 1);
  EXPECT_EQ(players[2].horizontalBombs, 0);
  EXPECT_EQ(bomb.state, 2);
  EXPECT_EQ(bomb.respawnAt, 1000) << "the second pickup waits 200 frames longer";
  EXPECT_EQ(itemRespawnBase, 400);
  EXPECT_EQ(SoundsPlayed(), (std::vector<int>{SOUND_ITEM, SOUND_ITEM}));
}

// ---- What a blast does ----

TEST_F(BombTest, ABlastKillsTheEnemiesInItAndFreesTheirGold) {
  // The blast covers columns 8 to 12, pixels 128 to 207. Enemy 0 at x 200 reaches into it and
  // enemy 1 at 208 does not. Enemy 2 at y 145 ends at pixel 160 and overlaps by a single row.
  Floor(11);
  Place(enemies[0], 200, 160).carriesGold = 1;  // 40 pixels off: inside
  Place(enemies[1], 208, 160);                  // just beyond
  Place(enemies[2], 160, 145);                  // above the row, boxes overlapping
  // State 2 marks a carried piece. The enemy holds only a flag, not the piece's number, and the
  // freed piece is put on the cell grid, so x 200 becomes 192.
  goldPieces[3].state = 2;
  LitBomb(0, 160, 160).fuse = 1;
  bombs[0].UpdateBomb();
  EXPECT_EQ(enemies[0].state, 2);
  EXPECT_EQ(enemies[0].carriesGold, 0);
  EXPECT_EQ(enemies[1].state, 1);
  EXPECT_EQ(enemies[2].state, 2);
  EXPECT_EQ(goldPieces[3].state, 1);
  EXPECT_EQ(goldPieces[3].x, 192);
  EXPECT_EQ(goldPieces[3].y, 160);
}

TEST_F(BombTest, OnAClientTheHostFreesTheGoldOfAKilledEnemy) {
  Match(false);
  Floor(11);
  Place(enemies[0], 176, 160).carriesGold = 1;
  goldPieces[0].state = 2;
  LitBomb(0, 160, 160, 0, 1).fuse = 1;
  bombs[0].UpdateBomb();
  EXPECT_EQ(enemies[0].state, 2);
  // The enemy is dead, but the flag and the piece stay as they were, because a client does not
  // free gold on its own.
  EXPECT_EQ(enemies[0].carriesGold, 1);
  EXPECT_EQ(goldPieces[0].state, 2);
}

TEST_F(BombTest, TheLocalPlayerSurvivesBlastsOnlyWhenInvincible) {
  struct Case {
    const char* what;
    int cheat, powerup;
    bool dies;
  };
  const Case cases[] = {
      {"unprotected", CHEAT_OFF, POWERUP_NONE, true},
      {"the Invincibility cheat", CHEAT_ON, POWERUP_NONE, false},
      {"the invincible power-up", CHEAT_OFF, POWERUP_INVINCIBLE, false},
      {"another power-up", CHEAT_OFF, POWERUP_MEGA_BOMBS, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    Floor(11);
    cheatStates[CHEAT_INVINCIBILITY] = c.cheat;
    Place(players[0], 176, 160).powerup = c.powerup;
    LitBomb(0, 160, 160).fuse = 1;
    bombs[0].UpdateBomb();
    EXPECT_EQ(players[0].state, c.dies ? 0 : 1) << "in the detonation";
    // Revived to try the second way to die: the explosion kills in its own updates too, so
    // UpdateBomb and UpdateExplosion must both respect the protection.
    players[0].state = 1;
    for (int i = 0; i < 20; ++i) explosions[0].UpdateExplosion();
    EXPECT_EQ(players[0].state, c.dies ? 0 : 1) << "in the blast that follows";
  }
}

TEST_F(BombTest, InAMatchTheBlastCreditsTheBombsOwner) {
  Match(true);
  Floor(11);
  std::strcpy(playerNames[2], "Ann");
  Place(enemies[0], 176, 160);
  Place(players[0], 144, 160);
  LitBomb(0, 160, 160, 0, 2).fuse = 1;
  bombs[0].UpdateBomb();
  // One enemy and one player die, yet bombKills rises only by one. The victim's single death
  // counts both as one by a bomb and as one by a player.
  EXPECT_EQ(matchStats[2].enemyKills, 1);
  EXPECT_EQ(matchStats[2].bombKills, 1);
  EXPECT_EQ(matchStats[2].playerKills, 1);
  EXPECT_EQ(matchStats[0].deathsByBombs, 1);
  EXPECT_EQ(matchStats[0].deathsByPlayers, 1);
  EXPECT_EQ(matchStats[0].enemyKills, 0);
  EXPECT_GE(messageLog.lineY, LOG_ANNOUNCE_MIN_Y) << "the death is announced";

  // The local player's own bomb.
  ResetMatchStats();
  // The first blast killed both, and resetting the statistics does not revive them.
  Place(enemies[0], 176, 160);
  Place(players[0], 144, 160);
  LitBomb(0, 160, 160, 0, 0).fuse = 1;
  bombs[0].UpdateBomb();
  EXPECT_EQ(matchStats[0].enemyKills, 1);
  EXPECT_EQ(matchStats[0].bombKills, 1);
  EXPECT_EQ(matchStats[0].selfKills, 1);
  EXPECT_EQ(statPopup.icon, STAT_ICON_SELF_KILLS);
  EXPECT_EQ(statPopup.value, 1);

  // An enemy's bomb, and one whose owner is out of range.
  for (int owner : {15, 6}) {
    ResetMatchStats();
    Place(players[0], 144, 160);
    LitBomb(0, 160, 160, 0, owner).fuse = 1;
    bombs[0].UpdateBomb();
    // Owner 6 names no player, so the death is counted as it is for 15, as one by enemies.
    EXPECT_EQ(matchStats[0].deathsByEnemies, 1) << "owner " << owner;
  }
}

TEST_F(BombTest, ABlastLightsTheBombsBesideItForItsOwner) {
  Match(true);
  Floor(11);
  LitBomb(0, 160, 160, 0, 3).fuse = 1;
  // x 192 is column 12, the last one in reach. The bomb at 224 is in column 14, which only this
  // bomb's own blast, columns 10 to 14, gets to.
  Bomb& second = UnlitBomb(1, 192, 160);
  Bomb& third = UnlitBomb(2, 224, 160);  // beyond reach 0
  bombs[0].UpdateBomb();
  EXPECT_EQ(second.fuse, BOMB_FUSE);
  EXPECT_EQ(second.owner, 3);
  EXPECT_EQ(third.fuse, 0);

  // The chain goes on cell by cell.
  EXPECT_EQ(RunUntilGone(second), BOMB_FUSE);
  // Only the second bomb was stepped, so the third's fuse has not begun to burn and stands at full
  // length.
  EXPECT_EQ(third.fuse, BOMB_FUSE);
  EXPECT_EQ(third.owner, 3);
}

TEST_F(BombTest, WithEveryExplosionSlotBusyABombStillBlastsButShowsNothing) {
  // Takes every slot, so the bomb finds none free. Its holes and kills must not depend on getting
  // one.
  for (int i = 0; i < EXPLOSION_COUNT; ++i) SpawnExplosion(0, 0, 0, 0, 15);
  ForgetSounds();
  Floor(11);
  Solid(11, 10);
  Place(enemies[0], 176, 160);
  Bomb& bomb = LitBomb(0, 160, 160, 0, 15);
  bomb.fuse = 1;
  bomb.UpdateBomb();
  EXPECT_EQ(bomb.state, 0);
  EXPECT_EQ(level.holeTimer[11][10], 500);
  EXPECT_EQ(enemies[0].state, 2);
  for (int sound : SoundsPlayed()) EXPECT_NE(sound, SOUND_EXPLOSION);
}

TEST_F(BombTest, InAMatchTheBlastTellsThePeersWhatOnlyThisMachineSees) {
  Match(true);
  Floor(11);
  Place(enemies[0], 176, 160).carriesGold = 1;
  goldPieces[0].state = 2;
  Place(players[0], 144, 160);
  LitBomb(0, 160, 160, 0, 2).fuse = 1;
  UnlitBomb(5, 192, 160);
  bombs[0].UpdateBomb();
  EXPECT_EQ(Queued(MSG_KILL), (Frames{{0, KILL_BY_BOMB, 2}})) << "the host's own player, killed by player 3";
  // The message carries the slot of the bomb that the blast lit.
  EXPECT_EQ(Queued(MSG_BOMB_IGNITE), (Frames{{5}}));
  EXPECT_EQ(Queued(MSG_GOLD_EVENT), (Frames{{1, 176, 160}}));

  // A client's player killed by an enemy's blast; in single player nothing
  // is sent at all.
  ResetWorld();
  Match(false);
  Place(players[1], 176, 160);
  SpawnExplosion(128, 160, 0, 0, 15);
  // No bomb is involved: the explosion covers pixels 128 to 207 and kills the player at 176 in its
  // own update.
  explosions[0].UpdateExplosion();
  EXPECT_EQ(Queued(MSG_KILL), (Frames{{-1, KILL_BY_ENEMY, 0}}));

  ResetWorld();
  Floor(11);
  Place(players[0], 176, 160);
  LitBomb(0, 160, 160).fuse = 1;
  UnlitBomb(5, 192, 160);
  // This death and the lighting of bomb 5 would both be sent in a match, so an empty queue shows
  // that sending depends on being in one.
  bombs[0].UpdateBomb();
  EXPECT_EQ(sendQueueLength, 0);
}

// ---- The blast's picture ----

TEST_F(BombTest, TheBlastIsDrawnStretchedOverItsAreaAndCutAtTheFieldsEdges) {
  struct Case {
    const char* what;
    int x, y, vertical, reach;
    int fieldX, fieldY;  // a pixel of the field
    int sourceX, sourceY;  // the source pixel drawn there, -1: nothing drawn
  };
  // The picture is 80 source pixels long, stretched over 80 + 32 * reach field pixels and starting
  // 16 * reach before x or y. With x 0 and reach 10 it starts at -160 at five times its size, so
  // field pixel 0 shows 160 / 5 = 32 and pixel 5 shows 33. With x 600 and reach 2 it starts at 568
  // and is 144 long, so pixel 639 shows 71 * 80 / 144, rounded down to 39.
  const Case cases[] = {
      {"reach 0, whole", 128, 160, 0, 0, 128, 160, 0, 0},
      {"reach 0, cut on the left", -32, 160, 0, 0, 0, 160, 32, 0},
      {"reach 10, cut on the left in proportion", 0, 160, 0, 10, 0, 160, 32, 0},
      {"reach 10, cut, five field pixels a source pixel", 0, 160, 0, 10, 5, 160, 33, 0},
      {"reach 2, cut on the right", 600, 160, 0, 2, 639, 160, 39, 0},
      {"nothing past the right edge", 600, 160, 0, 2, 640, 160, -1, -1},
      {"vertical, cut at the top", 160, -32, 1, 0, 160, 0, 0, 32},
      {"vertical, reach 10, cut at the bottom", 160, 400, 1, 10, 160, 479, 0, 47},
      {"vertical, nothing below the field", 160, 400, 1, 10, 160, 480, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    ClearSurface(backSurface, fieldTest::kBackground);
    SpawnExplosion(c.x, c.y, c.vertical, c.reach, 15);
    explosions[0].UpdateExplosion();
    const std::uint16_t drawn = Back(c.fieldX, c.fieldY);
    if (c.sourceX < 0) {
      EXPECT_EQ(drawn, fieldTest::kBackground);
    } else {
      const std::uint16_t base = c.vertical ? fieldTest::kExplodeYBase : fieldTest::kExplodeXBase;
      // The test sheets change value with each column but only every 16 rows, so source rows 32
      // and 47 give the same number.
      EXPECT_EQ(drawn, base + c.sourceX + 128 * (c.sourceY / 16));
    }
  }
}

TEST_F(BombTest, AnExplosionShowsEachFrameItHadBeforeItsStep) {
  SpawnExplosion(160, 160, 0, 0, 15);
  std::vector<int> shown;
  // The call that ends the explosion still draws, so its frame is recorded as well.
  while (explosions[0].state == 1) {
    explosions[0].UpdateExplosion();
    // A frame of this sheet is 16 rows high and every 16 rows add 128, so the division gives the
    // frame number.
    shown.push_back((Back(160, 160) - fieldTest::kExplodeXBase) / 128);
  }
  // Seven frames of four ticks make 28, then frames 3, 2, 1 and 0 take 4, 2, 2 and 2: 38 in all,
  // the length of a blast in a fresh slot.
  const std::vector<int> expected = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4,
                                     4, 5, 5, 5, 5, 6, 6, 6, 6, 3, 3, 3, 3, 2, 2, 1, 1, 0, 0};
  EXPECT_EQ(shown, expected);
}

TEST_F(BombTest, TheBombPictureShowsItsKind) {
  Floor(11);
  UnlitBomb(0, 160, 160, 0).noFall = 1;
  UnlitBomb(1, 200, 160, 1).noFall = 1;
  bombs[0].UpdateBomb();
  bombs[1].UpdateBomb();
  EXPECT_EQ(Back(160, 160), fieldTest::kBombsBase);
  // The vertical bomb's picture starts 16 pixels further right on the same sheet.
  EXPECT_EQ(Back(200, 160), fieldTest::kBombsBase + 16);
}

}  // namespace
