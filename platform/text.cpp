/*
 * Measures one font, packs its glyphs into rows of an atlas and draws text either through GDI or
 * by blitting glyph cells. The widths in glyphWidths drive everything: MeasureFontWidths fills
 * them, LayOutAtlas turns them into positions, and MeasureText and DrawBitmapText advance by them.
 * So MeasureFontWidths has to run before BuildBitmapFont, and that before bitmap text is drawn.
 * The atlas glyphs themselves are painted with the GDI path, in the same font that was measured.
 */
#include "platform/text.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "host/gdi.h"
#include "host/window.h"
#include "platform/display.h"

int glyphWidths[250] = {};
int glyphX[150] = {};
int glyphY[150] = {};
ABC abcWidths[250] = {};

namespace {

constexpr int FIRST_GLYPH = 32;
constexpr int LAST_GLYPH = 125;
// Codes 20 to 31 get widths in the table and in the written file, but HasGlyph keeps them out of
// bitmap text and MeasureText.
constexpr int FIRST_MEASURED = 20;
constexpr const char* TEXT_FACE = "Verdana";
constexpr int TEXT_TENTHS_OF_POINT = 80;

// Only 32..125 have a cell in the atlas; any other byte draws nothing and
// advances nothing, so measuring and drawing always agree.
bool HasGlyph(unsigned char c) { return c >= FIRST_GLYPH && c <= LAST_GLYPH; }

HFONT CreateTextFont(HDC dc) { return CreateScaledFont(dc, TEXT_FACE, TEXT_TENTHS_OF_POINT, 0, 0, 1); }

void DrawTextOn(const char* text, int x, int y, COLORREF colour, IDirectDrawSurface7* surface,
              bool recoverIfLost) {
  if (text == nullptr || surface == nullptr) return;
  HDC dc = nullptr;
  HRESULT result = surface->GetDC(&dc);
  // `result` keeps the failure from before the recovery, so this call still returns without
  // drawing; the text can appear on a later call.
  if (result == DDERR_SURFACELOST && recoverIfLost) RestoreLostSurfaces();
  if (FAILED(result)) return;
  SetTextColor(dc, colour);
  SetBkMode(dc, TRANSPARENT);
  HFONT font = CreateTextFont(dc);
  SelectObject(dc, font);
  TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
  // GDI does not delete a font while it is selected, so a stock font takes its place first.
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
  surface->ReleaseDC(dc);
}

}  // namespace

// The mask removes at most 7 and 8 is added back, so the height is a multiple of 8 and exceeds the
// rows' own height: 7 rows give 105, then 104, then 112.
int AtlasHeightForRows(int rows) { return ((GLYPH_HEIGHT * rows) & ~7) + 8; }

AtlasLayout LayOutAtlas(const int widths[250]) {
  AtlasLayout layout;
  int sum = 0;
  for (int c = FIRST_GLYPH; c <= LAST_GLYPH; ++c) sum += widths[c];
  // With 94 glyphs of width 6 the sum is 564 and the atlas is 94 wide. The strict comparison below
  // lets 15 glyphs into a row (the last starts at 84), which makes 7 rows.
  layout.width = sum / 6;
  int x = 0;
  int row = 1;
  for (int c = FIRST_GLYPH; c <= LAST_GLYPH; ++c) {
    const int w = widths[c];
    if (!(x + w < layout.width)) {
      ++row;
      x = 0;
    }
    layout.x[c] = x;
    layout.y[c] = GLYPH_HEIGHT * (row - 1);
    x += w;
  }
  layout.rows = row;
  layout.height = AtlasHeightForRows(row);
  return layout;
}

HFONT CreateScaledFont(HDC dc, const char* faceName, int tenthsOfPoint, int, int, int) {
  // The transform and origins are changed only for the conversion below; RestoreDC puts the
  // caller's back. ModifyWorldTransform needs the advanced graphics mode, so that is set first.
  SaveDC(dc);
  SetGraphicsMode(dc, GM_ADVANCED);
  ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  SetWindowOrgEx(dc, 0, 0, nullptr);

  // Tenths of a point to tenths of a logical pixel.
  const int pixelsPerInch = GetDeviceCaps(dc, LOGPIXELSY);
  POINT point{0, static_cast<LONG>(tenthsOfPoint * pixelsPerInch / 72.0)};
  DPtoLP(dc, &point, 1);

  LOGFONTA logFont{};
  // A negative height asks for character height without internal leading. For 80 tenths at 96
  // pixels per inch, 106 comes out above; if DPtoLP leaves it unchanged, 10.6 + 0.5 truncates to a
  // height of -11.
  logFont.lfHeight = -static_cast<LONG>(std::fabs(static_cast<double>(point.y)) / 10.0 + 0.5);
  logFont.lfWeight = FW_DONTCARE;
  // The zeroed structure supplies the terminator, as at most LF_FACESIZE - 1 bytes are copied.
  if (faceName != nullptr) std::strncpy(logFont.lfFaceName, faceName, LF_FACESIZE - 1);

  HFONT font = CreateFontIndirectA(&logFont);
  RestoreDC(dc, -1);
  // The caller owns the font and must delete it after deselecting it.
  return font;
}

void DrawGdiText(const char* text, int x, int y, COLORREF colour, IDirectDrawSurface7* surface) {
  DrawTextOn(text, x, y, colour, surface, true);
}

void DrawGdiTextCentred(const char* text, int centreX, int y, COLORREF colour,
                        IDirectDrawSurface7* surface) {
  // A lost surface is not reported from here: the text is simply not drawn.
  DrawTextOn(text, centreX - MeasureText(text) / 2, y, colour, surface, false);
}

// Without a device context the widths stay as they were, and the file is still written from them.
void MeasureFontWidths(IDirectDrawSurface7* surface) {
  HDC dc = nullptr;
  if (surface != nullptr) surface->GetDC(&dc);
  if (dc != nullptr) {
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    HFONT font = CreateTextFont(dc);
    SelectObject(dc, font);
    // The array is entered at the first measured code, so that a character code indexes it
    // directly.
    if (GetCharABCWidthsA(dc, FIRST_MEASURED, LAST_GLYPH, &abcWidths[FIRST_MEASURED])) {
      for (int c = FIRST_MEASURED; c <= LAST_GLYPH; ++c) {
        const ABC& abc = abcWidths[c];
        // A and C are the spaces before and after the glyph and may be negative; B is unsigned,
        // hence the cast.
        glyphWidths[c] = abc.abcA + static_cast<int>(abc.abcB) + abc.abcC;
      }
    }
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    surface->ReleaseDC(dc);
  }

  // Written as text lines with the line ends the game has always used.
  std::ofstream out("allLengths.txt", std::ios::binary | std::ios::trunc);
  char line[32];
  for (int c = 0; c < 250; ++c) {
    std::snprintf(line, sizeof(line), "%d--%d\r\n", glyphWidths[c], c);
    out << line;
  }
}

// With `create` 0 the existing atlas is cleared and painted again, at positions worked out afresh
// from the current widths.
void BuildBitmapFont(int create) {
  const AtlasLayout layout = LayOutAtlas(glyphWidths);
  for (int c = FIRST_GLYPH; c <= LAST_GLYPH; ++c) {
    glyphX[c] = layout.x[c];
    glyphY[c] = layout.y[c];
  }
  if (create) fontAtlas = CreateImageSurface(layout.width, layout.height);
  ClearSurface(fontAtlas, 0);
  if (fontAtlas == nullptr) return;
  for (int c = FIRST_GLYPH; c <= LAST_GLYPH; ++c) {
    // Skipping a lost atlas here keeps DrawGdiText from starting a recovery pass in the middle of
    // the build.
    if (fontAtlas->IsLost() == DDERR_SURFACELOST) continue;
    char glyph[2];
    std::snprintf(glyph, sizeof(glyph), "%c", c);
    DrawGdiText(glyph, glyphX[c], glyphY[c], RGB(255, 255, 255), fontAtlas);
  }
}

void DrawBitmapText(const char* text, int x, int y, IDirectDrawSurface7* surface, int keyed) {
  if (text == nullptr || surface == nullptr) return;
  const DWORD flags = keyed == 1 ? DDBLT_WAIT | DDBLT_KEYSRC : DDBLT_WAIT;
  const std::size_t length = std::strlen(text);
  for (std::size_t i = 0; i < length; ++i) {
    // As a signed char, a byte above 127 would be negative. HasGlyph then rejects it before it can
    // index the 150-entry position tables.
    const auto c = static_cast<unsigned char>(text[i]);
    if (!HasGlyph(c)) continue;
    const int w = glyphWidths[c];
    RECT source{glyphX[c], glyphY[c], glyphX[c] + w, glyphY[c] + GLYPH_HEIGHT};
    RECT dest{x, y, x + w, y + GLYPH_HEIGHT};
    BlitOrRestore(surface, dest, fontAtlas, source, flags);
    x += w;
  }
}

void DrawBitmapTextCentred(const char* text, int centreX, int y, IDirectDrawSurface7* surface) {
  // A text 50 pixels wide centred on 400 starts at 375; an odd width rounds the half down.
  DrawBitmapText(text, centreX - MeasureText(text) / 2, y, surface, 1);
}

void DrawBitmapTextRight(const char* text, int rightX, int y, IDirectDrawSurface7* surface) {
  DrawBitmapText(text, rightX - MeasureText(text), y, surface, 1);
}

int MeasureText(const char* text) {
  if (text == nullptr) return 0;
  int width = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (HasGlyph(c)) width += glyphWidths[c];
  }
  return width;
}

void ResetText() {
  std::memset(glyphWidths, 0, sizeof(glyphWidths));
  std::memset(glyphX, 0, sizeof(glyphX));
  std::memset(glyphY, 0, sizeof(glyphY));
  std::memset(abcWidths, 0, sizeof(abcWidths));
}
