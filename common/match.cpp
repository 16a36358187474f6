/*
 * Holds a match's records and options, converts setup records to and from bytes, and animates the
 * statistic popup. ResetMatchStats clears what one match counts and leaves setups and options
 * alone; ResetMatchRecords clears those too and calls it on the way. ShowStatPopup only arms the
 * popup, and each DrawStatPopup call then moves it one pixel.
 */
#include "common/match.h"

#include <cstdio>
#include <cstring>

#include "common/hooks.h"
#include "platform/display.h"
#include "platform/text.h"

PlayerSetupRecord playerSetups[4] = {};
MatchStats matchStats[4] = {};
FlagRecord matchFlag = {0, 0, 0, -1};

int loadMapItems = 1;
int respawnItems = 1;
int loadMapEnemies = 1;
int turboMode = 0;
int darkMode = 0;
int infiniteRopes = 0;

int matchOver = 0;
int localWon = 0;
int playerWon[4] = {};
DWORD matchStartTime = 0;

namespace {

// The running match has uploaded its statistics.
int matchStatsUploaded = 0;

}  // namespace

StatPopup statPopup = {0, 0, 0, 480, 0, {}};

// Encoding and decoding both walk this list, so an entry's place fixes its byte offset: lives is
// entry 9 and fills bytes 36 to 39. Moving an entry changes the format even when the struct stays
// the same.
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
    // Shifting unsigned bits keeps negative values intact: -1 becomes four 0xFF bytes.
    const auto value = static_cast<std::uint32_t>(setup.*setupFieldOrder[i]);
    for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<unsigned char>(value >> (8 * b));
  }
}

void DecodePlayerSetup(const unsigned char* bytes, PlayerSetupRecord& setup) {
  for (int i = 0; i < PLAYER_SETUP_FIELDS; ++i) {
    std::uint32_t value = 0;
    // Each byte is widened before the shift, since 0x80 moved left by 24 would not fit a signed
    // int.
    for (int b = 0; b < 4; ++b) value |= static_cast<std::uint32_t>(bytes[4 * i + b]) << (8 * b);
    setup.*setupFieldOrder[i] = static_cast<std::int32_t>(value);
  }
}

void ResetMatchRecords() {
  std::memset(playerSetups, 0, sizeof(playerSetups));
  loadMapItems = 1;
  respawnItems = 1;
  loadMapEnemies = 1;
  turboMode = 0;
  darkMode = 0;
  infiniteRopes = 0;
  ResetMatchStats();
  matchStartTime = 0;
  statPopup = StatPopup{0, 0, 0, 480, 0, {}};
  matchFlag = FlagRecord{0, 0, 0, -1};
}

void ResetMatchStats() {
  std::memset(matchStats, 0, sizeof(matchStats));
  localWon = 0;
  for (int& won : playerWon) won = 0;
  matchOver = 0;
  matchStatsUploaded = 0;
}

int UploadMatchStatsOnce() {
  if (matchStatsUploaded != 0) return 0;
  // Set before the call, so the match counts as uploaded whatever the hook returns.
  matchStatsUploaded = 1;
  return gameHooks.UploadMatchStats();
}

void StatPopup::ShowStatPopup(int newIcon, int newValue) {
  icon = newIcon;
  value = newValue;
  sinking = 0;
  // At 480 DrawStatPopup would take the popup for hidden and never move it.
  y = 479;
  std::snprintf(text, sizeof(text), "%d", value);
}

void StatPopup::DrawStatPopup() {
  if (y >= 480) return;
  if (sinking == 0) {
    --y;
    // The rise runs on to 240 although the drawing stops at 400, and that surplus travel is the
    // hold time. From 479 it takes 240 calls up and 240 back down.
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
  // With top at 471, 9 rows remain on screen and (9 + 1) / 2 = 5 source rows fill them.
  if (dest.bottom > 480) {
    dest.bottom = 480;
    source.bottom = source.top + (dest.bottom - dest.top + 1) / 2;
  }
  BlitOrRestore(backSurface, dest, mpIconsImage, source, DDBLT_WAIT | DDBLT_KEYSRC);

  FillRectClipped(x, top - 12, x + 32, top, 0, backSurface);
  DrawRectOutline(x, top - 12, x + 32, top, 1, 0xF800, backSurface);
  DrawBitmapTextCentred(text, x + 16, top - 11, backSurface);
}
