// The GDI text layer: fontconfig picks the installed face closest to the one
// asked for, FreeType renders it in monochrome, and glyphs are drawn straight
// into the 5:6:5 pixels of the surface behind a device context.
#include "host/gdiText.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "host/ddraw.h"
#include "host/gdiObjects.h"

namespace {

constexpr int DPI = 96;
// LOGFONT height 0 asks for a default size.
constexpr int DEFAULT_EM_PIXELS = 12;

struct Glyph {
  bool loaded = false;
  int left = 0;     // ink offset from the pen
  int top = 0;      // ink rows above the baseline
  int width = 0;    // ink size
  int rows = 0;
  int advance = 0;  // pen movement in whole pixels
  std::vector<std::uint8_t> ink;  // one byte a pixel, 1 = stroke
};

// One face at one size, with the glyphs of the 256 byte values rendered on
// first use.
struct SizedFace {
  FT_Face face = nullptr;
  int ascent = 0;
  int descent = 0;
  std::array<Glyph, 256> glyphs;

  const Glyph& Get(unsigned char code) {
    Glyph& g = glyphs[code];
    if (g.loaded) return g;
    g.loaded = true;
    // Bytes are Latin-1: the byte value is the character's code point.
    FT_UInt index = FT_Get_Char_Index(face, code);
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0) return g;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) {
      return g;
    }
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    const FT_Bitmap& bitmap = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bitmap.width);
    g.rows = static_cast<int>(bitmap.rows);
    // The ink stays inside the glyph's own advance, as it does in the faces
    // the game was drawn with: moved in by the pixel or two a stand-in
    // face overhangs, or the advance widened when the ink is wider. The
    // bitmap font lays glyphs side by side and would take a neighbour's
    // overhang into each cell.
    if (g.width > g.advance) g.advance = g.width;
    g.left = std::clamp(g.left, 0, std::max(g.advance - g.width, 0));
    g.ink.assign(static_cast<std::size_t>(g.width) * g.rows, 0);
    for (int r = 0; r < g.rows; ++r) {
      const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(r) * bitmap.pitch;
      for (int c = 0; c < g.width; ++c) {
        bool on = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[c >> 3] >> (7 - (c & 7))) & 1)
                                                          : row[c] >= 128;
        g.ink[static_cast<std::size_t>(r) * g.width + c] = on ? 1 : 0;
      }
    }
    return g;
  }
};

// The game creates and deletes the same font around every text call, so each
// distinct request keeps its rendered face for the life of the process.
using FaceKey = std::tuple<std::string, LONG, LONG, bool>;

struct TextLayer {
  FT_Library library = nullptr;
  bool libraryFailed = false;
  std::map<FaceKey, std::unique_ptr<SizedFace>> faces;

  ~TextLayer() {
    for (auto& entry : faces) {
      if (entry.second->face != nullptr) FT_Done_Face(entry.second->face);
    }
    faces.clear();
    if (library != nullptr) FT_Done_FreeType(library);
  }

  bool Ready() {
    if (library == nullptr && !libraryFailed) libraryFailed = FT_Init_FreeType(&library) != 0;
    return library != nullptr;
  }
};

TextLayer& Layer() {
  static TextLayer layer;
  return layer;
}

// Faces the game asks for and what stands in for them here: the family
// drawn instead and its pixel size for the asked one. The game's one face,
// "Verdana" at 8 points (11 pixels), is drawn in DejaVu Sans at 10 pixels,
// which keeps its texts inside the boxes the screens draw around them; at
// 11 pixels DejaVu Sans runs wider and deeper than those boxes.
struct StandInFace {
  const char* asked;
  const char* family;
  int askedPixels;
  int pixels;
};
constexpr StandInFace STAND_IN_FACES[] = {
    {"Verdana", "DejaVu Sans", 11, 10},
};

const StandInFace* StandInFor(const std::string& face) {
  for (const StandInFace& standIn : STAND_IN_FACES) {
    if (face == standIn.asked) return &standIn;
  }
  return nullptr;
}

std::string FaceName(const LOGFONTA& logFont) {
  return std::string(logFont.lfFaceName,
                     std::find(logFont.lfFaceName, logFont.lfFaceName + LF_FACESIZE, '\0'));
}

// The file and face index of the installed font closest to the request.
bool MatchFontFile(const LOGFONTA& logFont, std::string* file, int* index) {
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return false;
  std::string face = FaceName(logFont);
  if (const StandInFace* standIn = StandInFor(face)) face = standIn->family;
  if (!face.empty()) {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
  }
  if (logFont.lfWeight != FW_DONTCARE) {
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(logFont.lfWeight));
  }
  if (logFont.lfItalic != 0) FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ITALIC);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return false;
  FcChar8* path = nullptr;
  bool found = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path != nullptr;
  if (found) {
    *file = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
  }
  FcPatternDestroy(match);
  return found;
}

SizedFace* OpenFace(const LOGFONTA& logFont) {
  TextLayer& layer = Layer();
  if (!layer.Ready()) return nullptr;
  FaceKey key{std::string(logFont.lfFaceName,
                          std::find(logFont.lfFaceName, logFont.lfFaceName + LF_FACESIZE, '\0')),
              logFont.lfHeight, logFont.lfWeight, logFont.lfItalic != 0};
  auto found = layer.faces.find(key);
  if (found != layer.faces.end()) return found->second.get();

  std::string file;
  int index = 0;
  FT_Face face = nullptr;
  if (!MatchFontFile(logFont, &file, &index) ||
      FT_New_Face(layer.library, file.c_str(), index, &face) != 0) {
    return nullptr;
  }
  int em = DEFAULT_EM_PIXELS;
  if (logFont.lfHeight < 0) {
    em = -logFont.lfHeight;
  } else if (logFont.lfHeight > 0) {
    // A positive height is the whole cell, ascent plus descent.
    int cell = face->ascender - face->descender;
    em = cell > 0 ? (logFont.lfHeight * face->units_per_EM + cell / 2) / cell : logFont.lfHeight;
  }
  if (const StandInFace* standIn = StandInFor(FaceName(logFont))) {
    em = (em * standIn->pixels + standIn->askedPixels / 2) / standIn->askedPixels;
  }
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(em, 1))) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  auto sized = std::make_unique<SizedFace>();
  sized->face = face;
  // The cell's ascent and descent: the face's own, to the nearest pixel.
  const FT_Fixed yScale = face->size->metrics.y_scale;
  sized->ascent = static_cast<int>((FT_MulFix(face->ascender, yScale) + 32) >> 6);
  sized->descent = static_cast<int>((FT_MulFix(-face->descender, yScale) + 32) >> 6);
  SizedFace* result = sized.get();
  layer.faces.emplace(key, std::move(sized));
  return result;
}

HostGdiObject& SystemFont() {
  static HostGdiObject object = [] {
    HostGdiObject o;
    o.kind = GdiKind::Font;
    o.stock = true;
    LOGFONTA logFont{};
    logFont.lfHeight = 16;
    logFont.lfWeight = FW_BOLD;
    o.font = OpenFace(logFont);
    return o;
  }();
  return object;
}

SizedFace* SelectedFace(HDC dc) {
  HostGdiObject* object = dc->fontObject != nullptr ? dc->fontObject : &SystemFont();
  if (object->kind != GdiKind::Font) return nullptr;
  return static_cast<SizedFace*>(object->font);
}

// COLORREF is 0x00BBGGRR; the pixel helper takes 0x00RRGGBB.
std::uint16_t ColorTo565(COLORREF colour) {
  std::uint32_t r = colour & 0xFF;
  std::uint32_t g = (colour >> 8) & 0xFF;
  std::uint32_t b = (colour >> 16) & 0xFF;
  return host::Pixel565((r << 16) | (g << 8) | b);
}

void FillClipped(IDirectDrawSurface7& s, int left, int top, int right, int bottom,
                 std::uint16_t value) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, s.width);
  bottom = std::min(bottom, s.height);
  for (int y = top; y < bottom; ++y) {
    if (left < right) std::fill(s.StoredRow(y) + left, s.StoredRow(y) + right, value);
  }
}

}  // namespace

HGDIOBJ host::StockSystemFont() { return &SystemFont(); }

HFONT CreateFontIndirectA(const LOGFONTA* logFont) {
  if (logFont == nullptr) return nullptr;
  SizedFace* face = OpenFace(*logFont);
  if (face == nullptr) return nullptr;
  auto* object = new HostGdiObject;
  object->kind = GdiKind::Font;
  object->font = face;
  return object;
}

BOOL TextOutA(HDC dc, int x, int y, const char* text, int count) {
  if (dc == nullptr || count < 0 || (text == nullptr && count > 0)) return FALSE;
  SizedFace* face = SelectedFace(dc);
  if (face == nullptr || dc->surface == nullptr) return FALSE;
  IDirectDrawSurface7& s = *dc->surface;
  dc->drew = true;
  host::ForgetDrawing(&s);

  // Logical to device coordinates (the world transform is always identity).
  const int left = x - dc->windowOrg.x + dc->viewportOrg.x;
  const int top = y - dc->windowOrg.y + dc->viewportOrg.y;
  const int baseline = top + face->ascent;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);

  if (dc->backMode == OPAQUE) {
    int extent = 0;
    for (int i = 0; i < count; ++i) extent += face->Get(bytes[i]).advance;
    FillClipped(s, left, top, left + extent, top + face->ascent + face->descent,
                ColorTo565(dc->backColor));
  }

  const std::uint16_t pixel = ColorTo565(dc->textColor);
  int pen = left;
  for (int i = 0; i < count; ++i) {
    const Glyph& g = face->Get(bytes[i]);
    for (int r = 0; r < g.rows; ++r) {
      const int sy = baseline - g.top + r;
      if (sy < 0 || sy >= s.height) continue;
      std::uint16_t* row = s.StoredRow(sy);
      const std::uint8_t* inkRow = g.ink.data() + static_cast<std::size_t>(r) * g.width;
      for (int c = 0; c < g.width; ++c) {
        const int sx = pen + g.left + c;
        if (inkRow[c] != 0 && sx >= 0 && sx < s.width) row[sx] = pixel;
      }
    }
    pen += g.advance;
  }
  return TRUE;
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
  if (dc == nullptr) return CLR_INVALID;
  COLORREF previous = dc->textColor;
  dc->textColor = colour;
  return previous;
}

int SetBkMode(HDC dc, int mode) {
  if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  int previous = dc->backMode;
  dc->backMode = mode;
  return previous;
}

BOOL GetCharABCWidthsA(HDC dc, UINT first, UINT last, ABC* widths) {
  if (dc == nullptr || widths == nullptr || first > last || last > 255) return FALSE;
  SizedFace* face = SelectedFace(dc);
  if (face == nullptr) return FALSE;
  for (UINT code = first; code <= last; ++code) {
    const Glyph& g = face->Get(static_cast<unsigned char>(code));
    ABC& abc = widths[code - first];
    if (g.width == 0) {
      abc = ABC{0, 0, g.advance};
    } else {
      abc.abcA = g.left;
      abc.abcB = static_cast<UINT>(g.width);
      abc.abcC = g.advance - g.left - g.width;
    }
  }
  return TRUE;
}

int SaveDC(HDC dc) {
  if (dc == nullptr) return 0;
  dc->savedStates.push_back(HostDcState{dc->fontObject, dc->textColor, dc->backColor, dc->backMode,
                                        dc->graphicsMode, dc->viewportOrg, dc->windowOrg});
  return static_cast<int>(dc->savedStates.size());
}

BOOL RestoreDC(HDC dc, int savedDc) {
  if (dc == nullptr) return FALSE;
  const int depth = static_cast<int>(dc->savedStates.size());
  // Negative: that many states back from the latest; positive: that level.
  const int level = savedDc < 0 ? depth + 1 + savedDc : savedDc;
  if (savedDc == 0 || level < 1 || level > depth) return FALSE;
  const HostDcState state = dc->savedStates[static_cast<std::size_t>(level - 1)];
  dc->savedStates.resize(static_cast<std::size_t>(level - 1));
  dc->fontObject = state.fontObject;
  dc->textColor = state.textColor;
  dc->backColor = state.backColor;
  dc->backMode = state.backMode;
  dc->graphicsMode = state.graphicsMode;
  dc->viewportOrg = state.viewportOrg;
  dc->windowOrg = state.windowOrg;
  return TRUE;
}

int SetGraphicsMode(HDC dc, int mode) {
  if (dc == nullptr || (mode != GM_COMPATIBLE && mode != GM_ADVANCED)) return 0;
  int previous = dc->graphicsMode;
  dc->graphicsMode = mode;
  return previous;
}

BOOL ModifyWorldTransform(HDC dc, const XFORM*, DWORD mode) {
  // Only the reset to identity exists: no other transform is ever set.
  return dc != nullptr && dc->graphicsMode == GM_ADVANCED && mode == MWT_IDENTITY ? TRUE : FALSE;
}

BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous) {
  if (dc == nullptr) return FALSE;
  if (previous != nullptr) *previous = dc->viewportOrg;
  dc->viewportOrg = POINT{x, y};
  return TRUE;
}

BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous) {
  if (dc == nullptr) return FALSE;
  if (previous != nullptr) *previous = dc->windowOrg;
  dc->windowOrg = POINT{x, y};
  return TRUE;
}

int GetDeviceCaps(HDC dc, int index) {
  if (dc == nullptr) return 0;
  return index == LOGPIXELSX || index == LOGPIXELSY ? DPI : 0;
}

BOOL DPtoLP(HDC dc, POINT* points, int count) {
  if (dc == nullptr || points == nullptr || count < 0) return FALSE;
  for (int i = 0; i < count; ++i) {
    points[i].x = points[i].x - dc->viewportOrg.x + dc->windowOrg.x;
    points[i].y = points[i].y - dc->viewportOrg.y + dc->windowOrg.y;
  }
  return TRUE;
}
