// The editor's save of the level under a typed name, into a level folder
// that already holds files of other names. A save that reports success has
// written the level into "myLevels/" under the name the level now has (the
// name typed, "Untitled" for none, or either followed by a number when the
// level has no file of its own yet), and that file reads back as the level;
// a level without its own file never writes over one that exists; and the
// save writes nowhere else.
//
// Input: byte 0: bit 0 the level already has its own file; the name typed
// up to a line feed; the names of the files already there, separated by
// '/', up to a line feed; then the level file.
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "common/modes.h"
#include "fuzz/fuzzGame.h"
#include "fuzz/fuzzInput.h"
#include "fuzz/fuzzTargets.h"
#include "levels/editor.h"
#include "levels/level.h"
#include "levels/textFile.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

constexpr int MAX_EXISTING = 12;

// The files under `folder` with their contents (the game's pictures and
// sounds left out).
std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> files;
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string extension = it->path().extension().string();
    if (it->is_symlink(error) && (extension == ".bmp" || extension == ".wav")) continue;
    const std::string name = fs::relative(it->path(), folder, error).string();
    files[name] = it->is_regular_file(error) ? ReadWholeFile(it->path()) : std::string("<folder>");
  }
  return files;
}

bool IsNumber(const std::string& text) {
  if (text.empty() || text[0] == '0') return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

void Parse(LevelRecord& record, std::istream& in) {
  record.ReadLevelGrid(in, nullptr);
  record.nextMap[0] = '\0';
  record.ReadLevelKeywords(in);
}

}  // namespace

int FuzzEditorSave(const std::uint8_t* data, std::size_t size) {
  ResetForInput();
  FuzzInput in(data, size);
  const bool hasFile = (in.Byte() & 1) != 0;
  const std::string typed = in.Until('\n');
  std::istringstream existing(in.Until('\n'));
  const std::string text = in.Rest();

  const fs::path folder = FuzzWorkDir() / "myLevels";
  std::string name;
  for (int i = 0; i < MAX_EXISTING && std::getline(existing, name, '/'); ++i) {
    name = name.substr(0, std::min(name.size(), name.find('\0')));
    if (name.empty() || name == "." || name == ".." || name.size() > 200) continue;
    WriteWholeFile(folder / name, "existing " + name);
  }
  {
    std::istringstream source(text);
    std::memset(helpSigns, 0, sizeof(helpSigns));
    Parse(level, source);
  }
  CopyText(level.name, sizeof(level.name), typed.c_str());
  const std::string requested = level.name[0] == '\0' ? std::string("Untitled") : std::string(level.name);
  levelHasFile = hasFile ? 1 : 0;
  playMode = 2;
  const std::map<std::string, std::string> before = Contents(folder);
  const std::map<std::string, std::string> workBefore = Contents(FuzzWorkDir());
  static LevelRecord edited;
  std::memcpy(&edited, &level, sizeof(edited));
  HelpSign signs[HELP_SIGN_COUNT];
  std::memcpy(signs, helpSigns, sizeof(signs));

  const int saved = SaveEditedLevel();
  const std::string savedName(level.name, strnlen(level.name, sizeof(level.name)));
  const std::string file = savedName + ".txt";
  const std::map<std::string, std::string> after = Contents(folder);

  if (!hasFile) {
    const bool numbered = savedName.compare(0, requested.size(), requested) == 0 &&
                          (savedName.size() == requested.size() || IsNumber(savedName.substr(requested.size())));
    if (saved == 1) FUZZ_CHECK(numbered, "saved as \"" + savedName + "\" for the name \"" + requested + "\"");
    for (const auto& [path, content] : before) {
      const auto now = after.find(path);
      FUZZ_CHECK(now != after.end() && now->second == content, "a new level's save changed \"" + path + "\"");
    }
  }
  for (const auto& [path, content] : after) {
    if (path == file && saved == 1) continue;
    const auto old = before.find(path);
    FUZZ_CHECK(old != before.end() && old->second == content, "the save wrote \"" + path + "\"");
  }
  // Outside its folder the save writes nothing but the log of the message
  // it shows.
  for (const auto& [path, content] : Contents(FuzzWorkDir())) {
    if (path.compare(0, 9, "myLevels/") == 0) continue;
    const auto old = workBefore.find(path);
    FUZZ_CHECK(old != workBefore.end() && old->second == content, "the save wrote \"" + path + "\" outside myLevels");
  }

  if (saved != 1) return 0;
  FUZZ_CHECK(levelHasFile == 1, "a saved level has no file of its own");
  FUZZ_CHECK(after.count(file) == 1, "the save reported success and wrote no file");
  static LevelRecord reread;
  std::memset(&reread, 0, sizeof(reread));
  std::memset(helpSigns, 0, sizeof(helpSigns));
  {
    std::istringstream back(after.count(file) == 1 ? after.at(file) : std::string());
    Parse(reread, back);
  }
  FUZZ_CHECK(std::memcmp(reread.tileGraphic, edited.tileGraphic, sizeof(edited.tileGraphic)) == 0 &&
                 std::memcmp(reread.tileType, edited.tileType, sizeof(edited.tileType)) == 0,
             "the saved file reads back another grid");
  FUZZ_CHECK(reread.world == edited.world && reread.nightOn == edited.nightOn, "the saved file reads back another world or night");
  for (int i = 0; i < HELP_SIGN_COUNT; ++i) {
    FUZZ_CHECK(helpSigns[i].used == signs[i].used, "the saved file reads back other help signs");
  }
  return 0;
}

void EditorSaveSeeds(FuzzSeeds& out) {
  auto input = [](int flags, const std::string& name, const std::string& existing, const std::string& level) {
    FuzzInputWriter w;
    return w.Byte(flags).Text(name + "\n" + existing + "\n" + level).bytes();
  };
  const std::string cave = ReadWholeFile(ShippedDataDir() / "myLevels" / "Old Mine.txt");
  out.push_back({"new-name", input(0, "Cave", "Bridge.txt", cave)});
  out.push_back({"taken-names", input(0, "Cave", "Cave.txt/Cave1.txt/Cave3.txt", cave)});
  out.push_back({"own-file", input(1, "Cave", "Cave.txt", cave)});
  out.push_back({"no-name", input(0, "", "Untitled.txt", cave)});
  out.push_back({"long-name", input(0, std::string(50, 'n'), std::string(50, 'n') + ".txt", cave)});
}

}  // namespace fuzz
