// The full load of a level for play, in single play or a match as host or
// client, then the level pass that draws it and a few play frames with keys
// held; or the level browser's preview of it, which must leave the live
// level and the game's tables alone. After the load no marker that a load for
// play always turns into an object is left in the grid, the floor is solid
// and the gold count is the gold placed.
//
// Input: a 19-byte header, then the level file.
//   0: bit 0 in a session, 1 host, 2 cooperative, 3 the level's items,
//      4 the level's enemies, 5 a preview
//   1: bits 0-1 local player, 2-4 players 2-4 connected, 5-7 darkMode
//   2: extra enemies of slot 0 (low 4 bits) and bombers of slot 1 (high)
//   3: bits 0-1 level source, 2 the local player plays at night, 3 a hill,
//      4 the flag, 5 a gold limit for player 2
//   4: play frames (mod 24)
//   5-16: six key masks of 16 bits, taken in turn by the frames
//   17-18: the cheats switched on, one bit each (single play only: a
//      session switches them off)
#include <cstring>
#include <filesystem>
#include <string>

#include "common/cheatStates.h"
#include "common/match.h"
#include "common/modes.h"
#include "common/session.h"
#include "fuzz/fuzzGame.h"
#include "fuzz/fuzzInput.h"
#include "fuzz/fuzzPlay.h"
#include "fuzz/fuzzTargets.h"
#include "game/actor.h"
#include "game/pickups.h"
#include "frontend/levelBrowser.h"
#include "levels/level.h"
#include "levels/levelList.h"
#include "levels/levelLoad.h"

namespace fuzz {

namespace {

constexpr const char* FUZZ_LEVEL = "Fuzz";
constexpr int KEY_MASKS = 6;
constexpr int MAX_FRAMES = 24;

struct PlayHeader {
  std::uint8_t session = 0;
  std::uint8_t players = 0;
  std::uint8_t extras = 0;
  std::uint8_t source = 0;
  std::uint8_t frames = 0;
  std::uint16_t keys[KEY_MASKS] = {};
  std::uint16_t cheats = 0;
};

PlayHeader ReadHeader(FuzzInput& in) {
  PlayHeader h;
  h.session = in.Byte();
  h.players = in.Byte();
  h.extras = in.Byte();
  h.source = in.Byte();
  h.frames = in.Byte();
  for (std::uint16_t& mask : h.keys) mask = in.U16();
  h.cheats = in.U16();
  return h;
}

std::string WriteHeader(const PlayHeader& h) {
  FuzzInputWriter w;
  w.Byte(h.session).Byte(h.players).Byte(h.extras).Byte(h.source).Byte(h.frames);
  for (std::uint16_t mask : h.keys) w.U16(mask);
  w.U16(h.cheats);
  return w.bytes();
}

bool Bit(std::uint8_t byte, int bit) { return ((byte >> bit) & 1) != 0; }

void ApplyHeader(const PlayHeader& h) {
  netInGame = Bit(h.session, 0) ? 1 : 0;
  netIsHost = netInGame == 1 && Bit(h.session, 1) ? 1 : 0;
  playerSetups[0].cooperative = Bit(h.session, 2) ? 1 : 0;
  loadMapItems = Bit(h.session, 3) ? 1 : 0;
  loadMapEnemies = Bit(h.session, 4) ? 1 : 0;
  for (int cheat = 0; cheat < CHEAT_COUNT; ++cheat) {
    if (((h.cheats >> cheat) & 1) != 0) cheatStates[cheat] = CHEAT_ON;
  }

  // A host steers slot 0; outside a session so does everyone.
  localPlayerIndex = netInGame == 1 && netIsHost == 0 ? h.players & 3 : 0;
  for (int p = 1; p < PLAYER_COUNT; ++p) players[p].connected = Bit(h.players, 1 + p) ? 1 : 0;
  if (netInGame == 1) players[localPlayerIndex].connected = 1;
  darkMode = h.players >> 5;

  playerSetups[0].extraEnemies = h.extras & 0x0F;
  playerSetups[1].extraEnemies = h.extras >> 4;
  levelSource = h.source & 3;
  playerSetups[localPlayerIndex].dark = Bit(h.source, 2) ? 1 : 0;
  playerSetups[0].hillCaptureLimit = Bit(h.source, 3) ? 3 : 0;
  playerSetups[0].flagTimeLimit = Bit(h.source, 4) ? 4500 : 0;
  playerSetups[1].goldLimit = Bit(h.source, 5) ? 10 : 0;
}

// The codes a load for play never leaves in the grid.
bool AlwaysConverted(int code) {
  switch (code) {
    case GOLD:
    case PLAYER_1:
    case PLAYER_2:
    case PLAYER_3:
    case PLAYER_4:
    case CART:
    case UNDIGGABLE:
    case KILL:
    case ICE_BLOCK:
      return true;
    default:
      return code >= TELEPORT_1 && code <= TELEPORT_8;
  }
}

void CheckLoadForPlay(const LevelRecord& record) {
  const bool itemsExist = !(netInGame == 1 && loadMapItems == 0);
  const bool enemiesExist = !(netInGame == 1 && loadMapEnemies == 0 && playerSetups[0].cooperative != 1);
  for (int c = 0; c < LEVEL_COLUMNS; ++c) {
    FUZZ_CHECK(record.tileType[c][LEVEL_ROWS] == SOLID, "row 30 is not solid after a load");
    for (int r = 0; r < LEVEL_ROWS; ++r) {
      const int code = record.tileType[c][r];
      const std::string cell = "cell (" + std::to_string(c) + ", " + std::to_string(r) + ") ";
      FUZZ_CHECK(!AlwaysConverted(code), cell + "kept marker " + std::to_string(code));
      if (itemsExist) {
        FUZZ_CHECK(code != HORIZONTAL_BOMB && code != VERTICAL_BOMB && code != ROPE, cell + "kept an item marker");
      }
      if (enemiesExist) FUZZ_CHECK(code != ENEMY && code != BOMBER_ENEMY, cell + "kept an enemy marker");
      FUZZ_CHECK(record.holeTimer[c][r] == 0, cell + "has a hole after a load");
    }
  }
  int lying = 0;
  for (const GoldPiece& gold : goldPieces) lying += gold.state == 1 ? 1 : 0;
  FUZZ_CHECK(record.goldCount == lying, "gold count " + std::to_string(record.goldCount) + " for " +
                                            std::to_string(lying) + " pieces placed");
  FUZZ_CHECK(record.maxPlayerIndex >= 0 && record.maxPlayerIndex <= 3, "player index out of range");
  FUZZ_CHECK(spawnColumnCount >= 0 && spawnColumnCount <= LEVEL_COLUMNS, "spawn column count out of range");
}

std::string LevelPath(const PlayHeader& h) {
  // The browser reads the folder even in a session; a client's match map
  // comes into the working directory.
  const bool client = Bit(h.session, 0) && !Bit(h.session, 1) && !Bit(h.session, 5);
  return (client ? std::string() : std::string(LevelDirectory(h.source & 3))) + FUZZ_LEVEL + ".txt";
}

// The level browser's preview of the level, which reads the file into the
// browser's own record and leaves the live level and the game's tables
// alone; then a frame of the browser.
void Preview() {
  switch (levelSource) {
    case DOWNLOADED: ListDownloadedLevels(); break;
    case SINGLE_PLAYER: ListSinglePlayerLevels(); break;
    default: ListCustomLevels(); break;
  }
  LevelListEntry* entry = nullptr;
  for (int i = 0; i < levelListCount; ++i) {
    if (std::strcmp(levelList[i].name, "Fuzz.txt") == 0) entry = &levelList[i];
  }
  FUZZ_CHECK(entry != nullptr, "the browser does not list the level");
  if (entry == nullptr) return;
  static LevelRecord live;
  std::memcpy(&live, &level, sizeof(live));
  static GoldPiece gold[GOLD_PIECE_COUNT];
  std::memcpy(gold, goldPieces, sizeof(gold));
  const int mode = playMode;
  MakeLevelPreview(*entry);
  FUZZ_CHECK(std::memcmp(&live, &level, sizeof(live)) == 0, "a preview changed the live level");
  FUZZ_CHECK(std::memcmp(gold, goldPieces, sizeof(gold)) == 0, "a preview changed the gold pieces");
  FUZZ_CHECK(playMode == mode, "a preview changed the play mode");
  FUZZ_CHECK(entry->players >= 0 && entry->players <= 3, "a preview counts " + std::to_string(entry->players) + " players");
  for (int c = 0; c < LEVEL_COLUMNS; ++c) {
    FUZZ_CHECK(previewLevel.tileType[c][LEVEL_ROWS] == SOLID, "row 30 of a preview is not solid");
  }
  levelBrowserOpen = 1;
  RunLevelBrowser();
}

}  // namespace

int FuzzLevelPlay(const std::uint8_t* data, std::size_t size) {
  ResetForInput();
  FuzzInput in(data, size);
  const PlayHeader header = ReadHeader(in);
  WriteWholeFile(LevelPath(header), in.Rest());
  ApplyHeader(header);

  playMode = 1;
  menuMode = 0;
  if (Bit(header.session, 5)) {
    Preview();
    return 0;
  }

  std::strcpy(level.name, FUZZ_LEVEL);
  level.LoadLevelFile();
  FUZZ_CHECK(playMode == 3, "a load for play did not enter the intro");
  CheckLoadForPlay(level);
  level.UpdateAndDrawLevel();
  RunPlayFrames(header.frames % MAX_FRAMES, header.keys, KEY_MASKS);
  return 0;
}

void LevelPlaySeeds(FuzzSeeds& out) {
  namespace fs = std::filesystem;
  PlayHeader single;
  single.session = 0x18;  // items and enemies on (they only count in a session)
  single.source = SINGLE_PLAYER;
  single.frames = 20;
  // Right, right and dig, up, left and dig, nothing, space.
  const std::uint16_t keys[KEY_MASKS] = {0x0002, 0x0022, 0x0004, 0x0011, 0x0000, 0x0040};
  std::memcpy(single.keys, keys, sizeof(keys));

  PlayHeader host = single;
  host.session = 0x1B;      // a session, as host, items and enemies
  host.players = 0x04 | 2 << 5;  // player 2 connected, night on the host
  host.extras = 0x12;       // two enemies and a bomber more
  host.source = CUSTOM | 0x18;  // a hill and the flag

  PlayHeader client = host;
  client.session = 0x01;    // a client, without the level's items and enemies
  client.players = 0x01 | 0x04;

  for (const char* folder : {"spLevels", "myLevels"}) {
    const bool matchMaps = std::strcmp(folder, "myLevels") == 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(ShippedDataDir() / folder)) {
      if (entry.path().extension() != ".txt") continue;
      const std::string file = ReadWholeFile(entry.path());
      const std::string name = std::string(folder) + "-" + entry.path().stem().string();
      if (!matchMaps) {
        out.push_back({name + "-single", WriteHeader(single) + file});
        continue;
      }
      out.push_back({name + "-host", WriteHeader(host) + file});
      out.push_back({name + "-client", WriteHeader(client) + file});
    }
  }
  PlayHeader cheating = single;
  cheating.cheats = 0x7FFF;
  out.push_back({"spLevels-Level 05-cheats", WriteHeader(cheating) + ReadWholeFile(ShippedDataDir() / "spLevels" / "Level 05.txt")});
  PlayHeader preview = single;
  preview.session = 0x20;
  out.push_back({"preview", WriteHeader(preview) + ReadWholeFile(ShippedDataDir() / "spLevels" / "Level 01.txt")});
}

}  // namespace fuzz
