/*
 * Once per pass this code walks the level grid column by column and, for each cell, frees cells
 * that carts and ice blocks have left, steps the hole timer, applies kill tiles and draws the tile
 * into backSurface. The hole timer carries both the time left and the digger, so closing a hole
 * also settles who is credited. After the grid comes the completion test, which in single play
 * captures the old field, loads the next level and draws it. RunLevelTransition then scrolls from
 * the capture to the new screen, one call at a time. DrawLevelPicture shares the cell drawing but
 * runs none of the rules.
 */
#include "game/levelPass.h"

#include <cstring>

#include "common/hooks.h"
#include "common/match.h"
#include "common/modes.h"
#include "common/netMessages.h"
#include "common/session.h"
#include "game/actor.h"
#include "game/carts.h"
#include "game/messageLog.h"
#include "game/particles.h"
#include "game/playFrame.h"
#include "host/ddraw.h"
#include "host/random.h"
#include "host/window.h"
#include "levels/editor.h"
#include "levels/level.h"
#include "platform/display.h"

int transitionDelay = 0;
int transitionOffset = 0;

namespace {

constexpr int FIELD_WIDTH = 640;
constexpr int FIELD_HEIGHT = 480;
constexpr int FIELD_SCREEN_X = 160;
constexpr int SHEET_COLUMNS = 6;
constexpr int SHEET_PICTURES = 36;  // the 6 x 6 cells of tileSheetImage
constexpr int ESCAPE_LADDER_PICTURE = 4;
// A move reloads the delay and the next five calls only count it down, so the wipe advances one
// pixel every sixth call.
constexpr int WIPE_DELAY = 5;

// Boxes that merely share an edge do not touch: 16-pixel boxes at x 0 and x 16 are apart, at x 0
// and x 15 they overlap by one column.
bool Touches(const RECT& a, const RECT& b) {
  RECT overlap;
  return IntersectRect(&overlap, &a, &b) != 0;
}

RECT Box(int x, int y, int size) { return RECT{x, y, x + size, y + size}; }

bool InMatch() { return netInGame == 1; }
bool IsMatchClient() { return netInGame != 0 && localPlayerIndex != 0; }

// The position must match the cell corner exactly, so a cart one pixel into its move no longer
// holds the cell.
bool ObjectRestsOn(int x, int y) {
  for (const Cart& cart : carts) {
    if (cart.state == 1 && cart.x == x && cart.y == y) return true;
  }
  for (const IceBlock& block : iceBlocks) {
    if (block.state == 1 && block.x == x && block.y == y) return true;
  }
  return false;
}

// The local player dies in its own or another player's refilled hole.
void KillLocalPlayerInHole(ActorRecord& player, int digger) {
  player.state = 0;
  EmitDust(player.x, player.y);
  // Outside a match the cleared state is enough: RunFailure shows the failure box for it.
  if (!InMatch()) return;
  MatchStats& own = matchStats[localPlayerIndex];
  if (digger == localPlayerIndex) {
    // Players go out as their negated index and enemies as slot index + 1, which keeps the two
    // apart in the same argument.
    SendKillEvent(-localPlayerIndex, KILL_SELF, 0);
    ++own.ownHoleDeaths;
    ++own.selfKills;
    AddLogAnnouncement(messageLog, "Oh no!");
    statPopup.ShowStatPopup(STAT_ICON_SELF_KILLS, own.selfKills);
  } else {
    SendKillEvent(-localPlayerIndex, KILL_BY_PLAYER, digger);
    ++own.deathsByPlayers;
    ++matchStats[digger].playerKills;
  }
}

// A hole that closes on this pass: the cell is solid again and everyone
// inside dies, credited to the digger.
void CloseHole(LevelRecord& record, int c, int r) {
  const int cellX = c * TILE_SIZE;
  const int cellY = r * TILE_SIZE;
  record.tileType[c][r] = SOLID;
  // The closing values 0, 501, 1001 and 1501 divide to player indices 0, 1, 2 and 3. This has to
  // be read before the timer is cleared below.
  const int digger = record.holeTimer[c][r] / 500;

  const RECT cell16 = Box(cellX, cellY, 16);
  for (EnemyRecord& enemy : enemies) {
    if (enemy.state != 1 || !Touches(Box(enemy.x, enemy.y, 16), cell16)) continue;
    enemy.holeTicks = 0;
    // A match client clears the enemy's hole ticks but leaves its state alone; the kill is counted
    // and sent by the host.
    if (!IsMatchClient()) enemy.state = 2;
    if (netIsHost) {
      ++matchStats[digger].enemyKills;
      SendKillEvent(EnemySlotIndex(enemy) + 1, KILL_BY_PLAYER, digger);
    }
    if (InMatch() && digger == localPlayerIndex) {
      statPopup.ShowStatPopup(STAT_ICON_ENEMY_KILLS, matchStats[localPlayerIndex].enemyKills);
    }
  }

  ActorRecord& player = players[localPlayerIndex];
  // With 15-pixel boxes a player 15 pixels off the cell on either axis escapes, where an enemy,
  // tested with 16, would still be caught.
  if (player.state == 1 && Touches(Box(player.x, player.y, 15), Box(cellX, cellY, 15))) {
    KillLocalPlayerInHole(player, digger);
  }
  // Without this a timer at 501 would count on down to 0 and close the cell a second time,
  // credited to index 0.
  record.holeTimer[c][r] = 0;
}

// Runs on every pass for a flagged cell; the state tests make each death count once. The player is
// tested against a 16-pixel cell and enemies against 15, so at 15 pixels right of or below the
// corner only the player dies.
void ApplyKillTile(int c, int r) {
  const int cellX = c * TILE_SIZE;
  const int cellY = r * TILE_SIZE;
  const RECT cell15 = Box(cellX, cellY, 15);
  for (EnemyRecord& enemy : enemies) {
    if (enemy.state != 1 || !Touches(Box(enemy.x, enemy.y, 15), cell15)) continue;
    enemy.state = 2;
    EmitDust(enemy.x, enemy.y);
    if (InMatch() && netIsHost == 1) SendKillEvent(EnemySlotIndex(enemy) + 1, KILL_BY_TILE, 0);
  }

  ActorRecord& player = players[localPlayerIndex];
  if (player.state == 1 && Touches(Box(player.x, player.y, 15), Box(cellX, cellY, 16))) {
    player.state = 0;
    EmitDust(player.x, player.y);
    if (InMatch()) {
      SendKillEvent(-localPlayerIndex, KILL_SELF, 0);
      MatchStats& own = matchStats[localPlayerIndex];
      ++own.selfKills;
      AddLogAnnouncement(messageLog, "Oh no!");
      statPopup.ShowStatPopup(STAT_ICON_SELF_KILLS, own.selfKills);
    }
  }
}

// The background strip over a dug cell; the same rectangle of both surfaces.
void DrawHoleMask(int c, int r, int timer, DWORD flags) {
  int left = 0;
  int right = 0;
  HoleMaskColumns(timer, left, right);
  RECT strip{c * TILE_SIZE + left, r * TILE_SIZE, c * TILE_SIZE + right, r * TILE_SIZE + TILE_SIZE};
  BlitOrRestore(backSurface, strip, backgroundImage, strip, flags);
}

// One cell's tile. `ambient` lets the animated tiles give off their
// sparkles, drips and embers, as the live field does; a picture of the
// field drawn for elsewhere gives off nothing and leaves the animation
// records as they are.
void DrawCell(const LevelRecord& record, int c, int r, bool ambient) {
  const int picture = record.tileGraphic[c][r];
  const int timer = record.holeTimer[c][r];
  const int cellX = c * TILE_SIZE;
  const int cellY = r * TILE_SIZE;
  if (picture < 0) {
    // The picture number comes from the level file: only the animated
    // tiles that exist are drawn.
    const int j = -1 - picture;
    if (j >= TILE_ANIMATIONS_USED) return;
    if (!ambient) {
      TileAnimation still = tileAnimations[j];
      still.x = cellX;
      still.y = cellY;
      still.DrawTileAnimation();
      return;
    }
    // One record serves all cells with the same picture number (-1 uses record 0, -5 record 4), so
    // the position must be set just before each draw.
    TileAnimation& animation = tileAnimations[j];
    animation.x = cellX;
    animation.y = cellY;
    animation.DrawTileAnimation();
    if (timer != 0) DrawHoleMask(c, r, timer, DDBLT_WAIT);
    // The three random numbers are drawn before the picture is tested, so a live animated tile
    // uses up three whichever picture it has.
    const int sparkle = RandomNumber();
    if (picture == -2 && sparkle % 25 == 1) EmitAmbientSparkles(cellX, cellY + 4);
    const int drip = RandomNumber();
    if (picture == -3 && drip % 250 == 51) EmitAmbientDrips(cellX, cellY + 16);
    const int ember = RandomNumber();
    if (picture == -5 && ember % 200 == 15) EmitAmbientEmbers(cellX, cellY + 4);
  } else if (picture > 0) {
    // Likewise only the pictures of the tile sheet exist.
    if (picture >= SHEET_PICTURES) return;
    // Pictures are numbered row by row: picture 8 is column 2, row 1 of the sheet.
    RECT source{(picture % SHEET_COLUMNS) * TILE_SIZE, (picture / SHEET_COLUMNS) * TILE_SIZE, 0, 0};
    source.right = source.left + TILE_SIZE;
    source.bottom = source.top + TILE_SIZE;
    RECT dest = Box(cellX, cellY, TILE_SIZE);
    BlitOrRestore(backSurface, dest, tileSheetImage, source, DDBLT_WAIT | DDBLT_KEYSRC);
    if (timer != 0) DrawHoleMask(c, r, timer, DDBLT_WAIT | DDBLT_KEYSRC);
  }
}

}  // namespace

// A countdown ends at the first of these values it reaches, so a hole of index 1 has to start
// above 501 and no higher than 1001 to be credited correctly.
bool IsHoleClosingValue(int timer) {
  return timer == 0 || timer == 501 || timer == 1001 || timer == 1501;
}

// The mask narrows as the timer nears 0 from either side: 16 columns beyond 100, then 12, 6 and 2,
// so a timer of 75 gives columns 2 to 13. The value -1 gives the full width again. Timers that
// close at 501 or above stay at full width to the end.
void HoleMaskColumns(int timer, int& left, int& right) {
  const int v = timer;
  if (v > 100 || v < -100 || v == -1) {
    left = 0;
    right = 16;
  } else if ((v >= 51 && v <= 100) || (v >= -100 && v <= -51)) {
    left = 2;
    right = 14;
  } else if ((v >= 26 && v <= 50) || (v >= -50 && v <= -26)) {
    left = 5;
    right = 11;
  } else {
    left = 7;
    right = 9;
  }
}

void LevelRecord::UpdateAndDrawLevel() {
  RECT field{0, 0, FIELD_WIDTH, FIELD_HEIGHT};
  BlitOrRestore(backSurface, field, backgroundImage, field, DDBLT_WAIT);

  for (int c = 0; c < LEVEL_COLUMNS; ++c) {
    for (int r = 0; r < LEVEL_ROWS; ++r) {
      const int cellX = c * TILE_SIZE;
      const int cellY = r * TILE_SIZE;

      // Carts and ice blocks make their resting cell solid without a
      // picture; once they have left, the cell is empty again.
      if (tileGraphic[c][r] == 0 && r > 0 && tileType[c][r] == SOLID && !ObjectRestsOn(cellX, cellY)) {
        tileType[c][r] = EMPTY;
        holeTimer[c][r] = 0;
      }

      if (holeTimer[c][r] != 0) {
        // A trapped enemy is walked over by the players, who move next.
        for (const EnemyRecord& enemy : enemies) {
          if (enemy.state == 1 && enemy.x == cellX && enemy.y == cellY && enemy.holeTicks > 100) {
            tileType[c][r] = SOLID;
          }
        }
        // Positive timers count down and negative ones count up, so both approach 0. A hole that
        // closes here has its timer cleared before DrawCell runs, and is drawn without a mask in
        // the same pass.
        holeTimer[c][r] += holeTimer[c][r] > 0 ? -1 : 1;
        if (IsHoleClosingValue(holeTimer[c][r])) CloseHole(*this, c, r);
      }

      if (tileFlags[c][r] == TILE_FLAG_KILL) ApplyKillTile(c, r);

      DrawCell(*this, c, r, true);
      if (playMode == 2) DrawEditorMarker(*this, c, r);

      // The cell has already been drawn, so the ladder picture first appears on the next pass.
      // Changing the type makes this happen once per cell.
      if (tileType[c][r] == FINISH_LADDER && goldLeft == 0 && playMode == 1) {
        tileType[c][r] = LADDER;
        tileGraphic[c][r] = ESCAPE_LADDER_PICTURE;
      }
    }
  }

  // A level is complete when no gold is left and player slot 0 is at the very top of the field,
  // during play and outside the menu.
  if (goldLeft != 0 || players[0].y != 0 || playMode != 1 || menuMode != 0) return;

  if (netInGame == 0) {
    gameHooks.SubmitRecordTime(level.name);
    // A next map whose file is missing counts as none: back to the menu
    // rather than on into a level that does not exist.
    char next[LEVEL_NAME_SIZE];
    std::memcpy(next, nextMap, sizeof(next));
    next[sizeof(next) - 1] = '\0';
    char nextPath[LEVEL_PATH_SIZE];
    if (next[0] != '\0' && BuildLevelLoadPath(next, nextPath) && FileExists(nextPath) == 1) {
      // Keep the old field (tiles only, no actors yet) for the wipe.
      RECT whole{0, 0, FIELD_WIDTH, FIELD_HEIGHT};
      wipeCaptureSurface->Blt(&whole, backSurface, &whole, DDBLT_WAIT, nullptr);
      levelTransitionActive = 1;
      // LoadLevelFile takes no argument and is also what a retry calls to get the same level back,
      // so the name has to be changed first.
      std::memcpy(name, nextMap, sizeof(name));
      name[sizeof(name) - 1] = '\0';
      LoadLevelFile();
      // Overwrites the old field in backSurface, which is why the capture had to come before it.
      level.UpdateAndDrawLevel();
    } else {
      menuMode = 1;
    }
  } else if (playerSetups[0].cooperative == 1 && maxPlayerIndex == 1) {
    // A match neither loads the next level nor starts a wipe here; its end is decided in
    // RunMatchEndTest.
    gameHooks.SubmitRecordTime(name);
  }
}

void DrawLevelPicture(const LevelRecord& record, IDirectDrawSurface7* background) {
  RECT field{0, 0, FIELD_WIDTH, FIELD_HEIGHT};
  BlitOrRestore(backSurface, field, background, field, DDBLT_WAIT);
  for (int c = 0; c < LEVEL_COLUMNS; ++c) {
    for (int r = 0; r < LEVEL_ROWS; ++r) {
      DrawCell(record, c, r, false);
      if (playMode == 2) DrawEditorMarker(record, c, r);
    }
  }
}

int RunLevelTransition() {
  if (transitionDelay > 0) {
    --transitionDelay;
  } else {
    ++transitionOffset;
    transitionDelay = WIPE_DELAY;
  }
  const int o = transitionOffset;
  // Source and destination have the same height, so nothing is stretched. At offset 100, old rows
  // 100 to 479 land on screen rows 0 to 379 and the top 100 new rows fill 380 to 479.
  RECT oldSource{0, o, FIELD_WIDTH, FIELD_HEIGHT};
  RECT oldDest{FIELD_SCREEN_X, 0, FIELD_SCREEN_X + FIELD_WIDTH, FIELD_HEIGHT - o};
  frontSurface->Blt(&oldDest, wipeCaptureSurface, &oldSource, DDBLT_WAIT, nullptr);
  // The capture holds the field at x 0, but backSurface is read at x 160, where the HUD phase has
  // moved the field.
  RECT newSource{FIELD_SCREEN_X, 0, FIELD_SCREEN_X + FIELD_WIDTH, o};
  RECT newDest{FIELD_SCREEN_X, FIELD_HEIGHT - o, FIELD_SCREEN_X + FIELD_WIDTH, FIELD_HEIGHT};
  frontSurface->Blt(&newDest, backSurface, &newSource, DDBLT_WAIT, nullptr);
  if (o >= FIELD_HEIGHT) {
    // The delay keeps its reloaded 5, so the next wipe waits five calls before its first move,
    // unless ResetLevelPass has cleared it.
    transitionOffset = 0;
    return 0;
  }
  return 1;
}

void ResetLevelPass() {
  transitionDelay = 0;
  transitionOffset = 0;
}
