// The web server's replies, served by the loopback test server with any
// status and cut into any pieces: the login, the hosted-games list (shown
// on the join page), the update check, and the registration of a hosted
// game. A success's body is
// saved as text (each line feed as CR LF) and a failure's is not saved at
// all; the login's answer, the games listed and the update offered are
// those the saved words say; and what the game sends carries the texts it
// puts in percent-encoded.
//
// Input: byte 0: the service (login, games, update check, registration);
// byte 1: the status; byte 2: the number of pieces (0-7); that many piece
// sizes of 16 bits; byte: the installed downloads; then the body (for the
// registration, its first 79 bytes are also the computer's name).
#include <algorithm>
#include <cctype>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzzGame.h"
#include "fuzz/fuzzInput.h"
#include "fuzz/fuzzTargets.h"
#include "host/testing/httpTestServer.h"
#include "levels/textFile.h"
#include "multiplayer/joinPanel.h"
#include "multiplayer/transport.h"
#include "online/login.h"
#include "online/updates.h"
#include "online/webClient.h"
#include "online/webServices.h"

namespace fuzz {

namespace {

constexpr int STATUSES[] = {200, 200, 201, 202, 301, 404, 500, 503};
constexpr std::size_t MAX_PIECES = 7;

host::HttpTestServer& Server() {
  static auto* server = new host::HttpTestServer;
  return *server;
}

std::string AsText(const std::string& body) {
  std::string out;
  for (char c : body) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  std::string word;
  while (in >> word) words.push_back(word.substr(0, 499));
  return words;
}

int ExpectedLogin(const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    if (word == "LOGINOK") return 1;
    if (word == "BADPASSWORD") return 0;
  }
  return 0;
}

void CheckGames(const std::vector<std::string>& words) {
  std::vector<std::pair<std::string, std::string>> games;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] != "SERVERLOCAL") continue;
    // Each kept as a text of at most 79 characters, up to a NUL it holds.
    auto field = [&words](std::size_t at) {
      return at < words.size() ? words[at].substr(0, std::min(words[at].find('\0'), std::size_t{79})) : std::string();
    };
    games.push_back({field(i + 1), field(i + 2)});
    i += 2;
  }
  FUZZ_CHECK(hostedGameCount == static_cast<int>(games.size()), "the list counts " + std::to_string(hostedGameCount) +
                                                                     " games for " + std::to_string(games.size()));
  if (games.empty()) {
    FUZZ_CHECK(hostedGames == nullptr, "a list without games replaced the (empty) earlier list");
    return;
  }
  for (std::size_t i = 0; i < games.size(); ++i) {
    FUZZ_CHECK(games[i].first == hostedGames[i].name && games[i].second == hostedGames[i].address,
               "game " + std::to_string(i) + " is listed as " + hostedGames[i].name + " at " + hostedGames[i].address);
  }
}

int CountLines(const std::string& text) {
  if (text.empty()) return 0;
  int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  if (text.back() != '\n') ++lines;
  return lines;
}

bool PlainEncoded(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '%'; });
}

}  // namespace

int FuzzWebReplies(const std::uint8_t* data, std::size_t size) {
  ResetForInput();
  FuzzInput in(data, size);
  const int service = in.Byte() % 4;
  const int status = STATUSES[in.Byte() % 8];
  std::vector<std::size_t> pieces;
  const std::size_t pieceCount = in.Byte() % (MAX_PIECES + 1);
  for (std::size_t i = 0; i < pieceCount; ++i) pieces.push_back(in.U16() % 512 + 1);
  const int installed = in.Byte();
  const std::string body = in.Rest();

  host::HttpTestServer& server = Server();
  FUZZ_CHECK(server.port() != 0, "the test server does not listen");
  const std::string host = server.HostAndPort();
  CopyText(webServerHost, sizeof(webServerHost), host.c_str());
  CopyText(webServerBase, sizeof(webServerBase), ("http://" + host + "/").c_str());
  WriteWholeFile("serverLocation.txt", webServerBase);
  WriteWholeFile("currentversion.txt", std::to_string(installed));
  if (status == 200) {
    server.AddReply(body, pieces);
  } else {
    server.AddStatusReply(status, body);
  }
  const bool success = status >= 200 && status < 300;
  const std::string saved = success ? AsText(body) : std::string();
  const std::vector<std::string> words = Words(saved);

  switch (service) {
    case 0: {
      CopyText(loginName, sizeof(loginName), "Fuzz Tester");
      CopyText(loginPassword, sizeof(loginPassword), "pass&word=1");
      const int result = LogInToServer();
      FUZZ_CHECK(ReadWholeFile("myLogin.txt") == saved, "the saved login reply differs from the reply");
      FUZZ_CHECK(result == ExpectedLogin(words), "the login answered " + std::to_string(result));
      const std::vector<host::HttpTestRequest> requests = server.Requests();
      FUZZ_CHECK(!requests.empty() && requests.back().target == "/p_gameLogin.php?vLogin=Fuzz%20Tester&vPassword=pass%26word%3D1",
                 "the login asked for another address");
      break;
    }
    case 1:
      FetchHostedGames();
      FUZZ_CHECK(ReadWholeFile("myGames.txt") == saved, "the saved games list differs from the reply");
      CheckGames(words);
      // The join page shows the list, every page of it (no row is chosen:
      // the cursor stays off the panel).
      for (hostedGamesPage = 0; hostedGamesPage * JOIN_ROWS_PER_PAGE < hostedGameCount || hostedGamesPage == 0;
           ++hostedGamesPage) {
        DrawJoinGamePanel(250, 210);
      }
      break;
    case 2: {
      CheckForUpdates();
      FUZZ_CHECK(ReadWholeFile("newDownloads.txt") == saved, "the saved download list differs from the reply");
      const bool offered = !saved.empty() && CountLines(saved) / 2 > installed;
      FUZZ_CHECK(updateAvailable == (offered ? 1 : 0), "the update check offers " + std::to_string(updateAvailable));
      break;
    }
    default: {
      CopyText(hostAddressText, sizeof(hostAddressText), "192.168.1.20");
      CopyText(hostName, sizeof(hostName), body.c_str());
      RegisterHostedGame();
      const std::vector<host::HttpTestRequest> requests = server.Requests();
      FUZZ_CHECK(!requests.empty(), "the registration sent nothing");
      if (requests.empty()) break;
      const std::string& form = requests.back().body;
      const std::string prefix = "vName=192.168.1.20&cName=";
      FUZZ_CHECK(form.compare(0, prefix.size(), prefix) == 0 && PlainEncoded(form.substr(prefix.size())),
                 "the registration's form is \"" + form + "\"");
      break;
    }
  }
  return 0;
}

void WebRepliesSeeds(FuzzSeeds& out) {
  auto input = [](int service, int status, std::vector<int> pieces, int installed, const std::string& body) {
    FuzzInputWriter w;
    w.Byte(service).Byte(status).Byte(static_cast<int>(pieces.size()));
    for (int piece : pieces) w.U16(piece - 1);
    return w.Byte(installed).Text(body).bytes();
  };
  out.push_back({"login-ok", input(0, 0, {}, 0, "Welcome back\nLOGINOK\n")});
  out.push_back({"login-bad", input(0, 0, {3, 40}, 0, "BADPASSWORD LOGINOK")});
  out.push_back({"login-error-page", input(0, 5, {}, 0, "<html>Not Found LOGINOK</html>")});
  out.push_back({"games", input(1, 0, {150, 150},
                                0, "Games:\nSERVERLOCAL Alpha 10.0.0.2\nSERVERLOCAL Beta-PC 192.168.0.7\nend\n")});
  out.push_back({"one-game", input(1, 1, {}, 0, "SERVERLOCAL Lonely 127.0.0.1")});
  out.push_back({"updates", input(2, 0, {150}, 3, "a.zip\nAdds a.\nb.zip\nAdds b.\nc.zip\nAdds c.\nd.zip\nAdds d.\n")});
  out.push_back({"no-updates", input(2, 0, {}, 3, "a.zip\nAdds a.\nb.zip\nAdds b.\nc.zip\nAdds c.")});
  out.push_back({"register", input(3, 0, {}, 0, "HOST-PC & co")});
}

}  // namespace fuzz
