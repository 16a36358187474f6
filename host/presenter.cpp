#include "host/presenter.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <utility>

#include "host/ddraw.h"
#include "host/window.h"

namespace {

constexpr double kRetraceMs = 1000.0 / 75.0;

struct Presenter {
  bool pacing = std::getenv("OREVAULT_NO_PACING") == nullptr;
  bool fullScreen = true;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int modeW = 0;
  int modeH = 0;
  IDirectDrawSurface7* pendingFront = nullptr;
  double pendingAt = 0;
  int presents = 0;
};

Presenter& P() {
  static Presenter p;
  return p;
}

double NextRetrace(double now) { return (std::floor(now / kRetraceMs) + 1.0) * kRetraceMs; }

void Show(IDirectDrawSurface7* front) {
  Presenter& p = P();
  ++p.presents;
  if (p.renderer == nullptr || p.texture == nullptr || front == nullptr) return;
  if (front->width != p.modeW || front->height != p.modeH) return;
  SDL_UpdateTexture(p.texture, nullptr, front->pixels.data(), front->width * 2);
  SDL_SetRenderDrawColor(p.renderer, 0, 0, 0, 255);
  SDL_RenderClear(p.renderer);
  SDL_RenderCopy(p.renderer, p.texture, nullptr, nullptr);
  SDL_RenderPresent(p.renderer);
}

void CompletePending() {
  Presenter& p = P();
  if (p.pendingFront == nullptr) return;
  host::SleepUntilMs(p.pendingAt);
  IDirectDrawSurface7* front = p.pendingFront;
  p.pendingFront = nullptr;
  Show(front);
}

}  // namespace

double host::NowMs() {
  using Clock = std::chrono::steady_clock;
  static const Clock::time_point start = Clock::now();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void host::SleepUntilMs(double ms) {
  double left = ms - NowMs();
  if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(left));
}

void host::AttachPresenterWindow(HWND, bool fullScreen) { P().fullScreen = fullScreen; }

void host::SetPresenterMode(int width, int height) {
  Presenter& p = P();
  p.modeW = width;
  p.modeH = height;
  auto* window = static_cast<SDL_Window*>(host::SdlWindow());
  if (window == nullptr) return;
  if (p.texture != nullptr) SDL_DestroyTexture(p.texture);
  if (p.renderer != nullptr) SDL_DestroyRenderer(p.renderer);
  p.texture = nullptr;
  p.renderer = nullptr;

  const bool windowed = std::getenv("OREVAULT_WINDOWED") != nullptr || !p.fullScreen;
  if (windowed) {
    SDL_DisplayMode desktop;
    int scale = 1;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
      while ((scale + 1) * width <= desktop.w * 9 / 10 && (scale + 1) * height <= desktop.h * 9 / 10) {
        ++scale;
      }
    }
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowSize(window, width * scale, height * scale);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  } else {
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  SDL_ShowWindow(window);
  SDL_RaiseWindow(window);

  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  p.renderer = SDL_CreateRenderer(window, -1, 0);
  if (p.renderer == nullptr) p.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (p.renderer == nullptr) return;
  // Keep 4:3 with black bars, pixels scaled by nearest sampling.
  SDL_RenderSetLogicalSize(p.renderer, width, height);
  p.texture = SDL_CreateTexture(p.renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                width, height);
}

bool host::FlipChain(IDirectDrawSurface7* front, bool wait) {
  Presenter& p = P();
  if (p.pendingFront != nullptr) {
    if (!wait) return false;
    CompletePending();
  }
  std::swap(front->pixels, front->backBuffer->pixels);
  if (!p.pacing) {
    Show(front);
    return true;
  }
  double at = NextRetrace(NowMs());
  if (wait) {
    SleepUntilMs(at);
    Show(front);
  } else {
    p.pendingFront = front;
    p.pendingAt = at;
  }
  return true;
}

bool host::WaitForBackBuffer(IDirectDrawSurface7* surface, bool wait) {
  Presenter& p = P();
  if (p.pendingFront == nullptr || p.pendingFront->backBuffer != surface) return true;
  if (!wait) return false;
  CompletePending();
  return true;
}

void host::ServiceDisplay() {
  Presenter& p = P();
  if (p.pendingFront != nullptr && NowMs() >= p.pendingAt) CompletePending();
}

void host::PresentPrimary(IDirectDrawSurface7* primary) {
  Presenter& p = P();
  if (p.pendingFront == primary) p.pendingFront = nullptr;
  Show(primary);
}

void host::ForgetSurface(IDirectDrawSurface7* surface) {
  Presenter& p = P();
  if (p.pendingFront == surface) p.pendingFront = nullptr;
}

void host::DetachPresenter() {
  Presenter& p = P();
  if (p.texture != nullptr) SDL_DestroyTexture(p.texture);
  if (p.renderer != nullptr) SDL_DestroyRenderer(p.renderer);
  p.texture = nullptr;
  p.renderer = nullptr;
}

void host::SetPacing(bool on) { P().pacing = on; }
bool host::PacingOn() { return P().pacing; }
int host::PresentCount() { return P().presents; }
