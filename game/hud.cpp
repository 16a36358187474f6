/*
 * Draws the play screen's status display onto the back surface, once for each DrawPlayHud call.
 * Notices go down first in field coordinates; then the field is shifted 160 pixels right, the
 * border pictures fill the space around it, and whatever follows uses screen coordinates. That
 * order matters, because text put on a panel before the shift would be painted over. The counters
 * here step once per call, so their durations are counted in draws. Gameplay and editor tips take
 * their indices from one shared ring and go out through the message log.
 */
#include "game/hud.h"

#include <cmath>
#include <cstdio>

#include "common/hooks.h"
#include "common/match.h"
#include "common/session.h"
#include "game/actor.h"
#include "game/fieldBox.h"
#include "game/frameActions.h"
#include "game/messageLog.h"
#include "game/pickups.h"
#include "game/playFrame.h"
#include "game/playerActions.h"
#include "host/ddraw.h"
#include "host/random.h"
#include "levels/editor.h"
#include "levels/level.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/text.h"

int recordBannerFrames = 0;
// One counter serves both cycles of the gold box: 0 to 210 while gold is left, 0 to 150 once it is
// all found.
int goldBoxTick = 0;
int tipsOn = 1;
int tipToggleDelay = 0;
// Indices of tips waiting to be shown, oldest first. NextTipIndex hands out slot 0 and puts a
// fresh draw in the last slot, so a drawn tip appears ten calls later, and the first ten tips come
// in table order.
int recentTips[RECENT_TIP_COUNT] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

const char GAMEPLAY_TIPS[GAMEPLAY_TIP_COUNT][TIP_TEXT_SIZE] = {
    "Press N to dig a hole to your left.",
    "Press M to dig a hole to your right",
    "If you have a horizontal bomb, you can place it by pressing B.",
    "If you have a vertical bomb, you can place it by pressing V.",
    "If you are moving up or a down a ladder, you can drop a bomb straight down.",
    "Remember, enemies will crawl back out of their holes after a short time.",
    "Remember to use the 'Check Updates' feature to download new levels!",
    "Objects such as water, lava, and spinning blades kill you!",
    "Press SPACE if you have a rope to scale quickly towards any ceiling.",
    "Once you've mastered single player, try your hand against online foes!",
    "With his heavy mining laser in tow, the Orevault cannot jump at all.",
    "Press UP to enter any teleport.",
    "It is impossible to dig beneath a ladder, though a bomb can do it.",
    "An enemy will always respawn unless there is no hole at the top to enter from.",
    "If you find yourself trapped, you can press K to start the level over.",
    "A bomb's fuse will last for 5 tiles in free fall.",
    "You can walk on enemies' heads, but if they run up a ladder you're toast.",
    "When you begin a level, your character is highlighted by a spinning circle.",
    "You can use the Level Editor to create any kind of level you'd like.",
    "Click the 'Status Box' button below this box to toggle these hints on/off.",
};

const char EDITOR_TIPS[EDITOR_TIP_COUNT][TIP_TEXT_SIZE] = {
    "Once you have saved your map, you cannot rename it.",
    "To name your map, left-click in the 'Name' field and type in the name.",
    "Go to the 'Select Brush' screen to change your current brush type.",
    "Left-click on the screen to apply the current tile or collision type.",
    "You can right-click a tile to erase it.",
    "To add starting spots for Players 2-4, scroll the mouse wheel over a P1 tile.",
    "You can host MP games on your map even if other players don't have it.",
    "Remember to add collision to your map or it won't function properly.",
    "You cannot add collision to an empty tile unless it's in the top row.",
    "Add collision to empty tiles in the top row to prevent spawning there.",
    "When adding collision to a tile, hold CTRL to apply it to all identical tiles.",
    "If you're changing a tile, holding ALT will change all identical tiles also.",
    "Hold Shift to create a fill area, then left-click to fill it.",
    "When placing enemies, hold control to make them bomb enemies.",
    "Generally, you should keep the number of enemies at 6 or less.",
};

namespace {

constexpr int FIELD_WIDTH = 640;
constexpr int FIELD_HEIGHT = 480;
constexpr int FIELD_SCREEN_X = 160;
constexpr int SCREEN_WIDTH = 800;
constexpr int SCREEN_HEIGHT = 600;

// Raw 16-bit pixels with red in the top five bits, green in the middle six and blue in the low
// five. They go to the fill and outline calls; the GDI text call takes an RGB() value instead.
constexpr DWORD PIXEL_GREEN = 0x1FE0;
constexpr DWORD PIXEL_RED = 0xF800;
constexpr DWORD PIXEL_YELLOW = 0xFFE0;
constexpr DWORD PIXEL_WHITE = 0xFFFF;
constexpr DWORD PIXEL_STATUS_HOVER = 0x1FFF;

constexpr int GOLD_BLINK_PERIOD = 210;   // ticks 0..210 while gold is left
// Compared with >, so the notice shows for ticks 141 to 210, which is 70 of the 211 draws in a
// cycle.
constexpr int GOLD_STOLEN_SHOWN_FROM = 140;
constexpr int GOLD_FOUND_PERIOD = 150;   // ticks 0..150 once all is found
// Compared with <, so the frame is yellow for ticks 0 to 74 and white for 75 to 150.
constexpr int GOLD_FOUND_YELLOW = 75;
constexpr int TIP_LOG_BELOW = 30;    // tips come while the log is nearly empty
constexpr int TIP_LOG_STEP = 80;
constexpr int TIP_TOGGLE_DELAY = 100;
constexpr int LEFT_PANEL_TEXT_RIGHT = 144;
constexpr int GOLD_TEXT_CENTRE = 80;
constexpr int DIG_SLOTS = 3;

// A black box with a 2-pixel green frame, for the notices on the field.
void DrawNoticeBox(int left, int top, int right, int bottom) {
  FillRectClipped(left, top, right, bottom, 0, backSurface);
  DrawRectOutline(left, top, right, bottom, 2, PIXEL_GREEN, backSurface);
}

// Blt takes pointers to non-const rectangles, hence the local copies. A picture that is not loaded
// (null source) is skipped and the rest of the display still gets drawn.
void Blit(const RECT& dest, IDirectDrawSurface7* source, const RECT& from, DWORD flags) {
  RECT d = dest;
  RECT s = from;
  if (source != nullptr) backSurface->Blt(&d, source, &s, flags, nullptr);
}

// Steps 1 to 4, in field coordinates: the record banner, the lobby notice
// and the frame rate.
void DrawFieldNotices() {
  if (recordBannerFrames > 0) {
    --recordBannerFrames;
    // Still field coordinates: after the shift this box lies at screen x 328 to 632.
    DrawNoticeBox(168, 420, 472, 440);
    DrawBitmapTextCentred("You had a record time on the last level!", 320, 423, backSurface);
  }
  // Not part of the picture, but this countdown advances here, one per HUD draw, and rests at 0.
  // Skipping or repeating DrawFieldNotices would change its pace.
  if (itemRespawnBase > 0) --itemRespawnBase;
  if (netInGame == 1) {
    bool waiting = false;
    for (int waits : playerWaitsInLobby) waiting = waiting || waits == 1;
    if (waiting) {
      DrawNoticeBox(470, 452, 630, 467);
      DrawBitmapTextCentred("New player awaits in lobby.", 550, 454, backSurface);
    }
  }
  char fps[32];
  std::snprintf(fps, sizeof(fps), "FPS:  %d", framesPerSecond);
  DrawBitmapTextCentred(fps, 320, 5, backSurface);
}

// Step 5: the field to screen x 160, then the left panel's and the bottom
// strip's pictures around it. Results are not tested: a failed blit only
// leaves its picture out.
void MoveFieldAndDrawBorders() {
  Blit(RECT{FIELD_SCREEN_X, 0, FIELD_SCREEN_X + FIELD_WIDTH, FIELD_HEIGHT}, backSurface,
       RECT{0, 0, FIELD_WIDTH, FIELD_HEIGHT}, DDBLT_WAIT);
  // The shift leaves the field's first 160 columns behind at the left edge. This picture covers
  // them, so it has to come after the field copy.
  Blit(RECT{0, 0, FIELD_SCREEN_X, SCREEN_HEIGHT}, borderLeftImage,
       RECT{0, 0, FIELD_SCREEN_X, SCREEN_HEIGHT}, DDBLT_WAIT);
  Blit(RECT{FIELD_SCREEN_X, FIELD_HEIGHT, SCREEN_WIDTH, SCREEN_HEIGHT}, borderTopImage,
       RECT{0, 0, FIELD_WIDTH, SCREEN_HEIGHT - FIELD_HEIGHT}, DDBLT_WAIT);
}

// Guards the index into players. Without a valid local index only the stock panel is left out; the
// gold box is still drawn.
bool LocalPlayerKnown() { return localPlayerIndex >= 0 && localPlayerIndex < PLAYER_COUNT; }

// Step 6: the local player's bombs, gas cans, dig charges and ropes.
void DrawStockPanel(const ActorRecord& local) {
  // With the source colour key, pixels of the key colour are not copied, so the panel picture
  // shows around each icon.
  constexpr DWORD keyed = DDBLT_WAIT | DDBLT_KEYSRC;
  BlitOrRestore(backSurface, RECT{18, 17, 34, 33}, bombsImage, RECT{0, 0, 16, 16}, keyed);
  BlitOrRestore(backSurface, RECT{18, 45, 34, 61}, bombsImage, RECT{16, 0, 32, 16}, keyed);

  // Both arrow targets are 16 wide and 8 high, so the 8 x 8 picture is stretched to twice its
  // width.
  const RECT wholeArrow{0, 0, 8, 8};
  char text[48];
  std::snprintf(text, sizeof(text), "%d Horizontal Bombs", local.horizontalBombs);
  DrawBitmapTextRight(text, LEFT_PANEL_TEXT_RIGHT, 19, backSurface);
  DrawBitmapTextRight("(press B to use)", LEFT_PANEL_TEXT_RIGHT, 29, backSurface);
  if (bombKindVertical == 0) Blit(RECT{2, 21, 18, 29}, bombArrowImage, wholeArrow, keyed);

  std::snprintf(text, sizeof(text), "%d Vertical Bombs", local.verticalBombs);
  DrawBitmapTextRight(text, LEFT_PANEL_TEXT_RIGHT, 47, backSurface);
  DrawBitmapTextRight("(press V to use)", LEFT_PANEL_TEXT_RIGHT, 57, backSurface);
  if (bombKindVertical == 1) Blit(RECT{2, 49, 18, 57}, bombArrowImage, wholeArrow, keyed);

  DrawBitmapText("Dig Enemy /", 18, 74, backSurface, 1);
  DrawBitmapText("Rope Info", 23, 84, backSurface, 1);

  // The row runs on past the panel for a count beyond its room; the host
  // refuses the cans that would fall outside the surface, and the loop stops
  // there.
  for (int i = 0; i < local.gasCans && 64 + 16 * i <= SCREEN_WIDTH; ++i) {
    // The last can that passes the test is i = 46, with its right edge at 64 + 16 * 46 = 800, so
    // at most 47 are drawn.
    BlitOrRestore(backSurface, RECT{48 + 16 * i, 100, 64 + 16 * i, 116}, gasCanImage,
                  RECT{0, 0, 16, 16}, keyed);
  }

  const RECT hatchetCell{0, 0, 16, 16};
  const RECT ropeCell{0, 0, 16, 16};
  // Each slot shows two separate things: the light behind for dig charges, and an item over it. A
  // held hatchet fills all three slots and hides the ropes. With 2 charges, 1 rope and no hatchet,
  // slot 0 has a charge light and a rope, slot 1 a charge light and a dot, slot 2 the other light
  // and a dot.
  for (int i = 0; i < DIG_SLOTS; ++i) {
    const RECT slot{95 + 16 * i, 75, 111 + 16 * i, 91};
    const RECT light = local.digCharges > i ? RECT{0, 0, 16, 16} : RECT{16, 0, 32, 16};
    Blit(slot, digLightImage, light, keyed);
    if (local.hatchetHeld != 0) {
      Blit(slot, hatchetImage, hatchetCell, keyed);
    } else if (local.ropes > i) {
      Blit(slot, ropeImage, ropeCell, keyed);
    } else {
      FillRectClipped(slot.left + 7, slot.top + 7, slot.left + 9, slot.top + 9, PIXEL_WHITE,
                      backSurface);
    }
  }
}

void DrawTimeLines() {
  char time[TIME_TEXT_SIZE];
  char line[TIME_TEXT_SIZE + 16];
  FormatTicksAsTime(time, static_cast<std::uint32_t>(levelTimerFrames));
  std::snprintf(line, sizeof(line), "Time:   %s", time);
  DrawBitmapTextCentred(line, GOLD_TEXT_CENTRE, 218, backSurface);
  // A stored record of 0 means that there is none yet, so it is never formatted as a time.
  if (level.recordTime == 0) {
    std::snprintf(line, sizeof(line), "Record: n/a");
  } else {
    FormatTicksAsTime(time, static_cast<std::uint32_t>(level.recordTime));
    std::snprintf(line, sizeof(line), "Record: %s", time);
  }
  DrawBitmapTextCentred(line, GOLD_TEXT_CENTRE, 228, backSurface);
}

void OutlineGoldBox(DWORD pixel) { DrawRectOutline(15, 213, 144, 271, 2, pixel, backSurface); }

// Step 7: the time, the record and the gold count in a frame that turns red
// while an enemy carries gold and blinks once all gold is found.
void DrawGoldBox() {
  if (goldLeft != 0) {
    if (++goldBoxTick > GOLD_BLINK_PERIOD) goldBoxTick = 0;
    bool stolen = false;
    for (const EnemyRecord& enemy : enemies) stolen = stolen || enemy.carriesGold != 0;
    // A gold goal cannot ask for more than the level holds.
    for (PlayerSetupRecord& setup : playerSetups) {
      // This changes the setup records from a drawing pass, and the lowered value stays: a limit
      // of 12 in a level with 8 pieces becomes 8 and is not raised again here.
      if (setup.goldLimit > level.goldCount) setup.goldLimit = level.goldCount;
    }
    if (goldBoxTick > GOLD_STOLEN_SHOWN_FROM && stolen) {
      OutlineGoldBox(PIXEL_RED);
      DrawGdiTextCentred("The enemy has stolen gold!", GOLD_TEXT_CENTRE, 258, RGB(255, 255, 255),
                         backSurface);
    }
    const DWORD frame = stolen ? PIXEL_RED : PIXEL_YELLOW;
    OutlineGoldBox(frame);
    DrawTimeLines();
    OutlineGoldBox(frame);
    char bars[64];
    std::snprintf(bars, sizeof(bars), "%d of %d Gold Bars", level.goldCount - goldLeft,
                  level.goldCount);
    DrawBitmapTextCentred(bars, GOLD_TEXT_CENTRE, 243, backSurface);
  } else {
    // The tick carries over from the other cycle. A value of 180 steps to 181, is past 150 and
    // restarts at 0 in yellow, while a value of 100 simply continues in white.
    if (++goldBoxTick > GOLD_FOUND_PERIOD) goldBoxTick = 0;
    OutlineGoldBox(goldBoxTick < GOLD_FOUND_YELLOW ? PIXEL_YELLOW : PIXEL_WHITE);
    DrawBitmapTextCentred("All gold recovered!", GOLD_TEXT_CENTRE, 243, backSurface);
    DrawBitmapTextCentred("Exit to the top!", GOLD_TEXT_CENTRE, 253, backSurface);
    DrawTimeLines();
  }
}

// Room for a tip: the log has written no more than its first lines.
bool LogWantsTip() { return messageLog.lineY < TIP_LOG_BELOW && tipsOn == 1; }

// Step 8: a gameplay tip when the log is nearly empty, and the status box
// that switches them off and on, at most once every 100 frames.
void RunGameplayTips() {
  if (LogWantsTip()) {
    // Raising lineY, say from 0 to 80, takes it past the limit of 30, so LogWantsTip stays false
    // until the log has brought it down again. Without this step tips could follow each other on
    // successive frames.
    messageLog.lineY += TIP_LOG_STEP;
    AddLogMessage(messageLog, GAMEPLAY_TIPS[NextTipIndex()]);
  }
  // Counted down before the cursor test, so the delay runs out wherever the cursor is. The button
  // is tested for being down, not for a new press: held over the box, it switches again on the
  // 100th call after the last switch.
  if (tipToggleDelay > 0) --tipToggleDelay;
  const RECT statusBox{0, 476, 160, 498};
  if (!Touches(cursorRect, statusBox)) return;
  FillRectClipped(0, 496, 120, 498, PIXEL_STATUS_HOVER, backSurface);
  if (mouseState.rgbButtons[0] != 0 && tipToggleDelay <= 0) {
    tipToggleDelay = TIP_TOGGLE_DELAY;
    tipsOn = tipsOn == 1 ? 0 : 1;
    AddLogMessage(messageLog, tipsOn == 0
                                  ? "Hints deactivated.  Click 'Status Box' again to reactivate later."
                                  : "You have reactivated gameplay tips.");
  }
}

// Step 9: the editor's tips share the ring; indices past its table are
// passed over.
void RunEditorTips() {
  if (!LogWantsTip()) return;
  messageLog.lineY += TIP_LOG_STEP;
  // Any ten indices in a row from the ring differ. With 20 gameplay rows and 15 editor rows only
  // five indices are too large, so at most five are passed over before one fits.
  int i = NextTipIndex();
  while (i >= EDITOR_TIP_COUNT) i = NextTipIndex();
  AddLogMessage(messageLog, EDITOR_TIPS[i]);
}

}  // namespace

// Counts 75 ticks to a second and 4500 to a minute. For 10000 ticks: 2 minutes, 133 % 60 = 13
// seconds, and 25 left over gives 25 * 100 / 75 = 33, so "2:13:33". Division rounds down, so the
// last part ends at 98. dest must have room for TIME_TEXT_SIZE characters.
void FormatTicksAsTime(char* dest, std::uint32_t ticks) {
  const std::uint32_t minutes = ticks / 4500;
  const std::uint32_t seconds = (ticks / 75) % 60;
  const std::uint32_t hundredths = (ticks % 75) * 100 / 75;
  std::snprintf(dest, TIME_TEXT_SIZE, "%u:%02u:%02u", minutes, seconds, hundredths);
}

// Takes the oldest index out, moves the others down one slot and draws again until the new index
// matches none of those kept. The draw can only end if the table has more tips than the ring
// keeps: nine kept out of 20 leave eleven to choose from.
int NextTipIndex() {
  const int oldest = recentTips[0];
  for (int i = 0; i + 1 < RECENT_TIP_COUNT; ++i) recentTips[i] = recentTips[i + 1];
  for (;;) {
    const int n = RandomNumber() % GAMEPLAY_TIP_COUNT;
    bool recent = false;
    // The last slot is left out because after the move it still holds a copy of the one before it.
    // The index just taken out is no longer in the ring, so it may be drawn again at once.
    for (int i = 0; i + 1 < RECENT_TIP_COUNT; ++i) recent = recent || recentTips[i] == n;
    if (!recent) {
      recentTips[RECENT_TIP_COUNT - 1] = n;
      break;
    }
  }
  return oldest;
}

// Draws one pixel per row from yFrom up to yTo, so 100 and 90 fill rows 99 to 90; nothing is drawn
// unless yFrom is below yTo on the screen. The third parameter is unused: the rope hangs at x
// throughout.
void DrawRopeLine(int x, int yFrom, int, int yTo) {
  // Rows outside the back buffer show nothing; they are not walked, so a rope
  // top far above the field costs nothing.
  const int first = yFrom < SCREEN_HEIGHT ? yFrom : SCREEN_HEIGHT;
  const int last = yTo > 0 ? yTo : 0;
  for (int y = first; y > last; --y) {
    // The wave is measured from the real yTo, not the clamped end, so cutting the rope at the
    // screen edge does not shift its shape. The swing is at most 4 - ropeSwayOffset pixels in size
    // and starts small at the top.
    const double sway = std::sin((static_cast<double>(y) - yTo) / 4.0) * (4.0 - ropeSwayOffset) + x;
    const int d = static_cast<int>(sway);
    // A new value for every row on every draw makes the rope shimmer. The low five bits stay 0, so
    // there is no blue, and the mask keeps 16 bits: c = 205 gives 0x79A0.
    const int c = RandomNumber() % 50 + 205;
    const auto pixel = static_cast<DWORD>(((c << 11) | (c << 5)) & 0xFFFF);
    FillRectClipped(d, y - 1, d + 1, y, pixel, backSurface);
  }
}

void DrawPlayHud() {
  DrawFieldNotices();
  MoveFieldAndDrawBorders();

  const bool showsStock = playMode == 1 || playMode == 3;
  if (showsStock && LocalPlayerKnown()) DrawStockPanel(players[localPlayerIndex]);
  if (showsStock) DrawGoldBox();

  if (netInGame == 0 && playMode == 1) RunGameplayTips();
  if (netInGame == 0 && playMode == 2) RunEditorTips();

  // Runs after the tips, so a tip added in this frame is already in the log when the panel is
  // handled.
  TickLogPanel(messageLog);

  if (playMode == 2) {
    // Screen coordinates, set anew each frame before both panel calls; x is the shifted field's
    // left edge.
    editorFilePanel.x = 160;
    editorFilePanel.y = 456;
    editorFilePanel.RunEditorFilePanel(0);
    editorFilePanel.RunEditorFilePanel(1);
  }
  if (netInGame == 1) gameHooks.RunChatPanel(188, 500);
}

// Puts the tip ring back in table order and switches tips on again, even if the player had turned
// them off. The message log and itemRespawnBase are left as they are.
void ResetHud() {
  recordBannerFrames = 0;
  goldBoxTick = 0;
  tipsOn = 1;
  tipToggleDelay = 0;
  for (int i = 0; i < RECENT_TIP_COUNT; ++i) recentTips[i] = i;
}
