#include "online/webServices.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "levels/textFile.h"
#include "multiplayer/transport.h"
#include "online/login.h"
#include "online/webClient.h"

HostedGameEntry* hostedGames = nullptr;
int hostedGameCount = 0;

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
  return std::string_view(field, strnlen(field, N));
}

bool IsAsciiLetterOrDigit(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::string EncodeWebText(std::string_view text) {
  static const char hexDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char ch : text) {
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
    ReadReplyWord(in, word);
    ReadReplyWord(in, word);
    ++hostedGameCount;
  }
  if (hostedGameCount == 0) return;

  delete[] hostedGames;
  // Zeroed, so an entry the list ends before is empty rather than garbage.
  hostedGames = new HostedGameEntry[hostedGameCount < 2 ? 2 : hostedGameCount]();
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

void ResetWebServices() {
  delete[] hostedGames;
  hostedGames = nullptr;
  hostedGameCount = 0;
}
