// "playerinfo.dat": the banked gold and the cheat states. The input is the
// file. Whatever it holds, the gold read is never negative nor more than a
// field stores, and fields the file is too short for keep their values;
// what was read is written back by the game's writer as 160 bytes and reads
// back the same (every value that fits the field's nine characters); the
// shop then draws the states, and a purchase the gold allows spends the
// price and is saved.
#include <cstdio>
#include <cstring>
#include <string>

#include "common/cheatStates.h"
#include "frontend/cheats.h"
#include "frontend/cheatsShop.h"
#include "frontend/localFiles.h"
#include "fuzz/fuzzGame.h"
#include "fuzz/fuzzTargets.h"

namespace fuzz {

namespace {

bool FitsField(int value) { return value >= -99999999 && value <= 999999999; }

struct Banked {
  int gold;
  int cheats[CHEAT_COUNT];
  static Banked Now() {
    Banked b{};
    b.gold = goldAvailable;
    std::memcpy(b.cheats, cheatStates, sizeof(b.cheats));
    return b;
  }
};

void LoadFresh() {
  ResetCheatStates();
  LoadPlayerInfo();
}

void CheckReadsBack(const Banked& read) {
  SavePlayerInfo();
  FUZZ_CHECK(ReadWholeFile(PLAYER_INFO_FILE).size() == 160, "the writer did not write 160 bytes");
  LoadFresh();
  FUZZ_CHECK(goldAvailable == read.gold, "gold reads back as " + std::to_string(goldAvailable) + ", written " +
                                             std::to_string(read.gold));
  for (int i = 0; i < CHEAT_COUNT; ++i) {
    if (!FitsField(read.cheats[i])) continue;
    FUZZ_CHECK(cheatStates[i] == read.cheats[i], "cheat " + std::to_string(i) + " reads back as " +
                                                     std::to_string(cheatStates[i]) + ", written " +
                                                     std::to_string(read.cheats[i]));
  }
}

}  // namespace

int FuzzPlayerInfo(const std::uint8_t* data, std::size_t size) {
  ResetForInput();
  const std::string file(reinterpret_cast<const char*>(data), size);
  WriteWholeFile(PLAYER_INFO_FILE, file);
  goldAvailable = 0;
  LoadFresh();
  FUZZ_CHECK(goldAvailable >= 0 && goldAvailable <= GOLD_MAX, "gold read as " + std::to_string(goldAvailable));
  if (size < PLAYER_INFO_FIELD_SIZE) FUZZ_CHECK(goldAvailable == 0, "gold read from a file too short for it");
  for (int i = 0; i < CHEAT_COUNT; ++i) {
    if (static_cast<std::size_t>(PLAYER_INFO_FIELD_SIZE) * (i + 2) > size) {
      FUZZ_CHECK(cheatStates[i] == CHEAT_NOT_BOUGHT, "cheat " + std::to_string(i) + " read from beyond the file");
    }
  }
  const Banked read = Banked::Now();
  CheckReadsBack(read);

  RunCheatsShop();
  const int id = size > 0 ? data[size - 1] % CHEAT_COUNT : 0;
  if (cheatStates[id] == CHEAT_NOT_BOUGHT && goldAvailable >= CHEAT_COSTS[id]) {
    const int before = goldAvailable;
    BuyCheat(id);
    FUZZ_CHECK(goldAvailable == before - CHEAT_COSTS[id], "a purchase did not spend the price");
    FUZZ_CHECK(cheatStates[id] == CHEAT_OFF, "a bought cheat is not off");
    const Banked bought = Banked::Now();
    LoadFresh();
    FUZZ_CHECK(goldAvailable == bought.gold && cheatStates[id] == CHEAT_OFF, "a purchase was not saved");
  }
  return 0;
}

void PlayerInfoSeeds(FuzzSeeds& out) {
  ResetForInput();
  ResetCheatStates();
  goldAvailable = 1234;
  SavePlayerInfo();
  out.push_back({"written-1234-none-bought", ReadWholeFile(PLAYER_INFO_FILE)});

  goldAvailable = 5000;
  for (int i = 0; i < CHEAT_COUNT; ++i) cheatStates[i] = i % 3 - 1;
  SavePlayerInfo();
  out.push_back({"written-5000-mixed", ReadWholeFile(PLAYER_INFO_FILE) + std::string(1, '\x05')});

  goldAvailable = 999999999;
  for (int& state : cheatStates) state = CHEAT_ON;
  SavePlayerInfo();
  out.push_back({"written-most-gold-all-on", ReadWholeFile(PLAYER_INFO_FILE)});
  out.push_back({"short", ReadWholeFile(PLAYER_INFO_FILE).substr(0, 37)});
}

}  // namespace fuzz
