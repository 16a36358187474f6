// Stand-ins for the play frame's calls whose owners have not landed yet:
// each does nothing until its module replaces it.
#include "game/playFrame.h"
#include "levels/editor.h"

// The in-game editor (levels/editor).
void TrackEditorSelection() {}
void ApplyEditorMouse() {}
void ToggleEditorFilePanel() {}
void EditorFilePanel::RunEditorFilePanel(int) {}
