// Text on screen, two ways: GDI text in any colour through a surface's
// device context, and the bitmap font, whose white glyphs 32..125 are
// rendered once into `fontAtlas` and blitted one by one. Both use the one
// table of glyph widths measured at start-up.
#pragma once

#include "host/ddraw.h"
#include "host/gdiText.h"
#include "host/winTypes.h"

constexpr int GLYPH_HEIGHT = 15;

// Advance in pixels per character code; 20..125 are measured, the rest 0.
extern int glyphWidths[250];
// Top-left corner of each glyph in the atlas (codes 32..125).
extern int glyphX[150];
extern int glyphY[150];
extern ABC abcWidths[250];

// Where every glyph sits in the atlas, and the atlas size.
struct AtlasLayout {
  int width = 0;
  int height = 0;
  int rows = 0;
  int x[150] = {};
  int y[150] = {};
};

// Lays out the glyphs 32..125 for a table of widths: rows of width
// (sum of the widths) / 6, a glyph staying on its row while x + w < width.
AtlasLayout LayOutAtlas(const int widths[250]);
// 15 times the rows, low three bits cleared, plus 8.
int AtlasHeightForRows(int rows);

// A font of `tenthsOfPoint` / 10 points at the device's logical resolution.
// The game always passes width 0, attributes 0 and logical resolution 1.
HFONT CreateScaledFont(HDC dc, const char* faceName, int tenthsOfPoint, int width, int attributes,
                       int logicalResolution);

void DrawGdiText(const char* text, int x, int y, COLORREF colour, IDirectDrawSurface7* surface);
void DrawGdiTextCentred(const char* text, int centreX, int y, COLORREF colour,
                        IDirectDrawSurface7* surface);

// Measures glyphWidths on the surface's device context and writes
// "allLengths.txt".
void MeasureFontWidths(IDirectDrawSurface7* surface);
// Lays the atlas out, creates fontAtlas when `create` is set, and renders
// the glyphs into it.
void BuildBitmapFont(int create);

// keyed 1: black is transparent; anything else draws the glyph cells opaque.
void DrawBitmapText(const char* text, int x, int y, IDirectDrawSurface7* surface, int keyed);
void DrawBitmapTextCentred(const char* text, int centreX, int y, IDirectDrawSurface7* surface);
void DrawBitmapTextRight(const char* text, int rightX, int y, IDirectDrawSurface7* surface);
int MeasureText(const char* text);

// The glyph tables empty, as before the font is measured (the atlas is the
// display's).
void ResetText();
