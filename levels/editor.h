// The in-game editor: what it paints (the selected tile picture and brush),
// the SHIFT selection, the painting rules of the mouse, the markers drawn
// over the field, help signs in edit mode, and the file panel that names,
// saves and loads the level. The play frame's editor phases
// (TrackEditorSelection, ApplyEditorMouse, ToggleEditorFilePanel) are
// declared with the other phases in game/playFrame.h.
#pragma once

#include <cstdint>

struct HelpSign;
struct LevelRecord;

// The selected tile picture (a tileGraphic value); 0 is brush mode, any other
// value tile mode.
extern int editorTile;
// The TileCode painted in brush mode (101-108: a teleport of that channel).
extern int editorBrush;

// SHIFT has been held since the anchor was taken; the anchor is the
// cursor's field position when SHIFT went down.
extern int selectionActive;
extern int selectionStartX;
extern int selectionStartY;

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

// The panel's size and the limits of what is typed into the name field and
// into a help sign.
constexpr int FILE_PANEL_WIDTH = 240;
constexpr int FILE_PANEL_HEIGHT = 144;
constexpr int LEVEL_NAME_MAX_CHARS = 50;
constexpr int LEVEL_NAME_MAX_PIXELS = 144;
constexpr int SIGN_TEXT_MAX_CHARS = 75;
constexpr int SIGN_TEXT_MAX_PIXELS = 290;

// The keyLatches slot of the full-stop key in sign texts (its virtual-key
// code lies beyond the latch table).
constexpr int SIGN_PERIOD_LATCH = 12;

// A help sign's edit-mode rule, every editing frame before the sign is
// drawn: under the cursor, DELETE removes it and the keys type its text,
// shown with a "_" in the editing banner.
void UpdateHelpSignEditor(HelpSign& sign);

// The marker of cell (column, row) of `record`, drawn by the level pass
// over the cell's tile while editing: the codes as letters and pictures,
// the cell grid while TAB is held.
void DrawEditorMarker(const LevelRecord& record, int column, int row);

// The Save button: an empty name becomes "Untitled", the level is saved
// under a free name unless it has its own file, and the message log says
// what happened. Returns 1 when the file was written (the level then has its
// file), 0 when it was not.
int SaveEditedLevel();

// Brush mode with no brush, no selection, the file panel hidden.
void ResetEditor();
