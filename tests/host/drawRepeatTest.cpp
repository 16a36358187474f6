// A picture drawn again by the same steps is left to the pixels that hold it
// already. Whatever is drawn, changed or looked at in between, the pixels
// are always those of drawing every step for real.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/ddraw.h"

namespace {

constexpr int W = 97;
constexpr int H = 61;

// A surface and the picture it must show, drawn by plain loops.
struct Twin {
  IDirectDrawSurface7* surface = nullptr;
  std::vector<std::uint16_t> want;
  bool keyed = false;
  std::uint16_t low = 0;
  std::uint16_t high = 0;
};

class DrawRepeatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&dd), IID_IDirectDraw7, nullptr),
              DD_OK);
    target = Make(W, H);
    copy = Make(W, H);
    sprites = Make(40, 30);
    tiles = Make(16, 16);
    for (Twin* source : {&sprites, &tiles}) {
      for (std::size_t i = 0; i < source->want.size(); ++i) {
        const auto p = static_cast<std::uint16_t>(i % 7 == 0 ? 0 : i * 2654435761u >> 16);
        source->surface->pixels[i] = p;
        source->want[i] = p;
      }
      SetKey(*source, 0, 0);
    }
  }
  void TearDown() override {
    for (Twin* t : {&target, &copy, &sprites, &tiles}) {
      if (t->surface != nullptr) t->surface->Release();
    }
    dd->Release();
  }

  Twin Make(int w, int h) {
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
    desc.dwWidth = static_cast<DWORD>(w);
    desc.dwHeight = static_cast<DWORD>(h);
    Twin t;
    EXPECT_EQ(dd->CreateSurface(&desc, &t.surface, nullptr), DD_OK);
    t.want.assign(static_cast<std::size_t>(w) * h, 0);
    return t;
  }

  void SetKey(Twin& t, std::uint16_t low, std::uint16_t high) {
    DDCOLORKEY key{low, high};
    ASSERT_EQ(t.surface->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    t.keyed = true;
    t.low = low;
    t.high = high;
  }

  void Fill(Twin& t, const RECT* r, std::uint16_t value) {
    DDBLTFX fx{sizeof(DDBLTFX), value};
    ASSERT_EQ(t.surface->Blt(const_cast<RECT*>(r), nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT,
                             &fx),
              DD_OK);
    const int w = t.surface->width;
    const RECT a = r != nullptr ? *r : RECT{0, 0, w, t.surface->height};
    for (LONG y = a.top; y < a.bottom; ++y) {
      for (LONG x = a.left; x < a.right; ++x) t.want[static_cast<std::size_t>(y * w + x)] = value;
    }
  }

  // A copy, stretched by nearest sampling, keyed when asked.
  void Copy(Twin& to, const RECT& d, const Twin& from, const RECT& s, bool useKey) {
    ASSERT_EQ(to.surface->Blt(const_cast<RECT*>(&d), from.surface, const_cast<RECT*>(&s),
                              DDBLT_WAIT | (useKey ? DDBLT_KEYSRC : 0), nullptr),
              DD_OK);
    const std::vector<std::uint16_t> source = from.want;  // read before the copy
    const int dw = d.right - d.left, dh = d.bottom - d.top;
    const int sw = s.right - s.left, sh = s.bottom - s.top;
    for (int y = 0; y < dh; ++y) {
      for (int x = 0; x < dw; ++x) {
        const std::uint16_t p = source[static_cast<std::size_t>(
            (s.top + y * sh / dh) * from.surface->width + s.left + x * sw / dw)];
        if (useKey && from.keyed && p >= from.low && p <= from.high) continue;
        to.want[static_cast<std::size_t>((d.top + y) * to.surface->width + d.left + x)] = p;
      }
    }
  }

  // The pixels as anything reading them sees them.
  static std::string Mismatch(const Twin& t) {
    const IDirectDrawSurface7* s = t.surface;
    const std::vector<std::uint16_t>& got = s->pixels;
    for (std::size_t i = 0; i < t.want.size(); ++i) {
      if (got[i] != t.want[i]) {
        return "pixel " + std::to_string(i % static_cast<std::size_t>(s->width)) + ", " +
               std::to_string(i / static_cast<std::size_t>(s->width)) + " is " +
               std::to_string(got[i]) + ", not " + std::to_string(t.want[i]);
      }
    }
    return "";
  }

  IDirectDraw7* dd = nullptr;
  Twin target, copy, sprites, tiles;
};

// One drawing of a pass: a fill, or a copy from a source (the target itself
// too), keyed or not.
struct Step {
  int source;  // -1 fill, 0 sprites, 1 tiles, 2 the target itself
  RECT to;
  RECT from;
  bool keyed;
  std::uint16_t value;
};

TEST_F(DrawRepeatTest, PassesThatRepeatChangeAndInterleaveGiveThePlainPixels) {
  std::uint32_t state = 12345;
  auto next = [&](std::uint32_t n) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % n;
  };
  auto randomRect = [&](int w, int h) {
    const LONG left = static_cast<LONG>(next(static_cast<std::uint32_t>(w)));
    const LONG top = static_cast<LONG>(next(static_cast<std::uint32_t>(h)));
    return RECT{left, top, left + 1 + static_cast<LONG>(next(static_cast<std::uint32_t>(w - left))),
                top + 1 + static_cast<LONG>(next(static_cast<std::uint32_t>(h - top)))};
  };
  auto randomStep = [&] {
    Step s{static_cast<int>(next(4)) - 1, randomRect(W, H), {0, 0, 0, 0}, next(2) == 0,
           static_cast<std::uint16_t>(next(65536))};
    if (s.source == 0) s.from = randomRect(40, 30);
    if (s.source == 1) s.from = randomRect(16, 16);
    if (s.source == 2) s.from = randomRect(W, H);
    return s;
  };
  Twin* sources[] = {&sprites, &tiles, &target};

  // A pass: a fill of the whole target, then its steps.
  std::vector<Step> pass;
  for (int i = 0; i < 6; ++i) pass.push_back(randomStep());
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE("pass " + std::to_string(round));
    // Most passes repeat the one before; others differ in one step, or in
    // the background.
    const std::uint16_t background = next(10) == 0 ? 0x1234 : 0;
    switch (next(8)) {
      case 0:
        pass[next(static_cast<std::uint32_t>(pass.size()))] = randomStep();
        break;
      case 1:
        if (pass.size() > 1) pass.pop_back();
        break;
      case 2:
        if (pass.size() < 12) pass.push_back(randomStep());
        break;
      default:
        break;
    }
    // Between passes too, a source may change.
    auto changeSource = [&](std::uint32_t which) {
      switch (which) {
        case 0: {
          const RECT r = randomRect(16, 16);
          Fill(tiles, &r, static_cast<std::uint16_t>(next(65536)));
          break;
        }
        case 1: {
          const std::size_t i = next(40 * 30);
          sprites.surface->pixels[i] = static_cast<std::uint16_t>(next(65536));
          sprites.want[i] = sprites.surface->pixels[i];
          break;
        }
        case 2:
          SetKey(sprites, static_cast<std::uint16_t>(next(3)), static_cast<std::uint16_t>(next(3)));
          break;
        default:
          break;
      }
    };
    changeSource(next(12));
    Fill(target, nullptr, background);
    for (const Step& s : pass) {
      if (s.source < 0) {
        Fill(target, &s.to, s.value);
      } else {
        Copy(target, s.to, *sources[s.source], s.from, s.keyed);
      }
      // Now and then, in the middle of a pass: a source changes (drawn on,
      // written directly, given another key), the target is read, copied
      // or written directly.
      const std::uint32_t event = next(40);
      switch (event) {
        case 0:
        case 1:
        case 2:
          changeSource(event);
          break;
        case 3:
          ASSERT_EQ(Mismatch(target), "") << "read in the middle of a pass";
          break;
        case 4:
          Copy(copy, RECT{0, 0, W, H}, target, RECT{0, 0, W, H}, false);
          ASSERT_EQ(Mismatch(copy), "") << "copied in the middle of a pass";
          break;
        case 5: {
          const int x = static_cast<int>(next(W));
          const int y = static_cast<int>(next(H));
          target.surface->Row(y)[x] = 0xBEEF;
          target.want[static_cast<std::size_t>(y * W + x)] = 0xBEEF;
          break;
        }
        default:
          break;
      }
    }
    ASSERT_EQ(Mismatch(target), "");
  }
}

TEST_F(DrawRepeatTest, ARepeatedPassKeepsThePicturesNameAndAChangedOneGetsANewOne) {
  const RECT sprite{0, 0, 16, 16};
  auto drawPass = [&](LONG x) {
    Fill(target, nullptr, 0);
    Copy(target, RECT{0, 0, W, H}, sprites, RECT{0, 0, 40, 30}, false);
    Copy(target, RECT{x, 20, x + 16, 36}, tiles, sprite, true);
  };
  drawPass(10);
  const std::uint64_t first = target.surface->picture;
  drawPass(10);
  host::SettleSurface(target.surface);
  EXPECT_EQ(target.surface->picture, first) << "the same steps make the same picture";
  EXPECT_EQ(Mismatch(target), "");

  drawPass(11);
  host::SettleSurface(target.surface);
  EXPECT_NE(target.surface->picture, first);
  EXPECT_EQ(Mismatch(target), "");

  // A source written directly between two passes is drawn anew.
  drawPass(11);
  const std::uint64_t moved = target.surface->picture;
  tiles.surface->pixels[17] = 0x0F0F;
  tiles.want[17] = 0x0F0F;
  drawPass(11);
  host::SettleSurface(target.surface);
  EXPECT_NE(target.surface->picture, moved);
  EXPECT_EQ(Mismatch(target), "");
}

TEST_F(DrawRepeatTest, ASourceReleasedDuringARepeatIsDrawnFromBeforeItGoes) {
  auto drawPass = [&](bool withTiles) {
    Fill(target, nullptr, 0x0101);
    Copy(target, RECT{5, 5, 21, 21}, tiles, RECT{0, 0, 16, 16}, true);
    if (withTiles) Copy(target, RECT{40, 5, 56, 21}, tiles, RECT{0, 0, 16, 16}, false);
  };
  drawPass(true);
  drawPass(false);  // repeats the first two steps, then is left short
  tiles.surface->Release();
  tiles.surface = nullptr;
  EXPECT_EQ(Mismatch(target), "");
}

}  // namespace
