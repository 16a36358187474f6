// The king-of-the-hill zones and the match flag: their records, their frame
// rules and the choice of a hill's site.
#pragma once

#include <cstdint>

#include "common/match.h"  // FlagRecord, matchFlag

struct LevelRecord;

struct HillZone {
  std::int32_t active;
  std::int32_t owner;      // 0 none, else player index + 1
  std::int32_t progress;   // ticks toward the next point
  std::int32_t awayTicks;  // ticks the owner has been off the hill
  std::int32_t x;          // top left of the 64 x 64 zone, field pixels
  std::int32_t y;

  // One frame of this hill: its outline and bars drawn into backSurface,
  // the local player's claim, the owner's point counting and the release
  // after the owner has been away for 750 ticks.
  void UpdateHillZone();
};

constexpr int HILL_COUNT = 2;
extern HillZone hills[HILL_COUNT];

// Ticks off the hill after which an owner loses it.
constexpr int HILL_AWAY_LIMIT = 750;
// Ticks an owner must hold the hill alone for one point: 20 seconds, less
// one per extra normal enemy, plus one per extra bomber; never below 1.
int HillPointPeriod();

// 0 or 1: the slot of `hill` in hills; 0 for any other record.
int HillIndex(const HillZone& hill);

// Written by ScoreHillSites, over the sites scoring above 0.
extern int hillSiteCount;
extern int hillSiteAverage;
extern int hillSiteMaximum;

// The worth of the site whose zone covers columns column..column+3 and rows
// row..row+3 (column 0-35, row 0-25): high for a flat solid floor with open
// or ladder cells beside it, low for solid or deadly cells inside; 0 when
// no floor cell is solid.
int ScoreHillSite(const LevelRecord& record, int column, int row);
void ScoreHillSites(const LevelRecord& record);

// Moves hills[h] to a random site of `record` scoring above the average,
// with a chance that grows with the score, and restarts its counters (the
// owner stays). When no site scores above the average it takes the first
// site with the highest score.
void PlaceHill(const LevelRecord& record, int h);

// The match flag, FlagRecord and matchFlag, is in common/match; its frame
// rule UpdateFlag is defined here.

// The carried time of `ticks` as minutes:seconds, e.g. "1:05".
void FormatFlagTime(int ticks, char* text, int capacity);

// The level load's hills and flag: for a competitive match on the live level
// whose goals count hill captures, the first hill is active and the host
// places it; whose goals count flag time, the flag is active and the host
// drops it at a random spawn column. Otherwise (and in a cooperative match)
// the flag is inactive; it never has a carrier after a load.
void SetUpHillAndFlag(const LevelRecord& record);

// Both hills inactive, as a new level's objects are cleared.
void ClearHills();

// Senders of the hill and the flag (they read those records): each queues
// one frame of its state with the code given. They queue nothing until the
// message kinds are built.
void SendHillState(int hill, int code);
void SendFlagState(int code);

// Both hills inactive and zero; no site scored. (The flag is reset with
// the match records.)
void ResetHills();
