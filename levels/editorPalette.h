// The editor's Select Brush screen: the tile sheet, the animated tiles, the
// brushes with their help texts, the teleport numbers and the worlds.
#pragma once

#include "host/winTypes.h"

constexpr int BRUSH_COUNT = 16;
constexpr int BRUSH_HELP_LINES = 6;
constexpr int PALETTE_TELEPORTS = 8;
constexpr int WORLD_COUNT = 6;

// A brush button's help: its title and up to six lines (null: no line).
struct BrushHelp {
  const char* title;
  const char* lines[BRUSH_HELP_LINES];
};
extern const BrushHelp brushHelp[BRUSH_COUNT];
// Indexed by World.
extern const char* const worldNames[WORLD_COUNT];

// Where the palette's pickable elements sit on the screen (exclusive right
// and bottom edges).
RECT PaletteTileSheetRect();
RECT PaletteAnimatedTileRect(int j);  // j 0-6
RECT PaletteBrushRect(int k);         // k 0-15
RECT PaletteTeleportRect(int i);      // i 0-7: number i + 1
RECT PaletteWorldRect(int w);         // w 0-5

// One frame of the palette screen; returns 1. A pick of a tile, an animated
// tile, a brush or a teleport number sets what the editor paints and closes
// the palette; a pick of another world reloads the level background at once
// and keeps it open.
int RunEditorPalette();
