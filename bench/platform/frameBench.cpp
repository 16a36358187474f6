// One composed menu-like frame against a plain copy of as many bytes as the
// frame writes: clear, the background stretched to the screen, 100 keyed
// sprites, and the copy that puts the picture on show.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "host/ddraw.h"
#include "host/testing/ddraw.h"

namespace {

constexpr std::size_t kFrameBytes = 800 * 600 * 2;
constexpr std::size_t kSpriteBytes = 100 * 16 * 16 * 2;
// Clear, stretch and present each write a whole frame.
constexpr std::size_t kComposedBytes = 3 * kFrameBytes + kSpriteBytes;

IDirectDrawSurface7* Make(IDirectDraw7* dd, int w, int h) {
  DDSURFACEDESC2 desc{};
  desc.dwSize = sizeof(desc);
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
  desc.dwWidth = static_cast<DWORD>(w);
  desc.dwHeight = static_cast<DWORD>(h);
  IDirectDrawSurface7* s = nullptr;
  dd->CreateSurface(&desc, &s, nullptr);
  DDCOLORKEY key{0, 0};
  s->SetColorKey(DDCKEY_SRCBLT, &key);
  return s;
}

void ComposedFrame(benchmark::State& state) {
  host::SetPacing(false);
  IDirectDraw7* dd = nullptr;
  DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&dd), IID_IDirectDraw7, nullptr);
  IDirectDrawSurface7* back = Make(dd, 800, 600);
  IDirectDrawSurface7* front = Make(dd, 800, 600);
  IDirectDrawSurface7* background = Make(dd, 400, 300);
  IDirectDrawSurface7* sprite = Make(dd, 16, 16);
  for (std::size_t i = 0; i < background->pixels.size(); ++i) {
    background->pixels[i] = static_cast<std::uint16_t>(i * 7919u);
  }
  for (std::size_t i = 0; i < sprite->pixels.size(); ++i) {
    sprite->pixels[i] = (i % 3 == 0) ? 0 : static_cast<std::uint16_t>(0xF800 | i);
  }
  DDBLTFX fx{sizeof(DDBLTFX), 0};
  RECT screen{0, 0, 800, 600};
  for (auto _ : state) {
    // The clear alternates between two blacks, so that no frame repeats the
    // steps of the one before: a repeated frame is not drawn again (what
    // that costs, IdleMenuPass measures).
    fx.dwFillColor ^= 1;
    back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    back->Blt(&screen, background, nullptr, DDBLT_WAIT, nullptr);
    for (int i = 0; i < 100; ++i) {
      int x = (i * 37) % 784;
      int y = (i * 53) % 584;
      RECT d{x, y, x + 16, y + 16};
      back->Blt(&d, sprite, nullptr, DDBLT_WAIT | DDBLT_KEYSRC, nullptr);
    }
    front->Blt(&screen, back, nullptr, DDBLT_WAIT, nullptr);
    benchmark::DoNotOptimize(front->pixels.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kComposedBytes));
  sprite->Release();
  background->Release();
  front->Release();
  back->Release();
  dd->Release();
}
BENCHMARK(ComposedFrame)->Unit(benchmark::kMicrosecond);

void PlainCopy(benchmark::State& state) {
  std::vector<std::uint8_t> from(kComposedBytes, 0x5A);
  std::vector<std::uint8_t> to(kComposedBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kComposedBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kComposedBytes));
}
BENCHMARK(PlainCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
