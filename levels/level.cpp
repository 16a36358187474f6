/*
 * Holds the live level and its help signs, and moves a level record to and from its text file. The
 * file is a grid of number pairs followed by keyword lines, so ReadLevelGrid must use the stream
 * before ReadLevelKeywords, and WriteLevelFile writes in that same order. Names become paths
 * through JoinLevelPath, which refuses separators and paths that are too long. SaveLevelUnique
 * settles the name first and then leaves the writing to WriteLevelFile.
 */
#include "levels/level.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "common/session.h"
#include "host/keyboard.h"
#include "levels/textFile.h"

LevelRecord level;
HelpSign helpSigns[HELP_SIGN_COUNT];
int levelSource = CUSTOM;
int levelHasFile = 0;
int levelPreviewLoad = 0;

namespace {

constexpr const char* LOAD_LOG = "load_debug.txt";
constexpr const char* SAVE_DIRECTORY = "myLevels/";

std::string BoundedText(const char* text, std::size_t size) {
  // Stops at `size` even when the buffer holds no terminator.
  return std::string(text, strnlen(text, size));
}

// directory + name + ".txt" into `path`; false (and `path` empty) when the
// name is not a plain file name or the path would not fit.
bool JoinLevelPath(const char* directory, const char* name, char (&path)[LEVEL_PATH_SIZE]) {
  path[0] = '\0';
  if (!IsPlainLevelName(name)) return false;
  const std::string joined = std::string(directory) + name + ".txt";
  // size() leaves out the terminator, hence >=. With "myLevels/" and ".txt" taking 13 characters,
  // a name may have at most 66, fewer than IsPlainLevelName accepts.
  if (joined.size() >= sizeof(path)) return false;
  std::memcpy(path, joined.c_str(), joined.size() + 1);
  return true;
}

void AppendToLoadLog(const std::string& line) {
  std::ofstream log(LOAD_LOG, std::ios::binary | std::ios::app);
  log << line << LINE_END;
}

HelpSign* FirstFreeHelpSign() {
  for (HelpSign& sign : helpSigns) {
    if (sign.used == 0) return &sign;
  }
  return nullptr;
}

}  // namespace

const char* LevelDirectory(int source) {
  switch (source) {
    case DOWNLOADED: return "downloadLevels/";
    case SINGLE_PLAYER: return "spLevels/";
    default: return "myLevels/";
  }
}

bool IsPlainLevelName(const char* name) {
  if (name == nullptr) return false;
  const std::size_t length = strnlen(name, LEVEL_NAME_SIZE);
  if (length == LEVEL_NAME_SIZE) return false;  // not terminated inside its buffer
  for (std::size_t i = 0; i < length; ++i) {
    // Where char is signed, a byte above 0x7F would be negative and fail the < 0x20 test, so
    // accented letters would be refused.
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
  }
  // An empty name passes; callers that need a real name must test for it themselves.
  return std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

bool BuildLevelLoadPath(const char* name, char (&path)[LEVEL_PATH_SIZE]) {
  // A multiplayer client plays the copy the host sent into the working directory.
  const bool client = netInGame == 1 && netIsHost == 0;
  return JoinLevelPath(client ? "" : LevelDirectory(levelSource), name, path);
}

void AppendLoadLog(const LevelRecord& record) {
  // The address decides: any record other than the live one is logged as "TEMP ".
  AppendToLoadLog(std::string("Loading ... ") + (&record == &level ? "" : "TEMP ") +
                  BoundedText(record.name, sizeof(record.name)));
}

int FileExists(const char* path) {
  // Taking the error code keeps is_directory from throwing; a path it cannot examine goes on to
  // the open below, which decides.
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return 0;
  std::ifstream in(path, std::ios::binary);
  return in.is_open() ? 1 : 0;
}

void LevelRecord::ReadLevelGrid(std::istream& in, void (*convertMarker)(LevelRecord& record, int column, int row)) {
  for (int c = 0; c < LEVEL_COLUMNS; ++c) {
    for (int r = 0; r < LEVEL_ROWS; ++r) {
      // A number that cannot be read leaves the cell as it was.
      std::int32_t value;
      // Read through `value` because a failed >> may store 0 in its target. After a failure the
      // stream stays failed, so the remaining cells keep their old numbers too.
      if (in >> value) tileGraphic[c][r] = value;
      if (in >> value) tileType[c][r] = value;
      // Cleared before the converter runs, since ConvertLevelMarker may set the undiggable or kill
      // flag for this cell.
      tileFlags[c][r] = TILE_FLAG_NONE;
      if (convertMarker != nullptr) convertMarker(*this, c, r);
      holeTimer[c][r] = 0;
    }
  }
}

void LevelRecord::ReadLevelKeywords(std::istream& in) {
  std::string word;
  // A grid that ended early leaves the stream failed, and then no keyword is read.
  while (!in.eof() && !in.fail()) {
    if (!(in >> word)) break;  // nothing more: no keyword is handled twice
    if (word == "NEXTMAP" && levelPreviewLoad == 0) {
      // The map name stands on the line after the keyword, so the rest of this line is dropped.
      in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
      char next[LEVEL_NAME_SIZE];
      if (ReadLineLimited(in, next, sizeof(next))) {
        // Goes to the live level, whichever record is being read.
        CopyText(level.nextMap, sizeof(level.nextMap), next);
        AppendToLoadLog(std::string("Found NEXTMAP...:  ") + next);
      }
    } else if (word == "HELPSIGN" && levelPreviewLoad == 0 && FirstFreeHelpSign() != nullptr) {
      // The condition above has already found a free slot, so the pointer is not null here. With
      // all five in use this branch is not entered.
      HelpSign& sign = *FirstFreeHelpSign();
      sign.used = 1;
      std::int32_t value;
      if (in >> value) sign.x = value;
      if (in >> value) sign.y = value;
      if (in) {
        // Takes just one blank, the one WriteLevelFile puts there, so blanks that begin the text
        // itself survive.
        if (in.peek() == ' ') in.get();  // the blank between y and the text
        ReadLineLimited(in, sign.text, sizeof(sign.text));
      }
    } else if (word == "NIGHTTIME") {
      nightOn = 1;
    } else if (word == "WORLD") {
      std::int32_t value;
      if (in >> value) world = value;
    }
    // Any other word, "END" among them, is ignored.
  }
}

int LevelRecord::WriteLevelFile() {
  // Without this test an empty name would become "myLevels/.txt", since JoinLevelPath accepts it.
  if (name[0] == '\0') return 0;
  char path[LEVEL_PATH_SIZE];
  if (!JoinLevelPath(SAVE_DIRECTORY, name, path)) return 0;

  // The text is completed in memory before the file is opened, because opening it truncates the
  // old contents.
  std::string text;
  text.reserve(LEVEL_COLUMNS * LEVEL_ROWS * 8 + 512);
  for (int c = 0; c < LEVEL_COLUMNS; ++c) {
    for (int r = 0; r < LEVEL_ROWS; ++r) {
      // Picture first, then type, column by column, as ReadLevelGrid expects: sheet cell 8 that is
      // solid becomes "8 1 ".
      text += std::to_string(tileGraphic[c][r]);
      text += ' ';
      text += std::to_string(tileType[c][r]);
      text += ' ';
    }
    text += LINE_END;
  }
  if (nextMap[0] != '\0') {
    text += "NEXTMAP";
    text += LINE_END;
    text += BoundedText(nextMap, sizeof(nextMap));
    text += LINE_END;
  }
  for (const HelpSign& sign : helpSigns) {
    if (sign.used != 1) continue;
    text += "HELPSIGN " + std::to_string(sign.x) + ' ' + std::to_string(sign.y) + ' ' +
            BoundedText(sign.text, sizeof(sign.text));
    text += LINE_END;
  }
  if (nightOn != 0) {
    text += "NIGHTTIME";
    text += LINE_END;
  }
  text += "WORLD " + std::to_string(world);
  text += LINE_END;
  text += "END";

  // A first save makes the directory; a plain file of that name refuses it.
  std::error_code error;
  // The result is ignored because it is also false when the directory already exists; the check
  // below decides.
  std::filesystem::create_directory(SAVE_DIRECTORY, error);
  if (!std::filesystem::is_directory(SAVE_DIRECTORY, error)) return 0;

  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out.is_open()) return 0;
  out << text;
  out.flush();
  const bool written = out.good();
  out.close();
  // Closing can fail as well, so the stream is tested once more after it.
  return written && !out.fail() ? 1 : 0;
}

int LevelRecord::SaveLevelUnique(char* requested) {
  std::string candidate = BoundedText(requested, LEVEL_NAME_SIZE);
  // A level that already has its file skips the search and is written over it.
  if (levelHasFile == 0 && !candidate.empty()) {
    const std::string base = candidate;
    for (int n = 1;; ++n) {
      char path[LEVEL_PATH_SIZE];
      if (!JoinLevelPath(SAVE_DIRECTORY, candidate.c_str(), path)) return 0;  // no name that fits
      if (FileExists(path) == 0) break;
      // ESC ends the search; the candidate's file exists, so nothing is written.
      if (GetAsyncKeyState(VK_ESCAPE) & 0x8000) return 0;
      // The number is added to the original name, not to the last candidate: "Cave", "Cave1",
      // "Cave2". Growing numbers lengthen the path, and one that no longer fits ends the loop with
      // 0.
      candidate = base + std::to_string(n);
    }
    CopyText(requested, LEVEL_NAME_SIZE, candidate.c_str());
  }
  // Callers may pass level.name itself, which must not be copied onto itself.
  if (requested != level.name) CopyText(level.name, sizeof(level.name), requested);
  return WriteLevelFile();
}

void ResetLevel() {
  std::memset(&level, 0, sizeof(level));
  std::memset(helpSigns, 0, sizeof(helpSigns));
  levelSource = CUSTOM;
  levelHasFile = 0;
  levelPreviewLoad = 0;
}

void InitLevel() { std::snprintf(level.name, sizeof(level.name), "%s", "Bomb Wars"); }
