#include "game/actor.h"

#include "game/playFrame.h"
#include "platform/display.h"

namespace {

bool IsPlayerSlot(const ActorRecord& actor, int& slot) {
  for (int i = 0; i < PLAYER_COUNT; ++i) {
    if (&actor == &players[i]) {
      slot = i;
      return true;
    }
  }
  return false;
}

IDirectDrawSurface7* SheetOf(const ActorRecord& actor) {
  int slot = 0;
  if (IsPlayerSlot(actor, slot)) {
    IDirectDrawSurface7* const sheets[PLAYER_COUNT] = {player1Sheet, player2Sheet, player3Sheet,
                                                       player4Sheet};
    return sheets[slot];
  }
  return actor.bomber == 1 ? bomberEnemySheet : enemySheet;
}

}  // namespace

void ActorRecord::UpdateActor(int skipDraw) {
  if (digCountdown > 0) --digCountdown;
  if (bombCooldown > 0) --bombCooldown;
  if (teleportCooldown != 0) --teleportCooldown;
  prevX = x;
  prevY = y;

  if (skipDraw == 1) return;
  RECT source{16 * animFrame, 16 * facing, 16 * animFrame + 16, 16 * facing + 16};
  RECT dest{x, y, x + 16, y + 16};
  BlitOrRestore(backSurface, &dest, SheetOf(*this), &source, DDBLT_KEYSRC | DDBLT_WAIT);
}
