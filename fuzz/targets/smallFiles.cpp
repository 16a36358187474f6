// The small text files the game reads: "serverLocation.txt" (its first
// line, at most 511 characters), "lastlogin.txt" (its first word, at most
// 79), "currentversion.txt" (a number) and "newDownloads.txt" (its lines).
// Each reads as it is written; then the name is used as the game uses it:
// on the login panel, and percent-encoded for a request, which leaves only
// letters, digits and percent signs.
//
// Input: three lengths of 16 bits (the server location, the last login,
// the current version), those files in order, then the download list.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>
#include <string>

#include "app/startup.h"
#include "common/session.h"
#include "fuzz/fuzzGame.h"
#include "fuzz/fuzzInput.h"
#include "fuzz/fuzzTargets.h"
#include "online/login.h"
#include "online/loginPanel.h"
#include "online/updates.h"
#include "online/webServices.h"

namespace fuzz {

namespace {

std::string CString(const std::string& text) { return text.substr(0, std::min(text.size(), text.find('\0'))); }

std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, std::min(text.size(), text.find('\n')));
  if (line.size() < text.size() && !line.empty() && line.back() == '\r') line.pop_back();
  return CString(line.substr(0, 511));
}

std::string FirstWord(const std::string& text) {
  std::istringstream in(text);
  std::string word;
  in >> word;
  return CString(word).substr(0, 79);
}

int Lines(const std::string& text) {
  int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  if (!text.empty() && text.back() != '\n') ++lines;
  return lines;
}

}  // namespace

int FuzzSmallFiles(const std::uint8_t* data, std::size_t size) {
  ResetForInput();
  FuzzInput in(data, size);
  const std::size_t locationLength = in.U16();
  const std::size_t loginLength = in.U16();
  const std::size_t versionLength = in.U16();
  const std::string location = in.Bytes(locationLength);
  const std::string login = in.Bytes(loginLength);
  const std::string version = in.Bytes(versionLength);
  const std::string downloads = in.Rest();
  WriteWholeFile("serverLocation.txt", location);
  WriteWholeFile("lastlogin.txt", login);
  WriteWholeFile("currentversion.txt", version);
  WriteWholeFile("newDownloads.txt", downloads);

  ReadServerLocation();
  FUZZ_CHECK(std::string(serverBase) == FirstLine(location), "the server location read is \"" + std::string(serverBase) + "\"");
  ReadLastLoginName();
  FUZZ_CHECK(std::string(loginName) == FirstWord(login), "the last login read is \"" + std::string(loginName) + "\"");
  int expectedVersion = 0;
  {
    std::istringstream number(version);
    if (!(number >> expectedVersion)) expectedVersion = 0;
  }
  FUZZ_CHECK(ReadCurrentVersion() == expectedVersion, "the installed version read differs");
  FUZZ_CHECK(CountNewDownloads() == Lines(downloads) / 2, "the downloads counted differ from the list's lines");

  DrawLoginPanel(50, 250);
  FUZZ_CHECK(std::strncmp(playerNames[0], loginName, sizeof(loginName)) == 0, "the panel did not name player 1");
  const std::string encoded = EncodeWebText(loginName);
  FUZZ_CHECK(std::all_of(encoded.begin(), encoded.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '%'; }),
             "the encoded name holds \"" + encoded + "\"");
  return 0;
}

void SmallFilesSeeds(FuzzSeeds& out) {
  auto input = [](const std::string& location, const std::string& login, const std::string& version,
                  const std::string& downloads) {
    FuzzInputWriter w;
    w.U16(static_cast<int>(location.size())).U16(static_cast<int>(login.size())).U16(static_cast<int>(version.size()));
    return w.Text(location + login + version + downloads).bytes();
  };
  ResetForInput();
  // Start-up writes the server location; the login panel the last login.
  WriteServerLocation();
  const std::string location = ReadWholeFile("serverLocation.txt");
  std::strcpy(loginName, "Digger42");
  WriteLastLoginName();
  const std::string login = ReadWholeFile("lastlogin.txt");
  out.push_back({"written", input(location, login, "3\r\n", "a.zip\r\nAdds a.\r\nb.zip\r\nAdds b.\r\n")});
  out.push_back({"odd-lines", input("http://10.0.0.1/\r\nsecond line", "  spaced name\r\n", "x", "one\ntwo\nthree")});
  out.push_back({"empty", input("", "", "", "")});
}

}  // namespace fuzz
