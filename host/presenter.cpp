#include "host/presenter.h"
#include "host/internal/presenter.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include "host/ddraw.h"
#include "host/window.h"

namespace {

// ---- the clock -----------------------------------------------------------

host::internal::ClockState& C() { return host::internal::Clock(); }

double SteadyMs() {
  using Steady = std::chrono::steady_clock;
  static const Steady::time_point start = Steady::now();
  return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

void WaitUntil(double ms) {
  if (C().manual) {
    if (ms > C().manualNow) C().manualNow = ms;
    return;
  }
  const double left = ms - SteadyMs();
  if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(left));
}

// ---- the window output ---------------------------------------------------

using Change = host::internal::PictureChange;
using Changes = std::vector<Change>;

enum class Path { None, Framebuffer, Renderer };

struct Output {
  Path path = Path::None;
  SDL_Window* window = nullptr;
  // Framebuffer: the picture is scaled into the window's own surface.
  SDL_Surface* surface = nullptr;
  std::vector<Uint32> colours;  // 5:6:5 pixel -> window pixel
  std::vector<host::ScaleSample> columns;
  std::vector<host::ScaleSample> rows;
  std::vector<std::uint16_t> columnWeights;  // each column's weight, 4 times
  std::vector<Uint32> scaledRows[2];  // one picture row scaled across
  std::vector<Uint32> secondColours;   // the second pixel of each column
  int scaledRowOf[2] = {-1, -1};
  // Renderer: the picture is a texture, enlarged by the whole factor into
  // `enlarged` and from there smoothly onto the window.
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  SDL_Texture* enlarged = nullptr;
  // Where the picture lies in the window.
  SDL_Rect picture{0, 0, 0, 0};
};

using Presenter = host::internal::PresenterState;

Presenter& P() { return host::internal::Presenter(); }

Output& O() {
  static Output o;
  return o;
}

// Retraces come at whole multiples of RETRACE_MS; a time on the grid itself
// (as a test's clock gives) counts as that retrace.
double Period(double ms) { return std::floor(ms / host::RETRACE_MS + 1e-9); }
double NextRetrace(double now) { return (Period(now) + 1.0) * host::RETRACE_MS; }

bool EnvironmentSaysWindowed() {
  const char* value = std::getenv("OREVAULT_WINDOWED");
  if (value == nullptr || *value == '\0') return false;
  static const char* const offWords[] = {"0", "false", "no", "off"};
  for (const char* word : offWords) {
    if (SDL_strcasecmp(value, word) == 0) return false;
  }
  return true;
}

Uint8 Expand(unsigned value, int bits) {
  return static_cast<Uint8>((value << (8 - bits)) | (value >> (2 * bits - 8)));
}

Uint32 Blend(Uint32 a, Uint32 b, int weight) {
  const Uint32 keep = static_cast<Uint32>(256 - weight);
  const Uint32 take = static_cast<Uint32>(weight);
  const Uint32 evens = (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * take) >> 8) & 0x00FF00FFu;
  const Uint32 odds = (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * take) & 0xFF00FF00u;
  return evens | odds;
}

// The 4:3 picture as large as it fits, centred.
SDL_Rect FitPicture(int windowW, int windowH, int w, int h) {
  SDL_Rect r{0, 0, windowW, windowH};
  if (static_cast<long long>(windowW) * h <= static_cast<long long>(windowH) * w) {
    r.h = static_cast<int>(static_cast<long long>(windowW) * h / w);
  } else {
    r.w = static_cast<int>(static_cast<long long>(windowH) * w / h);
  }
  r.x = (windowW - r.w) / 2;
  r.y = (windowH - r.h) / 2;
  return r;
}

void DropOutput() {
  Output& o = O();
  if (o.enlarged != nullptr) SDL_DestroyTexture(o.enlarged);
  if (o.texture != nullptr) SDL_DestroyTexture(o.texture);
  if (o.renderer != nullptr) SDL_DestroyRenderer(o.renderer);
  o.enlarged = nullptr;
  o.texture = nullptr;
  o.renderer = nullptr;
  o.surface = nullptr;
  o.path = Path::None;
}

// Whether an OpenGL renderer draws through a software rasteriser.
bool RendererIsSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return true;
  if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) return true;
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return true;
  const auto* name = reinterpret_cast<const char*>(getString(0x1F01));  // GL_RENDERER
  if (name == nullptr) return true;
  static const char* const software[] = {"llvmpipe", "softpipe", "Software", "swrast", "SWR"};
  for (const char* word : software) {
    if (std::strstr(name, word) != nullptr) return true;
  }
  return false;
}

// Lays the picture out in the window for the path in use.
void LayOut() {
  Presenter& p = P();
  Output& o = O();
  if (o.path == Path::None || p.modeW == 0) return;
  int w = 0;
  int h = 0;
  if (o.path == Path::Framebuffer) {
    o.surface = SDL_GetWindowSurface(o.window);
    if (o.surface == nullptr) {
      o.path = Path::None;
      return;
    }
    w = o.surface->w;
    h = o.surface->h;
  } else if (SDL_GetRendererOutputSize(o.renderer, &w, &h) != 0) {
    return;
  }
  o.picture = FitPicture(w, h, p.modeW, p.modeH);
  if (o.path == Path::Framebuffer) {
    host::BuildScaleSamples(o.columns, p.modeW, o.picture.w);
    host::BuildScaleSamples(o.rows, p.modeH, o.picture.h);
    for (auto& row : o.scaledRows) row.resize(static_cast<std::size_t>(o.picture.w));
    o.secondColours.resize(static_cast<std::size_t>(o.picture.w));
    o.columnWeights.clear();
    for (const host::ScaleSample& c : o.columns) {
      o.columnWeights.insert(o.columnWeights.end(), 4, static_cast<std::uint16_t>(c.weight));
    }
  } else {
    const int whole = std::max(1, std::min(o.picture.w / p.modeW, o.picture.h / p.modeH));
    if (o.enlarged != nullptr) SDL_DestroyTexture(o.enlarged);
    o.enlarged = nullptr;
    if (whole > 1 && (o.picture.w != whole * p.modeW || o.picture.h != whole * p.modeH)) {
      SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
      o.enlarged = SDL_CreateTexture(o.renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_TARGET,
                                     whole * p.modeW, whole * p.modeH);
      if (o.enlarged != nullptr) SDL_SetTextureScaleMode(o.enlarged, SDL_ScaleModeLinear);
    }
    SDL_SetTextureScaleMode(o.texture,
                            o.enlarged == nullptr && o.picture.w % p.modeW != 0
                                ? SDL_ScaleModeLinear
                                : SDL_ScaleModeNearest);
  }
  p.redrawAll = true;
}

bool UseRenderer(SDL_Renderer* renderer) {
  Presenter& p = P();
  Output& o = O();
  o.renderer = renderer;
  o.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                p.modeW, p.modeH);
  if (o.texture == nullptr) {
    DropOutput();
    return false;
  }
  o.path = Path::Renderer;
  return true;
}

bool UseFramebuffer() {
  Output& o = O();
  // The window's own framebuffer, not one drawn through OpenGL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* surface = SDL_GetWindowSurface(o.window);
  if (surface == nullptr || surface->format->BytesPerPixel != 4 ||
      surface->format->Rloss != 0 || surface->format->Gloss != 0 || surface->format->Bloss != 0) {
    return false;
  }
  o.colours.resize(65536);
  for (unsigned v = 0; v < 65536; ++v) {
    o.colours[v] = SDL_MapRGB(surface->format, Expand(v >> 11, 5), Expand((v >> 5) & 63, 6),
                              Expand(v & 31, 5));
  }
  o.path = Path::Framebuffer;
  return true;
}

// Picks the cheapest way to the window: an SDL renderer on a real GPU, else
// the window's framebuffer, else whatever renderer SDL offers.
void ChooseOutput() {
  Output& o = O();
  DropOutput();
  if (o.window == nullptr) return;
  SDL_Renderer* gpu = SDL_CreateRenderer(o.window, -1, SDL_RENDERER_ACCELERATED);
  if (gpu != nullptr && !RendererIsSoftware(gpu) && UseRenderer(gpu)) return;
  if (gpu != nullptr) SDL_DestroyRenderer(gpu);
  if (UseFramebuffer()) return;
  SDL_Renderer* any = SDL_CreateRenderer(o.window, -1, 0);
  if (any != nullptr) UseRenderer(any);
}

// Four window pixels (16 bytes of 8-bit channels), and their channels
// widened to 16 bits for mixing.
using Channels8 = std::uint8_t __attribute__((vector_size(16)));
using Channels16 = std::uint16_t __attribute__((vector_size(32)));

// a * (256 - weight) + b * weight, over each 8-bit channel.
Channels8 Mix(const Channels8& a, const Channels8& b, const Channels16& weight) {
  const Channels16 wide = (__builtin_convertvector(a, Channels16) * (256 - weight) +
                           __builtin_convertvector(b, Channels16) * weight) >>
                          8;
  return __builtin_convertvector(wide, Channels8);
}

// Mixes two rows of window pixels with one weight for all.
void MixRows(Uint32* to, const Uint32* a, const Uint32* b, int count, int weight) {
  const Channels16 w = static_cast<std::uint16_t>(weight) + Channels16{};
  int x = 0;
  for (; x + 4 <= count; x += 4) {
    Channels8 va;
    Channels8 vb;
    std::memcpy(&va, a + x, sizeof(va));
    std::memcpy(&vb, b + x, sizeof(vb));
    const Channels8 mixed = Mix(va, vb, w);
    std::memcpy(to + x, &mixed, sizeof(mixed));
  }
  for (; x < count; ++x) to[x] = Blend(a[x], b[x], weight);
}

// Window columns [left, right) of picture row `row` scaled across, into one
// of the two row buffers; the other buffer keeps row `keep`.
const Uint32* ScaledRow(int row, int keep, int left, int right) {
  Output& o = O();
  for (int slot = 0; slot < 2; ++slot) {
    if (o.scaledRowOf[slot] == row) return o.scaledRows[slot].data();
  }
  const int slot = o.scaledRowOf[0] == keep ? 1 : 0;
  o.scaledRowOf[slot] = row;
  Uint32* out = o.scaledRows[slot].data();
  Uint32* seconds = o.secondColours.data();
  const std::uint16_t* from = P().shown.data() + static_cast<std::size_t>(row) * P().modeW;
  const Uint32* colours = o.colours.data();
  const host::ScaleSample* samples = o.columns.data();
  for (int x = left; x < right; ++x) {
    out[x] = colours[from[samples[x].first]];
    seconds[x] = colours[from[samples[x].second]];
  }
  // Each column mixes with its own weight, four columns at a time.
  const std::uint16_t* weights = o.columnWeights.data();
  int x = left;
  for (; x + 4 <= right; x += 4) {
    Channels8 a;
    Channels8 b;
    Channels16 w;
    std::memcpy(&a, out + x, sizeof(a));
    std::memcpy(&b, seconds + x, sizeof(b));
    std::memcpy(&w, weights + 4 * x, sizeof(w));
    const Channels8 mixed = Mix(a, b, w);
    std::memcpy(out + x, &mixed, sizeof(mixed));
  }
  for (; x < right; ++x) out[x] = Blend(out[x], seconds[x], samples[x].weight);
  return out;
}

// Draws window rows [top, bottom), columns [left, right) of the picture
// (in picture-area coordinates) into the framebuffer.
void DrawWindowArea(int top, int bottom, int left, int right) {
  Output& o = O();
  auto* base = static_cast<Uint8*>(o.surface->pixels);
  o.scaledRowOf[0] = o.scaledRowOf[1] = -1;
  for (int y = top; y < bottom; ++y) {
    const host::ScaleSample& s = o.rows[static_cast<std::size_t>(y)];
    const Uint32* first = ScaledRow(s.first, s.second, left, right);
    auto* to = reinterpret_cast<Uint32*>(base + static_cast<std::size_t>(o.picture.y + y) *
                                                    o.surface->pitch) +
               o.picture.x;
    if (s.weight == 0) {
      std::memcpy(to + left, first + left, static_cast<std::size_t>(right - left) * sizeof(Uint32));
      continue;
    }
    const Uint32* second = ScaledRow(s.second, s.first, left, right);
    MixRows(to + left, first + left, second + left, right - left, s.weight);
  }
}

// The output span [begin, end) that samples any of the picture's [first,
// last).
std::pair<int, int> OutputSpan(const std::vector<host::ScaleSample>& samples, int first, int last) {
  auto begin = std::find_if(samples.begin(), samples.end(), [&](const host::ScaleSample& s) {
    return std::max(s.first, s.second) >= first;
  });
  auto end = std::find_if(begin, samples.end(), [&](const host::ScaleSample& s) {
    return std::min(s.first, s.second) >= last;
  });
  return {static_cast<int>(begin - samples.begin()), static_cast<int>(end - samples.begin())};
}

// Puts the changed parts of the picture on show into the window.
void PutChanges(const Changes& changes, bool all) {
  Presenter& p = P();
  Output& o = O();
  if (o.path == Path::Framebuffer) {
    if (SDL_MUSTLOCK(o.surface) && SDL_LockSurface(o.surface) != 0) return;
    std::vector<SDL_Rect> rects;
    if (all) SDL_FillRect(o.surface, nullptr, SDL_MapRGB(o.surface->format, 0, 0, 0));
    for (const Change& c : changes) {
      const auto [top, bottom] = OutputSpan(o.rows, c.top, c.bottom);
      const auto [left, right] = OutputSpan(o.columns, c.left, c.right);
      if (top >= bottom || left >= right) continue;
      DrawWindowArea(top, bottom, left, right);
      rects.push_back(SDL_Rect{o.picture.x + left, o.picture.y + top, right - left, bottom - top});
    }
    if (SDL_MUSTLOCK(o.surface)) SDL_UnlockSurface(o.surface);
    if (all) {
      SDL_UpdateWindowSurface(o.window);
    } else if (!rects.empty()) {
      SDL_UpdateWindowSurfaceRects(o.window, rects.data(), static_cast<int>(rects.size()));
    }
    return;
  }
  for (const Change& c : changes) {
    SDL_Rect area{c.left, c.top, c.right - c.left, c.bottom - c.top};
    SDL_UpdateTexture(o.texture, &area,
                      p.shown.data() + static_cast<std::size_t>(c.top) * p.modeW + c.left,
                      p.modeW * 2);
  }
  SDL_Texture* source = o.texture;
  if (o.enlarged != nullptr && SDL_SetRenderTarget(o.renderer, o.enlarged) == 0) {
    SDL_RenderCopy(o.renderer, o.texture, nullptr, nullptr);
    SDL_SetRenderTarget(o.renderer, nullptr);
    source = o.enlarged;
  }
  SDL_SetRenderDrawColor(o.renderer, 0, 0, 0, 255);
  SDL_RenderClear(o.renderer);
  SDL_RenderCopy(o.renderer, source, nullptr, &o.picture);
  SDL_RenderPresent(o.renderer);
}

// The picture on show is now that of `front`.
void KeepShownPicture(const IDirectDrawSurface7* front) {
  Presenter& p = P();
  p.shownPicture = front->picture;
  p.shownSteps = front->steps;
}

// Takes the rows of `front` that differ from the picture on show into it
// and returns where they differ; everything when the window must be drawn
// whole. Bands of changed rows that follow each other are merged while
// that adds little to redraw.
Changes TakeChanges(IDirectDrawSurface7* front) {
  Presenter& p = P();
  Changes changes;
  if (front == nullptr || O().path == Path::None) return changes;
  if (front->width != p.modeW || front->height != p.modeH) return changes;
  host::SettleSurface(front);
  const std::vector<std::uint16_t>& picture = front->pixels.store;
  const auto rowLength = static_cast<std::size_t>(p.modeW);
  if (p.shown.size() != picture.size()) {
    p.shown.assign(picture.size(), 0);
    p.redrawAll = true;
  }
  if (p.redrawAll) {
    std::memcpy(p.shown.data(), picture.data(), p.shown.size() * 2);
    changes.push_back(Change{0, p.modeH, 0, p.modeW});
    KeepShownPicture(front);
    return changes;
  }
  // The same picture again: nothing to compare.
  if (front->picture == p.shownPicture || (!front->steps.empty() && front->steps == p.shownSteps)) {
    return changes;
  }
  KeepShownPicture(front);
  for (int y = 0; y < p.modeH; ++y) {
    const std::uint16_t* now = front->StoredRow(y);
    std::uint16_t* was = p.shown.data() + y * rowLength;
    if (std::memcmp(now, was, rowLength * 2) == 0) continue;
    int left = 0;
    while (now[left] == was[left]) ++left;
    int right = p.modeW;
    while (now[right - 1] == was[right - 1]) --right;
    std::memcpy(was + left, now + left, static_cast<std::size_t>(right - left) * 2);
    if (!changes.empty() && changes.back().bottom == y) {
      Change& last = changes.back();
      last.bottom = y + 1;
      last.left = std::min(last.left, left);
      last.right = std::max(last.right, right);
    } else {
      changes.push_back(Change{y, y + 1, left, right});
    }
  }
  return changes;
}

// Puts the changes into the window; nothing at all when there are none.
void ShowChanges(const Changes& changes) {
  Presenter& p = P();
  ++p.presents;
  if (changes.empty()) return;
  const bool all = p.redrawAll;
  p.redrawAll = false;
  ++p.windowPresents;
  PutChanges(changes, all);
}

void Show(IDirectDrawSurface7* front) { ShowChanges(TakeChanges(front)); }

// Redraws the picture on show whole, as after an expose.
void Redraw() {
  Presenter& p = P();
  if (O().path == Path::None || p.shown.empty()) return;
  p.redrawAll = false;
  ++p.windowPresents;
  PutChanges({Change{0, p.modeH, 0, p.modeW}}, true);
}

void CompletePending() {
  Presenter& p = P();
  if (p.pendingFront == nullptr) return;
  WaitUntil(p.pendingAt);
  IDirectDrawSurface7* front = p.pendingFront;
  p.pendingFront = nullptr;
  // The flip shows whatever was drawn onto the surface meanwhile too.
  if (p.dueFront == front) p.dueFront = nullptr;
  if (p.pendingTaken && !p.redrawAll) {
    p.pendingTaken = false;
    ShowChanges(p.pendingChanges);
  } else {
    Show(front);
  }
}

// Makes every present whose time has come.
void ServiceDue() {
  Presenter& p = P();
  const double now = host::NowMs();
  if (p.pendingFront != nullptr && now >= p.pendingAt) CompletePending();
  if (p.dueFront != nullptr && now >= p.dueAt) {
    IDirectDrawSurface7* front = p.dueFront;
    p.dueFront = nullptr;
    p.lastDirectPeriod = Period(now);
    Show(front);
  }
}

}  // namespace

double host::NowMs() { return C().manual ? C().manualNow : SteadyMs(); }

void host::SleepUntilMs(double ms) {
  Presenter& p = P();
  for (;;) {
    // Wake for a present that falls due before the end of the sleep.
    double wake = ms;
    if (p.pendingFront != nullptr) wake = std::min(wake, p.pendingAt);
    if (p.dueFront != nullptr) wake = std::min(wake, p.dueAt);
    WaitUntil(wake);
    ServiceDue();
    if (wake >= ms) return;
  }
}

void host::AttachPresenterWindow(HWND, bool fullScreen) { P().fullScreen = fullScreen; }

bool host::PresenterFullScreen() { return P().fullScreen && !EnvironmentSaysWindowed(); }

void host::SetPresenterMode(int width, int height) {
  Presenter& p = P();
  p.modeW = width;
  p.modeH = height;
  p.placed = false;
  p.shown.clear();
  p.redrawAll = true;
  auto* window = static_cast<SDL_Window*>(host::SdlWindow());
  O().window = window;
  if (window == nullptr) {
    DropOutput();
    return;
  }
  SDL_Rect desktop{0, 0, width, height};
  SDL_GetDisplayBounds(0, &desktop);
  if (!PresenterFullScreen()) {
    int scale = 1;
    while ((scale + 1) * width <= desktop.w * 9 / 10 && (scale + 1) * height <= desktop.h * 9 / 10) {
      ++scale;
    }
    SDL_SetWindowKeyboardGrab(window, SDL_FALSE);
    SDL_SetWindowMouseGrab(window, SDL_FALSE);
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowSize(window, width * scale, height * scale);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    SDL_ShowWindow(window);
  } else {
    // The desktop's size at its corner first: with no window manager to act
    // on the full-screen request, the window covers the screen all the same.
    SDL_SetWindowPosition(window, desktop.x, desktop.y);
    SDL_SetWindowSize(window, desktop.w, desktop.h);
    SDL_ShowWindow(window);
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    // The exclusive display owns the keyboard and the mouse: a window
    // manager must not take ALT with a click (the editor's fill) or other
    // key combinations for itself. SDL still lets ALT+TAB switch away.
    SDL_SetWindowKeyboardGrab(window, SDL_TRUE);
    SDL_SetWindowMouseGrab(window, SDL_TRUE);
  }
  SDL_RaiseWindow(window);
  ChooseOutput();
  LayOut();
}

void host::PresenterWindowEvent(int sdlWindowEvent) {
  switch (sdlWindowEvent) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      LayOut();
      Redraw();
      break;
    case SDL_WINDOWEVENT_SHOWN:
      // A window manager places a window as it maps it; a game window
      // goes to the middle of the desktop when it is first shown, and stays
      // where the player puts it after that.
      if (!P().placed && !PresenterFullScreen() && O().window != nullptr) {
        SDL_SetWindowPosition(O().window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
      }
      P().placed = true;
      if (O().path == Path::Framebuffer) LayOut();
      Redraw();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      if (O().path == Path::Framebuffer) LayOut();
      Redraw();
      break;
    default:
      break;
  }
}

void host::WindowToPicture(int windowX, int windowY, int* pictureX, int* pictureY) {
  const Presenter& p = P();
  const SDL_Rect& r = O().picture;
  if (r.w <= 0 || r.h <= 0) {
    *pictureX = windowX;
    *pictureY = windowY;
    return;
  }
  *pictureX = static_cast<int>(std::floor(static_cast<double>(windowX - r.x) * p.modeW / r.w));
  *pictureY = static_cast<int>(std::floor(static_cast<double>(windowY - r.y) * p.modeH / r.h));
}

double host::PictureUnitsPerWindowPixel() {
  const Presenter& p = P();
  if (O().picture.w <= 0 || p.modeW == 0) return 1.0;
  return static_cast<double>(p.modeW) / O().picture.w;
}

void host::BuildScaleSamples(std::vector<ScaleSample>& samples, int source, int target) {
  samples.resize(static_cast<std::size_t>(target));
  const int whole = std::max(1, target / source);
  const long long enlarged = static_cast<long long>(source) * whole;
  for (int x = 0; x < target; ++x) {
    // The centre of output pixel x in enlarged pixels, in 1/256ths, less
    // half a pixel: floor gives the left pixel, the rest its neighbour's share.
    const long long numerator = (2LL * x + 1) * enlarged * 256 - 256LL * target;
    const long long denominator = 2LL * target;
    long long at = numerator / denominator;
    if (numerator % denominator != 0 && numerator < 0) --at;
    long long left = at >= 0 ? at / 256 : -1;
    int weight = static_cast<int>(at - left * 256);
    if (left < 0) {
      left = 0;
      weight = 0;
    }
    if (left >= enlarged - 1) {
      left = enlarged - 1;
      weight = 0;
    }
    const int first = static_cast<int>(left / whole);
    const int second = static_cast<int>((left + 1 < enlarged ? left + 1 : left) / whole);
    samples[static_cast<std::size_t>(x)] = ScaleSample{first, second, first == second ? 0 : weight};
  }
}

bool host::FlipChain(IDirectDrawSurface7* front, bool wait) {
  Presenter& p = P();
  if (p.pendingFront != nullptr) {
    if (!wait) return false;
    CompletePending();
  }
  host::SwapPictures(front, front->backBuffer);
  // The flip supersedes a direct draw still waiting to be shown.
  if (p.dueFront == front) p.dueFront = nullptr;
  if (!p.pacing) {
    Show(front);
    return true;
  }
  const double at = NextRetrace(NowMs());
  if (wait) {
    WaitUntil(at);
    Show(front);
  } else {
    p.pendingFront = front;
    p.pendingAt = at;
    p.pendingChanges = TakeChanges(front);
    p.pendingTaken = true;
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

void host::ServiceDisplay() { ServiceDue(); }

void host::PresentPrimary(IDirectDrawSurface7* primary) {
  Presenter& p = P();
  // A pending flip of this surface shows the draw at its retrace.
  if (p.pendingFront == primary) {
    p.pendingTaken = false;
    return;
  }
  const double now = NowMs();
  if (!p.pacing || Period(now) != p.lastDirectPeriod) {
    p.dueFront = nullptr;
    p.lastDirectPeriod = Period(now);
    Show(primary);
    return;
  }
  p.dueFront = primary;
  p.dueAt = NextRetrace(now);
}

void host::ForgetSurface(IDirectDrawSurface7* surface) {
  Presenter& p = P();
  if (p.pendingFront == surface) p.pendingFront = nullptr;
  if (p.dueFront == surface) p.dueFront = nullptr;
}

void host::DetachPresenter() {
  DropOutput();
  O().window = nullptr;
  P().shown.clear();
}

host::internal::PresenterState& host::internal::Presenter() {
  static PresenterState p;
  return p;
}

host::internal::ClockState& host::internal::Clock() {
  static ClockState c;
  return c;
}
