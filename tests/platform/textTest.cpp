/*
 * Checks text output in three layers: the pure layout rule that places glyphs in an atlas, the
 * widths measured from the font, and the drawing calls that use both. The layout tests need no
 * display and pass made-up width tables. The others use a fixture that has the widths and the
 * atlas ready, draw onto small surfaces and compare pixels, often against a second surface drawn
 * by a simpler call. The widths, the atlas and the recovery countdown are globals that the drawing
 * code shares.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/ddraw.h"
#include "platform/display.h"
#include "platform/text.h"
#include "tests/testSupport.h"

namespace {

// ---- the atlas layout rule, over made-up width tables -------------------

TEST(AtlasLayout, HeightIsFifteenPerRowRoundedPastTheNextMultipleOfEight) {
  // A height that is already a multiple of eight still grows: 8 rows are 120 and give 128, 16 rows
  // are 240 and give 248. Otherwise it goes up to the next multiple, as 6 rows of 90 give 96.
  const int cases[][2] = {{1, 16}, {6, 96}, {7, 112}, {8, 128}, {16, 248}};
  for (const auto& c : cases) EXPECT_EQ(AtlasHeightForRows(c[0]), c[1]) << c[0] << " rows";
}

TEST(AtlasLayout, RowsBreakWhenAGlyphWouldReachTheRowWidth) {
  // 93 glyphs of 6 and '}' of 18: W = 576 / 6 = 96. Fifteen glyphs fill
  // x 0..89; the sixteenth would end exactly at 96 and so opens a new row.
  int widths[250] = {};
  for (int c = 32; c <= 125; ++c) widths[c] = 6;
  widths[125] = 18;
  const AtlasLayout layout = LayOutAtlas(widths);
  EXPECT_EQ(layout.width, 96);
  EXPECT_EQ(layout.x[32], 0);
  EXPECT_EQ(layout.y[32], 0);
  EXPECT_EQ(layout.x[46], 84);
  EXPECT_EQ(layout.y[46], 0);
  EXPECT_EQ(layout.x[47], 0);
  EXPECT_EQ(layout.y[47], 15);
  // Codes 32 to 121 fill six rows of fifteen, so 122, 123 and 124 stand at x 0, 6 and 12 of the
  // seventh row, whose y is 6 * 15 = 90. The wide '}' follows at 18 and ends at 36, well inside
  // the row. Seven rows are 105 high, rounded to 112.
  EXPECT_EQ(layout.x[124], 12);
  EXPECT_EQ(layout.y[124], 90);
  EXPECT_EQ(layout.x[125], 18);
  EXPECT_EQ(layout.y[125], 90);
  EXPECT_EQ(layout.rows, 7);
  EXPECT_EQ(layout.height, 112);
}

TEST(AtlasLayout, WideGlyphsTakeARowEachAndEightRowsGiveHeight128) {
  // 87 glyphs of 1 and seven of 60: W = 507 / 6 = 84. Code 115 at x 83
  // would end at 84, so it opens row 2; each wide glyph after 119 needs a
  // row of its own.
  int widths[250] = {};
  // 507 / 6 is 84.5, cut to 84. Codes 115 to 118 take x 0..3 of the second row, so 119 starts at 4
  // and ends at 64. Code 120 would end at 124 and opens the third row, and 121 to 125 take one row
  // each down to y 105.
  for (int c = 32; c <= 125; ++c) widths[c] = c >= 119 ? 60 : 1;
  const AtlasLayout layout = LayOutAtlas(widths);
  EXPECT_EQ(layout.width, 84);
  EXPECT_EQ(layout.x[114], 82);
  EXPECT_EQ(layout.y[114], 0);
  EXPECT_EQ(layout.x[115], 0);
  EXPECT_EQ(layout.y[115], 15);
  EXPECT_EQ(layout.x[119], 4);
  EXPECT_EQ(layout.y[119], 15);
  EXPECT_EQ(layout.x[120], 0);
  EXPECT_EQ(layout.y[120], 30);
  EXPECT_EQ(layout.y[125], 105);
  EXPECT_EQ(layout.rows, 8);
  EXPECT_EQ(layout.height, 128);
}

// ---- the measured font and the atlas built from it ----------------------

std::vector<std::string> SplitCrLfLines(const std::string& file) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < file.size()) {
    std::size_t end = file.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back("<unterminated>" + file.substr(start));
      break;
    }
    lines.push_back(file.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

class TextTest : public testSupport::FontFixture {
 protected:
  // The surfaces are released before the base teardown, while the display is still up.
  void TearDown() override {
    for (IDirectDrawSurface7* s : surfaces_) ReleaseComObject(s);
    DisplayFixture::TearDown();
  }

  // The fixture keeps the surface and releases it in TearDown, so tests must not release it
  // themselves. The fill 0x1234 used by many tests is neither 0 nor 0xFFFF, the two values in the
  // atlas, so untouched pixels can be told apart.
  IDirectDrawSurface7* NewSurface(std::uint16_t fill) {
    IDirectDrawSurface7* s = CreateImageSurface(640, 120);
    s->pixels.assign(s->pixels.size(), fill);
    surfaces_.push_back(s);
    return s;
  }

  testSupport::ScopedWorkDir dir_;
  std::vector<IDirectDrawSurface7*> surfaces_;
};

TEST_F(TextTest, WidthsAreMeasuredFor20To125AndTheAtlasHoldsEveryGlyphInItsCell) {
  for (int c = 0; c < 250; ++c) {
    // Widths start at code 20 but the atlas only at 32, so codes 20 to 31 have a width and no
    // cell.
    if (c >= 20 && c <= 125) {
      EXPECT_GT(glyphWidths[c], 0) << c;
    } else {
      EXPECT_EQ(glyphWidths[c], 0) << c;
    }
  }
  const AtlasLayout layout = LayOutAtlas(glyphWidths);
  EXPECT_EQ(fontAtlas->width, layout.width);
  EXPECT_EQ(fontAtlas->height, layout.height);
  for (std::uint16_t p : fontAtlas->pixels) ASSERT_TRUE(p == 0 || p == 0xFFFF) << p;

  for (int c = 32; c <= 125; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(glyphX[c], layout.x[c]);
    EXPECT_EQ(glyphY[c], layout.y[c]);
    // The bound is strict because a glyph that would end exactly at the atlas width is moved to
    // the next row; the height may be reached exactly.
    EXPECT_LT(glyphX[c] + glyphWidths[c], fontAtlas->width);
    EXPECT_LE(glyphY[c] + GLYPH_HEIGHT, fontAtlas->height);
    // A space has a cell but no strokes, so the ink check leaves it out.
    if (c == ' ') continue;
    int ink = 0;
    for (int y = glyphY[c]; y < glyphY[c] + GLYPH_HEIGHT; ++y) {
      for (int x = glyphX[c]; x < glyphX[c] + glyphWidths[c]; ++x) ink += fontAtlas->Row(y)[x] != 0;
    }
    EXPECT_GT(ink, 0);
  }
}

// The test measures nothing itself: the file was written when the fixture prepared the font. A
// line reads width, two dashes, code, and codes outside 20..125 are listed with width 0.
TEST_F(TextTest, AllLengthsListsEveryCodeWithItsWidthOnCrLfLines) {
  const std::vector<std::string> lines =
      SplitCrLfLines(testSupport::ReadFile(dir_.path() / "allLengths.txt"));
  ASSERT_EQ(lines.size(), 250u);
  for (int c = 0; c < 250; ++c) {
    EXPECT_EQ(lines[static_cast<std::size_t>(c)],
              std::to_string(glyphWidths[c]) + "--" + std::to_string(c));
  }
  EXPECT_EQ(lines[65], std::to_string(glyphWidths['A']) + "--65");
  EXPECT_EQ(lines[0], "0--0");
  EXPECT_EQ(lines[249], "0--249");
}

TEST_F(TextTest, AMeasureWithoutADeviceContextKeepsTheWidthsAndStillWrites250Lines) {
  // The widths are cleared first, so any value written without a device context would show. Since
  // the fixture has already written the file, exactly 250 lines also mean that it is replaced and
  // not appended to.
  for (int& w : glyphWidths) w = 0;
  MeasureFontWidths(nullptr);
  for (int w : glyphWidths) EXPECT_EQ(w, 0);
  const std::vector<std::string> lines =
      SplitCrLfLines(testSupport::ReadFile(dir_.path() / "allLengths.txt"));
  ASSERT_EQ(lines.size(), 250u);
  EXPECT_EQ(lines[125], "0--125");
}

TEST_F(TextTest, MeasureTextSumsTheWidthsAndSkipsCodesWithoutAGlyph) {
  EXPECT_EQ(MeasureText(""), 0);
  EXPECT_EQ(MeasureText("AB"), glyphWidths['A'] + glyphWidths['B']);
  EXPECT_EQ(MeasureText("{|}"), glyphWidths['{'] + glyphWidths['|'] + glyphWidths['}']);
  // Codes outside 32..125 draw nothing, so they measure nothing either.
  EXPECT_EQ(MeasureText("A\x01\x1f~\x7f\xfa\xff"), glyphWidths['A']);
}

TEST_F(TextTest, EmptyStringsDrawNothing) {
  IDirectDrawSurface7* s = NewSurface(0x1234);
  const std::vector<std::uint16_t> before = s->pixels;
  DrawBitmapText("", 10, 10, s, 1);
  DrawBitmapText("", 10, 10, s, 0);
  DrawBitmapTextCentred("", 100, 10, s);
  DrawBitmapTextRight("", 400, 10, s);
  DrawGdiText("", 10, 10, 0xFFFFFF, s);
  DrawGdiTextCentred("", 100, 10, 0xFFFFFF, s);
  EXPECT_EQ(s->pixels, before);
}

TEST_F(TextTest, RightAlignedAndCentredTextStartWhereTheWidthSays) {
  // Right: "AB" at right x 400 is the plain draw at 400 minus its width.
  IDirectDrawSurface7* right = NewSurface(0);
  IDirectDrawSurface7* plain = NewSurface(0);
  DrawBitmapTextRight("AB", 400, 20, right);
  DrawBitmapText("AB", 400 - (glyphWidths['A'] + glyphWidths['B']), 20, plain, 1);
  EXPECT_EQ(right->pixels, plain->pixels);
  // The right x is exclusive: the last text column is 399, and nothing may be set from 400 on.
  for (int y = 0; y < right->height; ++y) {
    for (int x = 400; x < right->width; ++x) ASSERT_EQ(right->Row(y)[x], 0) << x << "," << y;
  }

  // Centred: a text of odd width starts at centre - width / 2, rounded down.
  std::string odd;
  for (int c = 'A'; c <= 'z' && odd.empty(); ++c) {
    if (glyphWidths[c] % 2 == 1) odd = std::string(1, static_cast<char>(c)) + "HH";
  }
  ASSERT_FALSE(odd.empty()) << "no glyph of odd width";
  const int width = MeasureText(odd.c_str());
  ASSERT_EQ(width % 2, 1);

  IDirectDrawSurface7* centred = NewSurface(0);
  IDirectDrawSurface7* expected = NewSurface(0);
  DrawBitmapTextCentred(odd.c_str(), 100, 20, centred);
  DrawBitmapText(odd.c_str(), 100 - width / 2, 20, expected, 1);
  EXPECT_EQ(centred->pixels, expected->pixels);

  IDirectDrawSurface7* gdiCentred = NewSurface(0);
  IDirectDrawSurface7* gdiExpected = NewSurface(0);
  DrawGdiTextCentred(odd.c_str(), 100, 20, 0x00FFFF, gdiCentred);
  DrawGdiText(odd.c_str(), 100 - width / 2, 20, 0x00FFFF, gdiExpected);
  EXPECT_EQ(gdiCentred->pixels, gdiExpected->pixels);
  // Off by one pixel would differ.
  IDirectDrawSurface7* shifted = NewSurface(0);
  DrawBitmapText(odd.c_str(), 100 - width / 2 - 1, 20, shifted, 1);
  EXPECT_NE(centred->pixels, shifted->pixels);
}

TEST_F(TextTest, KeyedTextShowsOnlyStrokesAndOpaqueTextShowsBlackCells) {
  const char* text = "A{|}";
  const int x0 = 10;
  const int y0 = 30;
  const int width = MeasureText(text);
  struct Count {
    int white = 0;
    int black = 0;
    int background = 0;
  };
  // Sorts the pixels inside the text's box by colour, and fails on any pixel changed outside it or
  // on a fourth colour inside it.
  auto countBox = [&](IDirectDrawSurface7* s) {
    Count n;
    for (int y = 0; y < s->height; ++y) {
      for (int x = 0; x < s->width; ++x) {
        const std::uint16_t p = s->Row(y)[x];
        const bool inBox = x >= x0 && x < x0 + width && y >= y0 && y < y0 + GLYPH_HEIGHT;
        if (!inBox) {
          EXPECT_EQ(p, 0x1234) << "outside at " << x << "," << y;
          continue;
        }
        if (p == 0xFFFF) ++n.white;
        else if (p == 0) ++n.black;
        else if (p == 0x1234) ++n.background;
        else ADD_FAILURE() << "pixel " << p;
      }
    }
    return n;
  };

  IDirectDrawSurface7* keyed = NewSurface(0x1234);
  DrawBitmapText(text, x0, y0, keyed, 1);
  const Count k = countBox(keyed);
  EXPECT_GT(k.white, 0);
  // In keyed mode the atlas's 0 pixels are skipped, so the background shows between the strokes.
  // In opaque mode they are copied as black, and the white count must be the same in both.
  EXPECT_EQ(k.black, 0);
  EXPECT_EQ(k.white + k.background, width * GLYPH_HEIGHT);

  IDirectDrawSurface7* opaque = NewSurface(0x1234);
  DrawBitmapText(text, x0, y0, opaque, 0);
  const Count o = countBox(opaque);
  EXPECT_EQ(o.white, k.white);
  EXPECT_EQ(o.background, 0);
  EXPECT_EQ(o.white + o.black, width * GLYPH_HEIGHT);

  // Each of the braces and the bar shows strokes in its own span.
  int x = x0;
  // Follows the pen from glyph to glyph by its width, so a missing brace or bar is noticed even
  // when its neighbours are drawn.
  for (const char* p = text; *p != '\0'; ++p) {
    const int w = glyphWidths[static_cast<unsigned char>(*p)];
    int ink = 0;
    for (int y = y0; y < y0 + GLYPH_HEIGHT; ++y) {
      for (int col = x; col < x + w; ++col) ink += keyed->Row(y)[col] == 0xFFFF;
    }
    EXPECT_GT(ink, 0) << *p;
    x += w;
  }
}

TEST_F(TextTest, GdiTextSetsPixelsOfItsColourInsideItsBox) {
  IDirectDrawSurface7* s = NewSurface(0x1234);
  DrawGdiText("Hi", 30, 40, 0x0000FFFF, s);
  const int width = MeasureText("Hi");
  int ink = 0;
  for (int y = 0; y < s->height; ++y) {
    for (int x = 0; x < s->width; ++x) {
      const std::uint16_t p = s->Row(y)[x];
      if (p == 0x1234) continue;
      ++ink;
      // The colour is a COLORREF with red in the low byte, so 0x0000FFFF is full red and green
      // without blue, which is 0xFFE0 in 5-6-5 pixels. Blended edge pixels would fail here.
      EXPECT_EQ(p, 0xFFE0);
      EXPECT_TRUE(x >= 30 && x < 30 + width && y >= 40 && y < 40 + GLYPH_HEIGHT) << x << "," << y;
    }
  }
  EXPECT_GT(ink, 0);
}

// The order of the draws matters. Centred GDI text comes first, while the countdown is still 0, to
// show that it leaves it alone; plain GDI text then sets it to 500, and the three bitmap glyphs
// lower it to 497.
TEST_F(TextTest, LostSurfacesStartRecoveryExceptForCentredGdiText) {
  IDirectDrawSurface7* s = NewSurface(0x1234);
  s->lost = true;
  const std::vector<std::uint16_t> before = s->pixels;

  DrawGdiTextCentred("Hi", 100, 10, 0xFFFFFF, s);
  EXPECT_EQ(restoreCountdown, 0);

  DrawGdiText("Hi", 10, 10, 0xFFFFFF, s);
  EXPECT_EQ(restoreCountdown, 500);  // one recovery pass ran

  // Each of the three glyphs reports the loss; the throttle counts them.
  DrawBitmapText("ABC", 10, 10, s, 1);
  EXPECT_EQ(restoreCountdown, 497);
  EXPECT_EQ(s->pixels, before);
}

TEST_F(TextTest, RecoveryRendersTheSameGlyphsIntoTheRestoredAtlas) {
  const std::vector<std::uint16_t> glyphs = fontAtlas->pixels;
  IDirectDrawSurface7* const atlas = fontAtlas;
  host::LoseAllSurfaces();
  RestoreLostSurfaces();
  // The atlas is restored in place, so pointers to it taken before the loss stay valid.
  EXPECT_EQ(fontAtlas, atlas);
  EXPECT_FALSE(fontAtlas->lost);
  EXPECT_EQ(fontAtlas->pixels, glyphs);
}

TEST_F(TextTest, GlyphsOffTheTargetAreSkippedAndTheRestStillDrawn) {
  IDirectDrawSurface7* s = NewSurface(0);
  // "W" starts left of the surface and is dropped whole; "AB" follows.
  DrawBitmapText("WAB", -glyphWidths['W'] + 1, 10, s, 1);
  IDirectDrawSurface7* expected = NewSurface(0);
  DrawBitmapText("AB", 1, 10, expected, 1);
  EXPECT_EQ(s->pixels, expected->pixels);
}

}  // namespace
