/*
 * Builds requests to the web server as strings from the global login, session and match state, and
 * reads the replies word by word from text files. A GET opens internetSession first, since
 * OpenHttpUrl works on it, and parses the reply only after DownloadToFile has written and closed
 * the file. Posts go through PostWebForm and bring back no result. Login, password, host and
 * player names pass FieldText and then EncodeWebText, so a character such as '&' in them cannot
 * start a new field.
 */
#include "online/webServices.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "common/match.h"
#include "common/session.h"
#include "game/actor.h"
#include "host/timer.h"
#include "levels/level.h"
#include "levels/textFile.h"
#include "multiplayer/transport.h"
#include "online/login.h"
#include "online/webClient.h"

// Owned here and allocated with new[]. It can outlive its count: a login or an empty fetch sets
// hostedGameCount to 0 and leaves the array in place, so loops must go by the count, not by this
// pointer.
HostedGameEntry* hostedGames = nullptr;
int hostedGameCount = 0;
char matchTimeText[20] = "";

namespace {

// Reply files are read as words; a word longer than this is cut and the
// rest of it skipped.
constexpr std::size_t REPLY_WORD_MAX = 499;

bool ReadReplyWord(std::istream& in, std::string& word) {
  if (!(in >> word)) return false;
  if (word.size() > REPLY_WORD_MAX) word.resize(REPLY_WORD_MAX);
  return true;
}

// The text of a fixed char field, never reading past its end.
template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
  // strnlen stops at the end of the array, so a field filled to its last byte needs no terminator.
  return std::string_view(field, strnlen(field, N));
}

// Plain ASCII ranges rather than isalnum, whose answer depends on the locale.
bool IsAsciiLetterOrDigit(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::string EncodeWebText(std::string_view text) {
  static const char hexDigits[] = "0123456789ABCDEF";
  std::string out;
  // The worst case is three characters for each byte, so the appends below never reallocate.
  out.reserve(text.size() * 3);
  for (char ch : text) {
    // Unsigned before the shift: the byte 0xE9 gives the digits 14 and 9, thus "%E9", while a
    // negative char would index outside hexDigits.
    const unsigned char c = static_cast<unsigned char>(ch);
    if (IsAsciiLetterOrDigit(c)) {
      out += ch;
    } else {
      out += '%';
      out += hexDigits[c >> 4];
      out += hexDigits[c & 0x0F];
    }
  }
  return out;
}

// The first verdict word in the reply decides. A reply with neither word, an empty one included,
// counts as a refusal. DownloadToFile truncates "myLogin.txt" first, so an earlier reply is not
// read again.
int LogInToServer() {
  internetSession = InternetOpenA("Mozilla", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  hostedGameCount = 0;
  std::string url = std::string(webServerBase) + "p_gameLogin.php?vLogin=" +
                    EncodeWebText(FieldText(loginName)) + "&vPassword=" +
                    EncodeWebText(FieldText(loginPassword));
  DownloadToFile(OpenHttpUrl(url.c_str(), true), "myLogin.txt");
  // The address carries the password: leave no copy of it in memory.
  std::fill(url.begin(), url.end(), '\0');

  std::ifstream in;
  OpenTextForReading(in, "myLogin.txt");
  std::string word;
  while (ReadReplyWord(in, word)) {
    if (word == "LOGINOK") return 1;
    if (word == "BADPASSWORD") return 0;
  }
  return 0;
}

// Reads the saved list twice: once to count the games and size the array, once to fill it. A game
// is the word "SERVERLOCAL" followed by its name and its address.
void FetchHostedGames() {
  internetSession = InternetOpenA("Quenmarl", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  hostedGameCount = 0;
  const std::string url = std::string(webServerBase) + "getGames.php";
  DownloadToFile(OpenHttpUrl(url.c_str(), false), "myGames.txt");

  std::ifstream in;
  OpenTextForReading(in, "myGames.txt");
  std::string word;
  while (ReadReplyWord(in, word)) {
    if (word != "SERVERLOCAL") continue;
    // Skips name and address, so that a game named like the marker is not counted twice. The
    // second pass consumes the same words.
    ReadReplyWord(in, word);
    ReadReplyWord(in, word);
    ++hostedGameCount;
  }
  if (hostedGameCount == 0) return;

  delete[] hostedGames;
  // Zeroed, so an entry the list ends before is empty rather than garbage.
  hostedGames = new HostedGameEntry[hostedGameCount < 2 ? 2 : hostedGameCount]();
  // The first pass ran into the end of the file; without clearing that state, the seek and the
  // reads after it would fail.
  in.clear();
  in.seekg(0);
  int entry = 0;
  while (entry < hostedGameCount && ReadReplyWord(in, word)) {
    if (word != "SERVERLOCAL") continue;
    if (ReadReplyWord(in, word)) CopyText(hostedGames[entry].name, sizeof(hostedGames[entry].name), word.c_str());
    if (ReadReplyWord(in, word)) {
      CopyText(hostedGames[entry].address, sizeof(hostedGames[entry].address), word.c_str());
    }
    ++entry;
  }
}

void RegisterHostedGame() {
  const std::string body = "vName=" + std::string(FieldText(hostAddressText)) + "&cName=" +
                           EncodeWebText(FieldText(hostName));
  PostWebForm("p_ip.php", body.c_str());
}

// The first format puts a zero before a single-digit remainder: 125 seconds are 2 and 5, giving
// "2:05", while 754 give "12:34".
void FormatMatchTime(unsigned long seconds, char (&text)[20]) {
  std::snprintf(text, sizeof(text), seconds % 60 < 10 ? "%lu:0%lu" : "%lu:%lu", seconds / 60,
                seconds % 60);
}

void UploadMatchStats() {
  if (localPlayerIndex < 0 || localPlayerIndex > 3) return;
  const MatchStats& s = matchStats[localPlayerIndex];
  const PlayerSetupRecord& o = playerSetups[localPlayerIndex];
  ShowProgressBox("Updating Statistics...");

  const auto number = [](long long value) { return std::to_string(value); };
  std::string body = localWon == 1 ? "res=win" : "res=loss";
  body += "&pk=" + number(s.playerKills);
  body += "&pd=" + number(s.deathsByPlayers);
  body += "&ek=" + number(s.enemyKills);
  body += "&ed=" + number(s.deathsByEnemies);
  body += "&sk=" + number(s.selfKills);
  // Whole units of 75 ticks, the rest dropped: 149 ticks are sent as 1.
  body += "&ck=" + number(s.flagTicks / 75);
  body += "&ik=" + number(s.hillCaptures);
  body += "&gf=" + number(s.goldFound);
  body += "&name=" + EncodeWebText(FieldText(loginName));
  body += "&op=";
  for (int p = 0; p < 4; ++p) {
    if (p == localPlayerIndex || players[p].connected != 1) continue;
    // Each name is followed by a comma, the last one too. A comma inside a name has become "%2C",
    // so it cannot split the list.
    body += EncodeWebText(FieldText(playerNames[p])) + ",";
  }
  // The setup as the server keeps it; the turbo switch is reported as the
  // game always has, set only for the value 2.
  const long long settings[20] = {
      o.playerKillLimit, o.enemyKillLimit, o.selfKillLimit,   o.totalKillLimit,
      o.enemyDeathLimit, o.bombKillLimit,  o.goldLimit,       o.hillCaptureLimit,
      o.flagTimeLimit / 75, o.lives,       o.horizontalBombs, o.verticalBombs,
      o.ropes,           o.gasCans,        o.requireAllLimits, loadMapItems,
      respawnItems,      infiniteRopes,    o.turbo == 2 ? 1 : 0, level.nightOn,
  };
  // The values carry no names and are told apart by position alone, so the order in the array is
  // part of the request format.
  body += "&set=";
  for (int i = 0; i < 20; ++i) {
    if (i > 0) body += "|";
    body += number(settings[i]);
  }
  // Unsigned subtraction stays right when the millisecond timer wraps past its 32-bit limit during
  // the match.
  const DWORD elapsed = timeGetTime() - matchStartTime;
  FormatMatchTime(elapsed / 1000, matchTimeText);
  body += "&tm=";
  body += matchTimeText;
  PostWebForm("p_updateStats.php", body.c_str());
}

void ResetWebServices() {
  delete[] hostedGames;
  hostedGames = nullptr;
  hostedGameCount = 0;
  matchTimeText[0] = '\0';
}
