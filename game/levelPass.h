// The per-cell pass over the level (hole countdowns, kill tiles, tile
// drawing, the escape ladder), level completion, and the wipe from one level
// to the next. The pass itself is LevelRecord::UpdateAndDrawLevel.
#pragma once

// Calls left before the wipe moves one pixel; reloaded with 5 on each move
// and kept from one wipe to the next.
extern int transitionDelay;
// Pixels the wipe has moved, 0..480; back to 0 when a wipe ends.
extern int transitionOffset;

// The hole timer value at which a hole closes: 0 for a bomb's or player
// index 0's hole, 501, 1001 and 1501 for player indices 1 to 3.
bool IsHoleClosingValue(int timer);

// The columns [left, right) of a cell that the hole mask covers for a hole
// timer value (not 0).
void HoleMaskColumns(int timer, int& left, int& right);

struct LevelRecord;
class IDirectDrawSurface7;

// The picture of a level's field alone, for the level browser's preview:
// `background` and the tiles of `record` (with the editor's markers while
// editing) into backSurface at (0, 0)-(640, 480). No rule of the level runs
// and nothing but backSurface changes.
void DrawLevelPicture(const LevelRecord& record, IDirectDrawSurface7* background);

// One call of the wipe: the captured old field in wipeCaptureSurface scrolls up
// out of the field on the visible surface while the new screen in
// backSurface rises from below. Returns 1 while it runs, 0 when done.
int RunLevelTransition();

// No transition under way.
void ResetLevelPass();
