/*
 * Each frame enters through HandleNetMessage, which compares its length with the fixed size of its
 * kind and passes a Payload view to the Take function for that kind. A Take function reads its
 * integers, checks them and only then writes the shared tables of players, enemies, bombs, hills
 * and statistics, so a refused frame leaves those tables as they were. Handlers that return true
 * let the dispatcher relay the frame to the other clients. Hill, flag and match-result claims are
 * not relayed: they are answered with a new message under another code, and that answer spreads
 * the outcome.
 */
#include "multiplayer/messages.h"

#include <cstdio>
#include <cstring>

#include "common/match.h"
#include "common/modes.h"
#include "common/session.h"
#include "game/actor.h"
#include "game/bombs.h"
#include "game/messageLog.h"
#include "game/particles.h"
#include "game/pickups.h"
#include "game/playFrame.h"
#include "game/playerActions.h"
#include "host/timer.h"
#include "levels/level.h"
#include "multiplayer/hills.h"
#include "multiplayer/presets.h"
#include "multiplayer/slashCommands.h"
#include "multiplayer/transport.h"
#include "platform/sound.h"

namespace {

constexpr int FIELD_WIDTH = 640;
constexpr int FIELD_HEIGHT = 480;
// A target of this value means "no target" on that axis.
constexpr int NO_TARGET_ON_WIRE = 1000;
// The largest reach taken from the wire. 0 to 40 pass, while 41 refuses the whole frame rather
// than being cut down.
constexpr int MAX_BOMB_REACH = 40;
constexpr int POWERUP_ITEM_KINDS = 5;  // item kinds 0-4
constexpr int POWERUP_TYPE_HATCHET = 5;
constexpr int NEW_POWERUP_ITEM = 100;
// A bomb sent with this type is stored with vertical 0 and the owner below. That owner, 15, lies
// outside the player indexes, so it must not be used to index a per-player table.
constexpr int ENEMY_BOMB_TYPE = 3;
constexpr int ENEMY_BOMB_OWNER = 15;
constexpr int BOMBER_MARK = 10;
constexpr int LIT_FUSE = 80;
constexpr int HOLE_TIMER_STEP = 500;
constexpr int POWERUP_TICKS = 1000;

// A view of the frame's bytes that carries no length. Int checks nothing, so each offset a handler
// uses must fit the size FixedPayloadSize gives for its kind: a 20-byte kind allows offsets 0 to
// 16.
struct Payload {
  const BYTE* bytes;
  std::int32_t Int(int offset) const { return GetInt32LE(bytes + offset); }
};

bool IsPlayerIndex(int p) { return p >= 0 && p < PLAYER_COUNT; }
bool IsEnemyIndex(int e) { return e >= 0 && e < ENEMY_COUNT; }

// On the host, a frame from a client may name only that client's own
// player; a client takes what its host sends.
bool MayNamePlayer(int p, int slot) { return netIsHost != 1 || p == slot; }

bool IsFieldPosition(int x, int y) { return IsFieldX(x) && IsFieldY(y); }

// A target coordinate: inside the field, -1 (none), or the wire's 1000
// (none) where the kind allows it.
bool IsTargetX(int v, bool wireNone) { return IsFieldX(v) || v == -1 || (wireNone && v == NO_TARGET_ON_WIRE); }
bool IsTargetY(int v, bool wireNone) { return IsFieldY(v) || v == -1 || (wireNone && v == NO_TARGET_ON_WIRE); }

int FromWireTarget(int v) { return v == NO_TARGET_ON_WIRE ? -1 : v; }

const char* NameOf(int p) { return IsPlayerIndex(p) ? playerNames[p] : ""; }

// A line naming a player; kill and power-up announcements start no higher
// than the middle of the log.
void LogWithName(const char* format, const char* name, bool announcement) {
  // A longer line is cut to 159 characters and still ends in a NUL, because snprintf is given the
  // buffer's size.
  char text[160];
  std::snprintf(text, sizeof(text), format, name);
  if (announcement) {
    AddLogAnnouncement(messageLog, text);
  } else {
    AddLogMessage(messageLog, text);
  }
}

void Announce(const char* format, const char* name) { LogWithName(format, name, true); }

// Kinds 2 and 17: targets and position of a player.
bool TakePlayerMove(Payload in, int slot, bool markConnected) {
  const int p = in.Int(16);
  const int targetX = in.Int(0);
  const int targetY = in.Int(4);
  const int x = in.Int(8);
  const int y = in.Int(12);
  if (!IsPlayerIndex(p) || !MayNamePlayer(p, slot)) return false;
  // Both targets and the position are tested before anything is stored, so a frame with one bad
  // coordinate moves nothing.
  if (!IsTargetX(targetX, true) || !IsTargetY(targetY, true) || !IsFieldPosition(x, y)) return false;
  ActorRecord& player = players[p];
  // The dispatcher passes true for MSG_MOVE_TARGET and false for MSG_POSITION_JUMP, so a jump
  // alone does not mark the player as connected. RelayToOtherClients sends only to slots with this
  // flag set.
  if (markConnected) player.connected = 1;
  // The wire's 1000 and a plain -1 both end up as -1, the one "none" value stored in the tables.
  player.targetX = FromWireTarget(targetX);
  player.targetY = FromWireTarget(targetY);
  player.x = x;
  player.y = y;
  player.onRope = 0;
  // TakePlayerKill sets this to 0, so the next accepted move or jump frame for a killed player
  // sets it back to 1.
  player.state = 1;
  return true;
}

bool TakeHoleDug(Payload in, int slot) {
  const int x = in.Int(0);
  const int y = in.Int(4);
  const int side = in.Int(8);
  const int p = in.Int(12);
  if (!IsPlayerIndex(p) || !MayNamePlayer(p, slot) || !IsFieldPosition(x, y)) return false;
  // The dug tile is one row down and one column to the side, with 16 pixels to a tile. From x 160,
  // y 96 the row is 112 / 16 = 7, and the column is 159 / 16 = 9 on the left or 176 / 16 = 11 on
  // the right.
  const int row = (y + 16) / 16;
  const int column = side == 0 ? (x - 1) / 16 : (x + 16) / 16;
  // The position check admits the margin around the field, so the tile can still lie off the grid:
  // x = -32 digging left gives -33 / 16 = -2. This test must come before the two level tables are
  // written.
  if (column < 0 || column >= LEVEL_COLUMNS || row < 0 || row >= GRID_ROWS) return false;

  ActorRecord& digger = players[p];
  digger.x = x;
  digger.y = y;
  // With both targets equal to its own position, the digger has no distance left to walk while it
  // digs.
  digger.targetX = x;
  digger.targetY = y;
  // The digger is turned towards the hole. A bar facing changes to the opposite bar facing, so a
  // player on a bar does not take on a ground pose.
  if (side == 0) {
    if (digger.facing == FACING_RIGHT || digger.facing == FACING_CLIMB) digger.facing = FACING_LEFT;
    if (digger.facing == FACING_BAR_RIGHT) digger.facing = FACING_BAR_LEFT;
  } else {
    if (digger.facing == FACING_LEFT || digger.facing == FACING_CLIMB) digger.facing = FACING_RIGHT;
    if (digger.facing == FACING_BAR_LEFT) digger.facing = FACING_BAR_RIGHT;
  }
  level.tileType[column][row] = EMPTY;
  // The starting value depends on who dug: player index 0 gives 500 and index 3 gives 2000.
  level.holeTimer[column][row] = HOLE_TIMER_STEP * (p + 1);
  EmitBurst(side == 0 ? x - 16 : x + 16, y + 16);
  digger.digCountdown = 25;
  digger.animFrame = 3;
  digger.animTick = 0;
  return true;
}

bool TakeBombDropped(Payload in, int slot) {
  const int x = in.Int(0);
  const int y = in.Int(4);
  const int type = in.Int(8);
  const int reach = in.Int(12);
  const int owner = in.Int(16);
  if (!IsPlayerIndex(owner) || !MayNamePlayer(owner, slot) || !IsFieldPosition(x, y)) return false;
  if (reach < 0 || reach > MAX_BOMB_REACH) return false;
  // The first slot in state 0 is taken and the loop stops there, so one frame fills one slot at
  // most.
  for (Bomb& bomb : bombs) {
    if (bomb.state != 0) continue;
    bomb.state = 1;
    bomb.x = x;
    bomb.y = y;
    bomb.vertical = type == ENEMY_BOMB_TYPE ? 0 : type;
    bomb.reach = reach;
    bomb.fuse = LIT_FUSE;
    bomb.owner = type == ENEMY_BOMB_TYPE ? ENEMY_BOMB_OWNER : owner;
    break;
  }
  return true;  // a full table drops the bomb; the relay still goes out
}

void TakeBombIgnite(Payload in) {
  const int s = in.Int(0);
  if (s < 0 || s >= BOMB_COUNT) return;
  // Only a placed bomb whose fuse stands at 0 is lit. A repeated frame therefore cannot set a
  // burning fuse back to 80.
  if (bombs[s].state == 1 && bombs[s].fuse == 0) bombs[s].fuse = LIT_FUSE;
}

bool TakeHatchetThrown(Payload in, int slot) {
  const int owner = in.Int(0);
  const int x = in.Int(4);
  const int y = in.Int(8);
  const int dirRight = in.Int(12);
  if (!IsPlayerIndex(owner) || !MayNamePlayer(owner, slot) || !IsFieldPosition(x, y)) return false;
  LaunchHatchet(x, y, dirRight, owner);
  return true;
}

bool TakeRopeCaught(Payload in, int slot) {
  const int x = in.Int(0);
  const int y = in.Int(4);
  const int targetY = in.Int(8);
  const int p = in.Int(12);
  if (!IsPlayerIndex(p) || !MayNamePlayer(p, slot)) return false;
  if (!IsFieldPosition(x, y) || !IsFieldY(targetY)) return false;
  ActorRecord& player = players[p];
  player.x = x;
  player.y = y;
  player.targetY = targetY;
  // Only the vertical target is kept, as the frame carries no horizontal one and an older value
  // would otherwise survive the catch.
  player.targetX = -1;
  player.onRope = 1;
  player.ropes -= 1;
  return true;
}

// One layout serves two events: who = 100 places the item on the field, while a player index means
// that player has taken a power-up. It returns nothing, so the dispatcher does not relay it.
void TakePowerup(Payload in, int slot) {
  const int who = in.Int(0);
  const int type = in.Int(4);
  const int x = in.Int(8);
  const int y = in.Int(12);
  if (who == NEW_POWERUP_ITEM) {
    if (type < 0 || type >= POWERUP_ITEM_KINDS || !IsFieldPosition(x, y)) return;
    powerupItem.active = 1;
    powerupItem.kind = type;
    powerupItem.x = x;
    powerupItem.y = y;
    return;
  }
  if (!IsPlayerIndex(who) || !MayNamePlayer(who, slot)) return;
  ActorRecord& player = players[who];
  player.powerup = type;
  // The timer is set, not added to, so taking a second power-up starts a fresh 1000 ticks.
  player.powerupTimer = POWERUP_TICKS;
  if (type == POWERUP_TYPE_HATCHET) player.hatchetHeld = 1;
  const char* format = "";
  switch (type) {
    case POWERUP_INVISIBLE: format = "%s is invisible!"; break;
    case POWERUP_INVINCIBLE: format = "%s is invincible!  Be careful!"; break;
    case POWERUP_MEGA_BOMBS: format = "%s has the megabomb powerup!  Be very ware!"; break;
    case POWERUP_TURBO: format = "%s has entered turbo mode!"; break;
    default: break;
  }
  // A type without a text of its own, the hatchet for one, still adds an empty announcement to the
  // log.
  if (format[0] == '\0') {
    AddLogAnnouncement(messageLog, "");
  } else {
    Announce(format, NameOf(who));
  }
  // There is one shared item record, so a pick-up by one player removes the item here for
  // everybody.
  powerupItem.active = 0;
}

// Fills the part that the two enemy messages have in common. *enemyOut is written only when the
// result is true, so callers must return on false before using the pointer. Unlike a player's
// move, a target of 1000 is refused here.
bool TakeEnemyTargets(Payload in, ActorRecord** enemyOut) {
  const int targetX = in.Int(0);
  const int targetY = in.Int(4);
  const int x = in.Int(8);
  const int y = in.Int(12);
  const int e = in.Int(16);
  if (!IsEnemyIndex(e) || !IsTargetX(targetX, false) || !IsTargetY(targetY, false) ||
      !IsFieldPosition(x, y)) {
    return false;
  }
  ActorRecord& enemy = enemies[e];
  enemy.state = 1;
  enemy.targetX = targetX;
  enemy.targetY = targetY;
  enemy.x = x;
  enemy.y = y;
  *enemyOut = &enemy;
  return true;
}

// An enemy with targets on both axes keeps only the vertical one.
void KeepVerticalTarget(ActorRecord& enemy) {
  if (enemy.targetX != -1 && enemy.targetY != -1) enemy.targetX = -1;
}

void TakeEnemyState(Payload in) {
  ActorRecord* enemy = nullptr;
  if (!TakeEnemyTargets(in, &enemy)) return;
  // The mark can only switch bomber on. A frame with another value leaves the flag as it was.
  if (in.Int(20) == BOMBER_MARK) enemy->bomber = 1;
  KeepVerticalTarget(*enemy);
}

void TakeEnemyFell(Payload in) {
  ActorRecord* enemy = nullptr;
  if (!TakeEnemyTargets(in, &enemy)) return;
  enemy->holeTicks = 320;
  enemy->carriesGold = in.Int(20);
  KeepVerticalTarget(*enemy);
}

void TakeGoldEvent(Payload in) {
  const int code = in.Int(0);
  const int x = in.Int(4);
  const int y = in.Int(8);
  if (!IsFieldPosition(x, y)) return;
  // The frame names no piece, so the first one in state 2 is put down at the given position. If no
  // piece is in that state, nothing happens and no sound is played.
  if (code == 1 || code < 0) {
    for (GoldPiece& gold : goldPieces) {
      if (gold.state != 2) continue;
      gold.state = 1;
      gold.x = x;
      gold.y = y;
      PlaySoundEffect(SOUND_GOLD);
      return;
    }
    return;
  }
  for (GoldPiece& gold : goldPieces) {
    // A piece is identified by its exact position. If the two sides disagree by even one pixel,
    // the event changes nothing.
    if (gold.state != 1 || gold.x != x || gold.y != y) continue;
    gold.state = 2;
    // Codes 2-5 name the collector: player index 1, 0, 2, 3.
    static constexpr int COLLECTOR[4] = {1, 0, 2, 3};
    // With code 4, COLLECTOR[2] gives player index 2, the piece goes to state 0 and that player's
    // count rises. A code outside 2-5 that reaches this loop leaves the piece in state 2 and
    // credits nobody.
    if (code >= 2 && code <= 5) {
      const int p = COLLECTOR[code - 2];
      gold.state = 0;
      matchStats[p].goldFound += 1;
      // Code 3 stands for player index 0, and no popup is shown for it.
      if (code != 3 && p == localPlayerIndex) {
        statPopup.ShowStatPopup(STAT_ICON_GOLD_FOUND, matchStats[p].goldFound);
      }
    }
    PlaySoundEffect(SOUND_GOLD);
    return;
  }
}

// Stricter than testing netIsHost alone: the local player must also be index 0. The hill and flag
// handlers use it to decide whether to send the news on.
bool IsHost() { return netIsHost == 1 && localPlayerIndex == 0; }

void TakeHillState(Payload in, int slot) {
  const int h = in.Int(0);
  const int code = in.Int(4);
  const int x = in.Int(8);
  const int y = in.Int(12);
  if (h < 0 || h >= HILL_COUNT || !IsFieldPosition(x, y)) return;
  // A claim names the claiming client's slot.
  if (code >= 1 && code <= 3 && !MayNamePlayer(code, slot)) return;
  // A hill's owner is stored as player index plus one, with 0 for a free hill. Client 2 claims
  // with code 2, which stores owner 3 and is answered with code 12; the receiver computes 12 - 9 =
  // 3 and takes the name from 12 - 10 = 2.
  HillZone& hill = hills[h];
  hill.active = 1;
  hill.x = x;
  hill.y = y;
  if (code == 0) {
    hill.owner = 0;
    hill.progress = 0;
    hill.awayTicks = 0;
    AddLogMessage(messageLog, "The hill is free!");
    if (IsHost()) SendHillState(h, 0);
  } else if (code >= 10 && code <= 13) {
    hill.owner = code - 9;
    hill.progress = 0;
    // Owner and name use different offsets because owner counts from 1 while NameOf takes an index
    // from 0.
    LogWithName("%s has captured the hill.", NameOf(code - 10), false);
  } else if (code >= 1 && code <= 3 && hill.owner == 0) {
    hill.owner = code + 1;
    SendHillState(h, code + 10);
  }
}

void TakeFlagState(Payload in, int slot) {
  const int code = in.Int(0);
  const int x = in.Int(4);
  const int y = in.Int(8);
  if (!IsFieldPosition(x, y)) return;
  if (code >= 5 && code <= 7 && !MayNamePlayer(code - 4, slot)) return;
  // The carrier is a plain player index with -1 for none, unlike a hill's owner. Client 2 claims
  // with code 6; the answer is 6 + 6 = 12, which the receiver turns into carrier 12 - 10 = 2.
  matchFlag.x = x;
  matchFlag.y = y;
  if (code == 0) {
    matchFlag.carrier = -1;
    if (IsHost()) SendFlagState(0);
    AddLogMessage(messageLog, "The flag has been dropped!");
  } else if (code >= 5 && code <= 7 && matchFlag.carrier == -1) {
    SendFlagState(code + 6);
    matchFlag.carrier = code - 4;
  } else if (code >= 10 && code <= 13) {
    matchFlag.carrier = code - 10;
    LogWithName("%s has the flag!", NameOf(code - 10), false);
  }
}

// Code 1 prepares a match and leaves playMode at 3, code 0 sets it to 1 and starts the level timer
// from 0, and code 3 goes back to the lobby with a fresh preset list.
void TakeGamePhase(Payload in) {
  const int code = in.Int(0);
  const bool cooperative = playerSetups[0].cooperative != 0;
  if (code == 0) {
    playMode = 1;
    levelTimerFrames = 0;
    if (cooperative) {
      AddLogMessage(messageLog, "Cooperative attempt begins.");
    } else {
      AddLogMessage(messageLog, "Deathmatch underway!  Good luck!");
      AddLogMessage(messageLog, "Press TAB at any time to see your stats / goals.");
    }
  } else if (code == 1) {
    inLobby = 0;
    editorPaletteOpen = 0;
    levelBrowserOpen = 0;
    menuMode = 0;
    playMode = 3;
    // Results and statistics of the previous match are cleared before the level is loaded, so
    // nothing carries over into the goal test.
    localWon = 0;
    matchOver = 0;
    ResetMatchStats();
    // The level received is complete: its file is closed before it is read.
    CloseReceivedMapFile();
    level.LoadLevelFile();
    // The host is player 0 whatever localPlayerIndex holds; a client uses its own index, which is
    // tested before it reaches the tables.
    const int local = netIsHost == 1 ? 0 : localPlayerIndex;
    if (IsPlayerIndex(local)) players[local].TakeStartingStock(playerSetups[local], cooperative);
    matchStartTime = timeGetTime();
  } else if (code == 3) {
    inLobby = 1;
    ListPresets();
    menuMode = 1;
  }
}

// Kills of a player: the victim is the sending instance's own player.
bool TakePlayerKill(int p, int cause, int killer, int slot) {
  if (!IsPlayerIndex(p) || !MayNamePlayer(p, slot)) return false;
  // These three causes index matchStats by the killer, so the killer must be a valid player. The
  // other causes ignore that field and any value passes.
  const bool namesKiller = cause == KILL_BY_PLAYER || cause == KILL_BY_BOMB || cause == KILL_BY_ICE_BLOCK;
  if (namesKiller && !IsPlayerIndex(killer)) return false;
  ActorRecord& victim = players[p];
  victim.state = 0;
  EmitDust(victim.x, victim.y);
  // Counters are raised for whichever killer is named, but the popup and the "You killed" line
  // appear only on the killer's own screen.
  const bool localKiller = killer == localPlayerIndex;
  switch (cause) {
    case KILL_BY_PLAYER:
      matchStats[killer].playerKills += 1;
      if (localKiller) {
        statPopup.ShowStatPopup(STAT_ICON_PLAYER_KILLS, matchStats[killer].playerKills);
        Announce("You killed %s!", NameOf(p));
      }
      break;
    case KILL_SELF:
      matchStats[p].selfKills += 1;
      Announce("%s took the plunge of death.", NameOf(p));
      break;
    case KILL_BY_ENEMY:
      matchStats[p].deathsByEnemies += 1;
      break;
    case KILL_BY_BOMB:
      // A bomb kill raises both counters. The goal test adds playerKills and enemyKills for the
      // total, so bombKills is a share of that total and must not be added again.
      matchStats[killer].bombKills += 1;
      matchStats[killer].playerKills += 1;
      if (localKiller) {
        Announce("You killed %s!", NameOf(p));
        statPopup.ShowStatPopup(STAT_ICON_PLAYER_KILLS, matchStats[killer].playerKills);
      }
      break;
    case KILL_BY_ICE_BLOCK:
      matchStats[killer].playerKills += 1;
      if (localKiller) {
        statPopup.ShowStatPopup(STAT_ICON_PLAYER_KILLS, matchStats[killer].playerKills);
        AddLogAnnouncement(messageLog, "Oh my!  A rare Cube kill!");
      }
      break;
    default:
      break;
  }
  return true;
}

void TakeEnemyKill(int e, int cause, int killer) {
  if (!IsEnemyIndex(e)) return;
  // These two causes credit a player and need a valid killer. Another cause still takes the enemy
  // out, with no credit given.
  if (cause == KILL_BY_PLAYER || cause == KILL_BY_LEFT_DIG) {
    if (!IsPlayerIndex(killer)) return;
    matchStats[killer].enemyKills += 1;
  }
  ActorRecord& enemy = enemies[e];
  enemy.state = 2;
  EmitDust(enemy.x, enemy.y);
}

void TakeMatchResult(Payload in, int slot) {
  const int code = in.Int(0);
  // In a cooperative match the code is not looked at: any result means that the local side has won
  // too.
  if (playerSetups[0].cooperative != 0) {
    localWon = 1;
    return;
  }
  bool acted = false;
  if (code == RESULT_HOST_WON) {
    playerWon[0] = 1;
    acted = true;
  } else if (code >= 5 && code <= 7) {
    // A client's own goal, answered by the host for everyone.
    if (localWon == 0 && MayNamePlayer(code - 4, slot)) {
      playerWon[code - 4] = 1;
      // Claim and answer differ by 6: client 1 sends 5, the answer is 11, and each receiver
      // computes k = 11 - 10 = 1.
      SendRoundResult(code + 6);
      acted = true;
    }
  } else if (code >= 11 && code <= 13) {
    const int k = code - 10;
    // A client's own win comes back to it in this answer and is kept in localWon, while the wins
    // of others go to playerWon.
    if (k == localPlayerIndex) {
      localWon = 1;
    } else {
      playerWon[k] = 1;
    }
    acted = true;
  }
  // What is queued leaves before the upload starts. A client flushes to slot 0, its link to the
  // host; the host flushes to all its clients.
  if (acted && loggedIn == 1) {
    FlushNetQueue(netIsHost == 1 ? FLUSH_ALL_CLIENTS : 0);
    UploadMatchStatsOnce();
  }
}

}  // namespace

bool IsFieldX(int x) { return x >= -FIELD_MARGIN && x < FIELD_WIDTH + FIELD_MARGIN; }
bool IsFieldY(int y) { return y >= -FIELD_MARGIN && y < FIELD_HEIGHT + FIELD_MARGIN; }

DWORD FixedPayloadSize(BYTE kind) {
  switch (kind) {
    case MSG_MOVE_TARGET:
    case MSG_BOMB_DROPPED:
    case MSG_POSITION_JUMP:
      return 20;
    case MSG_HOLE_DUG:
    case MSG_ROPE_CAUGHT:
    case MSG_HILL_STATE:
    case MSG_POWERUP:
    case MSG_HATCHET_THROWN:
      return 16;
    case MSG_GAME_PHASE:
    case MSG_BOMB_IGNITE:
    case MSG_MATCH_RESULT:
    case MSG_ACK:
      return 4;
    case MSG_ENEMY_STATE:
    case MSG_ENEMY_FELL:
      return 24;
    case MSG_KILL:
    case MSG_GOLD_EVENT:
    case MSG_FLAG_STATE:
      return 12;
    case MSG_PLAYER_SETUP:
      return 92;
    case MSG_TEXT:
      return sizeof(ChatTextRecord);
    case MSG_QUIT_NOTICE:
      return 8;
    // These kinds have no fixed length, so their handlers must work from the real length or from
    // the text itself.
    case MSG_MAP_NAME:
    case MSG_MAP_LINE:
    case MSG_WELCOME:
      return 1;
    default:
      return 0;
  }
}

void RelayToOtherClients(BYTE kind, const BYTE* payload, DWORD size, int skipSlot) {
  if (netIsHost != 1 || payload == nullptr) return;
  BYTE frame[netHeaderSize + sizeof(ChatTextRecord)];
  // The frame buffer has room for a ChatTextRecord at most, so this test must stay ahead of the
  // copy.
  if (size > sizeof(ChatTextRecord)) return;
  frame[0] = kind;
  PutInt32LE(frame + 1, static_cast<std::int32_t>(size));
  std::memcpy(frame + netHeaderSize, payload, size);
  // Slot 0 is the host itself, which has already applied the event.
  for (int k = 1; k <= 3; ++k) {
    if (k == skipSlot || players[k].connected == 0) continue;
    SendOnConnection(k, frame, netHeaderSize + static_cast<int>(size));
  }
}

void SendAcknowledgement(int value, int slot) {
  const std::int32_t values[1] = {value};
  QueueIntMessage(MSG_ACK, values, 1);
  FlushNetQueue(slot);
}

void HandleNetMessage(BYTE kind, const BYTE* payload, DWORD length, int slot) {
  const DWORD size = FixedPayloadSize(kind);
  // Bytes beyond the fixed size are tolerated. A relay passes on only `size` bytes, so they do not
  // travel further.
  if (size == 0 || payload == nullptr || length < size) return;
  const Payload in{payload};
  // What only a host sends is never taken by a host.
  if (netIsHost == 1 && (kind == MSG_PLAYER_SETUP || kind == MSG_MAP_NAME ||
                         kind == MSG_MAP_LINE || kind == MSG_WELCOME)) {
    return;
  }
  switch (kind) {
    case MSG_MOVE_TARGET:
      // The slot skipped is the player named in the payload. On the host MayNamePlayer has made
      // sure that this equals the slot the frame came on, so the sender does not get its own event
      // back.
      if (TakePlayerMove(in, slot, true)) RelayToOtherClients(kind, payload, size, in.Int(16));
      break;
    case MSG_POSITION_JUMP:
      if (TakePlayerMove(in, slot, false)) RelayToOtherClients(kind, payload, size, in.Int(16));
      break;
    case MSG_HOLE_DUG:
      if (TakeHoleDug(in, slot)) RelayToOtherClients(kind, payload, size, in.Int(12));
      break;
    case MSG_BOMB_DROPPED:
      if (TakeBombDropped(in, slot)) RelayToOtherClients(kind, payload, size, in.Int(16));
      break;
    case MSG_BOMB_IGNITE:
      TakeBombIgnite(in);
      break;
    case MSG_HATCHET_THROWN:
      if (TakeHatchetThrown(in, slot)) RelayToOtherClients(kind, payload, size, in.Int(0));
      break;
    case MSG_ROPE_CAUGHT:
      if (TakeRopeCaught(in, slot)) RelayToOtherClients(kind, payload, size, in.Int(12));
      break;
    case MSG_POWERUP:
      TakePowerup(in, slot);
      break;
    case MSG_ENEMY_STATE:
      TakeEnemyState(in);
      break;
    case MSG_ENEMY_FELL:
      TakeEnemyFell(in);
      break;
    case MSG_GOLD_EVENT:
      TakeGoldEvent(in);
      break;
    case MSG_HILL_STATE:
      TakeHillState(in, slot);
      break;
    case MSG_FLAG_STATE:
      TakeFlagState(in, slot);
      break;
    case MSG_GAME_PHASE:
      TakeGamePhase(in);
      break;
    case MSG_KILL: {
      const int victim = in.Int(0);
      // One integer names both kinds of victim: 0 to -3 are players 0 to 3, and 1 upwards are
      // enemies counted from 1. So -2 is player 2, and 5 is enemy index 4.
      if (victim <= 0) {
        // A player p is sent as -p; a value below -3 names no player.
        if (victim >= -(PLAYER_COUNT - 1) && TakePlayerKill(-victim, in.Int(4), in.Int(8), slot)) {
          RelayToOtherClients(kind, payload, size, -victim);
        }
      } else if (victim <= ENEMY_COUNT) {
        TakeEnemyKill(victim - 1, in.Int(4), in.Int(8));
      }
      break;
    }
    case MSG_MATCH_RESULT:
      TakeMatchResult(in, slot);
      break;
    case MSG_TEXT:
      ReceiveTextMessage(payload, slot);
      break;
    case MSG_WELCOME:
      ReceiveWelcome();
      break;
    case MSG_PLAYER_SETUP:
      ReceivePlayerSetup(payload);
      break;
    case MSG_MAP_NAME:
      ReceiveMapName(payload, length);
      break;
    case MSG_MAP_LINE:
      ReceiveMapLine(payload, length);
      break;
    case MSG_QUIT_NOTICE:
      ReceiveQuitNotice(in.Int(4), slot);
      break;
    case MSG_ACK:
      ReceiveAcknowledgement(in.Int(0));
      break;
    default:
      break;
  }
}
