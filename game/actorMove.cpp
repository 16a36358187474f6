// The actor update: the order of its steps and the ones that move and draw
// any actor, player or enemy. The player's commands are in playerActions.
#include "common/match.h"
#include "common/netMessages.h"
#include "game/actor.h"
#include "game/actorMessages.h"
#include "game/actorRules.h"
#include "game/enemyRoute.h"
#include "game/particles.h"
#include "game/pickups.h"
#include "game/playFrame.h"
#include "game/playerActions.h"
#include "platform/display.h"

using namespace actorRules;

namespace {

constexpr int FIELD_MAX_X = 624;
constexpr int FIELD_MAX_Y = 464;
constexpr int FIELD_HEIGHT = 480;

// Invincibility as the contact deaths of this update see it: the cheat in
// single play; in a match the invincible power-up of the local player. Set
// by the speed step of each update.
bool invincibleNow = false;

bool Overlap(int ax, int ay, int bx, int by, int size) {
  const int dx = ax - bx;
  const int dy = ay - by;
  return dx > -size && dx < size && dy > -size && dy < size;
}

// A step of `speed` toward a target `distance` pixels away never goes past
// it, so an actor that stands off the even grid at speed 2 (or off the
// grid of 4) still arrives instead of passing to and fro.
int StepToward(int speed, int distance) { return distance < speed ? distance : speed; }

// Step 2: this update's speed, stock from the cheats and the session flags.
void ChooseSpeed(ActorRecord& actor) {
  const int slot = PlayerSlot(actor);
  actor.speed = 1;
  if (!InSession()) {
    if (slot == 0) {
      if (CheatOn(CHEAT_SP_TURBO_MODE)) actor.speed = 2;
    } else {
      if (CheatOn(CHEAT_FAST_ENEMIES)) actor.speed = 2;
      if (CheatOn(CHEAT_PSYCHO_ENEMIES)) actor.speed = 4;
    }
    invincibleNow = CheatOn(CHEAT_INVINCIBILITY);
  } else {
    invincibleNow = IsLocalPlayer(actor) && actor.powerup == POWERUP_INVINCIBLE;
  }
  if (!InSession() && slot == 0) {
    if (CheatOn(CHEAT_INFINITE_BOMBS)) {
      actor.horizontalBombs = 100;
      actor.verticalBombs = 100;
    }
    if (CheatOn(CHEAT_ENDLESS_ROPE)) actor.ropes = 3;
  }
  if (actor.powerup == POWERUP_TURBO) actor.speed = 2;
  if (slot >= 0) {
    if (playerSetups[slot].turbo != 0) actor.speed = 2;
    if (playerSetups[slot].dark != 0) darkMode = 1;
  }
  if (IsEnemy(actor) && actor.holeTicks != 0) actor.speed = 1;
}

// Step 8: a local player stopped off the cell grid goes back to the cell's
// start and walks to its target again.
void SnapToCell(ActorRecord& actor) {
  if (IsLocalPlayer(actor) && actor.x == actor.targetX && actor.x % 16 != 0) {
    actor.x = (actor.x / 16) * 16;
  }
}

// An enemy that walked into another one: its grid learns the cell, and it
// plans a new route at once.
void ReplanAroundEnemy(ActorRecord& actor) {
  BlockedReaction(actor);
  actor.currentNode = nullptr;
  const int slot = EnemySlotIndex(actor);
  if (slot >= 0) PlanEnemyPath(enemies[slot]);
  if (InSession()) SendEnemyState(actor);
}

// Step 9: one step toward the target on x, dir +1 to the right, -1 to the
// left, and the stops against walls, objects and other enemies. Stopped, a
// remote player keeps its target to the right, and players 2-4 keep theirs
// to the left.
void Walk(ActorRecord& actor, int dir) {
  const int distance = dir * (actor.targetX - actor.x);
  if (actor.targetX < 0 || distance <= 0 || playMode != 1) return;
  const int step = dir * StepToward(actor.speed, distance);
  const int slot = PlayerSlot(actor);
  const bool keepsTarget =
      dir > 0 ? !(IsLocalPlayer(actor) || IsEnemy(actor)) : slot >= 1 && slot <= 3;
  actor.x += step;
  ++actor.animTick;
  actor.facing = dir > 0 ? FACING_RIGHT : FACING_LEFT;
  if (actor.ProbeActorContact() == CONTACT_BAR) actor.facing = dir > 0 ? FACING_BAR_RIGHT : FACING_BAR_LEFT;

  const ContactCode contact = actor.ProbeActorContact();
  if ((contact == CONTACT_SOLID && !CheatOn(CHEAT_GHOST_MODE)) || contact == CONTACT_ICE_BLOCK ||
      contact == CONTACT_OBSTACLE) {
    actor.x -= step;
    if (!keepsTarget) {
      actor.targetX = actor.x;
      actor.targetY = actor.y;
    }
    BlockedReaction(actor);
  }
  if (actor.ProbeActorContact() == CONTACT_ENEMY) {
    actor.x -= step;
    if (!keepsTarget) {
      actor.targetX = actor.x;
      actor.targetY = (actor.y / 16) * 16;
    }
    if (IsEnemy(actor)) {
      // Moving left, the cell below the one ahead is marked too.
      MarkGridBlocked(actor, actor.x / 16 + dir, actor.y / 16);
      if (dir < 0) MarkGridBlocked(actor, actor.x / 16 - 1, actor.y / 16 + 1);
      ReplanAroundEnemy(actor);
    }
  }
  if (actor.x == actor.targetX) actor.targetY = actor.y;
}

// Step 11.1: an enemy about to stand over a hole rises instead.
void HoverOverHoles(ActorRecord& actor) {
  if (!IsEnemy(actor) || actor.holeTicks >= 2 || actor.x % 16 != 0) return;
  const int row = (actor.y + 16) / 16;
  if (IsHoleCell(actor.x / 16, row) || IsHoleCell((actor.x + 15) / 16, row)) actor.y -= actor.speed;
}

bool ActiveEnemyOverlaps(const ActorRecord& actor) {
  for (const EnemyRecord& enemy : enemies) {
    if (enemy.state == 1 && Overlap(actor.x, actor.y, enemy.x, enemy.y, 16)) return true;
  }
  return false;
}

// Whether a falling actor has just come down onto something that holds it.
bool Landed(const ActorRecord& actor, bool& onBar) {
  const int x = actor.x;
  const int y = actor.y;
  const int left = x / 16;
  const int right = (x + 15) / 16;
  const int bottom = (y + 15) / 16;
  const int above = (y - 1) / 16;
  onBar = (TileType(left, above) == MONKEY_BAR || TileType(right, above) == MONKEY_BAR) &&
          y % 16 == 1 && actor.targetY <= y;
  if (actor.ProbeActorContact() == CONTACT_SOLID) return true;
  if (TileType(left, bottom) == LADDER || TileType(right, bottom) == LADDER ||
      TileType(left, above) == LADDER || TileType(right, above) == LADDER) {
    return true;
  }
  if (onBar) return true;
  return IsEnemy(actor) && IsHoleCell(left, above);
}

// Step 11.2: one pixel down when nothing holds the actor, and what it lands
// on.
void Fall(ActorRecord& actor) {
  const int slot = PlayerSlot(actor);
  const int under = (actor.y + 16) / 16;
  const int left = actor.x / 16;
  const int right = (actor.x + 15) / 16;
  const auto holds = [](int code) { return code == SOLID || code == LADDER; };
  if (holds(TileType(left, under)) || holds(TileType(right, under))) return;
  if (actor.y != actor.targetY || actor.holeTicks != 0 || actor.onRope != 0) return;

  ++actor.y;
  if (slot >= 0) actor.targetY = actor.y;
  ++actor.animTick;
  if (actor.y % 16 != 1) actor.facing = FACING_CLIMB;

  // A player comes down on an enemy's head and stands there.
  if (slot >= 0 && ActiveEnemyOverlaps(actor)) {
    --actor.y;
    actor.targetY = actor.y;
    actor.highlight = 0;
  }

  bool onBar = false;
  if (Landed(actor, onBar)) {
    --actor.animTick;
    // Caught by a bar, the actor hangs from it, also when it came down in
    // the climbing pose.
    if (onBar && (actor.facing == FACING_LEFT || actor.facing == FACING_RIGHT ||
                  actor.facing == FACING_CLIMB)) {
      actor.facing = FACING_BAR_RIGHT;
    }
    --actor.y;
    actor.targetY = actor.y;
    actor.highlight = 0;
    return;
  }
  const ContactCode contact = actor.ProbeActorContact();
  if (contact == CONTACT_ENEMY) {
    --actor.animTick;
    --actor.y;
    actor.highlight = 0;
    if (!(slot >= 1 && slot <= 3)) {
      actor.targetX = actor.x;
      actor.targetY = actor.y;
    }
    if (slot != 0) {
      MarkGridBlocked(actor, actor.x / 16, actor.y / 16 + 1);
      BlockedReaction(actor);
    }
    if (IsEnemy(actor) && InSession()) SendEnemyState(actor);
  } else if (InSession() && actor.y % 16 == 0) {
    SendEnemyState(actor);
  } else if (slot == 0 && (contact == CONTACT_ICE_BLOCK || contact == CONTACT_OBSTACLE)) {
    --actor.animTick;
    --actor.y;
    actor.highlight = 0;
    actor.targetX = actor.x;
    actor.targetY = actor.y;
    actor.standsOnObject = 1;
  }
}

// Step 11.3: down toward the target, a ladder or the drop from a bar.
void MoveDown(ActorRecord& actor) {
  if (actor.targetY < 0 || actor.y >= actor.targetY || playMode != 1) return;
  const int slot = PlayerSlot(actor);
  const bool keepsTarget = slot >= 1 && slot <= 3;
  const int step = StepToward(actor.speed, actor.targetY - actor.y);
  actor.y += step;
  ++actor.animTick;
  actor.facing = FACING_CLIMB;

  const ContactCode contact = actor.ProbeActorContact();
  if (contact == CONTACT_SOLID || contact == CONTACT_ICE_BLOCK || contact == CONTACT_OBSTACLE) {
    actor.y -= step;
    actor.highlight = 0;
    if (!keepsTarget) {
      actor.targetY = actor.y;
      actor.targetX = actor.x;
    }
    BlockedReaction(actor);
  }
  if (actor.ProbeActorContact() == CONTACT_ENEMY) {
    actor.y -= step;
    actor.highlight = 0;
    if (!keepsTarget) {
      actor.targetX = actor.x;
      actor.targetY = (actor.y / 16) * 16;
    }
    if (slot != 0) {
      MarkGridBlocked(actor, actor.x / 16, actor.y / 16 + 1);
      BlockedReaction(actor);
    }
    if (IsEnemy(actor) && InSession()) SendEnemyState(actor);
  }
  if (actor.y == actor.targetY) actor.targetX = actor.x;
}

// Step 11.4: up a ladder, a rope (twice as fast) or out of a hole; players
// may always rise toward their target.
void MoveUp(ActorRecord& actor) {
  if (actor.targetY < 0 || actor.targetY >= actor.y || playMode != 1) return;
  const int slot = PlayerSlot(actor);
  const bool keepsTarget = slot >= 1 && slot <= 3;
  const bool allowed = actor.ProbeActorContact() == CONTACT_LADDER || actor.holeTicks != 0 || slot >= 0;
  if (!allowed) {
    actor.landingMark = 0;
    BlockedReaction(actor);
    actor.onRope = 0;
    actor.targetY = actor.y;
    actor.targetX = actor.x;
    MarkGridBlocked(actor, actor.x / 16, (actor.y - 1) / 16);
    return;
  }

  int rise = actor.speed;
  if (actor.onRope != 0) {
    rise += actor.speed;
    if (actor.speed == 2 && (actor.y - rise) % 2 != 0) ++rise;
  }
  rise = StepToward(rise, actor.y - actor.targetY);
  const int back = StepToward(actor.speed, rise);
  actor.y -= rise;
  ++actor.animTick;
  actor.facing = FACING_CLIMB;

  const ContactCode contact = actor.ProbeActorContact();
  if (contact == CONTACT_SOLID || contact == CONTACT_ICE_BLOCK || contact == CONTACT_OBSTACLE) {
    actor.y += back;
    if (!keepsTarget) {
      actor.targetY = actor.y;
      actor.targetX = actor.x;
    }
    BlockedReaction(actor);
  }
  if (IsEnemy(actor) && actor.ProbeActorContact() == CONTACT_ENEMY) {
    actor.landingMark = 0;
    actor.y += back;
    actor.targetX = actor.x;
    actor.targetY = (actor.y / 16) * 16 + 16;
    MarkGridBlocked(actor, actor.x / 16, actor.y / 16 - 1);
    actor.needsPlan = 1;
    actor.searchSuspended = 0;
    if (InSession()) SendEnemyState(actor);
  }
  if (actor.y == actor.targetY) {
    actor.targetX = actor.x;
    if (IsEnemy(actor) && actor.holeTicks > 0) {
      actor.holeTicks = 0;
      actor.thinkDelay = 0;
      actor.needsPlan = 1;
      actor.stepPending = 2;
    }
  }
}

// Step 12: even rows on a ladder at speed 2, and the field's edges.
void KeepInField(ActorRecord& actor) {
  if (actor.ProbeActorContact() == CONTACT_LADDER && actor.speed == 2 && actor.y % 2 != 0) --actor.y;
  if (actor.x < 0) {
    actor.x = 0;
    actor.targetX = 0;
  }
  if (actor.x > FIELD_MAX_X) {
    actor.x = FIELD_MAX_X;
    actor.targetX = FIELD_MAX_X;
  }
  if (actor.y < 0) {
    actor.y = 0;
    actor.targetY = 0;
  }
  if (actor.y > FIELD_MAX_Y) {
    actor.y = FIELD_MAX_Y;
    actor.targetY = FIELD_MAX_Y;
  }
}

// Step 13: the walk cycle 0-1-2-1-0 over the sheet's columns; column 3 is
// the dig pose, which counts twice as fast.
void Animate(ActorRecord& actor) {
  if (actor.animFrame == 3) ++actor.animTick;
  const bool slow = actor.facing == FACING_CLIMB || actor.facing == FACING_BAR_LEFT ||
                    actor.facing == FACING_BAR_RIGHT;
  if (actor.animTick > (slow ? 10 : 7)) {
    actor.animTick = 0;
    actor.animFrame += actor.animDir == 1 ? 1 : -1;
  }
  if (actor.animFrame < 0) {
    actor.animFrame = 1;
    actor.animDir = actor.animDir == 1 ? 0 : 1;
  } else if (actor.animFrame > 2) {
    if (actor.digCountdown == 0) {
      actor.animFrame = 1;
      actor.animDir = actor.animDir == 1 ? 0 : 1;
    } else {
      actor.animFrame = 3;
    }
  }
}

IDirectDrawSurface7* SheetOf(const ActorRecord& actor) {
  switch (PlayerSlot(actor)) {
    case 0: return player1Sheet;
    case 1: return player2Sheet;
    case 2: return player3Sheet;
    case 3: return player4Sheet;
    default: return actor.bomber == 1 ? bomberEnemySheet : enemySheet;
  }
}

// Step 14: the sprite, with the cheats that change its size, the
// highlight's arrow and circle, and the circle while CTRL is held.
void DrawActor(const ActorRecord& actor, int skipDraw) {
  RECT source{16 * actor.animFrame, 16 * actor.facing, 16 * actor.animFrame + 16, 16 * actor.facing + 16};
  RECT dest{actor.x, actor.y, actor.x + 16, actor.y + 16};
  if (CheatOn(CHEAT_STRETCHY_MAN)) {
    if (actor.facing == FACING_BAR_LEFT || actor.facing == FACING_BAR_RIGHT) {
      dest.top += 16;
      dest.bottom += 16;
    }
    dest.top -= 16;
    if (dest.top < 0) {
      source.top += -dest.top / 2;
      dest.top = 0;
    }
    if (dest.bottom > FIELD_HEIGHT) {
      source.bottom -= (dest.bottom - FIELD_HEIGHT) / 2;
      dest.bottom = FIELD_HEIGHT;
    }
  }
  if (CheatOn(CHEAT_LITTLE_PEOPLE)) {
    dest.left += 4;
    dest.top += 8;
    dest.right -= 4;
  }

  const int slot = PlayerSlot(actor);
  const bool hidden = slot >= 0 && actor.powerup == POWERUP_INVISIBLE && localPlayerIndex != slot;
  if (skipDraw != 1 && !hidden) {
    BlitOrRestore(backSurface, &dest, SheetOf(actor), &source, DDBLT_KEYSRC | DDBLT_WAIT);
  }

  if (!IsLocalPlayer(actor)) return;
  if (actor.highlight == 1) {
    dest.top -= 16;
    dest.bottom -= 16;
    DrawRadarCircle(actor.x, actor.y, 0);
    if (skipDraw != 1 && dest.top >= 0) {
      BlitOrRestore(backSurface, &dest, arrowImage, nullptr, DDBLT_KEYSRC | DDBLT_WAIT);
    }
  }
  if (KeyHeld(VK_CONTROL)) DrawRadarCircle(actor.x, actor.y, 2);
}

// The local player dies where it stands.
void KillLocalPlayer(ActorRecord& player) {
  player.state = 0;
  EmitDust(player.x, player.y);
  if (InSession()) {
    SendKillEvent(-localPlayerIndex, KILL_BY_ENEMY, 0);
    ++matchStats[localPlayerIndex].deathsByEnemies;
  }
}

// Step 15: the local player touching enemies and hatchets, with 15-pixel
// boxes. One death counts once: once the player has died in this update no
// further touch is tested, so a crowd of enemies reports one death.
void TestContactDeaths(ActorRecord& player) {
  for (int e = 0; e < ENEMY_COUNT; ++e) {
    EnemyRecord& enemy = enemies[e];
    if (enemy.state != 1 || !Overlap(player.x, player.y, enemy.x, enemy.y, 15)) continue;
    if (invincibleNow) {
      enemy.state = 2;
      EmitDust(enemy.x, enemy.y);
      if (InSession()) {
        SendKillEvent(e + 1, KILL_BY_PLAYER, localPlayerIndex);
        ++matchStats[localPlayerIndex].enemyKills;
      }
    } else {
      KillLocalPlayer(player);
      return;
    }
  }
  if (invincibleNow) return;
  const RECT box{player.x, player.y, player.x + 15, player.y + 15};
  for (const Hatchet& hatchet : hatchets) {
    if (hatchet.active != 1) continue;
    if (hatchet.x < box.right && box.left < hatchet.x + 16 && hatchet.y < box.bottom &&
        box.top < hatchet.y + 16) {
      KillLocalPlayer(player);
      return;
    }
  }
}

}  // namespace

void ActorRecord::UpdateActor(int skipDraw) {
  const bool local = IsLocalPlayer(*this);

  if (digCountdown > 0) --digCountdown;
  if (bombCooldown > 0) --bombCooldown;
  if (teleportCooldown != 0) --teleportCooldown;
  prevX = x;
  prevY = y;

  ChooseSpeed(*this);
  if (local) {
    RunWalkCommands(*this);
    RunDigs(*this);
  }
  standsOnObject = 0;
  if (infiniteRopes == 1) ropes = 3;
  if (local) RunHatchetAndRope(*this);
  if (digCountdown != 0) animFrame = 3;
  SnapToCell(*this);
  Walk(*this, 1);
  Walk(*this, -1);
  if (local) RunLadderCheatAndClimb(*this);

  HoverOverHoles(*this);
  Fall(*this);
  MoveDown(*this);
  MoveUp(*this);
  KeepInField(*this);
  Animate(*this);
  DrawActor(*this, skipDraw);

  if (local) {
    TestContactDeaths(*this);
    RechargeDig(*this);
  }
  RunIdleRule(*this);
  RunPowerupTimer(*this);

  if (local && powerup == POWERUP_INVISIBLE) DrawRadarCircle(x, y, 2);
  if (powerup == POWERUP_INVINCIBLE) DrawRadarCircle(x, y, 1);
}
