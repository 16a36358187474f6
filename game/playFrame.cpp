#include "game/playFrame.h"

#include <cstdint>

#include "common/cheatStates.h"
#include "common/hooks.h"
#include "common/match.h"
#include "common/session.h"
#include "game/actor.h"
#include "game/bombs.h"
#include "game/carts.h"
#include "game/enemyThink.h"
#include "game/hud.h"
#include "game/messageLog.h"
#include "game/particles.h"
#include "game/pickups.h"
#include "game/playerActions.h"
#include "game/levelPass.h"
#include "host/ddraw.h"
#include "host/keyboard.h"
#include "host/timer.h"
#include "levels/level.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/sound.h"

int levelTimerFrames = 0;
int animSubTick = 0;
int animFrame = 0;
int fpsFrameCount = 0;
DWORD fpsSecondStart = 0;
int framesPerSecond = 0;
int goldLeft = 0;
int noGameToResume = 1;
int savedLevelSource = 0;
int helpSignShown = 0;
int helpSignBannerY = -16;
RECT cursorRect{0, 0, 1, 1};

namespace {

constexpr int FIELD_WIDTH = 640;
constexpr int FIELD_HEIGHT = 480;
constexpr int CURSOR_MAX_X = 784;
constexpr int CURSOR_MAX_Y = 584;
// A held ESC or F4 acts once per press: the frame sleeps after it.
constexpr DWORD KEY_REPEAT_SLEEP_MS = 150;
constexpr int NIGHT_CIRCLE_SIZE = 112;
constexpr int ANIM_STEP_FRAMES = 8;
constexpr int HELP_BANNER_HIDDEN = -16;

bool KeyHeld(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

bool InMatch() { return netInGame == 1; }

// Phase 1: everything before the level is drawn.
void StartFrame() {
  if (netInGame == 0 || netIsHost == 1) localPlayerIndex = 0;
  noGameToResume = 0;

  if (KeyHeld(VK_ESCAPE)) {
    if (playMode == 1 || playMode == 3) {
      if (InMatch()) {
        gameHooks.ShowGameMenu();
      } else {
        Sleep(KEY_REPEAT_SLEEP_MS);
        savedLevelSource = levelSource;
        menuMode = 1;
      }
    } else if (playMode == 2) {
      Sleep(KEY_REPEAT_SLEEP_MS);
      ToggleEditorFilePanel();
    }
  }

  ++fpsFrameCount;
  const DWORD elapsed = timeGetTime() - fpsSecondStart;
  if (elapsed > 1000) {
    framesPerSecond = static_cast<int>(static_cast<DWORD>(fpsFrameCount) * 1000 / elapsed);
    fpsSecondStart = timeGetTime();
    fpsFrameCount = 0;
  }

  for (const ActorRecord& player : players) {
    if (player.state == 1) {
      ++levelTimerFrames;
      break;
    }
  }

  if (++animSubTick == ANIM_STEP_FRAMES) {
    animSubTick = 0;
    animFrame = (animFrame + 1) % 4;
  }

  // No cheat acts in a match; what was bought stays bought.
  if (InMatch()) {
    for (int& state : cheatStates) {
      if (state == CHEAT_ON) state = CHEAT_OFF;
    }
  }

  ClearSurface(backSurface, 0);

  if (KeyHeld(VK_F4)) {
    level.nightOn = level.nightOn == 0 ? 1 : 0;
    Sleep(KEY_REPEAT_SLEEP_MS);
  }

  PollMouse();
  if (joystickEnabled == 1) PollJoystick();
  MoveCursor(mouseState.lX, mouseState.lY, CURSOR_MAX_X, CURSOR_MAX_Y);
  cursorRect = RECT{cursorX, cursorY, cursorX + 1, cursorY + 1};

  if (joystickEnabled == 1 && joystickState.rglSlider[0] != previousJoystickState.rglSlider[0]) {
    bombKindVertical = joystickState.rglSlider[0] > 0 ? 1 : 0;
  }

  RunSelfKillAction();
}

// Phase 4: the teleports, the hills and the players, the local one first.
void UpdatePlayers() {
  for (Teleport& teleport : teleports) {
    if (teleport.active == 1) teleport.UpdateTeleport();
  }
  gameHooks.UpdateHillZone(0);
  gameHooks.UpdateHillZone(1);

  ActorRecord& local = players[localPlayerIndex];
  if (local.state == 1 && playMode != 2) local.UpdateActor(0);
  for (int i = 0; i < PLAYER_COUNT; ++i) {
    if (i != localPlayerIndex && players[i].state == 1) players[i].UpdateActor(0);
  }
}

bool NightShown() { return level.nightOn == 1 && playMode != 2; }

// Phase 5: the darkness layer, opaque black with the light window cut
// around the local player.
void PrepareDarkness() {
  if (!NightShown() || scratchSurface == nullptr) return;
  if (scratchSurface->IsLost() != DD_OK) scratchSurface->Restore();
  ClearSurface(scratchSurface, 1);

  const ActorRecord& local = players[localPlayerIndex];
  RECT dest{local.x - 48, local.y - 48, local.x + 64, local.y + 64};
  RECT source{0, 0, NIGHT_CIRCLE_SIZE, NIGHT_CIRCLE_SIZE};
  if (dest.left < 0) {
    source.left -= dest.left;
    dest.left = 0;
  }
  if (dest.top < 0) {
    source.top -= dest.top;
    dest.top = 0;
  }
  if (dest.right > FIELD_WIDTH) {
    source.right -= dest.right - FIELD_WIDTH;
    dest.right = FIELD_WIDTH;
  }
  if (dest.bottom > FIELD_HEIGHT) {
    source.bottom -= dest.bottom - FIELD_HEIGHT;
    dest.bottom = FIELD_HEIGHT;
  }
  BlitOrRestore(scratchSurface, &dest, nightCircleImage, &source, DDBLT_WAIT);
}

// Phase 7, after the enemies: every entity table in its fixed order.
void UpdateEntityTables() {
  helpSignShown = 0;
  for (HelpSign& sign : helpSigns) {
    if (sign.used == 1) UpdateHelpSign(sign);
  }
  if (helpSignShown == 0 && helpSignBannerY > HELP_BANNER_HIDDEN) --helpSignBannerY;

  for (int i = 0; i < TILE_ANIMATIONS_USED; ++i) tileAnimations[i].StepTileAnimation();
  for (Particle& particle : particles) {
    if (particle.state == 1) particle.UpdateParticle();
  }
  for (Explosion& explosion : explosions) {
    if (explosion.state == 1) explosion.UpdateExplosion();
  }
  for (Bomb& bomb : bombs) {
    if (bomb.state == 1) bomb.UpdateBomb();
    if (bomb.state == 2 && --bomb.respawnAt <= 0) bomb.state = 1;
  }
  for (GasCan& can : gasCans) {
    if (can.state == 1) can.UpdateGasCan();
  }
  for (Cart& cart : carts) {
    if (cart.state == 1) cart.UpdateCart();
  }
  for (IceBlock& block : iceBlocks) {
    if (block.state == 1) block.UpdateIceBlock();
  }
  for (RopePickup& rope : ropePickups) {
    if (rope.state == 1) rope.UpdateRopePickup();
    if (rope.state == 2 && --rope.respawnAt <= 0) rope.state = 1;
  }
  goldLeft = 0;
  for (GoldPiece& gold : goldPieces) {
    if (gold.state == 1) gold.UpdateGoldPiece();
    if (gold.state > 0) ++goldLeft;
  }
  for (Hatchet& hatchet : hatchets) {
    if (hatchet.active == 1) hatchet.UpdateHatchet();
  }
  gameHooks.UpdateFlag(0);
}

// Phase 8, step 5: channels whose sound has ended are free again. A looping
// channel is never given back; one without a buffer has nothing to play and
// is free.
void GiveBackSoundChannels() {
  if (soundEnabled != 1) return;
  for (SoundRecord& channel : soundChannels) {
    if (channel.inUse == 0) continue;
    if (channel.buffer == nullptr) {
      channel.inUse = 0;
      continue;
    }
    DWORD status = 0;
    channel.buffer->GetStatus(&status);
    if (status != DSBSTATUS_PLAYING && channel.looping == 0) channel.inUse = 0;
  }
}

// Phase 8: the power-up item, the darkness laid over the field, the match
// menu, the stat popup and the sound channels.
void DrawOverlays() {
  RunPowerupAction();
  if (NightShown() && scratchSurface != nullptr) {
    RECT field{0, 0, FIELD_WIDTH, FIELD_HEIGHT};
    BlitOrRestore(backSurface, &field, scratchSurface, &field, DDBLT_WAIT | DDBLT_KEYSRC);
  }
  if (InMatch() && playMode != 2) gameHooks.RunGameMenu();
  if (playMode != 2) statPopup.DrawStatPopup();
  GiveBackSoundChannels();
}

// Phase 11, after the intro: the ropes of player slots 1-3, as their
// machines report them. The local player's own rope is drawn by its update.
void DrawOtherPlayersRopes() {
  for (int i = 1; i < PLAYER_COUNT; ++i) {
    const ActorRecord& player = players[i];
    if (player.onRope == 1) DrawRopeLine(player.x + 8, player.y, player.x + 8, player.targetY);
  }
}

// Phase 15: the cursor, then the flip that paces the game, unless the level
// pass started the wipe in this frame: the back buffer then holds the new
// level's first screen, which the wipe brings in.
void Present() {
  RECT cursor{cursorX, cursorY, cursorX + 16, cursorY + 16};
  BlitOrRestore(backSurface, &cursor, cursorImage, nullptr, DDBLT_WAIT | DDBLT_KEYSRC);
  if (levelTransitionActive == 0) {
    frontSurface->Flip(nullptr, DDFLIP_WAIT);
    frameParity = -frameParity;
  }
}

}  // namespace

int RunPlayFrame() {
  StartFrame();

  level.UpdateAndDrawLevel();
  TrackEditorSelection();

  if (playMode == 2) ApplyEditorMouse();

  UpdatePlayers();

  PrepareDarkness();

  RunEnemyThinkPass();

  RunEnemyLoop();
  UpdateEntityTables();

  DrawOverlays();

  RunBombDropAction();

  RunDeathPhase();

  RunIntroPhase();
  DrawOtherPlayersRopes();

  if (InMatch()) {
    RunMatchEndTest();
    RunMatchResultPhase();
  }

  DrawPlayHud();

  Present();
  return 1;
}

void ResetPlayFrame() {
  levelTimerFrames = 0;
  animSubTick = 0;
  animFrame = 0;
  fpsFrameCount = 0;
  fpsSecondStart = 0;
  framesPerSecond = 0;
  goldLeft = 0;
  noGameToResume = 1;
  savedLevelSource = 0;
  helpSignShown = 0;
  helpSignBannerY = HELP_BANNER_HIDDEN;
  ResetFrameActions();
  cursorRect = RECT{0, 0, 1, 1};
}

void ResetGameState() {
  ResetActors();
  ResetEnemyThink();
  ResetPickups();
  ResetBombs();
  ClearParticles();
  ResetCarts();
  ResetLevel();
  ResetMessageLog();
  ResetLevelPass();
  ResetHud();
  ResetPlayerActions();
  ResetPlayFrame();
}
