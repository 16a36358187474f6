// The blitter's fast paths against a straightforward per-pixel reference:
// fills, same-size and stretched copies, keyed or not, between surfaces and
// within one surface, and the rectangles it must refuse.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/ddraw.h"

namespace {

// Builds surfaces with reproducible pseudo-random pixels, works out with plain loops what each
// blit must leave behind, runs the blit and compares the result. Make creates a picture, Reference
// or a fill loop derives the expected one, and FirstDifference turns a mismatch into a readable
// position. The expected picture has to be computed before Blt is called, because Blt changes the
// pixels it is derived from. Surfaces pile up in made and are released together after the test,
// ahead of the DirectDraw object that created them.
class BlitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&dd), IID_IDirectDraw7, nullptr),
              DD_OK);
  }
  void TearDown() override {
    for (IDirectDrawSurface7* s : made) s->Release();
    dd->Release();
  }

  // The pixels depend on the seed and the size alone, so a failing case fails the same way on each
  // run. The copy test gives source and target different seeds, since two equal-sized surfaces
  // from one seed would be identical and a copy that did nothing would pass.
  IDirectDrawSurface7* Make(int w, int h, std::uint32_t seed) {
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
    desc.dwWidth = static_cast<DWORD>(w);
    desc.dwHeight = static_cast<DWORD>(h);
    IDirectDrawSurface7* s = nullptr;
    EXPECT_EQ(dd->CreateSurface(&desc, &s, nullptr), DD_OK);
    // Recorded at once, so TearDown releases the surface even when a failed ASSERT leaves the test
    // early.
    made.push_back(s);
    // Runs of key-coloured pixels (0 and 5..9) long and short, amid
    // opaque ones, so every chunk kind of the keyed copy occurs.
    std::uint32_t state = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < s->pixels.size();) {
      state = state * 1103515245u + 12345u;
      // A run is 1 to 23 pixels long and carries on across row ends, because i counts through the
      // whole buffer. Kinds 2 and 3 keep their random values.
      const std::size_t run = 1 + (state >> 16) % 23;
      const unsigned kind = (state >> 8) % 4;
      for (std::size_t k = 0; k < run && i < s->pixels.size(); ++k, ++i) {
        state = state * 1103515245u + 12345u;
        std::uint16_t p = static_cast<std::uint16_t>(state >> 13);
        if (kind == 0) p = 0;
        // The state steps once per pixel, so the values vary within 5..9 along a run instead of
        // repeating one colour.
        if (kind == 1) p = static_cast<std::uint16_t>(5 + (state >> 20) % 5);
        s->pixels[i] = p;
      }
    }
    return s;
  }

  IDirectDraw7* dd = nullptr;
  std::vector<IDirectDrawSurface7*> made;
};

// What a blit must produce, pixel by pixel: nearest sampling with
// floor(i * source / target), keyed pixels in low..high left alone, the
// source read as it was before the blit.
std::vector<std::uint16_t> Reference(const std::vector<std::uint16_t>& target, int targetW,
                                     const RECT& d, const std::vector<std::uint16_t>& source,
                                     int sourceW, const RECT& s, bool keyed, std::uint16_t low,
                                     std::uint16_t high) {
  // Starting from a copy keeps the old value of skipped pixels and of those outside d. Only out is
  // written, so target and source may be the same vector.
  std::vector<std::uint16_t> out = target;
  const int dw = d.right - d.left, dh = d.bottom - d.top;
  const int sw = s.right - s.left, sh = s.bottom - s.top;
  for (int y = 0; y < dh; ++y) {
    for (int x = 0; x < dw; ++x) {
      // The product comes before the division: 58 source columns over 87 target columns give
      // offsets 0, 0, 1, 2 for x = 0..3, while dividing first would give 0 for the whole row.
      const int sx = s.left + x * sw / dw;
      const int sy = s.top + y * sh / dh;
      // Rows lie end to end without padding, so the surface width is also the row stride.
      const std::uint16_t p = source[static_cast<std::size_t>(sy * sourceW + sx)];
      // With low above high, as in 9..5, no value passes both tests and nothing is skipped.
      if (keyed && p >= low && p <= high) continue;
      out[static_cast<std::size_t>((d.top + y) * targetW + d.left + x)] = p;
    }
  }
  return out;
}

// "" when the pictures agree, else where they first differ (97 pixels a row).
std::string FirstDifference(const std::vector<std::uint16_t>& got,
                            const std::vector<std::uint16_t>& want) {
  // got must hold at least as many pixels as want. Index 200, for example, is reported as column 6
  // of row 2.
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (got[i] != want[i]) {
      return "pixel (" + std::to_string(i % 97) + ", " + std::to_string(i / 97) + ") is " +
             std::to_string(got[i]) + ", not " + std::to_string(want[i]);
    }
  }
  return "";
}

// The key and the flag are separate because a key on the source must not make a copy transparent
// unless the blit asks for it.
struct CopyCase {
  const char* what;
  int sourceW, sourceH;
  RECT from;    // within the source
  RECT to;      // within the 97 x 61 target
  int key;      // -1: no key; 0: key 0; 1: key 5..9; 2: inverted range 9..5
  bool useKeyFlag;
};

TEST_F(BlitTest, CopiesGiveExactlyThePixelsOfThePlainLoop) {
  const CopyCase cases[] = {
      {"same size, whole rows", 97, 61, {0, 0, 97, 61}, {0, 0, 97, 61}, -1, false},
      {"same size, odd offsets and widths", 40, 30, {3, 2, 36, 29}, {11, 7, 44, 34}, -1, false},
      {"sprite keyed on 0", 16, 16, {0, 0, 16, 16}, {5, 9, 21, 25}, 0, true},
      {"keyed, width 1", 20, 20, {4, 0, 5, 20}, {90, 3, 91, 23}, 0, true},
      {"keyed, width 7", 20, 20, {4, 0, 11, 20}, {89, 3, 96, 23}, 0, true},
      {"keyed, width 33", 50, 20, {1, 1, 34, 19}, {60, 40, 93, 58}, 0, true},
      {"key range 5..9", 50, 40, {0, 0, 50, 40}, {13, 10, 63, 50}, 1, true},
      {"inverted key range copies all", 50, 40, {0, 0, 50, 40}, {13, 10, 63, 50}, 2, true},
      {"key set but not asked for", 16, 16, {0, 0, 16, 16}, {0, 0, 16, 16}, 0, false},
      {"doubled", 40, 25, {0, 0, 40, 25}, {3, 5, 83, 55}, -1, false},
      {"doubled, odd source width", 21, 13, {0, 0, 21, 13}, {0, 0, 42, 26}, -1, false},
      {"doubled keyed", 40, 25, {0, 0, 40, 25}, {3, 5, 83, 55}, 0, true},
      {"tripled", 30, 20, {0, 0, 30, 20}, {0, 0, 90, 60}, -1, false},
      {"one and a half", 60, 40, {2, 3, 60, 39}, {0, 0, 87, 54}, 0, true},
      {"menu background shape", 50, 38, {0, 0, 50, 38}, {0, 0, 97, 61}, -1, false},
      {"shrunk", 97, 61, {0, 0, 97, 61}, {10, 10, 40, 31}, -1, false},
      {"shrunk keyed", 97, 61, {0, 0, 97, 61}, {10, 10, 40, 31}, 1, true},
      {"one pixel stretched over a block", 9, 9, {4, 4, 5, 5}, {20, 20, 37, 33}, -1, false},
      {"stretched one way, shrunk the other", 30, 60, {0, 0, 30, 60}, {0, 0, 95, 17}, 0, true},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh surfaces for each case, so neither a key nor drawn pixels carry over from the one
    // before.
    IDirectDrawSurface7* source = Make(c.sourceW, c.sourceH, 1);
    IDirectDrawSurface7* target = Make(97, 61, 2);
    if (c.key >= 0) {
      DDCOLORKEY key = c.key == 0 ? DDCOLORKEY{0, 0}
                                  : c.key == 1 ? DDCOLORKEY{5, 9} : DDCOLORKEY{9, 5};
      source->SetColorKey(DDCKEY_SRCBLT, &key);
    }
    // The key bounds are read back from the source surface, and they matter only where the case
    // has both a key and the flag.
    const std::vector<std::uint16_t> expected =
        Reference(target->pixels, 97, c.to, source->pixels, c.sourceW, c.from,
                  c.useKeyFlag && c.key >= 0, source->keyLow, source->keyHigh);
    RECT to = c.to, from = c.from;
    const DWORD flags = DDBLT_WAIT | (c.useKeyFlag ? DDBLT_KEYSRC : 0);
    ASSERT_EQ(target->Blt(&to, source, &from, flags, nullptr), DD_OK);
    EXPECT_EQ(FirstDifference(target->pixels, expected), "");
  }
}

struct OverlapCase {
  const char* what;
  RECT from;
  RECT to;
  bool keyed;
};

// Direction matters here. In the first case column 0 goes to column 16 and column 16 to column 32,
// so a plain left-to-right loop would overwrite column 16 before reading it.
TEST_F(BlitTest, BlitsWithinOneSurfaceReadTheOldPixels) {
  const OverlapCase cases[] = {
      {"field moved right onto itself", {0, 0, 64, 48}, {16, 0, 80, 48}, false},
      {"moved left", {10, 3, 80, 50}, {1, 3, 71, 50}, false},
      {"scrolled up a row", {0, 1, 80, 61}, {0, 0, 80, 60}, false},
      {"moved down and right, keyed", {5, 5, 45, 45}, {9, 12, 49, 52}, true},
      {"stretched onto itself", {10, 10, 40, 30}, {0, 0, 90, 60}, false},
      {"shrunk onto itself, keyed", {0, 0, 90, 60}, {20, 20, 65, 50}, true},
  };
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.what);
    IDirectDrawSurface7* s = Make(97, 61, 3);
    DDCOLORKEY key{0, 0};
    // The key is set in every case, so the unkeyed ones also show that zero pixels are copied when
    // the flag is absent.
    s->SetColorKey(DDCKEY_SRCBLT, &key);
    // This snapshot serves as both the old target and the source, which is what reading the old
    // pixels means.
    const std::vector<std::uint16_t> before = s->pixels;
    const std::vector<std::uint16_t> expected =
        Reference(before, 97, c.to, before, 97, c.from, c.keyed, 0, 0);
    RECT to = c.to, from = c.from;
    ASSERT_EQ(s->Blt(&to, s, &from, DDBLT_WAIT | (c.keyed ? DDBLT_KEYSRC : 0), nullptr), DD_OK);
    EXPECT_EQ(FirstDifference(s->pixels, expected), "");
  }
}

TEST_F(BlitTest, FillsWriteTheLow16BitsOverExactlyTheRectangle) {
  struct FillCase {
    RECT r;
    DWORD value;
  };
  // The rectangles include the full surface, a single row, a single column and odd left edges,
  // where a fill that writes several pixels at a time has to treat the ends separately.
  const FillCase cases[] = {
      {{0, 0, 97, 61}, 0},          {{0, 0, 97, 61}, 0xF800},   {{3, 4, 5, 6}, 0x1FE0},
      {{1, 0, 96, 61}, 0xFFFFFF},   {{90, 60, 97, 61}, 0x632C}, {{0, 7, 97, 8}, 0x12345},
      {{40, 0, 41, 61}, 0x0101},    {{13, 17, 80, 55}, 1},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.value);
    IDirectDrawSurface7* s = Make(97, 61, 4);
    // Taken from the surface itself, so a fill that spills outside the rectangle shows up as a
    // difference.
    std::vector<std::uint16_t> expected = s->pixels;
    for (LONG y = c.r.top; y < c.r.bottom; ++y) {
      for (LONG x = c.r.left; x < c.r.right; ++x) {
        // The cast drops the upper bits: 0x12345 fills with 0x2345 and 0xFFFFFF with 0xFFFF.
        expected[static_cast<std::size_t>(y * 97 + x)] = static_cast<std::uint16_t>(c.value);
      }
    }
    RECT r = c.r;
    DDBLTFX fx{sizeof(DDBLTFX), c.value};
    ASSERT_EQ(s->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    EXPECT_EQ(FirstDifference(s->pixels, expected), "");
  }
}

TEST_F(BlitTest, RectanglesNotWhollyInsideAreRefusedAndDrawNothing) {
  IDirectDrawSurface7* source = Make(16, 16, 5);
  IDirectDrawSurface7* target = Make(97, 61, 6);
  const std::vector<std::uint16_t> before = target->pixels;
  // In turn: off the left edge, one column past the right edge at 97, one row past the bottom at
  // 61, zero width, and right before left. None of them is clipped to fit.
  const RECT badTargets[] = {{-1, 0, 15, 16}, {90, 0, 98, 16}, {0, 50, 16, 62},
                             {10, 10, 10, 20}, {20, 10, 10, 20}};
  for (RECT d : badTargets) {
    EXPECT_EQ(target->Blt(&d, source, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
    DDBLTFX fx{sizeof(DDBLTFX), 0xFFFF};
    EXPECT_EQ(target->Blt(&d, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx),
              DDERR_INVALIDRECT);
  }
  // A valid target, so only the source rectangle can cause the refusal.
  RECT d{0, 0, 16, 16};
  const RECT badSources[] = {{0, 0, 17, 16}, {-1, 0, 15, 16}, {4, 4, 4, 8}};
  for (RECT s : badSources) {
    EXPECT_EQ(target->Blt(&d, source, &s, DDBLT_WAIT | DDBLT_KEYSRC, nullptr), DDERR_INVALIDRECT);
  }
  // One comparison at the end covers all the calls above, as before is never updated.
  EXPECT_EQ(FirstDifference(target->pixels, before), "");
}

}  // namespace
