/*
 * Turns the local player's keys, mouse buttons and joystick into changes of its ActorRecord, and
 * keeps the idle and power-up counts of an actor. A walk or climb command does not move the
 * position: it sets one target coordinate a cell further and puts -1 in the other, so the next
 * command waits until position and target agree again. Digs, hatchets and ropes change the level,
 * the hatchet slots or the rope's fields at once. A nonzero digCountdown or onRope holds off
 * walking and climbing. While a session runs, accepted moves are sent out as well.
 */
#include "game/playerActions.h"

#include "common/controls.h"
#include "common/match.h"
#include "common/netMessages.h"
#include "game/actor.h"
#include "game/actorMessages.h"
#include "game/actorRules.h"
#include "game/enemyRoute.h"
#include "game/hud.h"
#include "game/particles.h"
#include "game/pickups.h"
#include "game/playFrame.h"
#include "platform/display.h"
#include "platform/sound.h"
#include "platform/text.h"

using namespace actorRules;

int ropeSwayOffset = 0;
int ropeSwayStep = 1;
int ropeSwayDelay = 0;

namespace {

// Position of the last column and row, 39 * 16 and 29 * 16: from there no field cell is left to
// the right or below.
constexpr int FIELD_MAX_X = 624;
constexpr int FIELD_MAX_Y = 464;
constexpr int DIG_POSE_FRAMES = 25;
constexpr int HOLE_TICKS_PER_PLAYER = 500;
// Compared with > after the count is raised, so a full period ends on call 1001. ROPE_HANG_FRAMES
// and IDLE_FRAMES are tested the same way and act at counts 350 and 1500.
constexpr int DIG_RECHARGE_FRAMES = 1000;
constexpr int ROPE_RISE_PER_FRAME = 10;
constexpr int ROPE_HANG_FRAMES = 349;
constexpr int ROPE_SWAY_DELAY = 15;
constexpr int IDLE_FRAMES = 1499;
// The last row of the field; row 30 below it is the floor, never dug.
constexpr int LAST_FIELD_ROW = LEVEL_ROWS - 1;

bool Solid(int column, int row) { return TileType(column, row) == SOLID; }
bool SolidOrLadder(int column, int row) {
  const int code = TileType(column, row);
  return code == SOLID || code == LADDER;
}

// The facing on a bar counts too, but FACING_CLIMB is neither side, so a climbing player gets no
// dig from the digForward and digBehind buttons.
bool FacingRight(const ActorRecord& p) { return p.facing == FACING_RIGHT || p.facing == FACING_BAR_RIGHT; }
bool FacingLeft(const ActorRecord& p) { return p.facing == FACING_LEFT || p.facing == FACING_BAR_LEFT; }

// Set while mouse buttons held into play from another screen are not yet
// released.
bool mouseWalkHeldBack = false;

bool MouseWalks(int button) { return !mouseWalkHeldBack && mouseState.rgbButtons[button] != 0; }
bool RightHeld() { return KeyHeld(VK_RIGHT) || MouseWalks(1) || joystickState.lX > 0; }
bool LeftHeld() { return KeyHeld(VK_LEFT) || MouseWalks(0) || joystickState.lX < 0; }
bool RopeKeyHeld() { return KeyHeld(VK_SPACE) || JoystickButtonPressed(controlSettings.useRope); }

// What the player stands on for a walk: a solid or ladder cell under either
// foot, a ladder or bar it is in, an ice block or cart, or an enemy's head.
bool HasWalkSupport(ActorRecord& p) {
  // An actor is 16 pixels wide, so x / 16 and (x + 15) / 16 are the columns under its two edges: 2
  // and 3 at x 40, but just 3 at x 48.
  const int under = (p.y + 16) / 16;
  if (SolidOrLadder(p.x / 16, under) || SolidOrLadder((p.x + 15) / 16, under)) return true;
  const ContactCode contact = p.ProbeActorContact();
  if (contact == CONTACT_LADDER || contact == CONTACT_BAR) return true;
  if (p.standsOnObject == 1) return true;
  return FindEnemyAtCell(nullptr, p.x / 16, under) >= 0;
}

// Some footing under the digger: solid or ladder under a foot, a ladder or
// bar at head height, or an object.
bool StandsForDig(const ActorRecord& p) {
  const int under = (p.y + 16) / 16;
  const int top = p.y / 16;
  const auto ladderOrBar = [](int code) { return code == LADDER || code == MONKEY_BAR; };
  return SolidOrLadder(p.x / 16, under) || SolidOrLadder((p.x + 15) / 16, under) ||
         ladderOrBar(TileType(p.x / 16, top)) || ladderOrBar(TileType((p.x + 15) / 16, top)) ||
         p.standsOnObject != 0;
}

void TryWalk(ActorRecord& p, int dx, int testColumn) {
  // Refused until the last step has arrived, so a key held down sets one new target per cell
  // walked.
  if (p.x != p.targetX || p.digCountdown != 0 || p.onRope != 0) return;
  if (!HasWalkSupport(p)) return;
  if (Solid(testColumn, p.y / 16) && !CheatOn(CHEAT_GHOST_MODE)) return;
  p.targetX = p.x + dx;
  p.targetY = -1;
  p.highlight = 0;
  if (InSession()) SendMoveTarget(p);
}

bool DigRequested(const ActorRecord& p, int dir) {
  const int key = dir > 0 ? 'M' : 'N';
  const int binding = dir > 0 ? controlSettings.digRight : controlSettings.digLeft;
  const bool stickTowards = dir > 0 ? joystickState.lX > 0 : joystickState.lX < 0;
  const bool twist = dir > 0 ? joystickState.lRz > 0 : joystickState.lRz < 0;
  const bool facesSide = dir > 0 ? FacingRight(p) : FacingLeft(p);
  const bool facesAway = dir > 0 ? FacingLeft(p) : FacingRight(p);
  // The digForward button needs the stick pushed towards the side faced. The digBehind button
  // needs no stick and digs at the player's back: facing right, it answers for dir -1.
  return KeyHeld(key) || JoystickButtonPressed(binding) || twist ||
         (stickTowards && JoystickButtonPressed(controlSettings.digForward) && facesSide) ||
         (JoystickButtonPressed(controlSettings.digBehind) && facesAway);
}

// The dig's own footing: the cell under the column the dig snaps to, or a
// ladder or bar in it, or an object.
bool HasDigSupport(const ActorRecord& p, int dir) {
  // This must be the column TakeDigPose snaps to, or the player could end up over a cell whose
  // footing was not tested. At x 40 that is column 2 for a right dig and column 3 for a left one.
  const int column = dir > 0 ? p.x / 16 : (p.x + 15) / 16;
  const int under = TileType(column, (p.y + 16) / 16);
  const int here = TileType(column, p.y / 16);
  return under == SOLID || under == LADDER || here == LADDER || here == MONKEY_BAR || p.standsOnObject != 0;
}

// The pose after a dig: snapped to the cell beside the hole, facing it, for
// 25 frames.
void TakeDigPose(ActorRecord& p, int dir) {
  // From x 40 a right dig snaps to 32 and opens column 3; a left dig snaps to 48 and opens column
  // 2. A player already on a cell boundary stays where it is.
  p.x = dir > 0 ? ((p.x + 16) / 16) * 16 - 16 : ((p.x - 1) / 16) * 16 + 16;
  p.targetX = p.x;
  p.targetY = p.y;
}

void TurnToDig(ActorRecord& p, int dir) {
  if (dir > 0) {
    if (p.facing == FACING_LEFT || p.facing == FACING_CLIMB) p.facing = FACING_RIGHT;
    if (p.facing == FACING_BAR_LEFT) p.facing = FACING_BAR_RIGHT;
  } else {
    if (p.facing == FACING_RIGHT || p.facing == FACING_CLIMB) p.facing = FACING_LEFT;
    if (p.facing == FACING_BAR_RIGHT) p.facing = FACING_BAR_LEFT;
  }
  p.digCountdown = DIG_POSE_FRAMES;
  p.animFrame = 3;
  p.animTick = 0;
}

// One side of the dig: dir +1 digs to the right, -1 to the left.
void DigSideOnce(ActorRecord& p, int dir) {
  if (!DigRequested(p, dir)) return;
  const bool inRange = dir > 0 ? p.x < FIELD_MAX_X : p.x > 0;
  const int c = dir > 0 ? (p.x + 16) / 16 : (p.x - 1) / 16;
  const int r = (p.y + 16) / 16;
  // Off a row boundary, as in the middle of a climb, r would not be the cell directly under the
  // feet.
  if (!inRange || chatInputActive != 0 || p.y % 16 != 0 || !HasDigSupport(p, dir)) return;

  // An enemy standing in the cell is killed instead, while a charge is left.
  if (p.digCountdown == 0 && p.digCharges > 0) {
    const int e = FindEnemyAtCell(nullptr, c, r);
    // An enemy already counting holeTicks is not killed this way.
    if (e >= 0 && enemies[e].holeTicks == 0) {
      enemies[e].state = 2;
      EmitDust(enemies[e].x, enemies[e].y);
      --p.digCharges;
      // Restarts the count in RechargeDig, so the next charge comes a full period after this kill.
      p.digRecharge = 0;
      TakeDigPose(p, dir);
      // This sets digCountdown, which ends the call at the test below: a kill costs a charge and
      // opens no hole, while an ordinary dig costs none.
      TurnToDig(p, dir);
      if (InSession()) {
        SendKillEvent(e + 1, dir > 0 ? KILL_BY_PLAYER : KILL_BY_LEFT_DIG, localPlayerIndex);
        MatchStats& own = matchStats[localPlayerIndex];
        ++own.enemyKills;
        statPopup.ShowStatPopup(STAT_ICON_ENEMY_KILLS, own.enemyKills);
      }
    }
  }

  // The floor under the field is never dug: nothing would fill it again.
  if (p.digCountdown != 0 || r > LAST_FIELD_ROW) return;
  // Only a plain solid cell opens: one with a flag, or with a hole timer still running, is
  // refused.
  if (TileType(c, r) != SOLID || TileFlags(c, r) != TILE_FLAG_NONE || HoleTimer(c, r) != 0) return;
  // The flag carrier cannot open holes; the enemy kill above comes before this test and stays
  // possible.
  if (matchFlag.carrier == localPlayerIndex) return;
  // The cell above the new hole, beside the player, must hold neither a solid block nor a ladder.
  if (SolidOrLadder(c, p.y / 16) || !StandsForDig(p)) return;

  TakeDigPose(p, dir);
  level.tileType[c][r] = EMPTY;
  // The start value depends on the digger's index: 500 for index 0, 1500 for index 2.
  level.holeTimer[c][r] = HOLE_TICKS_PER_PLAYER * (localPlayerIndex + 1);
  const int burstX = p.x + 16 * dir;
  EmitBurst(burstX, p.y + 16);
  if (CheatOn(CHEAT_BLASTER_MASTER)) {
    // Opens up to three more cells straight down and stops at the first one that is not plain
    // solid. From r 27 it can reach rows 28 and 29, then the field ends. These cells start at 500
    // whoever digs.
    for (int k = 1; k <= 3 && r + k <= LAST_FIELD_ROW; ++k) {
      if (TileType(c, r + k) != SOLID || TileFlags(c, r + k) != TILE_FLAG_NONE) break;
      level.tileType[c][r + k] = EMPTY;
      level.holeTimer[c][r + k] = HOLE_TICKS_PER_PLAYER;
      EmitBurst(burstX, p.y + 16 * k + 16);
    }
  }
  TurnToDig(p, dir);
  if (InSession()) SendDigHole(p);
}

void ThrowHatchet(ActorRecord& p) {
  if (!RopeKeyHeld() || chatInputActive != 0 || p.y != p.targetY || p.y % 16 != 0) return;
  if (p.hatchetHeld <= 0 || !(p.facing == FACING_LEFT || p.facing == FACING_RIGHT)) return;
  // Cleared at the throw, so the key still being held in the next frame does not throw again.
  p.hatchetHeld = 0;
  const bool right = p.facing == FACING_RIGHT;
  const int slot = LaunchHatchet(right ? p.x + 18 : p.x - 18, p.y, right ? 1 : 0, localPlayerIndex);
  // With all four in flight nothing was launched, and nothing is sent.
  if (slot >= 0) SendHatchetThrown(slot);
}

void ThrowRope(ActorRecord& p) {
  if (!RopeKeyHeld() || chatInputActive != 0) return;
  // ropeEndY is -1 while no rope is out, which limits the player to one at a time. With y below 16
  // there is no row above to look at.
  if (p.x != p.targetX || p.y != p.targetY || p.y % 16 != 0 || p.y < 16 || p.ropeEndY != -1) return;
  const int column = p.x / 16;
  if (Solid(column, p.y / 16 - 1) || p.ropes <= 0) return;

  // The middle of the thrower's cell; RiseAndDrawRope compares it with p.x + 8 to see whether the
  // thrower has moved.
  p.ropeX = p.x + 8;
  p.ropeEndY = p.y;
  p.ropeStartY = p.y;
  // Looks upwards for the first solid cell and ties the rope to its underside. From y 160 with a
  // solid cell in row 4, ropeTopY is 80. A solid cell in row 0 whose tileGraphic is 0 does not
  // hold a rope.
  for (int r = p.y / 16 - 1; r >= 0; --r) {
    if (!Solid(column, r) || (r == 0 && level.tileGraphic[column][0] == 0)) continue;
    p.ropeTopY = 16 * r + 16;
    ropeSwayOffset = 0;
    --p.ropes;
    PlaySoundEffect(SOUND_ROPE);
    return;
  }
  p.ropeEndY = -1;  // nothing to hold it: not thrown, not used up
}

void RiseAndDrawRope(ActorRecord& p) {
  if (p.ropeEndY >= 0 && p.ropeTopY < p.ropeEndY) {
    p.ropeEndY -= ROPE_RISE_PER_FRAME;
    // The rise can overshoot, so the end is set back to the top: from 160 towards 112 it reaches
    // 110 on the fifth frame and becomes 112.
    if (p.ropeEndY <= p.ropeTopY) {
      p.ropeEndY = p.ropeTopY;
      if (ropeSwayOffset < 4) ++ropeSwayOffset;
      // The player is attached only now, when the rope is fully up. The target is the rope's top,
      // and HangOnRope waits until the player gets there.
      if (p.x + 8 == p.ropeX) {
        p.targetX = -1;
        p.targetY = p.ropeTopY;
        p.onRope = 1;
        if (InSession()) SendRopeAttach(p);
      } else {
        p.onRope = 0;  // the thrower moved away: the rope is lost
        p.ropeEndY = -1;
      }
    }
  }
  if (p.ropeEndY < 0) return;
  DrawRopeLine(p.ropeX, p.ropeStartY, p.ropeX, p.ropeEndY);
  if (p.ropeEndY == p.ropeTopY) {
    if (ropeSwayDelay > 0) {
      --ropeSwayDelay;
    } else {
      ropeSwayDelay = ROPE_SWAY_DELAY;
      ropeSwayOffset += ropeSwayStep;
      // The step turns round once the offset has left 1 to 3, so it runs 1, 2, 3, 4, 3, 2, 1, 0,
      // 1.
      if (ropeSwayOffset < 1 || ropeSwayOffset > 3) ropeSwayStep = -ropeSwayStep;
    }
  }
  // With the player at the rope's top the offset is lifted back to 2, so it moves between 2 and 4
  // instead of down to 0.
  if (p.ropeEndY == p.y && ropeSwayOffset < 2) {
    ropeSwayDelay = ROPE_SWAY_DELAY;
    ropeSwayOffset = 2;
    ropeSwayStep = 1;
  }
}

void LeaveRope(ActorRecord& p, int targetX, int targetY) {
  p.ropeHangTicks = 0;
  p.onRope = 0;
  p.targetX = targetX;
  p.targetY = targetY;
  // Takes the rope off the screen and lets ThrowRope accept a new one.
  p.ropeEndY = -1;
  if (InSession()) SendMoveTarget(p);
}

// At the rope's top: down drops one cell, a side step leaves it, and after
// 350 frames the player lets go.
void HangOnRope(ActorRecord& p) {
  if (p.onRope != 1 || p.y != p.targetY) return;
  if (++p.ropeHangTicks > ROPE_HANG_FRAMES) LeaveRope(p, -1, p.y + 16);
  if (KeyHeld(VK_DOWN) || joystickState.lY >= 1) {
    LeaveRope(p, -1, p.y + 16);
  } else if ((KeyHeld(VK_RIGHT) || joystickState.lX >= 1) && p.x < FIELD_MAX_X &&
             !Solid((p.x + 16) / 16, p.y / 16)) {
    LeaveRope(p, p.x + 16, -1);
  } else if ((KeyHeld(VK_LEFT) || joystickState.lX < 0) && p.x > 0 && !Solid((p.x - 1) / 16, p.y / 16)) {
    LeaveRope(p, p.x - 16, -1);
  }
}

int LadderPicture(int world) {
  if (world == SNOW || world == FIRE) return 14;
  if (world == SPOOKY) return 19;
  return 2;
}

bool UpHeld() { return KeyHeld(VK_UP) || joystickState.lY < 0; }

}  // namespace

int LaunchHatchet(int x, int y, int dirRight, int owner) {
  for (int slot = 0; slot < HATCHET_COUNT; ++slot) {
    Hatchet& hatchet = hatchets[slot];
    if (hatchet.active != 0) continue;
    hatchet.active = 1;
    hatchet.x = x;
    hatchet.y = y;
    hatchet.dirRight = dirRight;
    hatchet.owner = owner;
    return slot;
  }
  return -1;
}

void HoldBackMouseWalk() { mouseWalkHeldBack = true; }

void ResetPlayerActions() {
  ropeSwayOffset = 0;
  ropeSwayStep = 1;
  ropeSwayDelay = 0;
  mouseWalkHeldBack = false;
}

void RunWalkCommands(ActorRecord& p) {
  // Tested before the walks are read, and both buttons must be up in the same frame; releasing one
  // while the other stays down keeps the hold-back.
  if (mouseState.rgbButtons[0] == 0 && mouseState.rgbButtons[1] == 0) mouseWalkHeldBack = false;
  // With both directions held, right wins: it moves targetX away from x, and TryWalk then refuses
  // the step to the left.
  if (RightHeld() && p.x < FIELD_MAX_X) TryWalk(p, 16, (p.x + 16) / 16);
  if (LeftHeld() && p.x > 0) TryWalk(p, -16, (p.x - 1) / 16);
}

void RunDigs(ActorRecord& p) {
  // If both sides are asked for in one frame, the right dig or kill sets digCountdown and the left
  // one does nothing.
  DigSideOnce(p, 1);
  DigSideOnce(p, -1);
}

void RunHatchetAndRope(ActorRecord& p) {
  // The order matters: a rope thrown in this frame starts to rise and is drawn in the same frame,
  // and HangOnRope sees an attachment made just before it.
  ThrowHatchet(p);
  ThrowRope(p);
  RiseAndDrawRope(p);
  HangOnRope(p);
}

void RunLadderCheatAndClimb(ActorRecord& p) {
  // Runs before the climb test, so the ladder put into the player's own cell can already be
  // climbed in this frame.
  if (CheatOn(CHEAT_FREELOADER) && UpHeld() && p.x == p.targetX && p.y == p.targetY && p.y > 15) {
    const int column = p.x / 16;
    const int row = p.y / 16;
    const int code = TileType(column, row);
    if (IsGridCell(column, row) && (code == EMPTY || code == MONKEY_BAR || code == FINISH_LADDER)) {
      p.y = row * 16;
      p.targetX = p.x;
      p.targetY = p.y;
      level.tileType[column][row] = LADDER;
      // The cell may be a dug hole; its timer must not run on under the new ladder.
      level.holeTimer[column][row] = 0;
      level.tileGraphic[column][row] = LadderPicture(level.world);
    }
  }

  const bool commandable = p.x == p.targetX && p.y == p.targetY && p.digCountdown == 0 && p.onRope == 0;
  const bool up = (KeyHeld(VK_UP) || mouseState.lZ > 0 || joystickState.lY < 0) && !KeyHeld(VK_DOWN);
  if (up && commandable && p.y > 0 && p.ProbeActorContact() == CONTACT_LADDER &&
      !Solid(p.x / 16, (p.y - 1) / 16)) {
    p.targetY = p.y - 16;
    p.targetX = -1;
    p.highlight = 0;
    if (InSession()) SendMoveTarget(p);
  }

  const bool down = KeyHeld(VK_DOWN) || mouseState.lZ < 0 || joystickState.lY > 0;
  // The targets are compared afresh instead of using commandable, because a climb up accepted
  // above has just set targetX to -1. Up and down from different devices thus cannot both take
  // effect.
  if (down && p.x == p.targetX && p.y == p.targetY && p.y < FIELD_MAX_Y && p.digCountdown == 0 &&
      p.onRope == 0) {
    const ContactCode contact = p.ProbeActorContact();
    const bool clear = !Solid(p.x / 16, (p.y + 16) / 16);
    if (contact == CONTACT_LADDER && clear) {
      p.targetY = p.y + 16;
      p.targetX = -1;
      p.highlight = 0;
      if (InSession()) SendMoveTarget(p);
    } else if (contact == CONTACT_BAR && clear) {
      // Letting go of the bar.
      p.targetY = p.y + 16;
      p.targetX = -1;
      if (InSession()) SendMoveTarget(p);
    }
  }
}

void RechargeDig(ActorRecord& p) {
  // The count also runs, and starts over, while all charges are held.
  if (++p.digRecharge > DIG_RECHARGE_FRAMES) {
    p.digRecharge = 0;
    if (p.digCharges < p.digChargeMax) ++p.digCharges;
  }
}

void RunIdleRule(ActorRecord& actor) {
  if (actor.x == actor.prevX && actor.y == actor.prevY && playMode == 1) {
    ++actor.idleFrames;
    ++actor.idleFramesShadow;
  } else {
    actor.idleFramesShadow = 0;
  }
  // The shadow is the count that lasts: a value written to idleFrames elsewhere is replaced here.
  // Any movement, or a playMode other than 1, brings both back to 0.
  actor.idleFrames = actor.idleFramesShadow;
  if (actor.idleFrames <= IDLE_FRAMES || InSession()) return;
  // The local player is only highlighted for standing still; another actor is killed, with the
  // same state 2 that a dig kill sets.
  if (IsLocalPlayer(actor)) {
    actor.highlight = 1;
  } else {
    EmitDust(actor.x, actor.y);
    actor.state = 2;
  }
  actor.idleFrames = 0;
  actor.idleFramesShadow = 0;
}

void RunPowerupTimer(ActorRecord& actor) {
  static const char* const labels[5] = {"", "Invisible", "Invincible", "Mega Bombs", "Turbo Mode"};
  if (actor.powerupTimer > 0) {
    --actor.powerupTimer;
    FillRectClipped(5, 460, 105, 475, 0, backSurface);
    // The bar is 100 pixels wide at a timer of 1000: 500 left fills it from 5 to 55. The black
    // fill before it wipes the part already used up.
    FillRectClipped(5, 460, actor.powerupTimer / 10 + 5, 475, 0x1FE0, backSurface);
    DrawRectOutline(5, 460, 105, 475, 2, 0xFFFF, backSurface);
    if (actor.powerup >= 1 && actor.powerup <= 4) DrawBitmapText(labels[actor.powerup], 7, 462, backSurface, 1);
  }
  // Comes after the drawing, so the label still shows in the frame in which the timer reaches 0.
  if (actor.powerupTimer < 1) actor.powerup = 0;
}
