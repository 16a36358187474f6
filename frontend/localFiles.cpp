#include "frontend/localFiles.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "frontend/cheats.h"
#include "game/hud.h"
#include "game/playFrame.h"
#include "host/keyboard.h"
#include "levels/level.h"
#include "levels/textFile.h"

namespace {

constexpr int RECORD_NAME_MAX = 79;       // characters of a name line
constexpr int RECORD_TIME_REST_MAX = 19;  // characters after the time on its line

int ClampGold(long long gold) {
  if (gold < 0) return 0;
  if (gold > GOLD_MAX) return GOLD_MAX;
  return static_cast<int>(gold);
}

// The decimal number at the start of a 10-byte field, never looking past
// the field. Returns false (value untouched) when the field holds no number.
bool ParseField(const char (&field)[PLAYER_INFO_FIELD_SIZE], int& value) {
  std::size_t i = 0;
  while (i < sizeof(field) && field[i] != '\0' && std::isspace(static_cast<unsigned char>(field[i]))) ++i;
  bool negative = false;
  if (i < sizeof(field) && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
  const std::size_t digits = i;
  long long number = 0;
  while (i < sizeof(field) && std::isdigit(static_cast<unsigned char>(field[i]))) {
    number = number * 10 + (field[i] - '0');
    ++i;
  }
  if (i == digits) return false;
  if (negative) number = -number;
  if (number < INT_MIN) number = INT_MIN;
  if (number > INT_MAX) number = INT_MAX;
  value = static_cast<int>(number);
  return true;
}

struct RecordEntry {
  std::string name;
  std::int32_t time = 0;
};

enum class ScanStep {
  NO_ENTRY,    // nothing could be read; `pos` stays at the start of the attempt
  ENTRY,       // an entry; the scan goes on at `pos`
  LAST_ENTRY,  // an entry, after which the rest of its time line could not be read
};

// Reads the entry at `pos` of a records file's text: the name line (at most
// 79 characters), the time as a whitespace-led decimal integer, then the rest
// of the time line (at most 19 characters, dropped).
ScanStep ReadRecordEntry(const std::string& text, std::size_t& pos, RecordEntry& entry) {
  const std::size_t size = text.size();
  if (pos >= size) return ScanStep::NO_ENTRY;

  std::size_t lineBreak = text.find('\n', pos);
  std::size_t nameEnd = lineBreak == std::string::npos ? size : lineBreak;
  if (lineBreak != std::string::npos && nameEnd > pos && text[nameEnd - 1] == '\r') --nameEnd;
  if (nameEnd - pos > RECORD_NAME_MAX) return ScanStep::NO_ENTRY;

  std::size_t at = lineBreak == std::string::npos ? size : lineBreak + 1;
  while (at < size && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  bool negative = false;
  if (at < size && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  const std::size_t digits = at;
  long long number = 0;
  while (at < size && std::isdigit(static_cast<unsigned char>(text[at]))) {
    if (number <= static_cast<long long>(INT_MAX) + 1) number = number * 10 + (text[at] - '0');
    ++at;
  }
  if (negative) number = -number;
  if (at == digits || number > INT_MAX || number < INT_MIN) return ScanStep::NO_ENTRY;

  entry.name.assign(text, pos, nameEnd - pos);
  entry.time = static_cast<std::int32_t>(number);

  if (at >= size) {
    pos = at;
    return ScanStep::LAST_ENTRY;
  }
  lineBreak = text.find('\n', at);
  const std::size_t restEnd = lineBreak == std::string::npos ? size : lineBreak;
  std::size_t restLength = restEnd - at;
  if (lineBreak != std::string::npos && restLength > 0 && text[restEnd - 1] == '\r') --restLength;
  if (restLength > RECORD_TIME_REST_MAX) {
    pos = at;
    return ScanStep::LAST_ENTRY;
  }
  pos = lineBreak == std::string::npos ? size : lineBreak + 1;
  return ScanStep::ENTRY;
}

std::string ReadRecordsText() {
  std::ifstream in;
  OpenTextForReading(in, RecordsFileName(levelSource));
  return ReadWholeStream(in);
}

enum class Lookup { FOUND, NOT_FOUND, ABORTED };

Lookup FindRecordTime(const char* name, std::int32_t& time) {
  const std::string wanted(name, strnlen(name, LEVEL_NAME_SIZE));
  const std::string text = ReadRecordsText();
  std::size_t pos = 0;
  for (;;) {
    if (GetAsyncKeyState(VK_ESCAPE) & 0x8000) return Lookup::ABORTED;
    RecordEntry entry;
    const ScanStep step = ReadRecordEntry(text, pos, entry);
    if (step == ScanStep::NO_ENTRY) return Lookup::NOT_FOUND;
    if (entry.name == wanted) {
      time = entry.time;
      return Lookup::FOUND;
    }
    if (step == ScanStep::LAST_ENTRY) return Lookup::NOT_FOUND;
  }
}

bool WriteWholeFile(const char* path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

// Replaces the records file of levelSource, only from a scratch copy that
// was written and reads back whole.
void RewriteRecords(const std::string& text) {
  if (!WriteWholeFile(TEMP_RECORDS_FILE, text)) return;
  std::ifstream scratch(TEMP_RECORDS_FILE, std::ios::binary);
  if (!scratch.is_open() || ReadWholeStream(scratch) != text) return;
  scratch.close();
  WriteWholeFile(RecordsFileName(levelSource), text);
}

// Where the scan of a records file stops finding entries: the end of the
// file, or the start of the first text that does not form an entry (or of
// the entry after which nothing more can be read). A new entry put there is
// found by every later lookup; put after it, it never would be.
std::size_t EndOfReadableEntries(const std::string& text) {
  std::size_t pos = 0;
  for (;;) {
    const std::size_t start = pos;
    RecordEntry entry;
    const ScanStep step = ReadRecordEntry(text, pos, entry);
    if (step == ScanStep::NO_ENTRY) return start;
    if (step == ScanStep::LAST_ENTRY) return pos >= text.size() ? text.size() : start;
  }
}

bool HasControlCharacter(const std::string& text) {
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return true;
  }
  return false;
}

}  // namespace

const char* RecordsFileName(int source) {
  switch (source) {
    case DOWNLOADED: return "my_recordsD.dat";
    case SINGLE_PLAYER: return "my_recordsS.dat";
    default: return "my_records.dat";
  }
}

void SavePlayerInfo() {
  std::ofstream out(PLAYER_INFO_FILE, std::ios::binary | std::ios::trunc);
  // One buffer for all sixteen fields, zeroed once: a short text leaves the
  // tail of a longer one after its terminator, as the file has always held.
  char field[PLAYER_INFO_FIELD_SIZE];
  std::memset(field, 0, sizeof(field));
  std::snprintf(field, sizeof(field), "%d", ClampGold(goldAvailable));
  out.write(field, sizeof(field));
  for (int i = 0; i < CHEAT_COUNT; ++i) {
    std::snprintf(field, sizeof(field), "%d", cheatStates[i]);
    out.write(field, sizeof(field));
  }
}

void LoadPlayerInfo() {
  std::ifstream in(PLAYER_INFO_FILE, std::ios::binary);
  if (!in.is_open()) return;
  // Fields the file is too short for keep their values.
  char field[PLAYER_INFO_FIELD_SIZE];
  auto readField = [&](int& value) {
    in.read(field, sizeof(field));
    if (in.gcount() != static_cast<std::streamsize>(sizeof(field))) return false;
    ParseField(field, value);
    return true;
  };
  if (!readField(goldAvailable)) return;
  // Gold is never negative, nor more than its field holds: a hand-edited
  // file is read as the writer would have stored it.
  goldAvailable = ClampGold(goldAvailable);
  for (int i = 0; i < CHEAT_COUNT; ++i) {
    if (!readField(cheatStates[i])) return;
  }
}

int LookupRecordTime(const char* name, std::int32_t& time) {
  return FindRecordTime(name, time) == Lookup::FOUND ? 1 : 0;
}

void ReplaceRecordTime(const char* name, std::int32_t newTime) {
  const std::string wanted(name, strnlen(name, LEVEL_NAME_SIZE));
  const std::string text = ReadRecordsText();

  std::string rewritten;
  std::size_t pos = 0;
  for (;;) {
    RecordEntry entry;
    const ScanStep step = ReadRecordEntry(text, pos, entry);
    if (step == ScanStep::NO_ENTRY) break;
    rewritten += entry.name;
    rewritten += LINE_END;
    rewritten += std::to_string(entry.name == wanted ? newTime : entry.time);
    // A time cut off by a tail too long to read keeps that tail and its own
    // line end; a time that ends the file gets one, so that the next entry
    // appended cannot run into it.
    if (step == ScanStep::LAST_ENTRY && pos < text.size()) break;
    rewritten += LINE_END;
    if (step == ScanStep::LAST_ENTRY) break;
  }
  // Whatever does not form an entry is carried over unchanged.
  rewritten.append(text, pos, std::string::npos);
  RewriteRecords(rewritten);
}

int SubmitRecordTime(const char* name) {
  std::int32_t storedTime = 0;
  const Lookup found = FindRecordTime(level.name, storedTime);
  // A scan ended by ESC knows nothing: store nothing, bank nothing.
  if (found == Lookup::ABORTED) return 0;
  for (int state : cheatStates) {
    if (state == CHEAT_ON) return 0;
  }
  if (found == Lookup::FOUND) {
    if (levelTimerFrames < storedTime) {
      recordBannerFrames = 500;
      ReplaceRecordTime(name, levelTimerFrames);
    }
    return 0;
  }

  recordBannerFrames = 500;
  const std::string levelName(level.name, strnlen(level.name, sizeof(level.name)));
  // A name with a line break or other control character would break the
  // records file into false entries.
  if (levelName.empty() || HasControlCharacter(levelName)) return 0;
  const std::string entry = levelName + LINE_END + std::to_string(levelTimerFrames) + LINE_END;
  const std::string existing = ReadRecordsText();
  const std::size_t readable = EndOfReadableEntries(existing);
  if (readable < existing.size()) {
    // Text that does not form an entry (edited by hand, a blank line, a
    // name without its time) would hide an entry appended after it, and
    // every completion would bank the gold again: the entry goes in front
    // of that text, which is kept as it is.
    RewriteRecords(existing.substr(0, readable) + entry + existing.substr(readable));
  } else {
    // A file whose last line has no line end (edited or copied by hand)
    // gets one first, so the new entry starts on a line of its own and is
    // found again.
    std::ofstream out(RecordsFileName(levelSource), std::ios::binary | std::ios::app);
    if (!existing.empty() && existing.back() != '\n') out << LINE_END;
    out << entry;
  }
  if (levelSource == SINGLE_PLAYER) {
    goldAvailable = ClampGold(static_cast<long long>(goldAvailable) + level.goldCount);
    SavePlayerInfo();
  }
  return 0;
}
