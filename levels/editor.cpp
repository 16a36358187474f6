#include "levels/editor.h"

int editorTile = 0;
int editorBrush = 0;
EditorFilePanel editorFilePanel{};

void ResetEditor() {
  editorTile = 0;
  editorBrush = 0;
  editorFilePanel = EditorFilePanel{};
}
