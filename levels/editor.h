// What the in-game editor paints: the selected tile picture and brush.
#pragma once

// The selected tile picture (a tileGraphic value); 0 is brush mode, any other
// value tile mode.
extern int editorTile;
// The TileCode painted in brush mode (101-108: a teleport of that channel).
extern int editorBrush;

// Brush mode with no brush.
void ResetEditor();
