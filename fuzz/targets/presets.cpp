// Match preset files. The input is the file. Only a file of exactly 352
// bytes is taken; a taken one sets the three options from slot 0 (and not
// loadMapEnemies), and the game's writer writes it back byte for byte.
// Then the setups are used as a match uses them: every player's goal test,
// the hill's point period (never below a tick) and a few frames of an owned
// hill and of the flag, the scoreboard, the preset panel listing it, and the
// lobby, whose wrap brings every value into its range.
#include <cstring>
#include <string>

#include "common/match.h"
#include "common/modes.h"
#include "common/session.h"
#include "fuzz/fuzzGame.h"
#include "fuzz/fuzzInput.h"
#include "fuzz/fuzzTargets.h"
#include "game/actor.h"
#include "multiplayer/chat.h"
#include "multiplayer/hills.h"
#include "multiplayer/lobby.h"
#include "multiplayer/matchSetup.h"
#include "multiplayer/presets.h"

namespace fuzz {

namespace {

constexpr const char* PRESET = "presets/Fuzz";
constexpr const char* REWRITTEN = "presets/Again";
constexpr int MARK = 4321;

void UseSetups() {
  netInGame = 1;
  netIsHost = 1;
  for (int p = 0; p < PLAYER_COUNT; ++p) {
    players[p].connected = 1;
    players[p].state = 1;
    players[p].x = 100 + 16 * p;
    players[p].y = 100;
    matchStats[p] = MatchStats{p, 2 * p, 1, 0, p, 3, 1, 0, 7 - p, 2, 0, 4500 * p};
    const int reached = IsMatchGoalReached(p);
    FUZZ_CHECK(reached == 0 || reached == 1, "the goal test answered " + std::to_string(reached));
  }
  FUZZ_CHECK(HillPointPeriod() >= 1, "a hill point period below one tick");
  HillZone& hill = hills[0];
  hill.active = 1;
  hill.x = 96;
  hill.y = 96;
  hill.owner = 1;
  hill.progress = 0;
  matchFlag.active = 1;
  matchFlag.carrier = 0;
  for (int frame = 0; frame < 3; ++frame) {
    const int before = matchStats[0].hillCaptures;
    hill.UpdateHillZone();
    // Player 1 stands in the zone with others: no point can be scored on
    // the first frames unless the period is a single tick.
    FUZZ_CHECK(matchStats[0].hillCaptures - before <= 1, "more than one hill point in a frame");
    matchFlag.UpdateFlag(0);
  }
  DrawMatchScoreboard();
}

}  // namespace

int FuzzPresets(const std::uint8_t* data, std::size_t size) {
  ResetForInput();
  const std::string file(reinterpret_cast<const char*>(data), size);
  WriteWholeFile(PRESET, file);
  loadMapEnemies = MARK;
  loadMapItems = respawnItems = infiniteRopes = -MARK;
  playerSetups[2].lives = MARK;

  const bool taken = LoadPresetFile(PRESET);
  FUZZ_CHECK(taken == (size == PRESET_FILE_BYTES), "a preset of " + std::to_string(size) + " bytes was " +
                                                       (taken ? "taken" : "refused"));
  FUZZ_CHECK(loadMapEnemies == MARK, "a preset changed loadMapEnemies");
  if (!taken) {
    FUZZ_CHECK(playerSetups[2].lives == MARK && loadMapItems == -MARK, "a refused preset changed the setups");
    return 0;
  }
  FUZZ_CHECK(loadMapItems == playerSetups[0].savedLoadMapItems && respawnItems == playerSetups[0].savedRespawnItems &&
                 infiniteRopes == playerSetups[0].savedInfiniteRopes,
             "the options are not slot 0's saved ones");
  FUZZ_CHECK(SavePresetFile(REWRITTEN), "the preset could not be written back");
  FUZZ_CHECK(ReadWholeFile(REWRITTEN) == file, "the preset written back differs from the one read");

  ListPresets();
  FUZZ_CHECK(ShownPresetCount() == 2, "the panel does not show the two presets");
  DrawPresetPanel(20, 400, 176);
  UseSetups();

  // The lobby shows the setups and pulls every value into its range.
  netInGame = 1;
  netIsHost = 1;
  inLobby = 1;
  settingsEditable = 1;
  RunMatchLobbyScreen();
  for (PlayerSetupRecord& setup : playerSetups) {
    WrapSetupValues(setup);
    for (std::int32_t value : {setup.playerKillLimit, setup.enemyKillLimit, setup.selfKillLimit, setup.totalKillLimit,
                               setup.goldLimit, setup.hillCaptureLimit, setup.lives, setup.horizontalBombs,
                               setup.verticalBombs}) {
      FUZZ_CHECK(value >= 0 && value <= 100, "a limit or stock of " + std::to_string(value) + " after the lobby's wrap");
    }
    FUZZ_CHECK(setup.flagTimeLimit >= 0 && setup.flagTimeLimit <= 100 * 4500 && setup.flagTimeLimit % 4500 == 0,
               "a flag time of " + std::to_string(setup.flagTimeLimit) + " ticks after the lobby's wrap");
    FUZZ_CHECK(setup.ropes >= 0 && setup.ropes <= 3 && setup.gasCans >= 0 && setup.gasCans <= 4 &&
                   setup.extraEnemies >= 0 && setup.extraEnemies <= 4,
               "ropes, gas cans or extra enemies out of range after the lobby's wrap");
  }
  FUZZ_CHECK(HillPointPeriod() >= 1, "a hill point period below one tick");
  RunMatchLobbyScreen();
  return 0;
}

void PresetsSeeds(FuzzSeeds& out) {
  ResetForInput();
  // A match as the lobby sets one up: kill and gold limits, stock, a hill.
  for (int slot = 0; slot < 4; ++slot) {
    PlayerSetupRecord& s = playerSetups[slot];
    s.playerKillLimit = 5;
    s.goldLimit = slot == 1 ? 20 : 0;
    s.hillCaptureLimit = 3;
    s.flagTimeLimit = 4500;
    s.lives = 3;
    s.horizontalBombs = 2;
    s.verticalBombs = 1;
    s.ropes = 3;
    s.gasCans = 1;
    s.requireAllLimits = slot % 2;
    s.turbo = slot == 2 ? 2 : 0;
  }
  playerSetups[0].extraEnemies = 2;
  playerSetups[1].extraEnemies = 1;
  loadMapItems = 1;
  respawnItems = 0;
  infiniteRopes = 1;
  SavePresetFile("presets/Seed");
  out.push_back({"written-match", ReadWholeFile("presets/Seed")});

  ResetForInput();
  playerSetups[0].cooperative = 1;
  playerSetups[0].dark = 1;
  SavePresetFile("presets/Seed");
  out.push_back({"written-cooperative", ReadWholeFile("presets/Seed")});
  out.push_back({"short", ReadWholeFile("presets/Seed").substr(0, 200)});
}

}  // namespace fuzz
