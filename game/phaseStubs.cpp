// Stand-ins for the play frame's calls whose owners have not landed yet:
// each does nothing until its module replaces it.
#include "game/enemyRoute.h"
#include "game/hud.h"
#include "game/playFrame.h"

// The in-game editor (levels/editor).
void TrackEditorSelection() {}
void ApplyEditorMouse() {}
void ToggleEditorFilePanel() {}

// Enemy thinking and the enemy loop (game/enemyThink).
void RunEnemyThinkPass() {}
void RunEnemyLoop() {}

// Deaths, intro and match end; the HUD (game/matchFlow, game/hud).
void RunDeathPhase() {}
void RunIntroPhase() {}
void RunMatchEndTest() {}
void RunMatchResultPhase() {}
void DrawPlayHud() {}
void DrawRopeLine(int, int, int, int) {}

// The route search (game/enemyRoute).
int FindEnemyAtCell(ActorRecord*, int, int) { return -1; }
int PlanEnemyPath(EnemyRecord&) { return 0; }
