// The join panel of the main menu's join page: the hosted games fetched
// from the web service, five to a page, and the Direct Connect field with
// its GO! button. Choosing a game starts the client's connect attempt.
#pragma once

constexpr int JOIN_ROWS_PER_PAGE = 5;
constexpr int DIRECT_IP_SIZE = 120;
constexpr int DIRECT_IP_MAX = 16;  // characters typing may reach

extern int hostedGamesPage;                  // page of five games shown
extern char directIpText[DIRECT_IP_SIZE];   // the Direct Connect address

// One frame of the join panel at screen (x, y): draws it into backSurface,
// takes clicks and typing, and ends with the join page's chat log.
void DrawJoinGamePanel(int x, int y);

// The first page, an empty address.
void ResetJoinPanel();
