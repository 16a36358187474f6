// The enemies' route search, and the helpers of it that other rules use.
#pragma once

struct ActorRecord;
struct EnemyRecord;

// The lowest index of an active enemy other than `asker` whose box overlaps
// the cell (column, row); -1 when none. With no asker every active enemy
// counts; with one, a found enemy marks the cell visited in the asker's
// route-search grid.
int FindEnemyAtCell(ActorRecord* asker, int column, int row);

// Chooses the enemy's goal and runs (or resumes) its route search. Always 0.
int PlanEnemyPath(EnemyRecord& enemy);
