// The match lobby, the main menu's page on which a multiplayer match is set
// up and started: the per-player table of goals and starting stock, the
// match options, the level, the players with their colours, the presets
// tab, the buttons that host, send changed settings and begin the game, and
// a client's view of the level-file transfer. Its two widgets, the spin box
// and the check box, are here too.
#pragma once

struct PlayerSetupRecord;

// The frames before a spin box or check box takes another click are
// lobbyClickDelay, which the controls panel shares (frontend/controlsPanel).
// The last Launch Host could not listen; the lobby says so until the next
// one succeeds or the lobby is left.
extern int hostStartFailed;

// Draws a spin box at screen (x, y) and applies clicks on its arrows to
// *value: a press steps once, again 49 frames later, then every 11 frames;
// nothing while the settings are locked. A step never overflows. Returns 0.
int DrawSpinBox(int x, int y, int* value);
// Draws a check box at screen (x, y) and toggles *flag on a click (0
// becomes 1, anything else 0); nothing while the settings are locked.
void DrawCheckBox(int x, int y, int* flag);

// The lobby's ranges for one setup: the limits and stock 0-100 wrapping,
// the flag time in whole minutes 0-100 (out of range: 0), ropes 0-3 and
// gas cans and extra enemies 0-4 wrapping. The flag time is cut to whole
// minutes.
void WrapSetupValues(PlayerSetupRecord& setup);

// One frame of the lobby. Returns 0.
int RunMatchLobbyScreen();

// No failed start shown, no click delay.
void ResetLobby();
