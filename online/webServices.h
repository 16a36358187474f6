// The services of the maker's web server: login, the list of hosted games,
// the registration of this machine's hosted game and the statistics of a
// finished match.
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

// The time the last upload reported, "m:ss".
extern char matchTimeText[20];

// Whole seconds as minutes and two-digit seconds ("2:05", "10:00").
void FormatMatchTime(unsigned long seconds, char (&text)[20]);

// Sends the local player's result of the match that has just ended: its
// counters, the opponents' names, its setup and the time played since
// matchStartTime. The callers upload only while logged in, after flushing
// the send queue.
void UploadMatchStats();

// The hosted-games list freed, no match time.
void ResetWebServices();
