#include "game/matchFlow.h"

#include <cstdio>

#include "common/hooks.h"
#include "common/match.h"
#include "common/modes.h"
#include "common/netMessages.h"
#include "common/session.h"
#include "game/actor.h"
#include "game/actorMessages.h"
#include "game/fieldBox.h"
#include "game/hud.h"
#include "game/messageLog.h"
#include "host/keyboard.h"
#include "host/random.h"
#include "host/timer.h"
#include "levels/level.h"
#include "levels/levelLoad.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/text.h"

const char* const MATCH_RESULT_TEXTS[6] = {
    "Congratulations, you two have won!",
    "You have won!",
    "Unfortunately, you have lost... Player 1 Won... (ha ha, get it?)",
    "Unfortunately, you have lost... Player 2 Won...",
    "Unfortunately, you have lost... Player 3 Won...",
    "Unfortunately, you have lost... Player 4 Won...",
};

namespace {

constexpr int FIELD_SCREEN_X = 160;
constexpr DWORD PIXEL_GREEN = 0x1FE0;
constexpr DWORD PIXEL_WHITE = 0xFFFF;
constexpr DWORD PIXEL_BLUE = 0x00FF;
constexpr COLORREF TEXT_WHITE = RGB(255, 255, 255);
constexpr COLORREF TEXT_GREEN = RGB(0, 255, 0);
constexpr COLORREF TEXT_LIGHT_BLUE = RGB(100, 100, 255);

// The phase codes of MSG_GAME_PHASE.
constexpr int PHASE_PLAY_BEGINS = 0;
constexpr int PHASE_LOAD_LEVEL = 1;
constexpr int PHASE_BACK_TO_LOBBY = 3;

constexpr RECT FAILURE_BOX{220, 190, 420, 290};
constexpr RECT INTRO_BOX{220, 190, 420, 290};
constexpr RECT COOP_DEATH_BOX{160, 220, 480, 260};
constexpr RECT RESULT_BOX{160, 200, 480, 280};
constexpr RECT RIGHT_BUTTON{380, 260, 478, 278};  // "Retry Level!" or "Rematch!"
constexpr RECT LEFT_BUTTON{162, 260, 260, 278};   // "New Match!"

bool KeyHeld(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

bool Cooperative() { return playerSetups[0].cooperative == 1; }

bool LocalPlayerKnown() { return localPlayerIndex >= 0 && localPlayerIndex < PLAYER_COUNT; }

// A black box with a 2-pixel green frame.
void DrawBox(const RECT& box) {
  FillRectClipped(box.left, box.top, box.right, box.bottom, 0, backSurface);
  DrawRectOutline(box.left, box.top, box.right, box.bottom, 2, PIXEL_GREEN, backSurface);
}

// The frame's cursor in field coordinates.
RECT FieldCursor() {
  return RECT{cursorRect.left - FIELD_SCREEN_X, cursorRect.top, cursorRect.right - FIELD_SCREEN_X,
              cursorRect.bottom};
}

// Draws a button, white under the cursor and blue otherwise; true while the
// cursor is on it with the left button down.
bool RunButton(const RECT& button, const char* text, int centreX, int centreY) {
  const bool over = Touches(FieldCursor(), button);
  DrawRectOutline(button.left, button.top, button.right, button.bottom, 2,
                  over ? PIXEL_WHITE : PIXEL_BLUE, backSurface);
  DrawBitmapTextCentred(text, centreX, centreY, backSurface);
  return over && mouseState.rgbButtons[0] != 0;
}

bool AnyClientHasWon() { return playerWon[1] != 0 || playerWon[2] != 0 || playerWon[3] != 0; }

// Back to the lobby with the same level loaded, on this machine and, by
// the phase message, on the others.
void StartNewMatch() {
  ResetMatchStats();
  level.LoadLevelFile();
  menuMode = 1;
  inLobby = 1;
  gameHooks.ListPresets();
  SendGamePhase(PHASE_BACK_TO_LOBBY);
}

// The partners of a cooperative match are all down: no slot is alive.
bool EveryPlayerDown() {
  for (const ActorRecord& player : players) {
    if (player.state == 1) return false;
  }
  return true;
}

// Out of lives in a match: elimination, or in a cooperative match the
// death box, with its buttons once nobody is left playing.
void RunOutOfLives(ActorRecord& local) {
  if (!Cooperative()) {
    if (local.lives != 0) return;  // announced once: lives is -1 afterwards
    char text[80];
    std::snprintf(text, sizeof(text), "/dead %d", localPlayerIndex);
    SendTextMessage(text);
    local.eliminated = 1;
    local.lives = -1;
    return;
  }
  DrawBox(COOP_DEATH_BOX);
  DrawBitmapTextCentred("You have died; your partner is the only hope!", 320, 235, backSurface);
  if (!EveryPlayerDown()) return;
  const bool retry = RunButton(RIGHT_BUTTON, "Retry Level!", 430, 264);
  const bool newMatch = RunButton(LEFT_BUTTON, "New Match!", 210, 264);
  if (retry) {
    ResetMatchStats();
    level.LoadLevelFile();
    matchStartTime = timeGetTime();
    SendGamePhase(PHASE_LOAD_LEVEL);
  } else if (newMatch) {
    StartNewMatch();
    if (netIsHost == 1) settingsEditable = 1;
  }
}

// A life spent: back in at a random top column, unless an enemy or a cart
// stands there, which keeps the life for another try next frame.
void Respawn(ActorRecord& local) {
  local.lives -= 1;
  local.highlight = 1;
  local.ropeEndY = -1;
  local.onRope = 0;
  local.state = 1;
  if (spawnColumnCount <= 0) {
    local.state = 0;
    local.lives = 0;
    return;
  }
  const int column = spawnColumns[RandomNumber() % spawnColumnCount];
  local.x = TILE_SIZE * column;
  local.y = 0;
  local.targetX = -1;
  local.targetY = local.y + TILE_SIZE;
  if (local.ProbeActorContact() == CONTACT_OBSTACLE) {
    local.lives += 1;
    local.state = 0;
  } else {
    SendPositionJump(local);
  }
}

void RunMatchDeaths(ActorRecord& local) {
  if (local.state == 0 && playMode == 1 && local.lives <= 0 && !AnyClientHasWon()) {
    RunOutOfLives(local);
  }
  if (local.state == 0 && playMode == 1 && local.lives > 0) Respawn(local);
}

// Single play: the failure box; ENTER, or joystick button 0 with the stick
// centred, starts the level again from its intro.
void RunFailure(const ActorRecord& local) {
  if (local.state != 0 || playMode != 1) return;
  DrawBox(FAILURE_BOX);
  DrawGdiTextCentred("You have failed your mission.", 320, 200, TEXT_WHITE, backSurface);
  DrawGdiTextCentred("The forces of evil laugh", 320, 230, TEXT_WHITE, backSurface);
  DrawGdiTextCentred("at your failure.", 320, 245, TEXT_WHITE, backSurface);
  DrawGdiTextCentred("Press ENTER to retry", 320, 275, TEXT_GREEN, backSurface);
  const bool stickCentred = joystickState.lX == 0 && joystickState.lY == 0;
  if (KeyHeld(VK_RETURN) || (joystickState.rgbButtons[0] != 0 && stickCentred)) {
    level.LoadLevelFile();
  }
}

// Each player slot barred from gold in this match is marked in its setup.
void MarkPlayersBarredFromGold() {
  for (int p = 0; p < PLAYER_COUNT; ++p) {
    if (players[p].goldLimitFlag == 1) playerSetups[p].goldLimit = -1;
  }
}

bool Eliminated(int slot) { return players[slot].eliminated != 0; }

// The host's tests for a last player standing, each made on its own.
void TestLastPlayerStanding() {
  for (int winner = 1; winner < PLAYER_COUNT; ++winner) {
    bool othersOut = true;
    for (int slot = 0; slot < PLAYER_COUNT; ++slot) {
      if (slot != winner && !Eliminated(slot)) othersOut = false;
    }
    if (othersOut && players[winner].connected != 0) {
      matchOver = 1;
      playerWon[winner] = 1;
      SendRoundResult(RESULT_PLAYER_WON + winner);
    }
  }
  if (players[0].state == 1 && Eliminated(1) && Eliminated(2) && Eliminated(3)) {
    matchOver = 1;
    localWon = 1;
    SendRoundResult(RESULT_HOST_WON);
  }
  if (Eliminated(0) && Eliminated(1) && Eliminated(2) && Eliminated(3) && !Cooperative()) {
    matchOver = 1;
    SendRoundResult(RESULT_HOST_WON);
  }
}

// The same level again on every machine, each player with its starting
// stock; in a cooperative match, as at Begin Game, the stock is empty. The
// time played of the new match counts from here.
void StartRematch() {
  ResetMatchStats();
  level.LoadLevelFile();
  matchStartTime = timeGetTime();
  if (LocalPlayerKnown()) {
    players[localPlayerIndex].TakeStartingStock(playerSetups[localPlayerIndex], Cooperative());
  }
  SendGamePhase(PHASE_LOAD_LEVEL);
}

// One result box with its two buttons; only the host's clicks act.
void RunResultBox(const char* text, int textY) {
  DrawBox(RESULT_BOX);
  DrawBitmapTextCentred(text, 320, textY, backSurface);
  const bool rematch = RunButton(RIGHT_BUTTON, "Rematch!", 430, 264);
  const bool newMatch = RunButton(LEFT_BUTTON, "New Match!", 210, 264);
  if (netIsHost != 1) return;
  if (rematch) {
    StartRematch();
  } else if (newMatch) {
    StartNewMatch();
    settingsEditable = 1;
  }
}

}  // namespace

void RunDeathPhase() {
  if (!LocalPlayerKnown()) return;
  ActorRecord& local = players[localPlayerIndex];
  if (netInGame == 1) {
    RunMatchDeaths(local);
  } else {
    RunFailure(local);
  }
}

void RunIntroPhase() {
  if (playMode != 3) return;
  DrawBox(INTRO_BOX);
  DrawGdiTextCentred(level.name, 320, 200, TEXT_LIGHT_BLUE, backSurface);
  if (level.recordTime == 0) {
    DrawBitmapTextCentred("Level not completed", 320, 230, backSurface);
    DrawBitmapTextCentred("Record Time:  n/a", 320, 255, backSurface);
  } else {
    char time[TIME_TEXT_SIZE];
    char line[TIME_TEXT_SIZE + 16];
    FormatTicksAsTime(time, static_cast<std::uint32_t>(level.recordTime));
    std::snprintf(line, sizeof(line), "Record Time: %s", time);
    DrawBitmapTextCentred("Level Completed!", 320, 230, backSurface);
    DrawBitmapTextCentred(line, 320, 255, backSurface);
  }
  DrawGdiTextCentred("Move your character to begin!", 320, 275, TEXT_GREEN, backSurface);

  if (!KeyHeld(VK_LEFT) && !KeyHeld(VK_RIGHT) && joystickState.lX == 0) return;
  if (netInGame == 1) {
    if (Cooperative()) {
      AddLogMessage(messageLog, "Cooperative attempt begins.");
    } else {
      AddLogMessage(messageLog, "Deathmatch underway!  Good luck!");
      AddLogMessage(messageLog, "Press TAB at any time to see your stats / goals.");
    }
  }
  levelTimerFrames = 0;
  playMode = 1;
  players[0].highlight = 0;
  if (netInGame == 1) SendGamePhase(PHASE_PLAY_BEGINS);
}

void RunMatchEndTest() {
  if (netInGame != 1 || !LocalPlayerKnown()) return;
  if (matchOver == 0 && !AnyClientHasWon() && gameHooks.IsMatchGoalReached(localPlayerIndex) == 1) {
    matchOver = 1;
    if (netIsHost == 1) {
      localWon = 1;
      if (!Cooperative() && loggedIn == 1) {
        // What is queued leaves before the upload blocks the frame.
        gameHooks.FlushNetQueue(FLUSH_ALL_CLIENTS);
        UploadMatchStatsOnce();
      }
      MarkPlayersBarredFromGold();
      SendRoundResult(Cooperative() ? RESULT_COOPERATIVE_WON : RESULT_HOST_WON);
    } else {
      // The host's answer tells whether this client has won.
      SendRoundResult(RESULT_CLIENT_GOAL + localPlayerIndex);
      MarkPlayersBarredFromGold();
    }
  }
  if (netIsHost == 1 && matchOver == 0) TestLastPlayerStanding();
}

void RunMatchResultPhase() {
  if (netInGame != 1) return;
  if (localWon == 1) {
    if (Cooperative()) {
      RunResultBox(MATCH_RESULT_TEXTS[0], 220);
    } else {
      RunResultBox(MATCH_RESULT_TEXTS[1], 235);
    }
  }
  for (int k = 0; k < PLAYER_COUNT; ++k) {
    if (playerWon[k] == 1) RunResultBox(MATCH_RESULT_TEXTS[2 + k], 235);
  }
  if (KeyHeld(VK_TAB)) gameHooks.DrawMatchScoreboard();
}
