// Putting pictures in the window on the headless video driver (a 1024 x 768
// desktop, so the 800 x 600 picture is scaled by 1.28 into the window's
// framebuffer): a picture changed everywhere, one with only the cursor
// moved, and one identical to the picture on show, which costs only the
// comparison.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "host/ddraw.h"
#include "host/testing/ddraw.h"
#include "host/testing/window.h"
#include "host/window.h"

namespace {

LRESULT IgnoreMessages(HWND, UINT, WPARAM, LPARAM) { return 0; }

struct Display {
  IDirectDraw7* dd = nullptr;
  IDirectDrawSurface7* front = nullptr;
  IDirectDrawSurface7* back = nullptr;

  Display() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    host::ResetWindowing();
    host::ResetPresenter();
    host::SetPacing(false);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = IgnoreMessages;
    windowClass.lpszClassName = "WINXCLASS";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, "WINXCLASS", "Orevault X", WS_POPUP | WS_VISIBLE, 0, 0, 64,
                                  48, nullptr, nullptr, nullptr, nullptr);
    DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&dd), IID_IDirectDraw7, nullptr);
    dd->SetCooperativeLevel(window, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE);
    dd->SetDisplayMode(800, 600, 16, 75, 0);
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    desc.dwBackBufferCount = 1;
    dd->CreateSurface(&desc, &front, nullptr);
    DDSCAPS2 caps{DDSCAPS_BACKBUFFER, 0, 0, 0};
    front->GetAttachedSurface(&caps, &back);
  }
  ~Display() {
    back->Release();
    front->Release();
    dd->Release();
    host::ResetWindowing();
  }
  void Fill(DWORD value, RECT* r = nullptr) {
    DDBLTFX fx{sizeof(DDBLTFX), value};
    back->Blt(r, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
  }
};

void PresentChangedPicture(benchmark::State& state) {
  Display d;
  DWORD value = 0;
  for (auto _ : state) {
    d.Fill(value += 0x0821);
    d.front->Flip(nullptr, 0);
  }
}
BENCHMARK(PresentChangedPicture)->Unit(benchmark::kMicrosecond);

void PresentMovedCursor(benchmark::State& state) {
  Display d;
  d.Fill(0x4208);
  d.front->Flip(nullptr, 0);
  int x = 0;
  for (auto _ : state) {
    d.back->Blt(nullptr, d.front, nullptr, DDBLT_WAIT, nullptr);
    x = (x + 7) % 784;
    RECT cursor{x, 300, x + 16, 316};
    d.Fill(0xFFFF, &cursor);
    d.front->Flip(nullptr, 0);
  }
}
BENCHMARK(PresentMovedCursor)->Unit(benchmark::kMicrosecond);

void PresentIdenticalPicture(benchmark::State& state) {
  Display d;
  d.Fill(0x4208);
  d.front->Flip(nullptr, 0);
  d.back->Blt(nullptr, d.front, nullptr, DDBLT_WAIT, nullptr);
  for (auto _ : state) {
    // Each flip swaps in the other of two identical buffers.
    d.front->Flip(nullptr, 0);
  }
}
BENCHMARK(PresentIdenticalPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
