#include "multiplayer/matchSetup.h"

#include "game/actor.h"
#include "game/playFrame.h"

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
