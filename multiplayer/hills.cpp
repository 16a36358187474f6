#include "multiplayer/hills.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "game/actor.h"
#include "host/ddraw.h"
#include "host/random.h"
#include "host/timer.h"
#include "host/window.h"
#include "levels/level.h"
#include "levels/levelLoad.h"
#include "multiplayer/matchSetup.h"
#include "multiplayer/transport.h"
#include "platform/display.h"
#include "platform/text.h"

HillZone hills[HILL_COUNT] = {};

int hillSiteCount = 0;
int hillSiteAverage = 0;
int hillSiteMaximum = 0;

namespace {

constexpr int HILL_SITE_COLUMNS = 36;  // sites 0-35: the zone's 4 columns stay in the field
constexpr int HILL_SITE_ROWS = 26;     // sites 0-25: the floor row stays in the field
constexpr int FIELD_WIDTH = 640;

constexpr DWORD GREEN = 0x1FE0;
constexpr DWORD RED = 0xF800;
constexpr DWORD WHITE = 0xFFFF;

RECT Box16(int x, int y) { return RECT{x, y, x + 16, y + 16}; }

bool Touches(const RECT& a, const RECT& b) {
  RECT overlap;
  return IntersectRect(&overlap, &a, &b) != 0;
}

bool AnyActiveEnemyIn(const RECT& zone) {
  for (const EnemyRecord& enemy : enemies) {
    if (enemy.state == 1 && Touches(Box16(enemy.x, enemy.y), zone)) return true;
  }
  return false;
}

// Every player record counts, present or not.
bool AnyOtherPlayerIn(const RECT& zone, int skipIndex) {
  for (int i = 0; i < PLAYER_COUNT; ++i) {
    if (i != skipIndex && Touches(Box16(players[i].x, players[i].y), zone)) return true;
  }
  return false;
}

// The cell under a point of the field; cells outside the grid are neither
// solid nor deadly.
bool CellIs(int column, int row, int type) {
  if (column < 0 || column >= LEVEL_COLUMNS || row < 0 || row >= GRID_ROWS) return false;
  return level.tileType[column][row] == type;
}
bool CellKills(int column, int row) {
  if (column < 0 || column >= LEVEL_COLUMNS || row < 0 || row >= GRID_ROWS) return false;
  return level.tileFlags[column][row] == TILE_FLAG_KILL;
}

int FloorBonus(int type) {
  if (type == EMPTY) return 2;
  if (type == LADDER) return 3;
  return 0;
}

// The flag beside its carrier: ahead of it when it faces right.
void FollowCarrier(FlagRecord& flag, const ActorRecord& carrier) {
  const bool right = carrier.facing == FACING_RIGHT || carrier.facing == FACING_BAR_RIGHT;
  flag.x = right ? carrier.x + 12 : carrier.x;
  flag.y = carrier.y - 8;
}

void DrawCarriedTime(const ActorRecord& carrier, int ticks) {
  char text[16];
  FormatFlagTime(ticks, text, sizeof(text));
  const int textY = carrier.y > 64 ? carrier.y - 22 : carrier.y + 16;
  DrawBitmapTextCentred(text, carrier.x + 8, textY, backSurface);
}

// The flag's picture, cut at the field's left and right edges.
void DrawFlag(int x, int y) {
  RECT source{0, 0, 16, 16};
  RECT dest = Box16(x, y);
  if (dest.left < 0) {
    source.left -= dest.left;
    dest.left = 0;
  }
  if (dest.right > FIELD_WIDTH) {
    source.right -= dest.right - FIELD_WIDTH;
    dest.right = FIELD_WIDTH;
  }
  if (dest.right <= dest.left || flagImage == nullptr) return;
  BlitOrRestore(backSurface, dest, flagImage, source, DDBLT_WAIT | DDBLT_KEYSRC);
}

}  // namespace

int HillPointPeriod() {
  // The setups come from presets and peers: computed wide and kept to at
  // least a tick, so the owner never scores every frame.
  const long long period =
      (20LL - playerSetups[0].extraEnemies + playerSetups[1].extraEnemies) * 75;
  return static_cast<int>(std::clamp<long long>(period, 1, INT_MAX));
}

int HillIndex(const HillZone& hill) { return &hill == &hills[1] ? 1 : 0; }

void HillZone::UpdateHillZone() {
  const RECT zone{x + 2, y + 2, x + 62, y + 62};
  DrawRectOutline(zone.left, zone.top, zone.right, zone.bottom, 2, GREEN, backSurface);
  if (owner != 0 && owner != localPlayerIndex + 1) {
    DrawRectOutline(zone.left, zone.top, zone.right, zone.bottom, 2, RED, backSurface);
  }

  // A claim needs the local player alone in the zone. The host takes the
  // hill at once; a client asks the host and owns it once the host agrees.
  if (owner == 0 && netInGame == 1 && localPlayerIndex >= 0 && localPlayerIndex < PLAYER_COUNT) {
    const ActorRecord& self = players[localPlayerIndex];
    if (Touches(Box16(self.x, self.y), zone) && !AnyActiveEnemyIn(zone) &&
        !AnyOtherPlayerIn(zone, localPlayerIndex)) {
      if (netIsHost == 1) {
        SendHillState(HillIndex(*this), 10);
        owner = 1;
      } else {
        SendHillState(HillIndex(*this), localPlayerIndex);
      }
      progress = 0;
    }
  }

  // An owner number from a peer that names no player is no owner.
  if (owner < 1 || owner > PLAYER_COUNT) return;
  const int i = owner - 1;
  const int period = HillPointPeriod();
  // A period that shrank since the count began leaves the bar full.
  const int progressWidth =
      static_cast<int>(std::clamp(static_cast<double>(progress) / period * 64, 0.0, 64.0));
  FillRectClipped(x, y + 2, x + progressWidth, y + 5, WHITE, backSurface);

  if (Touches(Box16(players[i].x, players[i].y), zone)) {
    awayTicks = 0;
    if (AnyOtherPlayerIn(zone, i) || AnyActiveEnemyIn(zone)) return;
    ++progress;
    if (progress >= period) {
      progress = 0;
      ++matchStats[i].hillCaptures;
      if (i == localPlayerIndex) PlaceHill(level, HillIndex(*this));
    }
    return;
  }
  ++awayTicks;
  if (awayTicks >= HILL_AWAY_LIMIT) {
    awayTicks = 0;
    progress = 0;
    owner = 0;
    if (netInGame == 1) SendHillState(HillIndex(*this), 0);
  }
  const int awayWidth = static_cast<int>(static_cast<double>(awayTicks) / HILL_AWAY_LIMIT * 64);
  FillRectClipped(x, y + 58, x + awayWidth, y + 62, RED, backSurface);
}

int ScoreHillSite(const LevelRecord& record, int column, int row) {
  const int floorRow = row + 4;
  int score = 50;
  int solidFloor = 0;
  for (int c = column; c < column + 4; ++c) {
    if (record.tileType[c][floorRow] == SOLID) ++solidFloor;
  }
  if (solidFloor == 0) return 0;
  score += 3 * solidFloor;
  if (solidFloor == 4) {
    score += 10;
    if (column >= 2 && column <= 34) {
      score += FloorBonus(record.tileType[column - 1][floorRow]);
      score += FloorBonus(record.tileType[column + 4][floorRow]);
    }
  }
  for (int c = column; c < column + 4; ++c) {
    for (int r = row; r < row + 4; ++r) {
      const int type = record.tileType[c][r];
      if (type == SOLID) score -= 2;
      if (type == LADDER || type == MONKEY_BAR) score += 1;
      if (record.tileFlags[c][r] == TILE_FLAG_KILL) score -= 3;
    }
  }
  return score;
}

void ScoreHillSites(const LevelRecord& record) {
  int count = 0;
  int sum = 0;
  int maximum = 0;
  for (int i = 0; i < HILL_SITE_COLUMNS; ++i) {
    for (int j = 0; j < HILL_SITE_ROWS; ++j) {
      const int score = ScoreHillSite(record, i, j);
      if (score <= 0) continue;
      ++count;
      sum += score;
      if (score > maximum) maximum = score;
    }
  }
  hillSiteCount = count;
  hillSiteAverage = count > 0 ? sum / count : 0;
  hillSiteMaximum = maximum;
}

void PlaceHill(const LevelRecord& record, int h) {
  if (h < 0 || h >= HILL_COUNT) return;
  ScoreHillSites(record);
  int column = 0;
  int row = 0;
  if (hillSiteCount > 0 && hillSiteMaximum > hillSiteAverage) {
    // A site above the average is taken with a chance of its share of the
    // way from the average to the best score; the best is always taken.
    for (;;) {
      Sleep(0);
      column = RandomNumber() % HILL_SITE_COLUMNS;
      row = RandomNumber() % HILL_SITE_ROWS;
      const int score = ScoreHillSite(record, column, row);
      if (score <= hillSiteAverage) continue;
      const float share = static_cast<float>(score - hillSiteAverage) /
                          static_cast<float>(hillSiteMaximum - hillSiteAverage);
      const int chance = static_cast<int>(share * 100.0f);
      if (RandomNumber() % 100 < chance) break;
    }
  } else {
    // No site beats the average: the first best one, (0, 0) when none scores.
    int best = -1;
    for (int i = 0; i < HILL_SITE_COLUMNS; ++i) {
      for (int j = 0; j < HILL_SITE_ROWS; ++j) {
        const int score = ScoreHillSite(record, i, j);
        if (score > best) {
          best = score;
          column = i;
          row = j;
        }
      }
    }
  }
  HillZone& hill = hills[h];
  hill.x = TILE_SIZE * column;
  hill.y = TILE_SIZE * row;
  hill.progress = 0;
  hill.awayTicks = 0;
  // The move frees the hill on the other instances.
  if (netInGame == 1) SendHillState(h, 0);
}

void FormatFlagTime(int ticks, char* text, int capacity) {
  const int seconds = ticks / 75;
  std::snprintf(text, static_cast<std::size_t>(capacity), "%d:%s%d", seconds / 60,
                seconds % 60 < 10 ? "0" : "", seconds % 60);
}

void FlagRecord::UpdateFlag(int skipDraw) {
  // A carrier number from a peer that names no player leaves the flag lying.
  const bool carried = carrier >= 0 && carrier < PLAYER_COUNT;
  const bool localValid = localPlayerIndex >= 0 && localPlayerIndex < PLAYER_COUNT;
  if (!carried) {
    ++y;
    const int left = x / 16;
    const int right = (x + 15) / 16;
    const int bottom = (y + 15) / 16;
    if (CellIs(left, bottom, SOLID) || CellIs(right, bottom, SOLID)) --y;
    if ((CellKills(left, bottom) || CellKills(right, bottom)) && netIsHost == 1 &&
        spawnColumnCount > 0) {
      x = TILE_SIZE * spawnColumns[RandomNumber() % spawnColumnCount];
      y = 0;
      SendFlagState(0);
    }
    if (localValid) {
      const ActorRecord& self = players[localPlayerIndex];
      if (self.state == 1 && Touches(Box16(self.x, self.y), Box16(x, y))) {
        if (netInGame != 1 || netIsHost == 1) {
          carrier = 0;
          if (netInGame == 1) SendFlagState(10);
        } else {
          // A client asks the host, and carries the flag once it agrees.
          SendFlagState(4 + localPlayerIndex);
        }
      }
    }
  }

  if (carrier >= 0 && carrier < PLAYER_COUNT) {
    const ActorRecord& holder = players[carrier];
    FollowCarrier(*this, holder);
    ++matchStats[carrier].flagTicks;
    const int ticks = matchStats[carrier].flagTicks;
    // Only the carrier's own instance drops the flag on its death.
    if (carrier == localPlayerIndex && holder.state == 0) {
      carrier = -1;
      SendFlagState(0);
    }
    DrawCarriedTime(holder, ticks);
  }

  if (skipDraw == 0) DrawFlag(x, y);
}

void SetUpHillAndFlag(const LevelRecord& record) {
  matchFlag.active = 0;
  matchFlag.carrier = -1;
  if (netInGame == 1 && &record == &level && playerSetups[0].cooperative == 0) {
    bool hillGoal = false;
    bool flagGoal = false;
    for (const PlayerSetupRecord& setup : playerSetups) {
      hillGoal = hillGoal || setup.hillCaptureLimit > 0;
      flagGoal = flagGoal || setup.flagTimeLimit > 0;
    }
    if (hillGoal) {
      hills[0].active = 1;
      if (netIsHost == 1 && localPlayerIndex == 0) PlaceHill(level, 0);
    }
    if (flagGoal) {
      matchFlag.active = 1;
      if (netIsHost == 1 && localPlayerIndex == 0 && spawnColumnCount > 0) {
        matchFlag.x = TILE_SIZE * spawnColumns[RandomNumber() % spawnColumnCount];
        matchFlag.y = 0;
        SendFlagState(0);
      }
    }
  }
  if (playerSetups[0].cooperative == 1) matchFlag.active = 0;
}

void ClearHills() {
  for (HillZone& hill : hills) hill.active = 0;
}

void SendHillState(int hill, int code) {
  if (hill < 0 || hill >= HILL_COUNT) return;
  const std::int32_t values[4] = {hill, code, hills[hill].x, hills[hill].y};
  QueueIntMessage(MSG_HILL_STATE, values, 4);
}

void SendFlagState(int code) {
  const std::int32_t values[3] = {code, matchFlag.x, matchFlag.y};
  QueueIntMessage(MSG_FLAG_STATE, values, 3);
}

void ResetHills() {
  for (HillZone& hill : hills) hill = HillZone{};
  hillSiteCount = 0;
  hillSiteAverage = 0;
  hillSiteMaximum = 0;
}
