/*
 * Checks display set-up, the fill and outline helpers and the blits between surfaces, mainly by
 * reading 16-bit pixels back. The DisplayTest cases start with a display the fixture has opened,
 * and paint known values before they draw. The DisplayModes and DisplayFailures cases have no
 * fixture: they tell the host what to offer or refuse, call InitDisplay themselves and end each
 * round with ShutdownGame. Tests that limit modes, surfaces or set-up steps lift the limit again
 * at their end, so that it does not reach the next test.
 */
#include <gtest/gtest.h>

#include "app/startup.h"
#include "host/ddraw.h"
#include "host/testing/ddraw.h"
#include "host/testing/window.h"
#include "host/window.h"
#include "platform/display.h"
#include "tests/testSupport.h"

namespace {

class DisplayTest : public testSupport::DisplayFixture {
 protected:
  // Counts the pixels equal to value. The right and bottom edges of box are left out, as in a
  // Windows RECT, and a null box means the whole surface.
  int CountPixels(IDirectDrawSurface7* s, std::uint16_t value, RECT* box = nullptr) {
    int n = 0;
    for (int y = 0; y < s->height; ++y) {
      for (int x = 0; x < s->width; ++x) {
        bool inside = box == nullptr ||
                      (x >= box->left && x < box->right && y >= box->top && y < box->bottom);
        if (inside && s->Row(y)[x] == value) ++n;
      }
    }
    return n;
  }
};

TEST_F(DisplayTest, BackBufferIs800x600With565Masks) {
  EXPECT_EQ(backSurface->width, 800);
  EXPECT_EQ(backSurface->height, 600);
  DDPIXELFORMAT f{};
  frontSurface->GetPixelFormat(&f);
  // The masks are 0xF800, 0x07E0 and 0x001F: five bits of red, six of green and five of blue. The
  // colours in these tests follow from that, such as 0xFFE0, full red and green, for yellow.
  EXPECT_EQ(f.dwRBitMask, 63488u);
  EXPECT_EQ(f.dwGBitMask, 2016u);
  EXPECT_EQ(f.dwBBitMask, 31u);
  EXPECT_TRUE(host::MessageBoxesShown().empty());
}

TEST_F(DisplayTest, FillRectClippedClampsToTheScreen) {
  ClearSurface(backSurface, 0);
  FillRectClipped(-10, -10, 900, 700, 0xF800, backSurface);
  // The rect overhangs all four sides, so a count of 480000 shows that it was cut to the screen
  // and not dropped.
  EXPECT_EQ(CountPixels(backSurface, 0xF800), 800 * 600);
}

TEST_F(DisplayTest, FillRectClippedDrawsNothingForEmptyOrInvertedRects) {
  ClearSurface(backSurface, 0);
  // In turn: no width, right edge left of the left edge, and bottom edge above the top edge.
  FillRectClipped(100, 100, 100, 200, 0xFFFF, backSurface);
  FillRectClipped(200, 100, 150, 200, 0xFFFF, backSurface);
  FillRectClipped(10, 50, 20, 40, 0xFFFF, backSurface);
  EXPECT_EQ(CountPixels(backSurface, 0xFFFF), 0);
}

TEST_F(DisplayTest, FillValuesKeepTheLow16Bits) {
  ClearSurface(backSurface, 0xFFFFFF);
  EXPECT_EQ(backSurface->Row(0)[0], 0xFFFF);
  // 0x12345 loses its top digit and leaves 0x2345. The last pixel is read here and the first one
  // above, so the fill must reach both ends of the surface.
  ClearSurface(backSurface, 0x12345);
  EXPECT_EQ(backSurface->Row(599)[799], 0x2345);
}

TEST_F(DisplayTest, OutlineTouchesExactlyTheFrameAroundTheRect) {
  ClearSurface(backSurface, 0);
  DrawRectOutline(100, 100, 200, 150, 2, 0xFFE0, backSurface);
  // The frame lies outside the rect. With thickness 2, the rect of 100 to 199 by 100 to 149 gets
  // an outer edge of 98 to 201 by 98 to 151. The loops go several pixels further out to catch a
  // frame that is too thick.
  for (int y = 90; y < 160; ++y) {
    for (int x = 90; x < 210; ++x) {
      bool inOuter = x >= 98 && x <= 201 && y >= 98 && y <= 151;
      bool inInner = x >= 100 && x < 200 && y >= 100 && y < 150;
      EXPECT_EQ(backSurface->Row(y)[x] == 0xFFE0, inOuter && !inInner) << x << "," << y;
    }
  }
}

TEST_F(DisplayTest, KeyedBlitSkipsZeroAndDrawsOneAsBlack) {
  IDirectDrawSurface7* sprite = CreateImageSurface(2, 1);
  ASSERT_NE(sprite, nullptr);
  sprite->Row(0)[0] = 0;
  // Value 1 is the faintest blue, black to the eye but different from the key 0, so it is how a
  // sprite can show black.
  sprite->Row(0)[1] = 1;
  ClearSurface(backSurface, 0x07E0);
  RECT d{10, 10, 12, 11};
  EXPECT_EQ(backSurface->Blt(&d, sprite, nullptr, DDBLT_WAIT | DDBLT_KEYSRC, nullptr), DD_OK);
  EXPECT_EQ(backSurface->Row(10)[10], 0x07E0);
  EXPECT_EQ(backSurface->Row(10)[11], 1);
  // Without the key flag both pixels are copied.
  EXPECT_EQ(backSurface->Blt(&d, sprite, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(backSurface->Row(10)[10], 0);
  sprite->Release();
}

TEST_F(DisplayTest, BlitsOutsideTheSurfaceAreRefusedWhole) {
  IDirectDrawSurface7* sprite = CreateImageSurface(16, 16);
  ClearSurface(sprite, 0xFFFF);
  ClearSurface(backSurface, 0);
  // This rect passes the right edge by 6 pixels, and the next one passes the left edge by 1.
  // Unlike FillRectClipped, a blit does not clip, so callers have to cut their rects first.
  RECT rightEdge{790, 0, 806, 16};
  RECT negative{-1, 0, 15, 16};
  RECT inverted{20, 20, 10, 36};
  RECT beyondSource{0, 0, 17, 16};
  RECT inside{0, 0, 16, 16};
  EXPECT_EQ(backSurface->Blt(&rightEdge, sprite, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
  EXPECT_EQ(backSurface->Blt(&negative, sprite, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
  EXPECT_EQ(backSurface->Blt(&inverted, sprite, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
  EXPECT_EQ(backSurface->Blt(&inside, sprite, &beyondSource, DDBLT_WAIT, nullptr),
            DDERR_INVALIDRECT);
  // A refused blit must not have drawn the part that would have fitted.
  EXPECT_EQ(CountPixels(backSurface, 0xFFFF), 0);
  sprite->Release();
}

TEST_F(DisplayTest, DifferentSizesStretchAndShrink) {
  IDirectDrawSurface7* src = CreateImageSurface(2, 2);
  src->Row(0)[0] = 0x1111;
  src->Row(0)[1] = 0x2222;
  src->Row(1)[0] = 0x3333;
  src->Row(1)[1] = 0x4444;
  RECT big{0, 0, 8, 8};
  ASSERT_EQ(backSurface->Blt(&big, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  // Each source pixel covers a 4x4 block, so columns 0 to 3 come from source column 0 and columns
  // 4 to 7 from column 1. The points read lie on both sides of that border.
  EXPECT_EQ(backSurface->Row(3)[3], 0x1111);
  EXPECT_EQ(backSurface->Row(3)[4], 0x2222);
  EXPECT_EQ(backSurface->Row(4)[3], 0x3333);
  EXPECT_EQ(backSurface->Row(7)[7], 0x4444);
  RECT tiny{100, 100, 101, 101};
  ASSERT_EQ(backSurface->Blt(&tiny, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  // Shrinking 2x2 to one pixel takes the top left source pixel and does not blend the four.
  EXPECT_EQ(backSurface->Row(100)[100], 0x1111);
  src->Release();
}

TEST_F(DisplayTest, OverlappingBlitWithinOneSurfaceReadsTheOldPixels) {
  // The play frame moves the field 160 pixels right onto itself.
  for (int x = 0; x < 800; ++x) backSurface->Row(0)[x] = static_cast<std::uint16_t>(x);
  RECT src{0, 0, 640, 1};
  RECT dst{160, 0, 800, 1};
  ASSERT_EQ(backSurface->Blt(&dst, backSurface, &src, DDBLT_WAIT, nullptr), DD_OK);
  // A plain copy from left to right would fail from column 320 on: it would read column 160 after
  // that had been overwritten with 0, where 160 is expected.
  for (int x = 160; x < 800; ++x) ASSERT_EQ(backSurface->Row(0)[x], x - 160);
  // And a log scrolling up by one row onto itself.
  for (int y = 0; y < 4; ++y) backSurface->Row(y)[0] = static_cast<std::uint16_t>(100 + y);
  RECT up{0, 0, 1, 3};
  RECT from{0, 1, 1, 4};
  ASSERT_EQ(backSurface->Blt(&up, backSurface, &from, DDBLT_WAIT, nullptr), DD_OK);
  // Rows 1 to 3, holding 101 to 103, have moved to rows 0 to 2.
  EXPECT_EQ(backSurface->Row(0)[0], 101);
  EXPECT_EQ(backSurface->Row(2)[0], 103);
}

TEST_F(DisplayTest, LostSurfacesReportUntilRestored) {
  IDirectDrawSurface7* sprite = CreateImageSurface(16, 16);
  host::LoseAllSurfaces();
  RECT d{0, 0, 16, 16};
  EXPECT_EQ(backSurface->Blt(&d, sprite, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACELOST);
  HDC dc = nullptr;
  EXPECT_EQ(sprite->GetDC(&dc), DDERR_SURFACELOST);
  backSurface->Restore();
  // The back buffer is usable again but the sprite is still lost, and a blit needs both its source
  // and its target.
  EXPECT_EQ(backSurface->Blt(&d, sprite, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACELOST);
  sprite->Restore();
  frontSurface->Restore();
  EXPECT_EQ(backSurface->Blt(&d, sprite, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  sprite->Release();
}

TEST_F(DisplayTest, BackBufferStaysBusyUntilAPendingFlipIsShown) {
  host::SetPacing(true);
  ASSERT_EQ(frontSurface->Flip(nullptr, 0), DD_OK);
  // A blit that does not wait is told the buffer is still being shown...
  EXPECT_EQ(ClearSurface(backSurface, 0), 1);  // waits, so it completes the flip
  // This flip is accepted only because the clear above waited for the first one. It leaves a new
  // flip pending for the checks that follow.
  ASSERT_EQ(frontSurface->Flip(nullptr, 0), DD_OK);
  RECT d{0, 0, 1, 1};
  DDBLTFX fx{sizeof(DDBLTFX), 5};
  EXPECT_EQ(backSurface->Blt(&d, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_WASSTILLDRAWING);
  EXPECT_EQ(frontSurface->Flip(nullptr, 0), DDERR_WASSTILLDRAWING);
  // ...and one that waits goes through once the retrace has come.
  EXPECT_EQ(backSurface->Blt(&d, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
  // Pacing is switched off again so that later tests do not wait for retraces.
  host::SetPacing(false);
}

// One set of offered modes and the mode that set-up should settle on. When box is true no mode is
// compared, so its numbers stay 0.
struct ModeCase {
  std::vector<host::DisplayMode> offered;
  DWORD width, height, rate;
  bool box;
};

TEST(DisplayModes, TheChainFallsBackAndWarnsOnlyWhenNothingFits) {
  host::SetPacing(false);
  const ModeCase cases[] = {
      {{{800, 600, 16, 75}}, 800, 600, 75, false},
      {{{800, 600, 16, 60}}, 800, 600, 60, false},
      {{{640, 480, 16, 85}}, 640, 480, 60, false},  // only the default-rate try fits
      {{{1024, 768, 16, 60}}, 0, 0, 0, true},
  };
  for (const ModeCase& c : cases) {
    // The modes have to be set and the old boxes cleared before InitDisplay, which tries the modes
    // and may show a box.
    host::SetOfferedModes(c.offered);
    host::ClearMessageBoxes();
    InitDisplay();
    if (c.box) {
      ASSERT_EQ(host::MessageBoxesShown().size(), 1u);
      // The message is in the caption and the word Error in the text, and the failure boxes in the
      // next test are matched by caption too.
      EXPECT_EQ(host::MessageBoxesShown()[0].caption,
                "Your monitor may not support 640x480x16 resolution.");
      EXPECT_EQ(host::MessageBoxesShown()[0].text, "Error");
      EXPECT_NE(backSurface, nullptr);  // set-up goes on
    } else {
      EXPECT_TRUE(host::MessageBoxesShown().empty());
      EXPECT_EQ(host::CurrentMode().width, c.width);
      EXPECT_EQ(host::CurrentMode().refreshRate, c.rate);
      EXPECT_EQ(backSurface->width, static_cast<int>(c.width));
    }
    ShutdownGame();
  }
  host::OfferAnyMode();
}

// Fails one set-up step per round. A refused cooperative level is the one case that goes on: it
// shows its box but still yields a back buffer, while the other three leave backSurface null and
// post a quit message.
TEST(DisplayFailures, EachStepShowsItsBoxAndFatalOnesEndTheGame) {
  host::SetPacing(false);
  struct Case {
    host::DisplayFailure step;
    const char* caption;
    bool fatal;
  } cases[] = {
      {host::DisplayFailure::CreateDevice,
       "Could not create DirectDraw Device.  Make sure DirectX is installed.", true},
      {host::DisplayFailure::CooperativeLevel, "Could not enter fullscreen mode!", false},
      {host::DisplayFailure::PrimarySurface, "Front Surface error", true},
      {host::DisplayFailure::BackBuffer, "Count not acquire back surface", true},
  };
  for (const Case& c : cases) {
    host::FailDisplayStep(c.step);
    host::ClearMessageBoxes();
    InitDisplay();
    // Exactly one box, so the steps after the failed one must not add boxes of their own.
    ASSERT_EQ(host::MessageBoxesShown().size(), 1u) << c.caption;
    EXPECT_EQ(host::MessageBoxesShown()[0].caption, c.caption);
    EXPECT_EQ(backSurface == nullptr, c.fatal);
    // A fatal failure leaves nothing to draw with: surfaces are not made and
    // the quit message ends the loop before any screen runs.
    IDirectDrawSurface7* made = CreateImageSurface(16, 16);
    EXPECT_EQ(made == nullptr, c.fatal) << c.caption;
    // In the fatal rounds made is null here, so the release has to accept null.
    ReleaseComObject(made);
    MSG msg;
    // The loop empties the queue and does not stop at the quit message, so nothing is left over to
    // be counted in the next round.
    bool quit = false;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) quit = quit || msg.message == WM_QUIT;
    EXPECT_EQ(quit, c.fatal);
    ShutdownGame();
  }
  host::FailDisplayStep(host::DisplayFailure::None);
}

TEST_F(DisplayTest, ExhaustedVideoMemoryPostsQuitAndReturnsNull) {
  host::SetSurfaceBudget(0);
  EXPECT_EQ(CreateImageSurface(16, 16), nullptr);
  MSG msg;
  // This also takes the quit message off the queue, where a later test could otherwise find it.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  host::SetSurfaceBudget(-1);
}

TEST_F(DisplayTest, ImageSurfacesAreKeyedOnBlackAndCleared) {
  IDirectDrawSurface7* s = CreateImageSurface(4, 3);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->keyed);
  // The key range is the single value 0 and the pixels start at 0, so a new surface draws nothing
  // in a keyed blit until something is painted on it.
  EXPECT_EQ(s->keyLow, 0);
  EXPECT_EQ(s->keyHigh, 0);
  for (std::uint16_t p : s->pixels) EXPECT_EQ(p, 0);
  s->Release();
}

}  // namespace
