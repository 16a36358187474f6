#include "game/pickups.h"

#include <cstdio>

#include "common/match.h"
#include "common/netMessages.h"
#include "common/session.h"
#include "game/actor.h"
#include "game/fieldBox.h"
#include "game/messageLog.h"
#include "game/particles.h"
#include "host/ddraw.h"
#include "host/random.h"
#include "host/window.h"
#include "levels/level.h"
#include "platform/display.h"
#include "platform/sound.h"

GoldPiece goldPieces[GOLD_PIECE_COUNT] = {};
GasCan gasCans[GAS_CAN_COUNT] = {};
RopePickup ropePickups[ROPE_PICKUP_COUNT] = {};
int itemRespawnBase = 0;
PowerupItem powerupItem = {};
Hatchet hatchets[HATCHET_COUNT] = {};

namespace {

bool InMatch() { return netInGame == 1; }
bool IsMatchHost() { return netInGame == 1 && netIsHost == 1; }

// Draws a 16 x 16 cell of `image` at (x, y) of the field, colour-keyed.
// Returns the blit's result.
HRESULT DrawCell(IDirectDrawSurface7* image, int cellX, int cellY, int x, int y) {
  RECT source{cellX, cellY, cellX + 16, cellY + 16};
  RECT dest = Box16(x, y);
  return backSurface->Blt(&dest, image, &source, DDBLT_WAIT | DDBLT_KEYSRC, nullptr);
}

void DrawCellOrRestore(IDirectDrawSurface7* image, int cellX, int cellY, int x, int y) {
  BlitOrRestore(backSurface, Box16(x, y), image, RECT{cellX, cellY, cellX + 16, cellY + 16},
                DDBLT_WAIT | DDBLT_KEYSRC);
}

// Off the grid there is no cell, so nothing solid.
bool SolidAt(int column, int row) { return GridTileType(column, row) == SOLID; }

// The cell row under a box whose top is `y`, clamped to just below the grid
// so that any y, however far off, names a row.
int RowUnder(long long y) {
  const long long row = (y + 15) / 16;
  return static_cast<int>(row < -1 ? -1 : row > GRID_ROWS ? GRID_ROWS : row);
}

// Whether the power-up item rests on the cell (column, row): solid cells
// and ladder tops hold it, and so does everything below the grid. Beside
// the field there is no cell to rest on.
bool HoldsItem(int column, int row) {
  if (row >= GRID_ROWS) return true;
  const int type = GridTileType(column, row);
  return type == SOLID || type == LADDER;
}

bool KillCellAt(int column, int row) {
  return IsGridCell(column, row) && level.tileFlags[column][row] == TILE_FLAG_KILL;
}

}  // namespace

void GoldPiece::UpdateGoldPiece() {
  const RECT box = Box16(x, y);

  // The first enemy standing on a row with free hands takes it. A client
  // waits for the host's word instead.
  for (EnemyRecord& enemy : enemies) {
    if (enemy.state != 1 || !Touches(Box16(enemy.x, enemy.y), box)) continue;
    if (enemy.y % 16 == 0 && enemy.carriesGold == 0 && state == 1) {
      if (!InMatch() || netIsHost == 1) {
        state = 2;
        enemy.carriesGold = 1;
        if (IsMatchHost()) SendGoldEvent(x, y, 0);
        PlaySoundEffect(SOUND_GOLD);
      }
      break;
    }
  }

  // Player index 0; in a match a player barred from gold walks over it.
  // Only a piece still lying can be collected.
  if (state == 1 && Touches(Box15(players[0].x, players[0].y), box) && (!InMatch() || netIsHost == 1) &&
      !(InMatch() && players[0].goldLimitFlag == 1)) {
    state = 0;
    if (IsMatchHost()) {
      matchStats[0].goldFound += 1;
      statPopup.ShowStatPopup(3, matchStats[0].goldFound);
      SendGoldEvent(x, y, 3);
    }
    PlaySoundEffect(SOUND_GOLD);
  }

  // A cooperative team shares the gold, so nobody stays barred from it.
  if (playerSetups[0].cooperative == 1) {
    for (PlayerSetupRecord& setup : playerSetups) {
      if (setup.goldLimit == -1) setup.goldLimit = 0;
    }
  }

  // The other players collect on the host only; an empty slot takes nothing.
  if (IsMatchHost()) {
    // The gold codes of players 1, 2 and 3.
    static constexpr int COLLECTED_BY[PLAYER_COUNT] = {3, 2, 4, 5};
    for (int p = 1; p < PLAYER_COUNT; ++p) {
      if (state == 1 && players[p].connected != 0 && Touches(Box15(players[p].x, players[p].y), box) &&
          players[p].goldLimitFlag != 1) {
        state = 0;
        SendGoldEvent(x, y, COLLECTED_BY[p]);
        matchStats[p].goldFound += 1;
        PlaySoundEffect(SOUND_GOLD);
      }
    }
  }

  // Three short glints, then a long, uneven pause on the last one.
  tick += 1;
  if (tick == 10) {
    frame += 1;
    tick = 0;
    if (frame == 3) tick = -100 - RandomNumber() % 30;
    if (frame > 3) frame = 0;
  }

  DrawCellOrRestore(goldBarImage, 16 * frame, 0, x, y);
}

void GasCan::UpdateGasCan() {
  ActorRecord& player = players[0];
  if (state == 1 && Touches(Box16(player.x, player.y), Box16(x, y))) {
    state = 0;
    player.gasCans += 1;
    if (player.digChargeMax < 3) player.digChargeMax += 1;
    PlaySoundEffect(SOUND_ITEM);
  }
  DrawCellOrRestore(gasCanImage, 0, 0, x, y);
}

void RopePickup::UpdateRopePickup() {
  const RECT box = Box16(x, y);
  for (int p = 0; p < PLAYER_COUNT; ++p) {
    ActorRecord& player = players[p];
    if (p != 0 && player.connected == 0) continue;
    if (!Touches(Box16(player.x, player.y), box) || player.ropes >= 3) continue;
    if (InMatch() && respawnItems == 1 && playerSetups[0].cooperative == 0) {
      respawnAt = itemRespawnBase + 800;
      itemRespawnBase += 200;
      state = 2;
    } else {
      state = 0;
    }
    player.ropes += 1;
    PlaySoundEffect(SOUND_ITEM);
  }
  DrawCellOrRestore(ropeImage, 0, 0, x, y);
}

void PowerupItem::UpdatePowerupItem() {
  // Falls a pixel a frame; solid cells and ladder tops hold it.
  const int column = x / 16;
  if (!HoldsItem(column, RowUnder(static_cast<long long>(y) + 1))) y += 1;
  if (KillCellAt(column, RowUnder(y))) {
    active = 0;
    respawnTicks = 100;
  }

  if (netIsHost == 1 && localPlayerIndex == 0) {
    const RECT box = Box16(x, y);
    for (int p = 0; p < PLAYER_COUNT; ++p) {
      ActorRecord& player = players[p];
      if (player.connected == 0 || !Touches(Box16(player.x, player.y), box)) continue;
      const int given = kind + 1;
      if (kind == 4) {
        player.powerup = POWERUP_NONE;
        player.powerupTimer = 0;
        player.hatchetHeld = 1;
      } else {
        player.powerup = given;
        player.powerupTimer = 1000;
        // Turbo moves 2 pixels a frame, so it starts on an even x.
        if (kind == 3) player.x &= ~1;
      }
      char text[200] = "";
      const char* const name = playerNames[p];
      switch (given) {
        case POWERUP_INVISIBLE: std::snprintf(text, sizeof text, "%s is invisible!", name); break;
        case POWERUP_INVINCIBLE:
          std::snprintf(text, sizeof text, "%s is invincible!  Be careful!", name);
          break;
        case POWERUP_MEGA_BOMBS:
          std::snprintf(text, sizeof text, "%s has the megabomb powerup!  Be very ware!", name);
          break;
        case POWERUP_TURBO: std::snprintf(text, sizeof text, "%s has entered turbo mode!", name); break;
        default: break;
      }
      AddLogMessage(messageLog, text);
      SendPowerupEvent(p, given, 0, 0);
      active = 0;
      respawnTicks = 1000;
      break;
    }
  }

  tick += 1;
  if (tick > 6) {
    tick = 0;
    frame += 1;
    if (frame == 4) frame = 0;
  }

  DrawCell(powerupsImage, 16 * frame, 16 * kind, x, y);
}

void Hatchet::UpdateHatchet() {
  // A wall stops it where it was. Past the field's edges there is no cell
  // to hit; the edge rule below stops it there.
  if (dirRight == 0) {
    x -= 2;
    if (SolidAt(x / 16, y / 16)) {
      x += 2;
      active = 0;
    }
  } else {
    x += 2;
    if (SolidAt((x + 15) / 16, y / 16)) {
      x -= 2;
      active = 0;
    }
  }
  if (x < 0 || x > HATCHET_MAX_X) active = 0;

  tick += 1;
  if (tick == 7) {
    tick = 0;
    if (dirRight == 0) {
      frame -= 1;
      if (frame < 0) frame = 3;
    } else {
      frame += 1;
      if (frame > 3) frame = 0;
    }
  }

  // Player index 0 decides the kills; the hatchet flies on through them.
  if (localPlayerIndex == 0) {
    const RECT box = Box16(x, y);
    for (EnemyRecord& enemy : enemies) {
      if (enemy.state != 1 || !Touches(Box16(enemy.x, enemy.y), box)) continue;
      enemy.holeTicks = 0;
      enemy.state = 2;
      EmitDust(enemy.x, enemy.y);
      // The thrower's index may come from a peer: count only a real player.
      if (owner < 0 || owner >= PLAYER_COUNT) continue;
      matchStats[owner].enemyKills += 1;
      if (InMatch() && owner == localPlayerIndex) statPopup.ShowStatPopup(1, matchStats[owner].enemyKills);
      if (InMatch()) SendKillEvent(EnemySlotIndex(enemy) + 1, KILL_BY_PLAYER, owner);
    }
  }

  DrawCell(hatchetImage, 16 * frame, 0, x, y);
}

void ResetPickups() {
  for (GoldPiece& gold : goldPieces) gold = GoldPiece{};
  for (GasCan& can : gasCans) can = GasCan{};
  for (RopePickup& rope : ropePickups) rope = RopePickup{};
  itemRespawnBase = 0;
  powerupItem = PowerupItem{};
  for (Hatchet& hatchet : hatchets) hatchet = Hatchet{};
}
