// The services of the maker's web server: login, the list of hosted games
// and the registration of this machine's hosted game.
#pragma once

#include <string>
#include <string_view>

// One hosted game of the list.
struct HostedGameEntry {
  char address[80];  // the host's address text as the server sent it
  char name[80];     // the host's computer name
};

// The list of the last fetch that found a game (null before any did), and
// how many of its entries are filled.
extern HostedGameEntry* hostedGames;
extern int hostedGameCount;

// Text for a web request: letters and digits pass, every other byte becomes
// '%' and two upper-case hexadecimal digits.
std::string EncodeWebText(std::string_view text);

// Logs in with loginName and loginPassword; 1 when the server accepted them,
// else 0. Clears hostedGameCount.
int LogInToServer();
// Rebuilds hostedGames and hostedGameCount from the server's list; a list
// without a game keeps the earlier one.
void FetchHostedGames();
// Registers this machine (hostAddressText, hostName) as a host.
void RegisterHostedGame();

// The hosted-games list freed.
void ResetWebServices();
