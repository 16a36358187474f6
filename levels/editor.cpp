#include "levels/editor.h"

int editorTile = 0;
int editorBrush = 0;

void ResetEditor() {
  editorTile = 0;
  editorBrush = 0;
}
