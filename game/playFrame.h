// The play frame: one game tick of playing, editing in the level or the
// level's intro, from the input to the flip, and the state it keeps between
// ticks.
#pragma once

#include "common/modes.h"  // playMode
#include "game/frameActions.h"
#include "host/winTypes.h"

// Ticks of the current attempt: +1 in every frame in which a player slot is
// alive, whatever playMode is; zeroed by the first move.
extern int levelTimerFrames;

// 0-7: frames since animFrame last advanced.
extern int animSubTick;
// The shared animation frame 0-3, one step every 8 play frames.
extern int animFrame;

// The frame-rate measurement: frames since the last one, when it was taken
// (timeGetTime) and its result, shown by the HUD.
extern int fpsFrameCount;
extern DWORD fpsSecondStart;
extern int framesPerSecond;

// Gold pieces still lying or carried by an enemy, recounted every play frame.
extern int goldLeft;

// 1 until the first play frame runs; the menu offers Resume only at 0.
extern int noGameToResume;
// levelSource when ESC left single-player play for the menu; Resume puts it
// back.
extern int savedLevelSource;

// A help sign is touched by the local player this frame: cleared before the
// signs are updated, set by the touched sign.
extern int helpSignShown;
// Top of the help-sign banner in the field: -16 hidden, at most 60.
extern int helpSignBannerY;

// The one-pixel rectangle at the cursor, in screen pixels, built by every
// play frame after the cursor moved; the boxes' buttons are tested with it.
extern RECT cursorRect;

// One play frame (one tick); returns 1, which the frame loop ignores.
int RunPlayFrame();

// The frame's globals and the cursor rectangle back to their start.
void ResetPlayFrame();
// The whole game core back to its start: the players, the enemies (but their
// route chains), every entity table, the live level and its help signs, the
// message log, the wipe and the frame's globals.
void ResetGameState();

// The phases of the play frame whose rules belong to other modules, in the
// order the frame calls them. The frame actions (the self-kill key, the
// power-up item, the bomb drops) and bombKindVertical, which the frame sets
// from the joystick slider, are in game/frameActions.
// The in-game editor: the SHIFT selection rectangle (every playMode), the
// mouse painting (playMode 2) and ESC's toggle of the file panel
// (playMode 2).
void TrackEditorSelection();
void ApplyEditorMouse();
void ToggleEditorFilePanel();
// The enemies: the think pass (phase 6) and the loop that moves, draws and
// lifts them out of holes (start of phase 7).
void RunEnemyThinkPass();
void RunEnemyLoop();
// Deaths and retries (phase 10), the intro box and the first move (phase
// 11), the match end test (phase 12), the result boxes and the scoreboard
// (phase 13), and the HUD with the move of the field to screen x 160
// (phase 14).
void RunDeathPhase();
void RunIntroPhase();
void RunMatchEndTest();
void RunMatchResultPhase();
void DrawPlayHud();
