#include "game/carts.h"

#include "common/cheatStates.h"
#include "common/match.h"
#include "common/netMessages.h"
#include "common/session.h"
#include "game/actor.h"
#include "game/fieldBox.h"
#include "game/actorMessages.h"
#include "game/bombs.h"
#include "game/particles.h"
#include "host/ddraw.h"
#include "host/keyboard.h"
#include "host/random.h"
#include "host/window.h"
#include "levels/level.h"
#include "platform/display.h"
#include "platform/input.h"

Cart carts[CART_COUNT] = {};
IceBlock iceBlocks[ICE_BLOCK_COUNT] = {};
Teleport teleports[TELEPORT_COUNT] = {};

namespace {

constexpr int FIELD_WIDTH = 640;
constexpr int FIELD_HEIGHT = 480;
constexpr int CART_BLAST_REACH = 10;  // a standing cart blown up where it stands

bool InMatch() { return netInGame == 1; }
bool IsPlayerIndex(int index) { return index >= 0 && index < PLAYER_COUNT; }

bool Held(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }
// This machine's own arrow keys and stick steer player index 0's pushes.
bool RightPushHeld() { return Held(VK_RIGHT) || joystickState.lX > 0; }
bool LeftPushHeld() { return Held(VK_LEFT) || joystickState.lX < 0; }

bool SolidAt(int column, int row) { return GridTileType(column, row) == SOLID; }
bool IsSupporting(int type) { return type == SOLID || type == LADDER || type == MONKEY_BAR; }
// A cell an ice block may be pushed into.
bool IsFreeForBlock(int type) { return type == EMPTY || type == LADDER || type == MONKEY_BAR; }

// Either cell under the object's two columns holds it up.
bool HasSupport(int x, int y) {
  const int below = (y + 16) / TILE_SIZE;
  return IsSupporting(GridTileType(x / TILE_SIZE, below)) || IsSupporting(GridTileType((x + 15) / TILE_SIZE, below));
}

// The cells under the object's bottom pixels, after a step down.
bool BottomRowSupporting(int x, int y) {
  const int bottom = (y + 15) / TILE_SIZE;
  return IsSupporting(GridTileType(x / TILE_SIZE, bottom)) || IsSupporting(GridTileType((x + 15) / TILE_SIZE, bottom));
}

// The strips beside an object that a player walks into to push it: the
// left one pushes it right, the right one left.
RECT LeftStrip(int x, int y) { return RECT{x - 2, y, x + 1, y + 15}; }
RECT RightStrip(int x, int y) { return RECT{x + 14, y, x + 17, y + 15}; }

// A player other than index 0 pushes by walking toward the object: it has a
// horizontal target on the far side of its own position.
bool WalksRight(const ActorRecord& player) { return player.targetX != -1 && player.x < player.targetX; }
bool WalksLeft(const ActorRecord& player) { return player.targetX != -1 && player.targetX < player.x; }

// A player stands firmly enough to push an ice block: on a solid or ladder
// cell, in a ladder, or hanging aligned on a bar.
bool HasPlayerSupport(const ActorRecord& player) {
  const int left = player.x / TILE_SIZE;
  const int right = (player.x + 15) / TILE_SIZE;
  const int below = (player.y + 16) / TILE_SIZE;
  const int top = player.y / TILE_SIZE;
  const auto holds = [](int type) { return type == SOLID || type == LADDER; };
  if (holds(GridTileType(left, below)) || holds(GridTileType(right, below))) return true;
  const int ownLeft = GridTileType(left, top);
  const int ownRight = GridTileType(right, top);
  if (ownLeft == LADDER || ownRight == LADDER) return true;
  return (ownLeft == MONKEY_BAR || ownRight == MONKEY_BAR) && player.y % TILE_SIZE == 0;
}

// Sets a cell's type when the cell is in the grids.
void SetTileType(int column, int row, int type) {
  if (IsGridCell(column, row)) level.tileType[column][row] = type;
}

// Enemies under a moving cart or block die; in a match the pusher is
// credited.
void RunOverEnemies(int x, int y, int pusher) {
  const RECT box = Box15(x, y);
  for (EnemyRecord& enemy : enemies) {
    if (enemy.state != 1 || !Touches(Box15(enemy.x, enemy.y), box)) continue;
    enemy.state = 2;
    EmitDust(enemy.x, enemy.y);
    if (InMatch() && IsPlayerIndex(pusher)) matchStats[pusher].enemyKills += 1;
  }
}

// An object leaving the field is clamped to it and vanishes.
void LeaveThroughBounds(std::int32_t& state, std::int32_t& x, std::int32_t& y) {
  if (x < 0) {
    x = 0;
    state = 0;
  }
  if (y < 0) {
    y = 0;
    state = 0;
  }
  if (x + 16 > FIELD_WIDTH) {
    x = FIELD_WIDTH - 16;
    state = 0;
  }
  if (y + 16 > FIELD_HEIGHT) {
    y = FIELD_HEIGHT - 16;
    state = 0;
  }
}

// The first other active teleport of the channel, in slot order.
const Teleport* FindTwin(const Teleport& self) {
  for (const Teleport& other : teleports) {
    if (&other != &self && other.active == 1 && other.channel == self.channel) return &other;
  }
  return nullptr;
}

}  // namespace

void Cart::UpdateCart() {
  if (rolling != 0) tick += 1;
  if (teleportHold != 0) teleportHold -= 1;
  if (tick > 7) {
    tick = 0;
    if (RandomNumber() % 5 == 1) EmitSmoke(x + 8, y);
    if (dirRight == 0) {
      wheelFrame -= 1;
      if (wheelFrame < 0) wheelFrame = 3;
    } else {
      wheelFrame += 1;
      if (wheelFrame > 3) wheelFrame = 0;
    }
  }

  if (rolling == 0) {
    // Its own cell blown open: the cart goes up with a wide blast. Nobody
    // pushed it, so the blast belongs to no player.
    const int column = x / TILE_SIZE;
    const int row = y / TILE_SIZE;
    if (GridTileType(column, row) == EMPTY) {
      SpawnExplosion(x, y, 0, CART_BLAST_REACH, NO_OWNER);
      level.holeTimer[column][row] = 0;
      level.tileType[column][row] = EMPTY;
      level.tileGraphic[column][row] = 0;
      state = 0;
    }

    // Later pushes of the same frame win over earlier ones.
    const auto push = [this](int right, int who) {
      rolling = 1;
      dirRight = right;
      SetTileType(x / TILE_SIZE, y / TILE_SIZE, EMPTY);
      pusher = who;
    };
    const ActorRecord& first = players[0];
    const RECT firstBox = Box15(first.x, first.y);
    const bool aligned = first.y % TILE_SIZE == 0;
    if (Touches(firstBox, LeftStrip(x, y)) && RightPushHeld() && aligned) push(1, 0);
    if (Touches(firstBox, RightStrip(x, y)) && LeftPushHeld() && aligned) push(0, 0);
    if (InMatch()) {
      for (int p = 1; p < PLAYER_COUNT; ++p) {
        const ActorRecord& player = players[p];
        if (player.connected == 0) continue;
        const RECT box = Box15(player.x, player.y);
        if (Touches(box, LeftStrip(x, y)) && WalksRight(player)) push(1, p);
        if (Touches(box, RightStrip(x, y)) && WalksLeft(player)) push(0, p);
      }
    }
  }

  if (state == 1 && rolling != 0 && !HasSupport(x, y)) {
    // Falling: straight down, harming nobody.
    y += 1;
    if (BottomRowSupporting(x, y)) y -= 1;
  } else if (state == 1 && rolling != 0) {
    x += dirRight != 0 ? 1 : -1;
    RunOverEnemies(x, y, pusher);
    // The leading cell first, then the trailing one.
    const int row = y / TILE_SIZE;
    const int lead = dirRight != 0 ? (x + 15) / TILE_SIZE : x / TILE_SIZE;
    const int trail = dirRight != 0 ? x / TILE_SIZE : (x + 15) / TILE_SIZE;
    const int wall = SolidAt(lead, row) ? lead : SolidAt(trail, row) ? trail : -1;
    if (wall != -1) {
      SpawnExplosion(x - 32, y, 0, 0, IsPlayerIndex(pusher) ? pusher : NO_OWNER);
      level.tileType[wall][row] = EMPTY;
      level.tileGraphic[wall][row] = 0;
      state = 0;
    }
  }

  LeaveThroughBounds(state, x, y);
  BlitOrRestore(backSurface, Box16(x, y), cartImage, RECT{16 * wheelFrame, 0, 16 * wheelFrame + 16, 16},
                DDBLT_WAIT | DDBLT_KEYSRC);
}

void IceBlock::UpdateIceBlock() {
  if (teleportHold != 0) teleportHold -= 1;

  // The block becomes part of the terrain where it stops, keeping a ladder
  // or bar it covers; any other picture there is erased.
  const auto settle = [this] {
    const int column = x / TILE_SIZE;
    const int row = y / TILE_SIZE;
    const int covered = GridTileType(column, row);
    underTile = covered == LADDER || covered == MONKEY_BAR ? covered : 0;
    if (IsGridCell(column, row)) {
      level.tileType[column][row] = SOLID;
      level.holeTimer[column][row] = 0;
      if (underTile == 0) level.tileGraphic[column][row] = 0;
    }
    moving = 0;
  };
  // After a step down: it lands on what is under it, rests on a player's
  // head, or waits on top of another falling block.
  const auto land = [this, &settle] {
    if (BottomRowSupporting(x, y)) {
      y -= 1;
      settle();
    } else if (HasSupport(x, y)) {
      settle();
    } else {
      const RECT box = Box16(x, y);
      bool onHead = Touches(box, Box16(players[0].x, players[0].y));
      for (int p = 1; p < PLAYER_COUNT; ++p) {
        if (players[p].connected != 0 && Touches(box, Box16(players[p].x, players[p].y))) onHead = true;
      }
      if (onHead) {
        y -= 1;
      } else {
        for (const IceBlock& other : iceBlocks) {
          if (&other != this && other.state == 1 && other.moving != 0 && Touches(box, Box16(other.x, other.y))) {
            y -= 1;
          }
        }
      }
    }
  };
  // The local player in the way of a sliding block. Sliding left the
  // invincible power-up protects too.
  const auto crush = [this](bool powerupProtects) {
    ActorRecord& player = players[localPlayerIndex];
    if (player.state != 1 || !Touches(Box16(player.x, player.y), Box15(x, y))) return;
    if (cheatStates[CHEAT_INVINCIBILITY] == CHEAT_ON) return;
    if (powerupProtects && player.powerup == POWERUP_INVINCIBLE) return;
    player.state = 0;
    EmitDust(player.x, player.y);
    if (InMatch()) {
      matchStats[localPlayerIndex].cubeDeaths += 1;
      SendKillEvent(-localPlayerIndex, KILL_BY_ICE_BLOCK, 0);
    }
  };

  if (moving == 0) {
    const int column = x / TILE_SIZE;
    const int row = y / TILE_SIZE;
    if (GridTileType(column, row) == EMPTY) {
      // Its cell was blown open: the block is gone.
      state = 0;
      level.holeTimer[column][row] = 0;
      level.tileType[column][row] = underTile;
    } else {
      if (GridTileType(column, (y + 16) / TILE_SIZE) == EMPTY) {
        SetTileType(column, row, underTile);
        moving = 1;
      }

      const auto push = [this](int right, int who) {
        moving = 1;
        dirRight = right;
        SetTileType(x / TILE_SIZE, y / TILE_SIZE, underTile);
        pusher = who;
      };
      const bool rightFree = IsFreeForBlock(GridTileType((x + 16) / TILE_SIZE, row));
      const bool leftFree = IsFreeForBlock(GridTileType((x - 1) / TILE_SIZE, row));
      const ActorRecord& first = players[0];
      const RECT firstBox = Box15(first.x, first.y);
      const bool firstReady = first.y % TILE_SIZE == 0 && HasPlayerSupport(first);
      if (Touches(firstBox, LeftStrip(x, y)) && RightPushHeld() && firstReady && rightFree) push(1, 0);
      if (Touches(firstBox, RightStrip(x, y)) && LeftPushHeld() && firstReady && leftFree) push(0, 0);
      if (InMatch()) {
        for (int p = 1; p < PLAYER_COUNT; ++p) {
          const ActorRecord& player = players[p];
          if (player.connected == 0 || !HasPlayerSupport(player)) continue;
          const RECT box = Box15(player.x, player.y);
          if (Touches(box, LeftStrip(x, y)) && WalksRight(player) && rightFree) push(1, p);
          if (Touches(box, RightStrip(x, y)) && WalksLeft(player) && leftFree) push(0, p);
        }
      }
    }
  }

  if (state == 1 && moving != 0) {
    const int row = y / TILE_SIZE;
    if (!HasSupport(x, y)) {
      y += 1;
      // Only a block pushed to the right kills as it falls.
      if (dirRight != 0) RunOverEnemies(x, y, pusher);
      land();
    } else if (dirRight == 0) {
      x -= 1;
      RunOverEnemies(x, y, pusher);
      crush(true);
      if (SolidAt(x / TILE_SIZE, row)) {
        x += 1;
        settle();
      } else if (SolidAt((x + 15) / TILE_SIZE, row)) {
        x = TILE_SIZE * (x / TILE_SIZE);
        settle();
      }
    } else {
      x += 1;
      RunOverEnemies(x, y, pusher);
      crush(false);
      if (SolidAt((x + 15) / TILE_SIZE, row)) {
        x -= 1;
        settle();
      } else if (SolidAt(x / TILE_SIZE, row)) {
        x = TILE_SIZE * ((x + 15) / TILE_SIZE);
        settle();
      }
    }
  }

  LeaveThroughBounds(state, x, y);
  BlitOrRestore(backSurface, Box16(x, y), iceBlockImage, RECT{0, 0, 16, 16}, DDBLT_WAIT | DDBLT_KEYSRC);
}

void Teleport::UpdateTeleport() {
  tick += 1;
  if (tick > 4) {
    tick = 0;
    frame += 1;
    if (frame > 2) frame = 0;
  }

  const Teleport* twin = FindTwin(*this);
  ActorRecord& player = players[localPlayerIndex];
  const bool up = Held(VK_UP) || joystickState.lY < 0;
  if (player.x == x && player.y == y && up && player.teleportCooldown == 0) {
    player.teleportCooldown = TELEPORT_COOLDOWN;
    if (twin != nullptr) {
      player.x = twin->x;
      player.y = twin->y;
      player.targetX = twin->x;
      player.targetY = twin->y;
      EmitDust(twin->x, twin->y);
      player.highlight = 1;
      if (InMatch()) SendPositionJump(player);
    }
  }

  if (twin != nullptr) {
    for (IceBlock& block : iceBlocks) {
      if (block.state != 1 || block.moving == 0 || block.teleportHold != 0 || block.x != x || block.y != y) continue;
      block.x = twin->x;
      block.y = twin->y;
      block.teleportHold = TELEPORT_HOLD;
    }
    for (Cart& cart : carts) {
      if (cart.state != 1 || cart.rolling == 0 || cart.teleportHold != 0 || cart.x != x || cart.y != y) continue;
      cart.x = twin->x;
      cart.y = twin->y;
      cart.teleportHold = TELEPORT_HOLD;
    }
  }

  BlitOrRestore(backSurface, Box16(x, y), teleportImage, RECT{16 * frame, 0, 16 * frame + 16, 16},
                DDBLT_WAIT | DDBLT_KEYSRC);
}

void ResetCarts() {
  for (Cart& cart : carts) cart = Cart{};
  for (IceBlock& block : iceBlocks) block = IceBlock{};
  for (Teleport& teleport : teleports) teleport = Teleport{};
}
