#include "game/bombs.h"

#include <algorithm>
#include <cstdio>

#include "common/cheatStates.h"
#include "common/match.h"
#include "common/netMessages.h"
#include "common/session.h"
#include "game/actor.h"
#include "game/fieldBox.h"
#include "game/messageLog.h"
#include "game/particles.h"
#include "game/pickups.h"
#include "host/ddraw.h"
#include "host/window.h"
#include "levels/level.h"
#include "platform/display.h"
#include "platform/sound.h"

Bomb bombs[BOMB_COUNT] = {};
Explosion explosions[EXPLOSION_COUNT] = {};

namespace {

constexpr int FIELD_WIDTH = 640;
constexpr int FIELD_HEIGHT = 480;
// The hole a blast leaves: 500 frames, counted up from -501 for the bombs of
// players 2 and 4 in a match, so that each side sees its own hole picture.
constexpr int BLAST_HOLE = 500;
constexpr int BLAST_HOLE_UPWARD = -501;

bool InMatch() { return netInGame == 1; }
bool IsPlayerIndex(int owner) { return owner >= 0 && owner <= 3; }
int ValidOwner(int owner) { return IsPlayerIndex(owner) ? owner : NO_OWNER; }

bool SolidAt(int column, int row) { return GridTileType(column, row) == SOLID; }

// A hole is open while its timer is above 0 or below -1.
bool IsOpenHole(int timer) { return timer > 0 || timer < -1; }

// The local player is not hurt by blasts with the Invincibility cheat or
// the invincible power-up.
bool LocalPlayerShielded(const ActorRecord& player) {
  return cheatStates[CHEAT_INVINCIBILITY] == CHEAT_ON || player.powerup == POWERUP_INVINCIBLE;
}

void AnnounceKilledBy(int owner) {
  char text[120];
  std::snprintf(text, sizeof text, "%s killed you!", playerNames[owner]);
  AddLogAnnouncement(messageLog, text);
}

// The local player killed by its own bomb or blast, in a match.
void CountOwnBombDeath() {
  MatchStats& own = matchStats[localPlayerIndex];
  SendKillEvent(-localPlayerIndex, KILL_SELF, 0);
  own.selfKills += 1;
  AddLogAnnouncement(messageLog, "Oh no!");
  statPopup.ShowStatPopup(STAT_ICON_SELF_KILLS, own.selfKills);
}

// The bomb's box and the blast rectangle: the bomb's cell and two cells
// plus `reach` on each side along its axis.
RECT BlastRect(int x, int y, int vertical, int reach) {
  if (vertical != 0) return RECT{x, y - 32 - 16 * reach, x + 16, y + 48 + 16 * reach};
  return RECT{x - 32 - 16 * reach, y, x + 48 + 16 * reach, y + 16};
}

// The cells a blast crosses: opened as holes, or in single player cleared
// for good by a player's bomb. Only cells of the field, never the floor row.
void BlowCells(int x, int y, int vertical, int reach, int owner) {
  const int c = x / TILE_SIZE;
  const int r = y / TILE_SIZE;
  const int span = reach + 2;
  const int first = vertical != 0 ? std::max(-span, -r) : std::max(-span, -c);
  const int last = vertical != 0 ? std::min(span, LEVEL_ROWS - 1 - r) : std::min(span, LEVEL_COLUMNS - 1 - c);
  if (vertical != 0 ? (c < 0 || c >= LEVEL_COLUMNS) : (r < 0 || r >= LEVEL_ROWS)) return;
  for (int i = first; i <= last; ++i) {
    const int column = vertical != 0 ? c : c + i;
    const int row = vertical != 0 ? r + i : r;
    if (level.tileType[column][row] != SOLID && !IsOpenHole(level.holeTimer[column][row])) continue;
    if (!InMatch()) {
      if (owner == NO_OWNER) {
        level.holeTimer[column][row] = BLAST_HOLE;
      } else {
        level.tileType[column][row] = EMPTY;
        level.tileGraphic[column][row] = 0;
        level.holeTimer[column][row] = 0;
      }
    } else {
      level.holeTimer[column][row] = owner == 1 || owner == 3 ? BLAST_HOLE_UPWARD : BLAST_HOLE;
    }
    EmitBurst(TILE_SIZE * column, TILE_SIZE * row);
  }
}

// A killed enemy's gold lies where it died, decided by single player or the
// host.
void DropEnemyGold(EnemyRecord& enemy) {
  const bool decides = !InMatch() || netIsHost == 1;
  if (enemy.carriesGold != 1 || !decides) return;
  enemy.carriesGold = 0;
  for (GoldPiece& gold : goldPieces) {
    if (gold.state != 2) continue;
    gold.state = 1;
    gold.x = TILE_SIZE * (enemy.x / TILE_SIZE);
    gold.y = TILE_SIZE * (enemy.y / TILE_SIZE);
    if (InMatch() && netIsHost == 1) SendGoldEvent(gold.x, gold.y, 1);
    return;
  }
}

void KillEnemiesInBlast(const RECT& blast, int owner) {
  for (EnemyRecord& enemy : enemies) {
    if (enemy.state != 1 || !Touches(Box16(enemy.x, enemy.y), blast)) continue;
    enemy.holeTicks = 0;
    enemy.state = 2;
    EmitDust(enemy.x, enemy.y);
    if (InMatch() && IsPlayerIndex(owner)) {
      MatchStats& stats = matchStats[owner];
      stats.enemyKills += 1;
      stats.bombKills += 1;
      if (owner == localPlayerIndex) statPopup.ShowStatPopup(STAT_ICON_ENEMY_KILLS, stats.enemyKills);
    }
    DropEnemyGold(enemy);
  }
}

void KillLocalPlayerInBlast(const RECT& blast, int owner) {
  ActorRecord& player = players[localPlayerIndex];
  if (player.state != 1 || !Touches(Box16(player.x, player.y), blast) || LocalPlayerShielded(player)) return;
  player.state = 0;
  EmitDust(player.x, player.y);
  if (!InMatch()) return;
  MatchStats& own = matchStats[localPlayerIndex];
  if (owner == localPlayerIndex) {
    CountOwnBombDeath();
  } else if (owner != NO_OWNER) {
    SendKillEvent(-localPlayerIndex, KILL_BY_BOMB, owner);
    own.deathsByBombs += 1;
    own.deathsByPlayers += 1;
    matchStats[owner].playerKills += 1;
    AnnounceKilledBy(owner);
  } else {
    SendKillEvent(-localPlayerIndex, KILL_BY_ENEMY, 0);
    own.deathsByEnemies += 1;
  }
}

// Unlit bombs in the blast catch fire and belong to the blast's owner.
void LightBombsInBlast(const RECT& blast, int owner) {
  for (int slot = 0; slot < BOMB_COUNT; ++slot) {
    Bomb& other = bombs[slot];
    if (other.state != 1 || other.fuse != 0 || !Touches(Box16(other.x, other.y), blast)) continue;
    other.fuse = BOMB_FUSE;
    other.owner = owner;
    if (InMatch()) SendBombIgnite(slot);
  }
}

// Cuts the destination to the field and the source by the same share of
// its size, so a stretched picture keeps its scale and no pixel outside
// the source is read. False when nothing of it is left to draw.
bool ClipToField(RECT& dest, RECT& source) {
  const long destWidth = dest.right - dest.left;
  const long destHeight = dest.bottom - dest.top;
  if (destWidth <= 0 || destHeight <= 0) return false;
  const long sourceWidth = source.right - source.left;
  const long sourceHeight = source.bottom - source.top;
  RECT cut = dest;
  cut.left = std::max<LONG>(cut.left, 0);
  cut.top = std::max<LONG>(cut.top, 0);
  cut.right = std::min<LONG>(cut.right, FIELD_WIDTH);
  cut.bottom = std::min<LONG>(cut.bottom, FIELD_HEIGHT);
  if (cut.right <= cut.left || cut.bottom <= cut.top) return false;
  RECT from = source;
  from.left = source.left + static_cast<LONG>((cut.left - dest.left) * sourceWidth / destWidth);
  from.top = source.top + static_cast<LONG>((cut.top - dest.top) * sourceHeight / destHeight);
  from.right = source.right - static_cast<LONG>((dest.right - cut.right) * sourceWidth / destWidth);
  from.bottom = source.bottom - static_cast<LONG>((dest.bottom - cut.bottom) * sourceHeight / destHeight);
  if (from.right <= from.left || from.bottom <= from.top) return false;
  dest = cut;
  source = from;
  return true;
}

}  // namespace

void SpawnExplosion(int x, int y, int vertical, int reach, int owner) {
  for (Explosion& explosion : explosions) {
    if (explosion.state != 0) continue;
    explosion.state = 1;
    explosion.x = x;
    explosion.y = y;
    explosion.vertical = vertical;
    explosion.reach = reach;
    explosion.owner = ValidOwner(owner);
    explosion.collapsing = 0;
    PlaySoundEffect(SOUND_EXPLOSION);
    return;
  }
}

void Bomb::UpdateBomb() {
  owner = ValidOwner(owner);
  // Either of the cells under the bottom corners holds the bomb when solid.
  const auto restsOnSolid = [this] {
    const int bottom = (y + 15) / TILE_SIZE;
    return SolidAt(x / TILE_SIZE, bottom) || SolidAt((x + 15) / TILE_SIZE, bottom);
  };

  if (fuse != 0) {
    if (fuse % 10 == 0) {
      if (vertical == 0) {
        EmitSmoke(x + 16, y + 4);
      } else {
        EmitSmoke(x, y);
      }
    }
    // Falls through free space; one buried in solid cells (a hole closed
    // around it) sinks a pixel a frame until it is free, but never into the
    // floor under the field.
    y += 1;
    if (restsOnSolid()) {
      y -= 1;
      if (restsOnSolid()) y += 1;
    }
    y = std::min(y, BOMB_LOWEST_Y);

    fuse -= 1;
    if (fuse == 0) {
      if (y % TILE_SIZE != 0) {
        fuse = 1;  // goes off on the first frame it is aligned to a row
      } else {
        if (vertical == 0) {
          SpawnExplosion(x - 32, y, 0, reach, owner);
        } else {
          SpawnExplosion(x, y - 32, vertical, reach, owner);
        }
        state = 0;
        BlowCells(x, y, vertical, reach, owner);
        const RECT blast = BlastRect(x, y, vertical, reach);
        KillEnemiesInBlast(blast, owner);
        KillLocalPlayerInBlast(blast, owner);
        LightBombsInBlast(blast, owner);
      }
    }
  } else {
    if (noFall == 0) y += 1;
    if (restsOnSolid()) {
      y -= 1;
      if (wasFalling == 1) {
        fuse = BOMB_FUSE;
        owner = NO_OWNER;
      }
    } else {
      wasFalling = 1;
    }

    const RECT box = Box16(x, y);
    for (int p = 0; p < PLAYER_COUNT; ++p) {
      const ActorRecord& player = players[p];
      if (p != 0 && player.connected == 0) continue;
      if (!Touches(Box16(player.x, player.y), box)) continue;
      if (InMatch() && respawnItems == 1 && playerSetups[0].cooperative == 0) {
        respawnAt = itemRespawnBase + 800;
        itemRespawnBase += 200;
        state = 2;
      } else {
        state = 0;
      }
      if (p == localPlayerIndex) {
        ActorRecord& local = players[localPlayerIndex];
        if (vertical == 0) {
          local.horizontalBombs += 1;
        } else {
          local.verticalBombs += 1;
        }
      }
      PlaySoundEffect(SOUND_ITEM);
    }
  }

  const int cell = vertical != 0 ? 16 : 0;
  BlitOrRestore(backSurface, Box16(x, y), bombsImage, RECT{cell, 0, cell + 16, 16}, DDBLT_WAIT | DDBLT_KEYSRC);
}

void Explosion::UpdateExplosion() {
  const int f = frame;
  RECT area;
  RECT source;
  if (vertical == 0) {
    area = RECT{x - 16 * reach, y, x + 80 + 16 * reach, y + 16};
    source = RECT{0, 16 * f, 80, 16 * f + 16};
  } else {
    area = RECT{x, y - 16 * reach, x + 16, y + 80 + 16 * reach};
    source = RECT{16 * f, 0, 16 * f + 16, 80};
  }
  owner = ValidOwner(owner);

  for (EnemyRecord& enemy : enemies) {
    if (enemy.state != 1 || !Touches(Box15(enemy.x, enemy.y), area)) continue;
    enemy.state = 2;
    EmitDust(enemy.x, enemy.y);
    if (InMatch() && IsPlayerIndex(owner)) {
      MatchStats& stats = matchStats[owner];
      stats.enemyKills += 1;
      if (owner == localPlayerIndex) statPopup.ShowStatPopup(STAT_ICON_ENEMY_KILLS, stats.enemyKills);
    }
  }

  ActorRecord& player = players[localPlayerIndex];
  if (player.state == 1 && Touches(Box15(player.x, player.y), area) && !LocalPlayerShielded(player)) {
    player.state = 0;
    EmitDust(player.x, player.y);
    if (InMatch()) {
      if (owner == localPlayerIndex) {
        CountOwnBombDeath();
      } else if (owner != NO_OWNER) {
        SendKillEvent(-localPlayerIndex, KILL_BY_BOMB, owner);
        matchStats[owner].bombKills += 1;
        matchStats[owner].playerKills += 1;
        matchStats[localPlayerIndex].deathsByPlayers += 1;
        AnnounceKilledBy(owner);
      } else {
        SendKillEvent(-localPlayerIndex, KILL_BY_ENEMY, 0);
        matchStats[localPlayerIndex].deathsByEnemies += 1;
      }
    }
  }

  // Out to frame 6 at 4 frames each, then back from 3 to 0 at 2 each.
  tick += 1;
  if (tick >= 4) {
    tick = 0;
    if (collapsing == 0) {
      frame += 1;
      if (frame == 7) {
        frame = 3;
        collapsing = 1;
      }
    } else {
      tick = 2;
      frame -= 1;
      if (frame < 0) {
        collapsing = 0;
        frame = 0;
        state = 0;
      }
    }
  }

  if (ClipToField(area, source)) {
    BlitOrRestore(backSurface, area, vertical == 0 ? explodeXImage : explodeYImage, source,
                  DDBLT_WAIT | DDBLT_KEYSRC);
  }
}

void ResetBombs() {
  for (Bomb& bomb : bombs) bomb = Bomb{};
  for (Explosion& explosion : explosions) explosion = Explosion{};
}
