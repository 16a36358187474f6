// Stand-ins for the play frame's calls whose owners have not landed yet:
// each does nothing until its module replaces it.
#include "game/hud.h"
#include "game/playFrame.h"

// The in-game editor (levels/editor).
void TrackEditorSelection() {}
void ApplyEditorMouse() {}
void ToggleEditorFilePanel() {}

// Deaths, intro and match end; the HUD (game/matchFlow, game/hud).
void RunDeathPhase() {}
void RunIntroPhase() {}
void RunMatchEndTest() {}
void RunMatchResultPhase() {}
void DrawPlayHud() {}
void DrawRopeLine(int, int, int, int) {}
