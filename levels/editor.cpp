#include "levels/editor.h"

int editorTile = 0;
int editorBrush = 0;
