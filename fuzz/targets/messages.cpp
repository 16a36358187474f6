// Every message receiver: the whole HandleNetMessage with the slot a frame
// came on, as host or as client, on a match map whose objects are placed,
// with play frames in between so that the game acts on what arrived. A map
// transfer must leave exactly the lines received in the file of the name
// taken, and nothing the peer sends may make the game write anywhere but
// plain files in its working directory.
//
// Input: byte 0: bit 0 as host, bits 1-2 the client's player slot, bits
// 3-5 players 2-4 connected, bit 6 a cooperative match, bit 7 the level's
// items and enemies left out; then frames, each a control byte (bits 0-1
// the slot it came on, bit 2 a play frame after it, bits 3-7 the keys held
// in that frame), the kind, the payload length (16 bits) and the payload.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "common/match.h"
#include "common/modes.h"
#include "common/netMessages.h"
#include "common/session.h"
#include "fuzz/fuzzGame.h"
#include "fuzz/fuzzInput.h"
#include "fuzz/fuzzPlay.h"
#include "fuzz/fuzzTargets.h"
#include "game/actor.h"
#include "levels/level.h"
#include "levels/levelLoad.h"
#include "multiplayer/messages.h"
#include "multiplayer/slashCommands.h"
#include "multiplayer/transport.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

constexpr int MAX_FRAMES = 64;
constexpr int MAX_PLAY_FRAMES = 16;
constexpr const char* MATCH_MAP = "Crossfire";

// What the received level files should hold: the lines of the transfer of
// an accepted name, each with its line end, by file name.
struct TransferModel {
  bool expectFile = false;
  bool accepted = false;
  std::string file;
  std::map<std::string, std::string> files;

  void Name(const BYTE* payload, DWORD length) {
    const std::string name = WireText(payload, length, 80);
    expectFile = true;
    accepted = IsAcceptableMapName(name.c_str());
  }
  void Line(const BYTE* payload, DWORD length) {
    const std::string line = WireText(payload, length, 240);
    if (expectFile) {
      expectFile = false;
      file = accepted ? std::string(level.name) + ".txt" : std::string();
      if (!file.empty()) files[file].clear();
    }
    if (!file.empty()) files[file] += line + "\r\n";
    if (line == "END") file.clear();
  }
  static std::string WireText(const BYTE* bytes, DWORD length, DWORD field) {
    std::string text;
    for (DWORD i = 0; i < length && i < field && bytes[i] != 0; ++i) text += static_cast<char>(bytes[i]);
    return text;
  }
};

// The match map with its objects placed, as a load for play places them,
// without the load's background.
void LayOutMatchMap(bool leaveOut) {
  static const std::string map = ReadWholeFile(ShippedDataDir() / "myLevels" / (std::string(MATCH_MAP) + ".txt"));
  // The host plays it from its own folder.
  WriteWholeFile(FuzzWorkDir() / "myLevels" / (std::string(MATCH_MAP) + ".txt"), map);
  std::strcpy(level.name, MATCH_MAP);
  if (leaveOut) loadMapItems = loadMapEnemies = 0;
  std::istringstream in(map);
  playMode = 1;
  level.ReadLevelGrid(in, ConvertLevelMarker);
  level.ReadLevelKeywords(in);
  for (int c = 0; c < LEVEL_COLUMNS; ++c) level.tileType[c][LEVEL_ROWS] = SOLID;
  playMode = 1;
  menuMode = 0;
}

// Everything in the working directory, by path relative to it.
std::set<std::string> Entries() {
  std::set<std::string> names;
  std::error_code error;
  for (fs::recursive_directory_iterator it(FuzzWorkDir(), error), end; !error && it != end; it.increment(error)) {
    names.insert(fs::relative(it->path(), FuzzWorkDir(), error).string());
  }
  return names;
}

// What messages made in the working directory is plain files in it, never
// a folder nor a file in one of its folders.
void CheckWorkDir(const std::set<std::string>& before) {
  std::error_code error;
  for (const std::string& entry : Entries()) {
    if (before.count(entry) != 0) continue;
    const fs::path path = FuzzWorkDir() / entry;
    FUZZ_CHECK(fs::path(entry).parent_path().empty(), "a message made \"" + entry + "\" in a folder");
    FUZZ_CHECK(fs::is_regular_file(fs::symlink_status(path, error)), "a message made \"" + entry + "\", not a plain file");
  }
}

}  // namespace

int FuzzMessages(const std::uint8_t* data, std::size_t size) {
  ResetForInput();
  FuzzInput in(data, size);
  const std::uint8_t session = in.Byte();
  const bool host = (session & 1) != 0;
  netInGame = 1;
  netIsHost = host ? 1 : 0;
  localPlayerIndex = host ? 0 : (session >> 1) & 3;
  for (int p = 1; p < PLAYER_COUNT; ++p) players[p].connected = ((session >> (2 + p)) & 1) != 0 ? 1 : 0;
  players[localPlayerIndex].connected = 1;
  playerSetups[0].cooperative = (session & 0x40) != 0 ? 1 : 0;
  LayOutMatchMap((session & 0x80) != 0);
  const std::set<std::string> before = Entries();

  TransferModel transfer;
  int playFrames = 0;
  for (int i = 0; i < MAX_FRAMES && !in.Empty(); ++i) {
    const std::uint8_t control = in.Byte();
    const auto kind = static_cast<BYTE>(in.Byte());
    const std::string payload = in.Bytes(in.U16());
    const int slot = host ? 1 + (control & 3) % 3 : 0;
    const auto* bytes = reinterpret_cast<const BYTE*>(payload.data());
    const auto length = static_cast<DWORD>(payload.size());
    if (!host && length >= 1) {
      if (kind == MSG_MAP_NAME) transfer.Name(bytes, length);
      if (kind == MSG_MAP_LINE) transfer.Line(bytes, length);
    }
    HandleNetMessage(kind, bytes, length, slot);
    if ((control & 4) != 0 && playFrames < MAX_PLAY_FRAMES && netInGame == 1) {
      const auto keys = static_cast<std::uint16_t>(control >> 3);
      playFrames += RunPlayFrames(1, &keys, 1);
      menuMode = 0;
    }
  }

  CloseReceivedMapFile();
  for (const auto& [file, lines] : transfer.files) {
    FUZZ_CHECK(ReadWholeFile(FuzzWorkDir() / file) == lines, "the received level file " + file +
                                                                  " does not hold the lines sent");
  }
  CheckWorkDir(before);
  return 0;
}

void MessagesSeeds(FuzzSeeds& out) {
  auto frame = [](FuzzInputWriter& w, int control, int kind, const std::string& payload) {
    w.Byte(control).Byte(kind).U16(static_cast<int>(payload.size())).Text(payload);
  };
  auto ints = [](std::initializer_list<std::int32_t> values) {
    FuzzInputWriter w;
    for (std::int32_t v : values) w.I32(v);
    return w.bytes();
  };
  auto text = [](const std::string& t, std::int32_t sender) {
    std::string record = t.substr(0, 79);
    record.resize(80, '\0');
    FuzzInputWriter w;
    w.Text(record).I32(sender);
    return w.bytes();
  };

  // A client joins: the host's options, colours, names and slot, the
  // welcome, the setups, the map name and the whole map, then the game
  // starts and play goes on with moves and digs of the others.
  {
    FuzzInputWriter w;
    w.Byte(0x02 | 0x08);  // a client in slot 1, player 2 connected
    for (const char* command : {"/mi 1", "/re 1", "/se 1", "/turbo 0", "/rope 0", "/dark 2", "/color 0 is 3",
                                "/na 0 is Host", "/whom 1"}) {
      frame(w, 0, MSG_TEXT, text(command, 0));
    }
    frame(w, 0, MSG_WELCOME, std::string(1, '\0'));
    for (int slot = 1; slot <= 4; ++slot) {
      PlayerSetupRecord setup{};
      setup.playerKillLimit = 3;
      setup.lives = 2;
      setup.horizontalBombs = 1;
      setup.hillCaptureLimit = slot == 1 ? 2 : 0;
      unsigned char bytes[PLAYER_SETUP_BYTES];
      EncodePlayerSetup(setup, bytes);
      frame(w, 0, MSG_PLAYER_SETUP, std::string(reinterpret_cast<char*>(bytes), sizeof(bytes)) + ints({slot}));
    }
    frame(w, 0, MSG_MAP_NAME, std::string("Arena") + '\0');
    std::istringstream map(ReadWholeFile(ShippedDataDir() / "myLevels" / "Twin Towers.txt"));
    std::string line;
    while (std::getline(map, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      frame(w, 0, MSG_MAP_LINE, line + '\0');
    }
    frame(w, 0, MSG_GAME_PHASE, ints({1}));
    frame(w, 4, MSG_GAME_PHASE, ints({0}));
    frame(w, 4 | (2 << 3), MSG_MOVE_TARGET, ints({200, 1000, 180, 96, 0}));
    frame(w, 4, MSG_HOLE_DUG, ints({96, 144, 1, 0}));
    frame(w, 4, MSG_BOMB_DROPPED, ints({64, 128, 0, 3, 0}));
    frame(w, 4, MSG_ENEMY_STATE, ints({-1, 200, 160, 176, 2, 10}));
    frame(w, 4, MSG_HILL_STATE, ints({0, 10, 128, 256}));
    frame(w, 4, MSG_FLAG_STATE, ints({11, 300, 64}));
    frame(w, 4, MSG_KILL, ints({3, KILL_BY_PLAYER, 0}));
    frame(w, 4, MSG_POWERUP, ints({0, 4, 0, 0}));
    frame(w, 4, MSG_MATCH_RESULT, ints({12}));
    frame(w, 0, MSG_QUIT_NOTICE, ints({1, 0}));
    out.push_back({"client-joins-and-plays", w.bytes()});
  }
  // A host hears from its clients.
  {
    FuzzInputWriter w;
    w.Byte(0x01 | 0x08 | 0x10);  // host, players 2 and 3 connected
    frame(w, 1, MSG_TEXT, text("/na 1 is Bob", 1));
    frame(w, 2, MSG_TEXT, text("Player 2: hello /dead 3", 2));
    frame(w, 1 | 4, MSG_MOVE_TARGET, ints({300, 1000, 280, 64, 1}));
    frame(w, 2 | 4, MSG_ROPE_CAUGHT, ints({320, 64, 160, 2}));
    frame(w, 1, MSG_HATCHET_THROWN, ints({1, 300, 64, 1}));
    frame(w, 2, MSG_HILL_STATE, ints({0, 2, 128, 256}));
    frame(w, 1, MSG_FLAG_STATE, ints({5, 300, 64}));
    frame(w, 1 | 4, MSG_GOLD_EVENT, ints({2, 64, 32}));
    frame(w, 2, MSG_MATCH_RESULT, ints({6}));
    frame(w, 1, MSG_QUIT_NOTICE, ints({1, 1}));
    frame(w, 1, MSG_BOMB_IGNITE, ints({0}));
    out.push_back({"host-hears-clients", w.bytes()});
  }
}

}  // namespace fuzz
