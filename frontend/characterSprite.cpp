/*
 * Animates and draws one 16 x 16 figure. Each call first advances the walk counters kept in the
 * character itself, then picks a sheet and blits the cell at column animFrame, row facing. The
 * counters move even when drawing is skipped.
 */
#include "frontend/characterSprite.h"

#include "platform/display.h"

namespace {

// Player slots draw from their own sheet; any other record is an enemy.
IDirectDrawSurface7* SheetFor(const ActorRecord& character) {
  IDirectDrawSurface7* const playerSheets[4] = {player1Sheet, player2Sheet, player3Sheet,
                                                player4Sheet};
  for (int slot = 0; slot < 4; ++slot) {
    // Players are recognised by address, so a copy of a player's record is drawn as an enemy.
    if (&character == &players[slot]) return playerSheets[slot];
  }
  if (character.bomber == 0) return enemySheet;
  if (character.bomber == 1) return bomberEnemySheet;
  return nullptr;
}

}  // namespace

void DrawCharacterSprite(ActorRecord& character, int x, int y, int skipDraw) {
  character.animTick += 1;
  if (character.animTick > 7) {
    character.animTick = 0;
    if (character.animDir != 0) {
      character.animFrame += 1;
    } else {
      character.animFrame -= 1;
    }
    // Both ends turn back through frame 1, giving the walk 0, 1, 2, 1, 0. Frame 3 is reached only
    // while digCountdown is set.
    if (character.animFrame < 0) {
      character.animFrame = 1;
      character.animDir = character.animDir == 0 ? 1 : 0;
    }
    if (character.animFrame >= 3) {
      if (character.digCountdown != 0) {
        character.animFrame = 3;
      } else {
        character.animFrame = 1;
        character.animDir = character.animDir == 0 ? 1 : 0;
      }
    }
  }
  if (skipDraw != 0) return;

  IDirectDrawSurface7* sheet = SheetFor(character);
  if (sheet == nullptr || backSurface == nullptr) return;
  RECT source{16 * character.animFrame, 16 * character.facing, 16 * character.animFrame + 16,
              16 * character.facing + 16};
  RECT dest{x, y, x + 16, y + 16};
  BlitOrRestore(backSurface, dest, sheet, source, DDBLT_WAIT | DDBLT_KEYSRC);
}
