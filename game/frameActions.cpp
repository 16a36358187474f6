#include "game/frameActions.h"

#include "common/cheatStates.h"
#include "common/controls.h"
#include "common/match.h"
#include "common/modes.h"
#include "common/netMessages.h"
#include "common/session.h"
#include "game/actor.h"
#include "game/actorMessages.h"
#include "game/bombs.h"
#include "game/particles.h"
#include "game/pickups.h"
#include "host/keyboard.h"
#include "host/random.h"
#include "levels/level.h"
#include "levels/levelLoad.h"
#include "platform/input.h"

int bombKindVertical = 0;

namespace {

constexpr int VK_B = 'B';
constexpr int VK_K = 'K';
constexpr int VK_V = 'V';
// Who of MSG_POWERUP for a new item placed on the field.
constexpr int POWERUP_PLACED = 100;
constexpr int HATCHET_KIND = 4;

bool Held(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }
bool InMatch() { return netInGame == 1; }

// K gives up one life a press: in a match the player is back in the frame
// it dies, so after a self-kill the key has to be let go before it acts
// again.
int selfKillKeyLatched = 0;

// The joystick button of a drop; with the slider bound it also has to pick
// this kind.
bool DropButton(int binding, int vertical) {
  if (JoystickButtonPressed(binding) == 0) return false;
  return controlSettings.bombSlider == BINDING_UNUSED || bombKindVertical == vertical;
}

// Where a bomb goes: the cell ahead of the player (behind it for a
// horizontal bomb with SHIFT), or its own column while it climbs or falls.
int DropX(const ActorRecord& player, int vertical) {
  const int x0 = TILE_SIZE * (player.x / TILE_SIZE);
  int ahead = 0;
  switch (player.facing) {
    case FACING_RIGHT:
    case FACING_BAR_RIGHT: ahead = 1; break;
    case FACING_LEFT:
    case FACING_BAR_LEFT: ahead = -1; break;
    default: break;
  }
  if (vertical == 0 && Held(VK_SHIFT)) ahead = -ahead;
  return x0 + TILE_SIZE * ahead;
}

// A bomb cannot be laid into a solid cell; a cell outside the grid, past
// the field's side edges, counts as solid.
bool PlaceBlocked(int x, int y) {
  const int column = x / TILE_SIZE;
  const auto blocked = [column](int row) {
    const int type = GridTileType(column, row);
    return type == SOLID || type == OFF_GRID;
  };
  return blocked(y / TILE_SIZE) || blocked((y + 15) / TILE_SIZE);
}

void DropBomb(ActorRecord& player, int vertical) {
  std::int32_t& count = vertical != 0 ? player.verticalBombs : player.horizontalBombs;
  player.bombCooldown = BOMB_DROP_COOLDOWN;
  count -= 1;

  Bomb* bomb = nullptr;
  for (Bomb& slot : bombs) {
    if (slot.state == 0) {
      bomb = &slot;
      break;
    }
  }
  if (bomb == nullptr) return;  // spent, with nothing placed

  bomb->state = 1;
  bomb->y = player.y;
  bomb->x = DropX(player, vertical);
  bomb->vertical = vertical;
  bomb->fuse = BOMB_FUSE;
  bomb->reach = player.gasCans;
  bomb->owner = localPlayerIndex;
  if (player.powerup == POWERUP_MEGA_BOMBS) bomb->reach = 10;
  if (cheatStates[CHEAT_SUPER_BOMB_MODE] == CHEAT_ON) bomb->reach = 20;

  if (PlaceBlocked(bomb->x, bomb->y)) {
    bomb->fuse = 0;
    bomb->state = 0;
    count += 1;
    return;
  }
  if (InMatch()) SendBombLit(player, bomb->x, bomb->y, bomb->vertical, bomb->reach);
}

}  // namespace

void RunSelfKillAction() {
  ActorRecord& player = players[localPlayerIndex];
  if (!Held(VK_K)) {
    selfKillKeyLatched = 0;
    return;
  }
  if (selfKillKeyLatched != 0 || chatInputActive != 0 || playMode != 1 || player.state != 1) return;
  selfKillKeyLatched = 1;
  player.state = 0;
  EmitDust(player.x, player.y);
  if (InMatch()) {
    SendKillEvent(-localPlayerIndex, KILL_SELF, 0);
    MatchStats& own = matchStats[localPlayerIndex];
    own.selfKills += 1;
    statPopup.ShowStatPopup(STAT_ICON_SELF_KILLS, own.selfKills);
  }
}

void RunPowerupAction() {
  if (playerSetups[0].cooperative == 1) return;
  if (powerupItem.active == 1) {
    powerupItem.UpdatePowerupItem();
    DrawRadarCircle(powerupItem.x, powerupItem.y, 0);
    return;
  }
  if (!(netIsHost == 1 && localPlayerIndex == 0 && InMatch()) || playMode == 3) return;
  if (powerupItem.respawnTicks > 0) {
    powerupItem.respawnTicks -= 1;
    return;
  }
  if (spawnColumnCount <= 0) return;
  const int column = spawnColumns[RandomNumber() % spawnColumnCount];
  powerupItem.active = 1;
  powerupItem.x = TILE_SIZE * column;
  powerupItem.y = 0;
  powerupItem.kind = RandomNumber() % 5;
  if (Held(VK_CONTROL)) powerupItem.kind = HATCHET_KIND;
  SendPowerupEvent(POWERUP_PLACED, powerupItem.kind, powerupItem.x, powerupItem.y);
}

void RunBombDropAction() {
  ActorRecord& player = players[localPlayerIndex];
  const auto mayDrop = [&player](std::int32_t count) {
    return chatInputActive == 0 && count != 0 && player.bombCooldown == 0 && matchFlag.carrier != localPlayerIndex &&
           playMode == 1;
  };
  const bool horizontal = Held(VK_B) || DropButton(controlSettings.dropHorizontalBomb, 0);
  if (horizontal && mayDrop(player.horizontalBombs)) DropBomb(player, 0);
  const bool vertical = Held(VK_V) || DropButton(controlSettings.dropVerticalBomb, 1);
  if (vertical && mayDrop(player.verticalBombs)) DropBomb(player, 1);
}

void ResetFrameActions() {
  bombKindVertical = 0;
  selfKillKeyLatched = 0;
}
