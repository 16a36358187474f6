/*
 * Checks the host's GDI text drawing by reading back the 16-bit pixels it leaves on a small
 * surface. The fixture owns the surface and one font. A typical test fills the surface with a
 * known value, draws through a short-lived device context, then treats each pixel that differs
 * from that value as ink. The ink is compared with the widths the font reports, so measuring and
 * drawing have to agree. Later tests cover clipping, refused arguments, font fallback and the
 * saving of device context state.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/ddraw.h"
#include "host/gdi.h"
#include "host/gdiText.h"
#include "host/window.h"
#include "platform/display.h"
#include "tests/testSupport.h"

namespace {

// No text colour drawn here converts to this value, so a differing pixel is proof of drawing.
constexpr std::uint16_t BACKGROUND = 0x1234;

class GdiTextTest : public testSupport::DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    surface_ = CreateImageSurface(200, 60);
    ASSERT_NE(surface_, nullptr);
    LOGFONTA logFont{};
    // A negative height asks for the character height in pixels, without internal leading; a
    // positive one would mean the height of the whole cell.
    logFont.lfHeight = -11;
    std::strcpy(logFont.lfFaceName, "Verdana");
    font_ = CreateFontIndirectA(&logFont);
    ASSERT_NE(font_, nullptr);
  }
  void TearDown() override {
    DeleteObject(font_);
    ReleaseComObject(surface_);
    DisplayFixture::TearDown();
  }

  // Writes the pixel array directly, so the starting picture does not depend on any drawing call
  // under test.
  void Fill(std::uint16_t value) { surface_->pixels.assign(surface_->pixels.size(), value); }

  // Draws with a fresh device context the way the game does: colour, mode,
  // font, TextOutA, release.
  void Draw(const std::string& text, int x, int y, COLORREF colour, int mode = TRANSPARENT) {
    HDC dc = nullptr;
    ASSERT_EQ(surface_->GetDC(&dc), DD_OK);
    SetTextColor(dc, colour);
    SetBkMode(dc, mode);
    SelectObject(dc, font_);
    EXPECT_TRUE(TextOutA(dc, x, y, text.data(), static_cast<int>(text.size())));
    // The fixture's font is deselected before the context goes, so the context does not hold on to
    // an object that TearDown deletes.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    surface_->ReleaseDC(dc);
  }

  // A is the gap before the ink, B the ink's width and C the gap after it; their sum is how far
  // the pen moves. B is unsigned while A and C are signed, hence the casts where tests add them.
  // Failures use EXPECT because ASSERT cannot be used in a function that returns a value.
  ABC Widths(unsigned char c) {
    HDC dc = nullptr;
    ABC abc{};
    EXPECT_EQ(surface_->GetDC(&dc), DD_OK);
    SelectObject(dc, font_);
    EXPECT_TRUE(GetCharABCWidthsA(dc, c, c, &abc));
    surface_->ReleaseDC(dc);
    return abc;
  }

  IDirectDrawSurface7* surface_ = nullptr;
  HFONT font_ = nullptr;
};

TEST_F(GdiTextTest, InkIsOneColourConvertedFromColorrefAndStaysInTheTextBox) {
  struct Case {
    COLORREF colour;
    std::uint16_t pixel;
  };
  // A COLORREF holds red in its low byte and blue in its third, the reverse of the pixel. For
  // 0x00FF6464 red is 0x64 >> 3 = 12, green 0x64 >> 2 = 25 and blue 31, which pack to 0x6000 +
  // 0x0320 + 0x001F = 0x633F.
  const Case cases[] = {
      {0x0000FFFF, 0xFFE0},  // yellow
      {0x00FF6464, 0x633F},  // light blue
      {0x00FFFFFF, 0xFFFF},
      {0x000000FF, 0xF800},  // red
  };
  const int x = 20;
  const int y = 10;
  const int advance = static_cast<int>(Widths('H').abcA + Widths('H').abcB + Widths('H').abcC +
                                       Widths('g').abcA + Widths('g').abcB + Widths('g').abcC);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    Fill(BACKGROUND);
    Draw("Hg", x, y, c.colour);
    int ink = 0;
    for (int py = 0; py < surface_->height; ++py) {
      for (int px = 0; px < surface_->width; ++px) {
        std::uint16_t p = surface_->Row(py)[px];
        if (p == BACKGROUND) continue;
        ++ink;
        // No anti-aliasing: every touched pixel is exactly the text colour.
        ASSERT_EQ(p, c.pixel) << px << "," << py;
        ASSERT_GE(px, x);
        ASSERT_LT(px, x + advance);
        ASSERT_GE(py, y);
        ASSERT_LT(py, y + 15);
      }
    }
    // Without this the loop above would also pass when nothing at all was drawn.
    EXPECT_GT(ink, 10);
  }
}

TEST_F(GdiTextTest, CellTopIsAtYAndDescendersGoBelowTheBaseline) {
  Fill(BACKGROUND);
  Draw("H", 10, 20, 0xFFFFFF);
  // Both start values lie outside the surface, so the first ink pixel replaces them. With no ink
  // the height below comes out negative and the test fails.
  int hTop = 1000;
  int hBottom = -1;
  for (int py = 0; py < surface_->height; ++py) {
    for (int px = 0; px < surface_->width; ++px) {
      if (surface_->Row(py)[px] != BACKGROUND) {
        hTop = std::min(hTop, py);
        hBottom = std::max(hBottom, py);
      }
    }
  }
  // A capital sits a pixel or two under the cell top (internal leading)
  // and ends on the baseline, well inside a 15-pixel row.
  EXPECT_GT(hTop, 20);
  EXPECT_GE(hBottom - hTop + 1, 7);
  EXPECT_LT(hBottom, 20 + 13);

  Fill(BACKGROUND);
  Draw("g", 10, 20, 0xFFFFFF);
  int gBottom = -1;
  for (int py = 0; py < surface_->height; ++py) {
    for (int px = 0; px < surface_->width; ++px) {
      if (surface_->Row(py)[px] != BACKGROUND) gBottom = std::max(gBottom, py);
    }
  }
  // The descender has to reach below the baseline found with "H", yet stay inside the 15-pixel
  // row.
  EXPECT_GT(gBottom, hBottom);
  EXPECT_LT(gBottom, 20 + 15);
}

TEST_F(GdiTextTest, AbcWidthsMatchWhereTextOutPutsTheInkAndTheNextCharacter) {
  // The set mixes wide, narrow and descending characters. The space has no ink to check but must
  // still move the pen.
  for (char c : std::string("AHWgijlmt{|}1. ~")) {
    SCOPED_TRACE(std::string(1, c));
    const ABC abc = Widths(static_cast<unsigned char>(c));
    const int advance = abc.abcA + static_cast<int>(abc.abcB) + abc.abcC;
    EXPECT_GT(advance, 0);

    // Alone: the ink lies in the columns A .. A + B from the pen.
    Fill(BACKGROUND);
    Draw(std::string(1, c), 50, 10, 0xFFFFFF);
    for (int py = 0; py < surface_->height; ++py) {
      for (int px = 0; px < surface_->width; ++px) {
        if (surface_->Row(py)[px] == BACKGROUND) continue;
        ASSERT_GE(px, 50 + abc.abcA);
        ASSERT_LT(px, 50 + abc.abcA + static_cast<int>(abc.abcB));
      }
    }

    // Followed by "H": the same as drawing "H" alone A + B + C further on.
    std::vector<std::uint16_t> expected;
    // Not cleared first on purpose: the character drawn above is still there, so the surface now
    // holds both glyphs, drawn by separate calls. One call with both characters must give the same
    // pixels.
    Draw("H", 50 + advance, 10, 0xFFFFFF);
    expected = surface_->pixels;
    Fill(BACKGROUND);
    Draw(std::string(1, c) + "H", 50, 10, 0xFFFFFF);
    EXPECT_EQ(surface_->pixels, expected);
  }
}

TEST_F(GdiTextTest, EveryGlyphsInkStaysWithinItsOwnAdvance) {
  // Glyphs set side by side (the bitmap font's atlas) never reach into
  // each other's cells.
  for (int c = 32; c <= 125; ++c) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c)));
    const ABC abc = Widths(static_cast<unsigned char>(c));
    // Stricter than the test above, which allows ink to overhang. With neither gap negative, the
    // ink cannot leave the glyph's own advance.
    EXPECT_GE(abc.abcA, 0);
    EXPECT_GE(abc.abcC, 0);
    const int advance = abc.abcA + static_cast<int>(abc.abcB) + abc.abcC;
    Fill(BACKGROUND);
    Draw(std::string(1, static_cast<char>(c)), 50, 10, 0xFFFFFF);
    for (int py = 0; py < surface_->height; ++py) {
      for (int px = 0; px < surface_->width; ++px) {
        if (surface_->Row(py)[px] == BACKGROUND) continue;
        ASSERT_GE(px, 50);
        ASSERT_LT(px, 50 + advance);
      }
    }
  }
}

TEST_F(GdiTextTest, OpaqueFillsTheCellsAndTransparentKeepsTheBackground) {
  const ABC abc = Widths('A');
  const int advance = abc.abcA + static_cast<int>(abc.abcB) + abc.abcC;

  Fill(BACKGROUND);
  Draw("A", 30, 20, 0x0000FF, TRANSPARENT);
  int kept = 0;
  // Row 20 is the top of the cell and lies above the ink of a capital, so a transparent draw must
  // leave the full advance untouched there.
  for (int px = 30; px < 30 + advance; ++px) kept += surface_->Row(20)[px] == BACKGROUND;
  EXPECT_EQ(kept, advance);

  Fill(BACKGROUND);
  Draw("A", 30, 20, 0x0000FF, OPAQUE);
  for (int px = 30; px < 30 + advance; ++px) {
    EXPECT_EQ(surface_->Row(20)[px], 0xFFFF) << px;  // white background colour
  }
  // The filled cell starts exactly at (30, 20) and ends before column 30 + advance: the pixels
  // above, to the left and to the right keep the old value.
  EXPECT_EQ(surface_->Row(19)[30], BACKGROUND);
  EXPECT_EQ(surface_->Row(20)[29], BACKGROUND);
  EXPECT_EQ(surface_->Row(20)[30 + advance], BACKGROUND);
}

TEST_F(GdiTextTest, TextPastTheSurfaceEdgesAndOddBytesAreClippedSafely) {
  Fill(BACKGROUND);
  const std::string odd = "\x01\x1f\x7f\x80\xa9\xff";
  // Starts left of and above the surface. The next draw runs off the bottom right corner, and the
  // 300 letters after it run far beyond the 200-pixel width.
  Draw("Wg" + odd, -6, -7, 0xFFFFFF);
  Draw("Wg" + odd, surface_->width - 4, surface_->height - 5, 0xFFFFFF);
  Draw(std::string(300, 'W'), 0, 30, 0xFFFFFF);
  int ink = 0;
  for (std::uint16_t p : surface_->pixels) ink += p != BACKGROUND;
  EXPECT_GT(ink, 0);

  HDC dc = nullptr;
  ASSERT_EQ(surface_->GetDC(&dc), DD_OK);
  SelectObject(dc, font_);
  // Both ends of a character range are included, so 0 to 255 fills 256 entries.
  ABC all[256];
  EXPECT_TRUE(GetCharABCWidthsA(dc, 0, 255, all));
  ABC one{};
  // A reversed range is refused, and so is one that goes past 255. `one` has room for a single
  // entry, so the refusal must come before several widths are written.
  EXPECT_FALSE(GetCharABCWidthsA(dc, 126, 125, &one));
  EXPECT_FALSE(GetCharABCWidthsA(dc, 250, 256, &one));
  EXPECT_FALSE(GetCharABCWidthsA(nullptr, 65, 65, &one));
  EXPECT_FALSE(TextOutA(nullptr, 0, 0, "A", 1));
  EXPECT_FALSE(TextOutA(dc, 0, 0, nullptr, 1));
  surface_->ReleaseDC(dc);
}

TEST_F(GdiTextTest, AFaceThatIsNotInstalledFallsBackToAnInstalledOne) {
  LOGFONTA logFont{};
  logFont.lfHeight = -11;
  std::strcpy(logFont.lfFaceName, "No Such Face Qzxv");
  HFONT fallback = CreateFontIndirectA(&logFont);
  ASSERT_NE(fallback, nullptr);
  HDC dc = nullptr;
  ASSERT_EQ(surface_->GetDC(&dc), DD_OK);
  SelectObject(dc, fallback);
  ABC abc{};
  EXPECT_TRUE(GetCharABCWidthsA(dc, 'A', 'A', &abc));
  // A non-zero ink width shows that a usable font stands behind the unknown face name.
  EXPECT_GT(abc.abcB, 0u);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  surface_->ReleaseDC(dc);
  EXPECT_TRUE(DeleteObject(fallback));
  EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);

  // The stock font survives being deleted and can still be selected.
  EXPECT_TRUE(DeleteObject(GetStockObject(SYSTEM_FONT)));
  ASSERT_EQ(surface_->GetDC(&dc), DD_OK);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  EXPECT_TRUE(GetCharABCWidthsA(dc, 'A', 'A', &abc));
  surface_->ReleaseDC(dc);
}

TEST_F(GdiTextTest, RestoreDcPutsBackWhatFontScalingChanged) {
  HDC dc = nullptr;
  ASSERT_EQ(surface_->GetDC(&dc), DD_OK);
  SetTextColor(dc, 0x00FFFF);
  SetBkMode(dc, TRANSPARENT);
  // SaveDC returns the depth of the saved state, which is 1 for the first.
  EXPECT_EQ(SaveDC(dc), 1);
  EXPECT_EQ(SetGraphicsMode(dc, GM_ADVANCED), GM_COMPATIBLE);
  EXPECT_TRUE(ModifyWorldTransform(dc, nullptr, MWT_IDENTITY));
  SetViewportOrgEx(dc, 5, 7, nullptr);
  SetWindowOrgEx(dc, 1, 2, nullptr);
  SetTextColor(dc, 0x0000FF);
  SetBkMode(dc, OPAQUE);
  POINT p{10, 10};
  EXPECT_TRUE(DPtoLP(dc, &p, 1));
  // Device to logical subtracts the viewport origin and adds the window origin: x is 10 - 5 + 1 =
  // 6 and y is 10 - 7 + 2 = 5.
  EXPECT_EQ(p.x, 6);
  EXPECT_EQ(p.y, 5);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);

  // -1 means the state saved last. Restoring also removes it, so the same call fails the second
  // time.
  EXPECT_TRUE(RestoreDC(dc, -1));
  EXPECT_FALSE(RestoreDC(dc, -1));  // nothing saved any more
  // These setters return the previous value, which is how the restored state is read back. The
  // values are the ones set before SaveDC, not the later ones.
  EXPECT_EQ(SetTextColor(dc, 0), 0x00FFFFu);
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), TRANSPARENT);
  EXPECT_EQ(SetGraphicsMode(dc, GM_COMPATIBLE), GM_COMPATIBLE);
  // With both origins back at zero, device and logical coordinates are equal again.
  POINT q{10, 10};
  DPtoLP(dc, &q, 1);
  EXPECT_EQ(q.x, 10);
  EXPECT_EQ(q.y, 10);
  surface_->ReleaseDC(dc);
}

}  // namespace
