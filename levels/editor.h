// What the in-game editor paints: the selected tile picture and brush.
#pragma once

#include <cstdint>

// The selected tile picture (a tileGraphic value); 0 is brush mode, any other
// value tile mode.
extern int editorTile;
// The TileCode painted in brush mode (101-108: a teleport of that channel).
extern int editorBrush;

// The editor's file panel: the level's name field and the file buttons,
// 240 x 144 at (x, y) in screen pixels. The HUD puts it back at (160, 456)
// in every editing frame.
struct EditorFilePanel {
  std::int32_t x;
  std::int32_t y;
  std::int32_t visible;      // 1 shown
  std::int32_t nameEditing;  // 1 while the level's name is typed

  // One frame of the panel: pass 0 takes the input, pass 1 draws.
  void RunEditorFilePanel(int pass);
};

extern EditorFilePanel editorFilePanel;

// Brush mode with no brush, the file panel hidden.
void ResetEditor();
