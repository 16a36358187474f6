/*
 * Draws and runs the match lobby one frame at a time. RunMatchLobbyScreen counts down the click
 * delay and welcomes waiting clients, then calls the pieces in order; each draws itself and
 * handles the cursor at once, so a change made by one is seen by those after it. Spin boxes and
 * check boxes share lobbyClickDelay, which paces a held button and, while settingsEditable is 0,
 * keeps them from acting. A hosted session goes from LaunchHost through ToggleSettings, which
 * sends accepted changes to the clients, to BeginGame, which loads the level and sends it out;
 * RunDisconnect closes it.
 */
#include "multiplayer/lobby.h"

#include <climits>
#include <cstdio>

#include "common/match.h"
#include "common/modes.h"
#include "common/netMessages.h"
#include "common/session.h"
#include "frontend/characterSprite.h"
#include "frontend/controlsPanel.h"
#include "frontend/mainMenu.h"
#include "game/actor.h"
#include "host/timer.h"
#include "levels/level.h"
#include "levels/levelList.h"
#include "multiplayer/chat.h"
#include "multiplayer/hills.h"
#include "multiplayer/presets.h"
#include "multiplayer/session.h"
#include "multiplayer/transport.h"
#include "online/webServices.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/text.h"

// Set when StartHost fails; cleared by a later success or by leaving for the main menu. The
// failure line shows only while there is no session.
int hostStartFailed = 0;

namespace {

constexpr DWORD AVAILABLE = 0x0C80;    // dark green: a button that acts
constexpr DWORD UNAVAILABLE = 0xB000;  // dark red: a button that does not
constexpr DWORD ORANGE = 0xFB80;
constexpr DWORD LIMIT_SET = 0x8000;
constexpr DWORD GREEN = 0x1FE0;
constexpr DWORD YELLOW = 0xFFE0;
constexpr DWORD RED = 0xF800;
constexpr DWORD WHITE = 0xFFFF;
constexpr DWORD BLUE = 0x00FF;

// A click is taken, then again after this many frames, then every
// CLICK_REPEAT - 1 frames while the button is held.
constexpr int CLICK_DELAY = 50;
constexpr int CLICK_REPEAT = 12;

constexpr int TICKS_PER_MINUTE = 75 * 60;
constexpr int SETUP_MAX = 100;
constexpr int ROPES_MAX = 3;
constexpr int GAS_CANS_MAX = 4;
constexpr int EXTRA_ENEMIES_MAX = 4;
constexpr int SKIN_LAST = SKIN_COUNT - 1;

// The cells of the progress row that lie on the screen: cell c starts at
// x 101 + 16c, two lines a cell.
constexpr int PROGRESS_LINES_SHOWN = 2 * ((800 - 101) / 16 + 1);

void (*const skinLoaders[4])(int) = {LoadPlayer1Skin, LoadPlayer2Skin, LoadPlayer3Skin,
                                     LoadPlayer4Skin};

// The right and bottom edges are outside, so touching rectangles never both hold the cursor: at y
// + 12 a spin box's lower arrow is hit and its upper one is not.
bool CursorIn(int left, int top, int right, int bottom) {
  return cursorX >= left && cursorX < right && cursorY >= top && cursorY < bottom;
}

bool LeftDown() { return mouseState.rgbButtons[0] != 0; }
bool RightDown() { return mouseState.rgbButtons[1] != 0; }

int Saturate(long long value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// Below `low` gives `high`, above `high` gives `low`.
void Wrap(std::int32_t& value, int low, int high) {
  // With bounds 0 and 100, a step down from 0 gives -1 and so 100, and a step up from 100 gives
  // 101 and so 0.
  if (value < low) {
    value = high;
  } else if (value > high) {
    value = low;
  }
}

bool AnyClientConnected() {
  return players[1].connected != 0 || players[2].connected != 0 || players[3].connected != 0;
}

bool InSession() { return netInGame == 1; }
bool IsHost() { return netIsHost == 1; }

// One arrow of a spin box: the cell (x, y, x + 12, y + 12) showing the
// image's arrow at (32, imageTop).
void RunSpinArrow(int x, int y, int imageTop, int step, int* value) {
  if (!CursorIn(x, y, x + 12, y + 12)) return;
  FillRectClipped(x, y, x + 12, y + 12, WHITE, backSurface);
  BlitOrRestore(backSurface, RECT{x, y, x + 12, y + 12}, numberEditBoxImage,
                RECT{32, imageTop, 44, imageTop + 12}, DDBLT_WAIT | DDBLT_KEYSRC);
  if (!LeftDown()) return;
  // At 0 this is a fresh click; at 1 the button is still held and the wait has run out. A repeat
  // sets 12, which the countdown brings to 1 eleven frames later. Any other value refuses the
  // step, including the 50 that DrawSpinBox sets while the settings are locked.
  if (lobbyClickDelay == 0) {
    lobbyClickDelay = CLICK_DELAY;
  } else if (lobbyClickDelay == 1) {
    lobbyClickDelay = CLICK_REPEAT;
  } else {
    return;
  }
  *value = Saturate(static_cast<long long>(*value) + step);
}

void DrawLabel(const char* text, int centreX, int y) { DrawBitmapTextCentred(text, centreX, y, backSurface); }

// Step 4: the table of the four player setups.
void RunSetupTable() {
  static constexpr std::int32_t PlayerSetupRecord::* spinColumns[12] = {
      &PlayerSetupRecord::playerKillLimit, &PlayerSetupRecord::enemyKillLimit,
      &PlayerSetupRecord::selfKillLimit,   &PlayerSetupRecord::totalKillLimit,
      &PlayerSetupRecord::goldLimit,       &PlayerSetupRecord::hillCaptureLimit,
      &PlayerSetupRecord::flagTimeLimit,   &PlayerSetupRecord::lives,
      &PlayerSetupRecord::horizontalBombs, &PlayerSetupRecord::verticalBombs,
      &PlayerSetupRecord::ropes,           &PlayerSetupRecord::gasCans,
  };
  for (int p = 0; p < 4; ++p) {
    PlayerSetupRecord& setup = playerSetups[p];
    const int y = 240 + 30 * p;
    for (int j = 0; j < 12; ++j) {
      const int x = 120 + 45 * j;
      if (spinColumns[j] == &PlayerSetupRecord::flagTimeLimit) {
        // Edited in whole minutes, stored in ticks.
        int minutes = setup.flagTimeLimit / TICKS_PER_MINUTE;
        // A limit of 9000 ticks shows as 2, and a step up stores 13500. Ticks beyond a whole
        // minute are dropped here even without a click.
        DrawSpinBox(x, y, &minutes);
        setup.flagTimeLimit = Saturate(static_cast<long long>(minutes) * TICKS_PER_MINUTE);
      } else {
        DrawSpinBox(x, y, &(setup.*spinColumns[j]));
      }
    }
    if (p == 0) {
      DrawLabel("Turbo", 683, 229);
      DrawLabel("Dark", 723, 217);
      DrawLabel("Mode", 723, 229);
      DrawLabel("Must", 768, 205);
      DrawLabel("Reach", 768, 217);
      DrawLabel("All Limits?", 768, 229);
    }
    DrawCheckBox(680, 244 + 30 * p, &setup.turbo);
    DrawCheckBox(720, 244 + 30 * p, &setup.dark);
    DrawCheckBox(760, 244 + 30 * p, &setup.requireAllLimits);
    // Must follow the row's controls: a value just stepped out of range is brought back before it
    // is next drawn or a game can begin.
    WrapSetupValues(setup);
  }
}

void DrawCooperativeBox() {
  FillRectClipped(198, 238, 602, 322, WHITE, backSurface);
  FillRectClipped(200, 240, 600, 320, 0, backSurface);
  DrawLabel("Welcome to Cooperative Mode", 400, 245);
  DrawLabel("In Cooperative Mode, your goal is to work together to collect all of", 400, 265);
  DrawLabel("the gold in each level.  Then, one of you must reach the top.  Each", 400, 280);
  DrawLabel("round continues until each player has died.  You have only one life.", 400, 295);
}

// Step 6, shown in both modes.
void RunOptionsRow() {
  // These two counts apply to the match, not to a player: the normal enemies are kept in the first
  // player's setup and the bombers in the second's. The cooperative flag below likewise lives in
  // the first setup.
  DrawSpinBox(40, 360, &playerSetups[0].extraEnemies);
  DrawLabel("Additional", 56, 386);
  DrawLabel("Normal Enemies", 56, 396);
  DrawSpinBox(144, 360, &playerSetups[1].extraEnemies);
  DrawLabel("Additional Bomber", 160, 386);
  DrawLabel("Enemies", 160, 396);
  DrawCheckBox(250, 364, &loadMapItems);
  DrawLabel("Load Default", 258, 386);
  DrawLabel("Map Items", 258, 396);
  DrawCheckBox(348, 364, &respawnItems);
  DrawLabel("Respawn Items", 356, 386);
  DrawCheckBox(448, 364, &loadMapEnemies);
  DrawLabel("Load Default", 446, 386);
  DrawLabel("Map Enemies", 446, 396);
  DrawCheckBox(518, 364, &playerSetups[0].cooperative);
  DrawLabel("CoOp Mode", 526, 386);
  DrawCheckBox(598, 364, &infiniteRopes);
  DrawLabel("Inf. Ropes", 606, 386);
}

// Step 7: the level, picked by the host in the level browser.
void RunLevelPicker() {
  DrawLabel("Map:", 60, 205);
  DrawLabel(level.name, 60, 220);
  if (!CursorIn(2, 205, 118, 231) || settingsEditable != 1 || localPlayerIndex != 0) return;
  DrawRectOutline(2, 205, 118, 231, 1, GREEN, backSurface);
  if (!LeftDown()) return;
  // The click is used up here, so the colour picker, presets and buttons that run later in this
  // frame do not act on it as well. Moving the cursor below also takes it off this box.
  mouseState.rgbButtons[0] = 0;
  Sleep(150);
  ListCustomLevels();
  levelBrowserOpen = 1;
  cursorX = 20;
  cursorY = 20;
}

// Step 8: the four players standing to the right, with their names.
void DrawPlayers() {
  for (ActorRecord& player : players) player.facing = FACING_RIGHT;
  for (int k = 1; k < 4; ++k) {
    if (players[k].connected != 0) continue;
    players[k].animFrame = 0;
    players[k].animTick = 0;
  }
  for (int k = 0; k < 4; ++k) {
    DrawCharacterSprite(players[k], 100, 244 + 30 * k, 0);
    const char* name = k == 0 || players[k].connected != 0 ? playerNames[k] : "(empty)";
    DrawBitmapText(name, 5, 246 + 30 * k, backSurface, 1);
  }
}

// Step 9: the local player's colour, a click on its sprite.
void RunColourPicker() {
  // An index outside 0-3 falls back to the first row, which keeps both players and skinLoaders
  // within bounds.
  const int l = localPlayerIndex >= 0 && localPlayerIndex < 4 ? localPlayerIndex : 0;
  const int top = 244 + 30 * l;
  if (!CursorIn(100, top, 116, top + 16)) return;
  DrawRectOutline(100, top, 116, top + 16, 1, GREEN, backSurface);
  int step = 0;
  if (LeftDown()) {
    step = 1;
  } else if (RightDown()) {
    step = -1;
  } else {
    return;
  }
  // The button is read as held, so without this wait a single click would step the colour on every
  // frame.
  Sleep(250);
  ActorRecord& player = players[l];
  // A right click on colour 0 gives -1 and wraps to SKIN_LAST. A stored colour that is already
  // negative goes to 0 on a left click, so the loader gets a value from 0 to SKIN_LAST in every
  // case.
  const long long next = static_cast<long long>(player.colour) + step;
  if (next > SKIN_LAST) {
    player.colour = 0;
  } else if (next < 0) {
    player.colour = step < 0 ? SKIN_LAST : 0;
  } else {
    player.colour = static_cast<int>(next);
  }
  skinLoaders[l](player.colour);
  if (InSession()) {
    char text[32];
    std::snprintf(text, sizeof(text), "/color %d is %d", l, player.colour);
    SendTextMessage(text);
  }
}

void LaunchHost() {
  // The host takes slot 0 and the other slots are emptied before listening starts, so a flag left
  // from an earlier session cannot count as a client and make Begin Game available.
  netIsHost = 1;
  localPlayerIndex = 0;
  players[0].connected = 1;
  for (int k = 1; k < 4; ++k) players[k].connected = 0;
  if (StartHost() != 0) {
    // Nothing listens: no session, and nothing announced on the web list.
    netIsHost = 0;
    netInGame = 0;
    hostStartFailed = 1;
    return;
  }
  hostStartFailed = 0;
  netInGame = 1;
  // Locked from the start, since Begin Game is offered only while the settings are not being
  // changed.
  settingsEditable = 0;
  RegisterHostedGame();
  // The button now toggles the settings: the click that launched must not
  // go on to unlock them.
  Sleep(175);
}

// Change Game Setup, Accept Changes, or a client's Settings (which stays
// locked).
void ToggleSettings() {
  // The old value tells opening from accepting. For a host, 0 to 1 only unlocks the controls,
  // while 1 to 0 goes on to send the result. A client is forced back to 0 and sends nothing.
  const int wasEditable = settingsEditable;
  settingsEditable = settingsEditable == 0 ? 1 : 0;
  if (!IsHost()) settingsEditable = 0;
  Sleep(175);
  if (wasEditable == 0 || settingsEditable != 0 || !IsHost() || !AnyClientConnected()) return;
  // Every connected client is sent the settings before the first map name goes out.
  for (int k = 1; k < 4; ++k) {
    if (players[k].connected != 0) SendMatchSettings(k);
  }
  for (int k = 1; k < 4; ++k) {
    if (players[k].connected != 0) SendMapNameAndWait(k);
  }
}

void BeginGame() {
  inLobby = 0;
  menuMode = 0;
  levelBrowserOpen = 0;
  editorPaletteOpen = 0;
  playMode = 3;
  // The load comes before the sends below: they pass on this level, and the flag and first hill
  // tested near the end are set up as part of a level load.
  level.LoadLevelFile();

  players[0].TakeStartingStock(playerSetups[0], playerSetups[0].cooperative != 0);

  // A new match starts with no counter and no winner of the last one.
  ResetMatchStats();

  for (int k = 1; k < 4; ++k) {
    if (players[k].connected != 0) SendMapNameAndWait(k);
  }
  for (int k = 1; k < 4; ++k) {
    if (players[k].connected != 0) SendMatchSettingsAndWait(k);
  }
  SendLevelFileToClients(level);
  SendGamePhase(1);
  if (matchFlag.active == 1) SendFlagState(0);
  if (hills[0].active == 1) SendHillState(0, 0);
  // Taken last, so the time spent loading and sending is not counted as match time.
  matchStartTime = timeGetTime();
}

// Step 11: the three buttons.
void RunButtons() {
  static const RECT rects[3] = {{310, 410, 470, 430}, {474, 410, 634, 430}, {638, 410, 798, 430}};
  // Sampled once, so all three buttons of this frame are drawn and judged by the same state, even
  // after a click has launched a host.
  const bool session = InSession();
  const bool host = IsHost();
  const bool clients = AnyClientConnected();
  for (int i = 0; i < 3; ++i) {
    const RECT& r = rects[i];
    DWORD fill = UNAVAILABLE;
    const char* label = nullptr;
    int labelX = 0;
    switch (i) {
      case 0:
        fill = session ? UNAVAILABLE : AVAILABLE;
        break;
      case 1:
        labelX = 554;
        if (!session) {
          // Orange still acts: a player who is not logged in can launch a host too.
          fill = loggedIn == 1 ? AVAILABLE : ORANGE;
          label = "Launch Host";
        } else if (host) {
          fill = AVAILABLE;
          label = settingsEditable == 0 ? "Change Game Setup" : "Accept Changes";
        } else {
          label = "Settings";
        }
        break;
      default:
        labelX = 718;
        if (!session) {
          label = "Begin Game";
        } else if (!host) {
          label = "Waiting for Host to Launch";
        } else if (!clients) {
          label = "Waiting for Player 2...";
        } else if (settingsEditable == 0) {
          fill = AVAILABLE;
          label = "Begin Game";
        } else {
          label = "Changing settings...";
        }
        break;
    }
    FillRectClipped(r.left, r.top, r.right, r.bottom, fill, backSurface);
    if (label != nullptr) DrawLabel(label, labelX, 415);
    const bool over = CursorIn(r.left, r.top, r.right, r.bottom);
    DrawRectOutline(r.left, r.top, r.right, r.bottom, 2, over ? YELLOW : WHITE, backSurface);
    if (!over || !LeftDown()) continue;

    if (i == 0) {
      if (session) continue;
      Sleep(150);
      inLobby = 0;
      hostStartFailed = 0;
      BeginMenuTransition(MENU_TOP);
    } else if (i == 1) {
      if (frameParity != 1) continue;
      if (!session) {
        LaunchHost();
      } else {
        ToggleSettings();
      }
    } else if (session && host && settingsEditable == 0 && clients) {
      // The same conditions that paint the button as available, so a click under one of the
      // waiting labels does nothing.
      BeginGame();
    }
  }
  DrawLabel("Return to Main Menu", 390, 415);
}

// Step 12: leaving the session, telling the peers first.
void RunDisconnect() {
  if (!InSession()) return;
  FillRectClipped(350, 182, 450, 197, RED, backSurface);
  DrawLabel("Disconnect", 400, 185);
  const bool over = CursorIn(350, 182, 450, 197);
  DrawRectOutline(350, 182, 450, 197, 1, over ? YELLOW : WHITE, backSurface);
  if (!over || !LeftDown()) return;
  // A host tells every client too, as the in-match menu does, so none
  // waits on a host that is gone.
  SendQuitNoticesToPeers();
  CloseNetSession();
  netInGame = 0;
  // The others have been told to leave: the lobby no longer shows them.
  for (int k = 0; k < 4; ++k) {
    if (k != localPlayerIndex) players[k].connected = 0;
  }
}

// Step 13: a client's view of the level file arriving.
void DrawTransferProgress() {
  if (IsHost() || mapLineCount <= 0) return;
  DrawBitmapText("Receiving Map Data:  ", 5, 424, backSurface, 1);
  const int shown = mapLineCount < PROGRESS_LINES_SHOWN ? mapLineCount : PROGRESS_LINES_SHOWN;
  for (int i = 0; i < shown; ++i) {
    const int left = 101 + 16 * (i / 2);
    FillRectClipped(left, 424, left + 14, 438, i < 40 ? GREEN : BLUE, backSurface);
    DrawRectOutline(left, 424, left + 14, 438, 1, WHITE, backSurface);
  }
}

void DrawBoxedLine(const char* text) {
  FillRectClipped(100, 175, 700, 195, 0, backSurface);
  DrawRectOutline(100, 175, 700, 195, 2, RED, backSurface);
  DrawLabel(text, 400, 178);
}

}  // namespace

int DrawSpinBox(int x, int y, int* value) {
  if (settingsEditable == 0) lobbyClickDelay = CLICK_DELAY;
  BlitOrRestore(backSurface, RECT{x, y, x + 44, y + 24}, numberEditBoxImage, RECT{0, 0, 44, 24},
                DDBLT_WAIT);
  if (*value > 0) FillRectClipped(x + 1, y + 1, x + 31, y + 23, LIMIT_SET, backSurface);
  char text[16];
  std::snprintf(text, sizeof(text), "%d", *value);
  // Drawn before the arrows run, so a step taken now appears on the next frame.
  DrawLabel(text, x + 16, y + 7);
  RunSpinArrow(x + 32, y, 0, 1, value);
  RunSpinArrow(x + 32, y + 12, 12, -1, value);
  return 0;
}

void DrawCheckBox(int x, int y, int* flag) {
  if (settingsEditable == 0) lobbyClickDelay = CLICK_DELAY;
  FillRectClipped(x, y, x + 16, y + 16, 0, backSurface);
  DrawRectOutline(x, y, x + 16, y + 16, 2, GREEN, backSurface);
  if (*flag != 0) {
    BlitOrRestore(backSurface, RECT{x, y, x + 16, y + 16}, checkMarkImage, RECT{0, 0, 16, 16},
                  DDBLT_WAIT | DDBLT_KEYSRC);
  }
  if (!CursorIn(x, y, x + 16, y + 16)) return;
  DrawRectOutline(x, y, x + 16, y + 16, 2, WHITE, backSurface);
  // Unlike a spin arrow, a box acts only at 0, not at 1. A toggle sets the delay to 50, so a
  // button kept down flips the box again 50 frames later.
  if (!LeftDown() || lobbyClickDelay != 0) return;
  lobbyClickDelay = CLICK_DELAY;
  *flag = *flag == 0 ? 1 : 0;
}

void WrapSetupValues(PlayerSetupRecord& setup) {
  for (std::int32_t* field :
       {&setup.playerKillLimit, &setup.enemyKillLimit, &setup.selfKillLimit, &setup.totalKillLimit,
        &setup.goldLimit, &setup.hillCaptureLimit, &setup.lives, &setup.horizontalBombs,
        &setup.verticalBombs}) {
    Wrap(*field, 0, SETUP_MAX);
  }
  // Time does not wrap like the other limits: both -1 and 101 minutes become 0, so stepping down
  // from 0 stays at 0. Dividing first also rounds a stored value down to whole minutes, 5000 ticks
  // becoming 4500.
  const int minutes = setup.flagTimeLimit / TICKS_PER_MINUTE;
  setup.flagTimeLimit = minutes < 0 || minutes > SETUP_MAX ? 0 : minutes * TICKS_PER_MINUTE;
  Wrap(setup.ropes, 0, ROPES_MAX);
  Wrap(setup.gasCans, 0, GAS_CANS_MAX);
  Wrap(setup.extraEnemies, 0, EXTRA_ENEMIES_MAX);
}

int RunMatchLobbyScreen() {
  // The countdown must run once a frame and before any control reads it. Releasing the button
  // resets it to 0, so separate quick clicks each act at once instead of waiting out the delay.
  if (lobbyClickDelay > 0) --lobbyClickDelay;
  if (!LeftDown()) lobbyClickDelay = 0;

  for (int slot = 0; slot < 4; ++slot) {
    if (playerWaitsInLobby[slot] != 1) continue;
    // Cleared before the call, so a flag raised again while the client is being welcomed is kept
    // for the next frame.
    playerWaitsInLobby[slot] = 0;
    WelcomeNewClient(slot);
  }

  BlitOrRestore(backSurface, RECT{132, 200, 692, 240}, slantTitlesImage, RECT{0, 0, 560, 40},
                DDBLT_WAIT | DDBLT_KEYSRC);
  if (playerSetups[0].cooperative == 0) {
    RunSetupTable();
  } else {
    DrawCooperativeBox();
  }
  RunOptionsRow();
  RunLevelPicker();
  DrawPlayers();
  RunColourPicker();
  RunPresetTab();
  RunButtons();
  RunDisconnect();
  DrawTransferProgress();

  // Read again here because the buttons and Disconnect above may have opened or closed the session
  // in this frame.
  const bool session = InSession();
  // Slot 0 belongs to the host, so a client in a session that still has index 0 holds no slot of
  // its own and is shown the waiting line.
  if (!IsHost() && localPlayerIndex == 0 && session) {
    DrawBoxedLine("The game is already in progress.  Please wait one moment while it finishes.");
  } else if (!session && hostStartFailed == 1) {
    DrawBoxedLine("Could not host a game: port 2345 is in use or closed.");
  }
  if (session) RunChatPanel(188, 500);
  return 0;
}

void ResetLobby() {
  lobbyClickDelay = 0;
  hostStartFailed = 0;
}
