// The play HUD: what the last phase of the play frame adds to the field
// before moving it to screen x 160 (the record banner, the lobby notice, the
// frame rate), the borders around it, the left panel with the local
// player's stock and the gold box, the gameplay and editor tips fed into the
// message log, the status box that switches them, and the places of the
// log, the editor's file panel and the chat panel. Also the time format,
// the tip picker and the swaying rope line used around it.
#pragma once

#include <cstdint>

// Frames left of the "record time" banner; SubmitRecordTime sets 500.
extern int recordBannerFrames;
constexpr int RECORD_BANNER_FRAMES = 500;

// Blink counter of the gold box: 0-210 while gold is left, 0-150 once all
// of it is found. It runs on across levels.
extern int goldBoxTick;
// Gameplay and editor tips are fed into the message log (1); lasts for the
// process.
extern int tipsOn;
// Frames before the status box takes another click.
extern int tipToggleDelay;

// The last ten tip indices, oldest first; every entry differs from the
// others.
constexpr int RECENT_TIP_COUNT = 10;
extern int recentTips[RECENT_TIP_COUNT];

constexpr int GAMEPLAY_TIP_COUNT = 20;
constexpr int EDITOR_TIP_COUNT = 15;
constexpr int TIP_TEXT_SIZE = 80;
extern const char GAMEPLAY_TIPS[GAMEPLAY_TIP_COUNT][TIP_TEXT_SIZE];
extern const char EDITOR_TIPS[EDITOR_TIP_COUNT][TIP_TEXT_SIZE];

// A time text needs at most this many bytes with its terminator.
constexpr int TIME_TEXT_SIZE = 40;

// Ticks (1/75 s) as minutes:seconds:hundredths, seconds and hundredths with
// two digits, minutes unpadded: 4575 ticks are "1:01:00". `dest` holds
// TIME_TEXT_SIZE bytes.
void FormatTicksAsTime(char* dest, std::uint32_t ticks);

// The oldest of the last ten tips, 0-19; a fresh random tip that is not
// among the other nine takes its place at the end. The first ten calls
// return 0 to 9.
int NextTipIndex();

// A swaying rope of warm yellow pixels from row yFrom - 1 up to row yTo of
// the back buffer around x, in field pixels; nothing when yFrom <= yTo. The
// sway shrinks as ropeSwayOffset grows. The third argument is not used.
void DrawRopeLine(int x, int yFrom, int x2, int yTo);

// Phase 14 of the play frame: the notices on the field, the move of the
// field to screen x 160, the borders, the left panel, the tips and the
// status box, the message log, and in editing the file panel, in a match
// the chat panel.
void DrawPlayHud();

// No banner, the gold box at the start of its blink, tips on, the tip ring
// back to 0, 1, ..., 9.
void ResetHud();
