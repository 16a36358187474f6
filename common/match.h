// The records of a multiplayer match that the game core reads and counts:
// the per-slot setup with its nine win limits and starting stock, the
// per-player statistics, the match options, the result flags, and the popup
// that shows a statistic of the local player as it changes. The goal test is
// in multiplayer/matchSetup.
#pragma once

#include <cstdint>

#include "host/winTypes.h"

// One player slot's setup. Sent whole on the wire and stored four at a time
// in preset files, so the order and size of the fields are a format: 22
// int32, 88 bytes, no padding. Limits (the first nine) count when above 0.
struct PlayerSetupRecord {
  std::int32_t playerKillLimit;
  std::int32_t enemyKillLimit;
  std::int32_t selfKillLimit;
  std::int32_t totalKillLimit;   // player kills plus enemy kills
  std::int32_t enemyDeathLimit;  // deaths by enemies
  std::int32_t bombKillLimit;
  std::int32_t goldLimit;         // -1 after a match: the player was barred from gold
  std::int32_t hillCaptureLimit;
  std::int32_t flagTimeLimit;     // ticks; the lobby edits whole minutes (x 4500)
  std::int32_t lives;
  std::int32_t horizontalBombs;
  std::int32_t verticalBombs;
  std::int32_t ropes;    // 0-3
  std::int32_t gasCans;  // 0-4
  std::int32_t requireAllLimits;  // 1: every set limit; 0: any one
  std::int32_t cooperative;       // slot 0 only
  std::int32_t extraEnemies;      // slot 0: normal enemies, slot 1: bombers (0-4)
  std::int32_t savedLoadMapItems;   // slot 0: loadMapItems as saved in a preset
  std::int32_t savedRespawnItems;   // slot 0: respawnItems as saved in a preset
  std::int32_t turbo;               // this player moves at speed 2
  std::int32_t savedInfiniteRopes;  // slot 0: infiniteRopes as saved in a preset
  std::int32_t dark;                // this player plays at night
};
static_assert(sizeof(PlayerSetupRecord) == 88, "the setup record is a wire and file format");

constexpr int PLAYER_SETUP_FIELDS = 22;
constexpr int PLAYER_SETUP_BYTES = 88;

// The fields of a setup record in their stored order.
extern std::int32_t PlayerSetupRecord::* const setupFieldOrder[PLAYER_SETUP_FIELDS];

// A record as its 88 stored bytes, every field little-endian, and back.
void EncodePlayerSetup(const PlayerSetupRecord& setup, unsigned char* bytes);
void DecodePlayerSetup(const unsigned char* bytes, PlayerSetupRecord& setup);

// Zero at start.
extern PlayerSetupRecord playerSetups[4];

struct MatchStats {
  std::int32_t playerKills;
  std::int32_t enemyKills;
  std::int32_t selfKills;
  std::int32_t ownHoleDeaths;
  std::int32_t deathsByPlayers;
  std::int32_t deathsByEnemies;  // by an enemy or an enemy's bomb
  std::int32_t bombKills;
  std::int32_t deathsByBombs;
  std::int32_t goldFound;
  std::int32_t hillCaptures;
  std::int32_t cubeDeaths;  // under an ice block
  std::int32_t flagTicks;
};

// By player index.
extern MatchStats matchStats[4];

// Match options, shared by every slot.
extern int loadMapItems;    // the level's bombs, gas cans and ropes exist
extern int respawnItems;    // collected bombs and ropes come back
extern int loadMapEnemies;  // the level's enemies exist
extern int turboMode;       // enemy speed setting 0-7
extern int darkMode;        // 0 day, 1 night for all, 2 host only, 3 clients only
extern int infiniteRopes;   // ropes refilled to 3 every update

// Result flags.
extern int matchOver;
extern int localWon;  // the local player, or the cooperative team
extern int playerWon[4];

// Codes carried by MSG_MATCH_RESULT.
constexpr int RESULT_HOST_WON = 0;         // or everyone is eliminated
constexpr int RESULT_COOPERATIVE_WON = 2;
constexpr int RESULT_CLIENT_GOAL = 4;      // + slot 1-3: a client reached its goal
constexpr int RESULT_PLAYER_WON = 10;      // + index 1-3: from the host

// Icons of the stat popup: cells of mpIconsImage.
enum StatIcon {
  STAT_ICON_PLAYER_KILLS = 0,
  STAT_ICON_ENEMY_KILLS = 1,
  STAT_ICON_SELF_KILLS = 2,
  STAT_ICON_GOLD_FOUND = 3,
};

// A changed statistic of the local player: rises from the bottom left of
// the field, holds at 400, then sinks out.
struct StatPopup {
  std::int32_t icon;
  std::int32_t value;
  std::int32_t x;  // always 0
  std::int32_t y;  // 480 or more: hidden
  std::int32_t sinking;
  char text[80];

  // Restarts the popup from the bottom with this value.
  void ShowStatPopup(int newIcon, int newValue);
  // Moves the popup one step and draws it into backSurface.
  void DrawStatPopup();
};

// Hidden at start.
extern StatPopup statPopup;

// The match flag. Its frame rule UpdateFlag belongs to the hills and the
// flag (multiplayer/hills); the game core reads the carrier.
struct FlagRecord {
  std::int32_t active;
  std::int32_t x;        // top left of the 16 x 16 flag, field pixels
  std::int32_t y;
  std::int32_t carrier;  // -1 none, else player index 0-3

  // One frame of the flag: lying, it falls onto solid cells, leaves kill
  // cells for a spawn column (host) and is taken by the local player;
  // carried, it follows its carrier and counts the carrier's flagTicks.
  // The carried time is drawn above the carrier, and unless skipDraw the
  // flag itself.
  void UpdateFlag(int skipDraw);
};

extern FlagRecord matchFlag;

// When the running match started (timeGetTime); the statistics upload
// reports the time played from it.
extern DWORD matchStartTime;

// Every counter, the win flags and matchOver back to 0; the match may
// upload its statistics again.
void ResetMatchStats();

// The statistics upload of the running match (UploadMatchStats), at most
// once per match: a later call before the next ResetMatchStats does
// nothing and returns 0.
int UploadMatchStatsOnce();

// Every record above back to its start: setups and statistics zero, the
// options at their defaults, the popup hidden, the flag inactive and
// carried by nobody.
void ResetMatchRecords();

