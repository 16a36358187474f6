#include "multiplayer/matchSetup.h"

#include <cstdio>
#include <cstring>

#include "game/actor.h"
#include "game/playFrame.h"
#include "platform/display.h"
#include "platform/startup.h"
#include "platform/text.h"

PlayerSetupRecord playerSetups[4] = {};
MatchStats matchStats[4] = {};

int loadMapItems = 1;
int respawnItems = 1;
int loadMapEnemies = 1;
int turboMode = 0;
int darkMode = 0;
int infiniteRopes = 0;

int matchOver = 0;
int localWon = 0;
int playerWon[4] = {};

StatPopup statPopup = {0, 0, 0, 480, 0, {}};

std::int32_t PlayerSetupRecord::* const setupFieldOrder[PLAYER_SETUP_FIELDS] = {
    &PlayerSetupRecord::playerKillLimit,    &PlayerSetupRecord::enemyKillLimit,
    &PlayerSetupRecord::selfKillLimit,      &PlayerSetupRecord::totalKillLimit,
    &PlayerSetupRecord::enemyDeathLimit,    &PlayerSetupRecord::bombKillLimit,
    &PlayerSetupRecord::goldLimit,          &PlayerSetupRecord::hillCaptureLimit,
    &PlayerSetupRecord::flagTimeLimit,      &PlayerSetupRecord::lives,
    &PlayerSetupRecord::horizontalBombs,    &PlayerSetupRecord::verticalBombs,
    &PlayerSetupRecord::ropes,              &PlayerSetupRecord::gasCans,
    &PlayerSetupRecord::requireAllLimits,   &PlayerSetupRecord::cooperative,
    &PlayerSetupRecord::extraEnemies,       &PlayerSetupRecord::savedLoadMapItems,
    &PlayerSetupRecord::savedRespawnItems,  &PlayerSetupRecord::turbo,
    &PlayerSetupRecord::savedInfiniteRopes, &PlayerSetupRecord::dark,
};

void EncodePlayerSetup(const PlayerSetupRecord& setup, unsigned char* bytes) {
  for (int i = 0; i < PLAYER_SETUP_FIELDS; ++i) {
    const auto value = static_cast<std::uint32_t>(setup.*setupFieldOrder[i]);
    for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<unsigned char>(value >> (8 * b));
  }
}

void DecodePlayerSetup(const unsigned char* bytes, PlayerSetupRecord& setup) {
  for (int i = 0; i < PLAYER_SETUP_FIELDS; ++i) {
    std::uint32_t value = 0;
    for (int b = 0; b < 4; ++b) value |= static_cast<std::uint32_t>(bytes[4 * i + b]) << (8 * b);
    setup.*setupFieldOrder[i] = static_cast<std::int32_t>(value);
  }
}

void ResetMatchStats() {
  std::memset(matchStats, 0, sizeof(matchStats));
  localWon = 0;
  for (int& won : playerWon) won = 0;
  matchOver = 0;
}

int IsMatchGoalReached(int p) {
  if (p < 0 || p >= 4) return 0;
  if (playerSetups[0].cooperative == 1) {
    if (goldLeft != 0) return 0;
    for (const ActorRecord& player : players) {
      if (player.y <= 0) return 1;
    }
    return 0;
  }

  const PlayerSetupRecord& setup = playerSetups[p];
  const MatchStats& stats = matchStats[p];
  // Summed in 64 bits: two counters near the int32 limit must not wrap
  // round to a small total.
  const long long totalKills = static_cast<long long>(stats.playerKills) + stats.enemyKills;
  const struct {
    std::int32_t limit;
    long long reached;
  } goals[9] = {
      {setup.playerKillLimit, stats.playerKills},   {setup.enemyKillLimit, stats.enemyKills},
      {setup.selfKillLimit, stats.selfKills},       {setup.totalKillLimit, totalKills},
      {setup.enemyDeathLimit, stats.deathsByEnemies}, {setup.bombKillLimit, stats.bombKills},
      {setup.goldLimit, stats.goldFound},           {setup.hillCaptureLimit, stats.hillCaptures},
      {setup.flagTimeLimit, stats.flagTicks},
  };
  for (const auto& goal : goals) {
    if (goal.limit <= 0) continue;
    if (goal.reached >= goal.limit) {
      if (setup.requireAllLimits == 0) return 1;
    } else if (setup.requireAllLimits == 1) {
      return 0;
    }
  }
  // Only limits above 0 are set: a goldLimit of -1 left by the last match
  // must not count as reached, or a player with no limit would win at once.
  for (const auto& goal : goals) {
    if (goal.limit > 0 && goal.reached >= goal.limit) return 1;
  }
  return 0;
}

void StatPopup::ShowStatPopup(int newIcon, int newValue) {
  icon = newIcon;
  value = newValue;
  sinking = 0;
  y = 479;
  std::snprintf(text, sizeof(text), "%d", value);
}

void StatPopup::DrawStatPopup() {
  if (y >= 480) return;
  if (sinking == 0) {
    --y;
    if (y < 240) {
      y = 240;
      sinking = 1;
    }
  } else {
    ++y;
    if (y > 480) y = 480;
  }
  if (y == 480) return;

  const int top = y > 400 ? y : 400;
  // The 16 x 16 icon at twice its size. Cut at the field's bottom edge, the
  // source keeps half the rows the destination keeps (rounded up), so the
  // visible part stays at double size.
  RECT dest{x, top, x + 32, top + 32};
  RECT source{16 * icon, 0, 16 * icon + 16, 16};
  if (dest.bottom > 480) {
    dest.bottom = 480;
    source.bottom = source.top + (dest.bottom - dest.top + 1) / 2;
  }
  if (backSurface->Blt(&dest, mpIconsImage, &source, DDBLT_WAIT | DDBLT_KEYSRC, nullptr) ==
      DDERR_SURFACELOST) {
    RestoreLostSurfaces();
  }

  FillRectClipped(x, top - 12, x + 32, top, 0, backSurface);
  DrawRectOutline(x, top - 12, x + 32, top, 1, 0xF800, backSurface);
  DrawBitmapTextCentred(text, x + 16, top - 11, backSurface);
}
