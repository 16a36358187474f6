// What the player has earned between runs: banked gold and cheat states in
// "playerinfo.dat", and the best time per level in one records file per
// level directory.
#pragma once

#include <cstdint>

constexpr const char* PLAYER_INFO_FILE = "playerinfo.dat";
constexpr const char* TEMP_RECORDS_FILE = "tempRecords.dat";
constexpr int PLAYER_INFO_FIELD_SIZE = 10;
// The most gold a 10-byte field holds with its terminator.
constexpr int GOLD_MAX = 999999999;

// The records file of a level source ("my_records.dat" for unknown values).
const char* RecordsFileName(int source);

// Reads goldAvailable and cheatStates; a missing file leaves them as they are.
void LoadPlayerInfo();
// Writes goldAvailable and cheatStates as sixteen 10-byte decimal fields.
void SavePlayerInfo();

// 1 when the records file of levelSource holds an entry of exactly `name`,
// its time stored in `time`; 0 otherwise (time untouched). Holding ESC ends
// the scan with 0.
int LookupRecordTime(const char* name, std::int32_t& time);
// Gives every entry of `name` in the records file of levelSource the new time.
void ReplaceRecordTime(const char* name, std::int32_t newTime);
// Stores the time of the completed live level and banks its gold on the
// first cheat-free completion of a campaign level. Returns 0.
int SubmitRecordTime(const char* name);
