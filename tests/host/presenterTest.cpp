// The way pictures reach the window: identical pictures are not shown again,
// changes always are, direct draws onto the visible surface are coalesced to
// one present per retrace, and the retrace comes exactly 75 times a second.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "host/ddraw.h"
#include "host/presenter.h"
#include "host/testing/ddraw.h"
#include "host/testing/window.h"
#include "host/timer.h"
#include "host/window.h"

namespace {

LRESULT IgnoreMessages(HWND, UINT, WPARAM, LPARAM) { return 0; }

// A full-screen 800 x 600 display on a window of the headless video driver.
class PresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::ResetWindowing();
    host::ResetPresenter();
    host::SetPacing(false);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = IgnoreMessages;
    windowClass.lpszClassName = "WINXCLASS";
    ASSERT_TRUE(RegisterClassA(&windowClass));
    window = CreateWindowExA(0, "WINXCLASS", "Orevault X", WS_POPUP | WS_VISIBLE, 0, 0, 64, 48,
                             nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&dd), IID_IDirectDraw7, nullptr),
              DD_OK);
    dd->SetCooperativeLevel(window, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE);
    ASSERT_EQ(dd->SetDisplayMode(800, 600, 16, 75, 0), DD_OK);
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    desc.dwBackBufferCount = 1;
    ASSERT_EQ(dd->CreateSurface(&desc, &front, nullptr), DD_OK);
    DDSCAPS2 caps{DDSCAPS_BACKBUFFER, 0, 0, 0};
    ASSERT_EQ(front->GetAttachedSurface(&caps, &back), DD_OK);
  }
  void TearDown() override {
    back->Release();
    front->Release();
    dd->Release();
    host::ResetPresenter();
    host::SetPacing(false);
    host::ResetWindowing();
  }

  void Fill(IDirectDrawSurface7* s, DWORD value, RECT* r = nullptr) {
    DDBLTFX fx{sizeof(DDBLTFX), value};
    ASSERT_EQ(s->Blt(r, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
  }
  // Draws the picture on show into the back buffer again, then flips.
  void FlipSamePicture() {
    ASSERT_EQ(back->Blt(nullptr, front, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    ASSERT_EQ(front->Flip(nullptr, 0), DD_OK);
  }
  // The window's pixel at (x, y) as 8-bit red, green and blue.
  static SDL_Color WindowPixel(int x, int y) {
    SDL_Surface* surface = SDL_GetWindowSurface(static_cast<SDL_Window*>(host::SdlWindow()));
    Uint32 pixel = 0;
    if (surface == nullptr || x >= surface->w || y >= surface->h) return SDL_Color{1, 2, 3, 0};
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    std::memcpy(&pixel, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
    SDL_Color c{0, 0, 0, 255};
    SDL_GetRGB(pixel, surface->format, &c.r, &c.g, &c.b);
    return c;
  }

  HWND window = nullptr;
  IDirectDraw7* dd = nullptr;
  IDirectDrawSurface7* front = nullptr;
  IDirectDrawSurface7* back = nullptr;
};

bool SameColour(SDL_Color c, int r, int g, int b) { return c.r == r && c.g == g && c.b == b; }

TEST_F(PresenterTest, IdenticalPicturesAreSkippedAndEveryChangeIsShown) {
  Fill(back, 0xF800);
  int shown = host::WindowPresentCount();
  ASSERT_EQ(front->Flip(nullptr, 0), DD_OK);
  EXPECT_EQ(host::WindowPresentCount(), ++shown);
  EXPECT_TRUE(SameColour(WindowPixel(512, 384), 255, 0, 0));

  FlipSamePicture();
  FlipSamePicture();
  EXPECT_EQ(host::WindowPresentCount(), shown) << "an unchanged picture is not presented again";

  // One pixel changed between two flips: shown, and only near its row.
  ASSERT_EQ(back->Blt(nullptr, front, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  back->Row(599)[799] = 0x001F;
  ASSERT_EQ(front->Flip(nullptr, 0), DD_OK);
  EXPECT_EQ(host::WindowPresentCount(), ++shown);
  EXPECT_TRUE(SameColour(WindowPixel(1023, 767), 0, 0, 255));

  // A direct draw onto the visible surface that changes nothing presents
  // nothing; one that changes a pixel does.
  RECT corner{0, 0, 1, 1};
  Fill(front, 0xF800, &corner);
  EXPECT_EQ(host::WindowPresentCount(), shown);
  Fill(front, 0x07E0, &corner);
  EXPECT_EQ(host::WindowPresentCount(), ++shown);
  EXPECT_TRUE(SameColour(WindowPixel(0, 0), 0, 255, 0));

  // An exposed window is drawn again whole, picture unchanged or not.
  SDL_FillRect(SDL_GetWindowSurface(static_cast<SDL_Window*>(host::SdlWindow())), nullptr, 0);
  host::PresenterWindowEvent(SDL_WINDOWEVENT_EXPOSED);
  EXPECT_EQ(host::WindowPresentCount(), ++shown);
  EXPECT_TRUE(SameColour(WindowPixel(512, 384), 255, 0, 0));
  FlipSamePicture();
  EXPECT_EQ(host::WindowPresentCount(), shown);
}

TEST_F(PresenterTest, APassDrawnAgainByTheSameStepsIsNotShownAgainButEveryChangeIs) {
  DDSURFACEDESC2 desc{};
  desc.dwSize = sizeof(desc);
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
  desc.dwWidth = 40;
  desc.dwHeight = 30;
  IDirectDrawSurface7* image = nullptr;
  ASSERT_EQ(dd->CreateSurface(&desc, &image, nullptr), DD_OK);
  for (std::size_t i = 0; i < image->pixels.size(); ++i) {
    image->pixels[i] = static_cast<std::uint16_t>(i % 5 == 0 ? 0 : 0x0841 * (i % 31));
  }
  image->pixels[0] = 0xF800;
  DDCOLORKEY key{0, 0};
  image->SetColorKey(DDCKEY_SRCBLT, &key);
  // A menu-like pass: clear, the background stretched, a keyed sprite.
  auto pass = [&](bool pokeCorner) {
    Fill(back, 0);
    ASSERT_EQ(back->Blt(nullptr, image, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    RECT to{380, 280, 396, 296};
    RECT from{8, 8, 24, 24};
    ASSERT_EQ(back->Blt(&to, image, &from, DDBLT_WAIT | DDBLT_KEYSRC, nullptr), DD_OK);
    if (pokeCorner) back->Row(599)[799] = 0x001F;
    ASSERT_EQ(front->Flip(nullptr, 0), DD_OK);
  };
  int shown = host::WindowPresentCount();
  pass(false);
  EXPECT_EQ(host::WindowPresentCount(), ++shown);
  EXPECT_TRUE(SameColour(WindowPixel(0, 0), 255, 0, 0));
  for (int i = 0; i < 4; ++i) pass(false);
  EXPECT_EQ(host::WindowPresentCount(), shown) << "the same picture in either buffer";

  // A source changed outside the blitter: shown.
  image->pixels[0] = 0x07E0;
  pass(false);
  EXPECT_EQ(host::WindowPresentCount(), ++shown);
  EXPECT_TRUE(SameColour(WindowPixel(0, 0), 0, 255, 0));
  pass(false);
  EXPECT_EQ(host::WindowPresentCount(), shown);

  // A pixel written into the back buffer after the same steps: shown, and
  // so is the pass without it.
  pass(true);
  EXPECT_EQ(host::WindowPresentCount(), ++shown);
  EXPECT_TRUE(SameColour(WindowPixel(1023, 767), 0, 0, 255));
  pass(false);
  EXPECT_EQ(host::WindowPresentCount(), ++shown);
  EXPECT_FALSE(SameColour(WindowPixel(1023, 767), 0, 0, 255));
  image->Release();
}

TEST_F(PresenterTest, FullScreenFillsTheDesktopWithTheWholePicture) {
  SDL_Rect desktop;
  ASSERT_EQ(SDL_GetDisplayBounds(0, &desktop), 0);
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(static_cast<SDL_Window*>(host::SdlWindow()), &w, &h);
  EXPECT_EQ(w, desktop.w);
  EXPECT_EQ(h, desktop.h);
  // Four quarters of the picture in four colours reach the four corners.
  Fill(back, 0xF800);
  RECT right{400, 0, 800, 300};
  Fill(back, 0x07E0, &right);
  RECT bottom{0, 300, 800, 600};
  Fill(back, 0x001F, &bottom);
  ASSERT_EQ(front->Flip(nullptr, 0), DD_OK);
  const int pictureW = std::min(desktop.w, desktop.h * 4 / 3);
  const int pictureH = pictureW * 3 / 4;
  const int left = (desktop.w - pictureW) / 2;
  const int top = (desktop.h - pictureH) / 2;
  EXPECT_TRUE(SameColour(WindowPixel(left, top), 255, 0, 0));
  EXPECT_TRUE(SameColour(WindowPixel(left + pictureW - 1, top), 0, 255, 0));
  EXPECT_TRUE(SameColour(WindowPixel(left + pictureW - 1, top + pictureH - 1), 0, 0, 255));
}

TEST_F(PresenterTest, FullScreenTakesTheKeyboardAndMouseFromTheDesktop) {
  // So that ALT with a click reaches the game rather than a window manager.
  auto* sdlWindow = static_cast<SDL_Window*>(host::SdlWindow());
  const Uint32 grabs = SDL_WINDOW_KEYBOARD_GRABBED | SDL_WINDOW_MOUSE_GRABBED;
  EXPECT_EQ(SDL_GetWindowFlags(sdlWindow) & grabs, grabs);

  setenv("OREVAULT_WINDOWED", "1", 1);
  host::SetPresenterMode(800, 600);
  unsetenv("OREVAULT_WINDOWED");
  EXPECT_EQ(SDL_GetWindowFlags(sdlWindow) & grabs, 0u);
}

// The window's picture, worked out pixel by pixel from the scale samples:
// each 8-bit channel mixed as c1 * (256 - w) + c2 * w over 256, across first,
// then down.
std::vector<SDL_Color> ReferencePicture(const std::vector<std::uint16_t>& picture, int w, int h) {
  std::vector<host::ScaleSample> columns;
  std::vector<host::ScaleSample> rows;
  host::BuildScaleSamples(columns, 800, w);
  host::BuildScaleSamples(rows, 600, h);
  auto colour = [&](int x, int y) {
    const std::uint16_t v = picture[static_cast<std::size_t>(y * 800 + x)];
    const unsigned r = v >> 11, g = (v >> 5) & 63, b = v & 31;
    return std::array<int, 3>{static_cast<int>((r << 3) | (r >> 2)),
                              static_cast<int>((g << 2) | (g >> 4)),
                              static_cast<int>((b << 3) | (b >> 2))};
  };
  auto mix = [](std::array<int, 3> a, std::array<int, 3> b, int weight) {
    for (int i = 0; i < 3; ++i) a[static_cast<std::size_t>(i)] =
        (a[static_cast<std::size_t>(i)] * (256 - weight) + b[static_cast<std::size_t>(i)] * weight) >> 8;
    return a;
  };
  auto across = [&](int x, int y) {
    const host::ScaleSample& c = columns[static_cast<std::size_t>(x)];
    return mix(colour(c.first, y), colour(c.second, y), c.weight);
  };
  std::vector<SDL_Color> out;
  for (int y = 0; y < h; ++y) {
    const host::ScaleSample& r = rows[static_cast<std::size_t>(y)];
    for (int x = 0; x < w; ++x) {
      const auto m = mix(across(x, r.first), across(x, r.second), r.weight);
      out.push_back(SDL_Color{static_cast<Uint8>(m[0]), static_cast<Uint8>(m[1]),
                              static_cast<Uint8>(m[2]), 255});
    }
  }
  return out;
}

TEST_F(PresenterTest, TheWindowShowsThePictureScaledAsTheSamplesSay) {
  // The headless driver's desktop (1024 x 768) is 4:3, so the picture fills it.
  std::uint32_t state = 7;
  for (std::uint16_t& p : back->pixels) {
    state = state * 1103515245u + 12345u;
    p = static_cast<std::uint16_t>(state >> 16);
  }
  ASSERT_EQ(front->Flip(nullptr, 0), DD_OK);
  auto check = [&] {
    const std::vector<SDL_Color> want = ReferencePicture(front->pixels, 1024, 768);
    for (int y = 0; y < 768; ++y) {
      for (int x = 0; x < 1024; ++x) {
        const SDL_Color got = WindowPixel(x, y);
        const SDL_Color& c = want[static_cast<std::size_t>(y * 1024 + x)];
        if (got.r != c.r || got.g != c.g || got.b != c.b) {
          ADD_FAILURE() << "window pixel (" << x << ", " << y << ")";
          return;
        }
      }
    }
  };
  check();
  // A small change in the middle of a row: only it is drawn again, right.
  ASSERT_EQ(back->Blt(nullptr, front, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  RECT r{301, 200, 317, 216};
  Fill(back, 0x5ACB, &r);
  back->Row(599)[0] = 0xFFFF;
  ASSERT_EQ(front->Flip(nullptr, 0), DD_OK);
  check();
}

TEST(ScaleSamples, WholeFactorsAreNearestAndTheRestBlendsOnlyAtPixelEdges) {
  std::vector<host::ScaleSample> samples;
  host::BuildScaleSamples(samples, 800, 800);
  for (int x = 0; x < 800; ++x) {
    ASSERT_EQ(samples[static_cast<std::size_t>(x)].first, x);
    ASSERT_EQ(samples[static_cast<std::size_t>(x)].weight, 0);
  }
  host::BuildScaleSamples(samples, 800, 2400);
  for (int x = 0; x < 2400; ++x) {
    ASSERT_EQ(samples[static_cast<std::size_t>(x)].first, x / 3);
    ASSERT_EQ(samples[static_cast<std::size_t>(x)].weight, 0);
  }
  // 1080 / 600 = 1.8: smooth only; 2160 / 600 = 3.6: three whole, then 1.2
  // smooth; 700: smooth only.
  for (int target : {1080, 2160, 700}) {
    SCOPED_TRACE(target);
    host::BuildScaleSamples(samples, 600, target);
    const int whole = std::max(1, target / 600);
    int blended = 0;
    std::vector<int> pure(600, 0);
    for (int y = 0; y < target; ++y) {
      const host::ScaleSample& s = samples[static_cast<std::size_t>(y)];
      ASSERT_GE(s.first, 0);
      ASSERT_LT(s.second, 600);
      ASSERT_TRUE(s.second == s.first || s.second == s.first + 1);
      ASSERT_GE(s.weight, 0);
      ASSERT_LT(s.weight, 256);
      // Output row y shows about picture row y * 600 / target.
      ASSERT_LE(std::abs(s.first - y * 600 / target), 1);
      if (s.weight != 0) {
        ++blended;
      } else {
        ++pure[static_cast<std::size_t>(s.first)];
      }
    }
    if (whole > 1) {
      // Only the edges between picture pixels blend, at most two output
      // pixels each, and every picture pixel keeps a sharp inside.
      EXPECT_LE(blended, 2 * 599);
      for (int i = 1; i < 599; ++i) ASSERT_GE(pure[static_cast<std::size_t>(i)], whole - 1) << i;
    }
  }
}

TEST_F(PresenterTest, WaitingFlipsComeEvery75thOfASecond) {
  host::SetPacing(true);
  host::UseManualClock(true, 0);
  const double tick = 1000.0 / 75.0;
  // The first flip waits for the next retrace; then one retrace per flip.
  ASSERT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  EXPECT_NEAR(host::NowMs(), tick, 1e-9);
  for (int i = 0; i < 74; ++i) ASSERT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  EXPECT_NEAR(host::NowMs(), 1000.0, 1e-6) << "75 waiting flips take one second";

  // Late by most of a retrace: the flip still lands on the grid.
  host::AdvanceManualClock(tick * 0.9);
  ASSERT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  EXPECT_NEAR(host::NowMs(), 1000.0 + tick, 1e-6);

  // The menus' flip does not wait, but drawing into the back buffer waits
  // for the retrace that shows it: again 75 pictures a second.
  const int before = host::PresentCount();
  for (int frame = 0; frame < 75; ++frame) {
    Fill(back, static_cast<DWORD>(frame));
    ASSERT_EQ(front->Flip(nullptr, 0), DD_OK);
    EXPECT_EQ(front->Flip(nullptr, 0), DDERR_WASSTILLDRAWING) << "one flip per retrace";
  }
  Fill(back, 0);
  EXPECT_NEAR(host::NowMs(), 2000.0 + tick, 1e-6);
  EXPECT_EQ(host::PresentCount(), before + 75);
}

TEST_F(PresenterTest, DirectDrawsAreShownAtMostOncePerRetraceAndByTheNextOne) {
  host::SetPacing(true);
  host::UseManualClock(true, 1.0);
  const double tick = 1000.0 / 75.0;
  const int before = host::WindowPresentCount();
  // The first draw in a retrace is shown at once; the following ones wait.
  for (int i = 0; i < 20; ++i) {
    RECT r{i, 0, i + 1, 1};
    Fill(front, 0xFFFF, &r);
  }
  EXPECT_EQ(host::WindowPresentCount(), before + 1);
  EXPECT_TRUE(SameColour(WindowPixel(0, 0), 255, 255, 255));
  // A sleep past the next retrace shows the rest then, once.
  Sleep(5);
  EXPECT_EQ(host::WindowPresentCount(), before + 1);
  Sleep(20);
  EXPECT_EQ(host::WindowPresentCount(), before + 2);
  EXPECT_NEAR(host::NowMs(), 26.0, 1e-9);
  // A draw in a later retrace is shown at once, and the event pump shows a
  // waiting one when its retrace has come.
  Sleep(2);
  RECT r{30, 0, 31, 1};
  Fill(front, 0xFFFF, &r);
  EXPECT_EQ(host::WindowPresentCount(), before + 3);
  RECT r2{31, 0, 32, 1};
  Fill(front, 0xFFFF, &r2);
  EXPECT_EQ(host::WindowPresentCount(), before + 3);
  host::AdvanceManualClock(tick);
  host::ServiceDisplay();
  EXPECT_EQ(host::WindowPresentCount(), before + 4);
  // A box drawn straight after a flip, before a blocking wait, shows at once.
  Fill(back, 0x1234);
  ASSERT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  EXPECT_EQ(host::WindowPresentCount(), before + 5);
  RECT box{219, 229, 421, 251};
  Fill(front, 0x1FE0, &box);
  EXPECT_EQ(host::WindowPresentCount(), before + 6);
}

}  // namespace

namespace {

TEST(WindowedSetting, OnForTrueValuesOffForZeroEmptyAndFalseWords) {
  struct Case {
    const char* value;
    bool windowed;
  };
  const Case cases[] = {{"1", true},     {"yes", true},  {"true", true}, {"2", true},
                        {"0", false},    {"", false},    {"false", false}, {"OFF", false},
                        {"no", false},   {nullptr, false}};
  host::AttachPresenterWindow(nullptr, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value == nullptr ? "unset" : c.value);
    if (c.value == nullptr) {
      unsetenv("OREVAULT_WINDOWED");
    } else {
      setenv("OREVAULT_WINDOWED", c.value, 1);
    }
    EXPECT_EQ(host::PresenterFullScreen(), !c.windowed);
  }
  unsetenv("OREVAULT_WINDOWED");
}

}  // namespace
