// The enemies' two steps of the play frame: the think pass (dug cells shown
// solid to the planner, the live count, respawns at the top row, planning
// and path following) and the enemy loop (moving, drawing, the hole
// countdown and climbing out).
#pragma once

// Active enemies counted by this frame's think pass; the route search
// shares its time budget among them.
extern int liveEnemyCount;
// Grows by 2 for each active enemy of slots 3-7 as the think pass reaches
// it; lengthens the delay of a suspended search.
extern int enemyThinkShift;

// Frames from a kill to the respawn attempt.
constexpr int ENEMY_RESPAWN_FRAMES_SINGLE = 150;
constexpr int ENEMY_RESPAWN_FRAMES_MULTI = 600;
// Columns of row 0 tried per respawn attempt.
constexpr int ENEMY_RESPAWN_TRIES = 500;
// Hole countdown values: the climb out, and the new plan.
constexpr int ENEMY_CLIMB_OUT_TICKS = 100;
constexpr int ENEMY_REPLAN_TICKS = 50;

// Phase 6 of the play frame.
void RunEnemyThinkPass();
// The first step of phase 7: each active enemy moved and drawn, its hole
// countdown run.
void RunEnemyLoop();

// The steps of the think pass that change the level for the planner: every
// dug cell becomes solid, except one under another dug cell, which stays
// open; and after planning every dug cell is open again.
void MakeHolesSolidForPlanning();
void OpenHolesAfterPlanning();

// A respawn attempt for the killed enemy in `slot`: placed in a free column
// of the top row, removed for good when the top row has no empty cell.
void TryRespawnEnemy(int slot);

// The live count and the shift back to 0 (the enemy records and their
// routes are reset with the actors, ResetActors).
void ResetEnemyThink();
