// Software surfaces and blits behind the display interface.
#include "host/ddraw.h"
#include "host/internal/ddraw.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "host/blit.h"
#include "host/gdiObjects.h"
#include "host/presenter.h"

const IID IID_IDirectDraw7 = {7};

host::internal::DisplayState& host::internal::Display() {
  static DisplayState d;
  return d;
}

namespace {

using host::internal::DisplayState;

DisplayState& D() { return host::internal::Display(); }

bool ModeOffered(DWORD w, DWORD h, DWORD bpp, DWORD hz) {
  const DisplayState& d = D();
  if (d.anyMode) return bpp == 16 && ((w == 800 && h == 600) || (w == 640 && h == 480));
  for (const host::DisplayMode& m : d.offered) {
    if (m.width == w && m.height == h && m.bitsPerPixel == bpp &&
        (hz == 0 || m.refreshRate == hz)) {
      return true;
    }
  }
  return false;
}

// ---- what the pictures were made of ---------------------------------------
//
// The screens draw their picture anew every pass: a fill of the whole back
// buffer, then the same copies as two passes before when nothing moved.
// Each surface keeps the steps that made its picture since such a fill. A
// fill of the whole surface that starts the same steps again leaves the
// pixels as they are, and so does every following step while it repeats
// the next one kept; the first step that differs (or a look at the pixels
// before the repeat is complete) does the repeated ones after all, then
// goes on as usual. At most one surface repeats at a time, and any change
// to another surface first settles it, so the sources of its repeated
// steps still hold the pictures they held.

// Pictures are named by a count that never comes round again.
std::uint64_t NewPicture() {
  static std::uint64_t last = 0;
  return ++last;
}

// At most this many steps are kept; a picture of more is not tracked.
constexpr std::size_t kMaxSteps = 4096;

IDirectDrawSurface7*& Repeating() {
  static IDirectDrawSurface7* surface = nullptr;
  return surface;
}

void FillRect(IDirectDrawSurface7& s, const RECT& r, std::uint16_t value);
void CopyBlock(IDirectDrawSurface7& dst, const RECT& d, const std::uint16_t* src, int srcPitch,
               int srcW, int srcH, bool keyed, std::uint16_t keyLow, std::uint16_t keyHigh);

RECT AsRect(const host::DrawStep::Area& a) { return RECT{a.left, a.top, a.right, a.bottom}; }

// Does a kept step on the pixels; its source holds the picture it held.
void Perform(IDirectDrawSurface7& s, const host::DrawStep& step) {
  const RECT to = AsRect(step.to);
  if (step.from == nullptr) {
    FillRect(s, to, step.fill);
    return;
  }
  const RECT from = AsRect(step.source);
  CopyBlock(s, to, step.from->StoredRow(from.top) + from.left, step.from->width,
            from.right - from.left, from.bottom - from.top, step.keyed, step.keyLow,
            step.keyHigh);
}

// Ends a repeat: when it stopped short of the steps kept, the steps it
// repeated are done on the pixels and the rest forgotten.
void Settle(IDirectDrawSurface7& s) {
  if (!s.repeating) return;
  s.repeating = false;
  if (Repeating() == &s) Repeating() = nullptr;
  if (s.repeated == s.steps.size()) {
    s.picture = s.repeatedPicture;
    return;
  }
  s.steps.resize(s.repeated);
  for (const host::DrawStep& step : s.steps) Perform(s, step);
  s.picture = NewPicture();
}

// Before `s` changes: a repeat on another surface may use it as a source.
void BeforeChange(const IDirectDrawSurface7& s) {
  IDirectDrawSurface7* repeating = Repeating();
  if (repeating != nullptr && repeating != &s) Settle(*repeating);
}

IDirectDrawSurface7* NewSurface(int w, int h) {
  auto* s = new IDirectDrawSurface7;
  s->width = w;
  s->height = h;
  s->pixels.store.assign(static_cast<std::size_t>(w) * h, 0);
  s->picture = NewPicture();
  D().surfaces.push_back(s);
  return s;
}

bool RectInside(const RECT& r, int w, int h) {
  return r.left >= 0 && r.top >= 0 && r.right <= w && r.bottom <= h && r.left < r.right &&
         r.top < r.bottom;
}

bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Whole rows are one span; otherwise the first row is filled and copied
// down the others (or each row set, when the value's two bytes are equal).
void FillRect(IDirectDrawSurface7& s, const RECT& r, std::uint16_t value) {
  const auto width = static_cast<std::size_t>(r.right - r.left);
  std::uint16_t* first = s.StoredRow(r.top) + r.left;
  if (static_cast<int>(width) == s.width) {
    host::FillPixels(first, width * static_cast<std::size_t>(r.bottom - r.top), value);
    return;
  }
  const bool byteFill = (value & 0xFF) == (value >> 8);
  host::FillPixels(first, width, value);
  for (LONG y = r.top + 1; y < r.bottom; ++y) {
    if (byteFill) {
      std::memset(s.StoredRow(y) + r.left, value & 0xFF, width * sizeof(std::uint16_t));
    } else {
      std::memcpy(s.StoredRow(y) + r.left, first, width * sizeof(std::uint16_t));
    }
  }
}

// Copies `src` (a row-major block of srcPitch pixels a row) into `dst` at the
// destination rectangle, stretching by nearest sampling and skipping keyed
// pixels when asked.
void CopyBlock(IDirectDrawSurface7& dst, const RECT& d, const std::uint16_t* src, int srcPitch,
               int srcW, int srcH, bool keyed, std::uint16_t keyLow, std::uint16_t keyHigh) {
  const int dw = d.right - d.left;
  const int dh = d.bottom - d.top;
  const auto rowBytes = static_cast<std::size_t>(dw) * sizeof(std::uint16_t);
  auto sourceRow = [&](int sy) { return src + static_cast<std::size_t>(sy) * srcPitch; };
  if (dw == srcW && dh == srcH) {
    for (int y = 0; y < dh; ++y) {
      std::uint16_t* drow = dst.StoredRow(d.top + y) + d.left;
      if (keyed) {
        host::CopyPixelsKeyed(drow, sourceRow(y), static_cast<std::size_t>(dw), keyLow, keyHigh);
      } else {
        std::memcpy(drow, sourceRow(y), rowBytes);
      }
    }
    return;
  }
  // The sampled source column of every target column and the source row of
  // every target row, shared by the whole blit.
  static std::vector<int> columns;
  static std::vector<int> rows;
  static std::vector<std::uint16_t> sampled;
  host::BuildSampleTable(columns, srcW, dw);
  host::BuildSampleTable(rows, srcH, dh);
  const bool doubling = dw == 2 * srcW;
  if (keyed) sampled.resize(static_cast<std::size_t>(dw));
  int lastSy = -1;
  for (int y = 0; y < dh; ++y) {
    const int sy = rows[static_cast<std::size_t>(y)];
    const std::uint16_t* srow = sourceRow(sy);
    std::uint16_t* drow = dst.StoredRow(d.top + y) + d.left;
    if (sy == lastSy) {
      // A repeated source row: the row above, or the sampled row, holds it.
      if (keyed) {
        host::CopyPixelsKeyed(drow, sampled.data(), static_cast<std::size_t>(dw), keyLow, keyHigh);
      } else {
        std::memcpy(drow, drow - dst.width, rowBytes);
      }
      continue;
    }
    lastSy = sy;
    std::uint16_t* out = keyed ? sampled.data() : drow;
    if (doubling) {
      host::DoublePixels(out, srow, static_cast<std::size_t>(srcW));
    } else {
      for (int x = 0; x < dw; ++x) out[x] = srow[columns[static_cast<std::size_t>(x)]];
    }
    if (keyed) host::CopyPixelsKeyed(drow, out, static_cast<std::size_t>(dw), keyLow, keyHigh);
  }
}

host::DrawStep::Area AreaOf(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// Does a step that may copy within the surface itself: an overlapping copy
// goes through a temporary, so it reads the old pixels.
void Execute(IDirectDrawSurface7& s, const host::DrawStep& step) {
  const RECT to = AsRect(step.to);
  const RECT from = AsRect(step.source);
  if (step.from != &s || !Overlap(to, from)) {
    Perform(s, step);
    return;
  }
  const int sw = from.right - from.left;
  const int sh = from.bottom - from.top;
  static std::vector<std::uint16_t> temp;
  temp.resize(static_cast<std::size_t>(sw) * sh);
  for (int y = 0; y < sh; ++y) {
    std::memcpy(temp.data() + static_cast<std::size_t>(y) * sw, s.StoredRow(from.top + y) + from.left,
                static_cast<std::size_t>(sw) * sizeof(std::uint16_t));
  }
  CopyBlock(s, to, temp.data(), sw, sw, sh, step.keyed, step.keyLow, step.keyHigh);
}

// Draws one step onto `s`, or leaves it to the pixels while it repeats the
// steps kept; `keep` says whether the step may be kept.
void Draw(IDirectDrawSurface7& s, const host::DrawStep& step, bool keep) {
  const bool whole = step.from == nullptr && step.to == AreaOf(RECT{0, 0, s.width, s.height});
  if (keep && whole) {
    if (!s.steps.empty() && s.steps.front() == step) {
      // The same picture may be starting again.
      if (!s.repeating) {
        BeforeChange(s);
        s.repeating = true;
        s.repeatedPicture = s.picture;
        Repeating() = &s;
      }
      s.repeated = 1;
      s.picture = NewPicture();
      return;
    }
    // Another picture starts; what a repeat left undone is covered anyway.
    if (s.repeating) {
      s.repeating = false;
      Repeating() = nullptr;
    }
    BeforeChange(s);
    Perform(s, step);
    s.steps.assign(1, step);
    s.picture = NewPicture();
    return;
  }
  if (s.repeating) {
    if (keep && s.repeated < s.steps.size() && s.steps[s.repeated] == step) {
      ++s.repeated;
      return;
    }
    Settle(s);
  }
  BeforeChange(s);
  Execute(s, step);
  s.picture = NewPicture();
  if (keep && !s.steps.empty() && s.steps.size() < kMaxSteps) {
    s.steps.push_back(step);
  } else {
    s.steps.clear();
  }
}

}  // namespace

void host::SettleSurface(const IDirectDrawSurface7* surface) {
  if (surface != nullptr && surface->repeating) Settle(*const_cast<IDirectDrawSurface7*>(surface));
}

void host::ForgetDrawing(IDirectDrawSurface7* surface) {
  if (surface == nullptr) return;
  BeforeChange(*surface);
  Settle(*surface);
  surface->steps.clear();
  surface->picture = NewPicture();
}

void host::SwapPictures(IDirectDrawSurface7* a, IDirectDrawSurface7* b) {
  Settle(*a);
  Settle(*b);
  std::swap(a->pixels.store, b->pixels.store);
  std::swap(a->picture, b->picture);
  std::swap(a->steps, b->steps);
}

// ---- the device --------------------------------------------------------

HRESULT DirectDrawCreateEx(GUID*, void** directDraw, const IID& iid, void*) {
  if (directDraw == nullptr) return DDERR_INVALIDPARAMS;
  *directDraw = nullptr;
  if (D().failure == host::DisplayFailure::CreateDevice || iid.data1 != IID_IDirectDraw7.data1) {
    return DDERR_GENERIC;
  }
  *directDraw = new IDirectDraw7;
  return DD_OK;
}

HRESULT IDirectDraw7::SetCooperativeLevel(HWND window, DWORD flags) {
  if (D().failure == host::DisplayFailure::CooperativeLevel) return DDERR_GENERIC;
  cooperativeFlags = flags;
  host::AttachPresenterWindow(window, (flags & DDSCL_FULLSCREEN) != 0);
  return DD_OK;
}

HRESULT IDirectDraw7::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel,
                                     DWORD refreshRate, DWORD) {
  if (!ModeOffered(width, height, bitsPerPixel, refreshRate)) return DDERR_INVALIDMODE;
  D().mode = host::DisplayMode{width, height, bitsPerPixel, refreshRate == 0 ? 60 : refreshRate};
  host::SetPresenterMode(static_cast<int>(width), static_cast<int>(height));
  return DD_OK;
}

HRESULT IDirectDraw7::CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** surface, void*) {
  if (desc == nullptr || surface == nullptr) return DDERR_INVALIDPARAMS;
  *surface = nullptr;
  DisplayState& d = D();
  const bool primary = (desc->dwFlags & DDSD_CAPS) && (desc->ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE);
  if (primary) {
    if (d.failure == host::DisplayFailure::PrimarySurface) return DDERR_GENERIC;
    int w = d.mode.width != 0 ? static_cast<int>(d.mode.width) : 800;
    int h = d.mode.height != 0 ? static_cast<int>(d.mode.height) : 600;
    IDirectDrawSurface7* front = NewSurface(w, h);
    front->primary = true;
    if ((desc->dwFlags & DDSD_BACKBUFFERCOUNT) && desc->dwBackBufferCount >= 1) {
      front->backBuffer = NewSurface(w, h);
    }
    *surface = front;
    return DD_OK;
  }
  if (!(desc->dwFlags & DDSD_WIDTH) || !(desc->dwFlags & DDSD_HEIGHT) || desc->dwWidth == 0 ||
      desc->dwHeight == 0 || desc->dwWidth > 8192 || desc->dwHeight > 8192) {
    return DDERR_INVALIDPARAMS;
  }
  if (d.surfaceBudget == 0) return DDERR_OUTOFVIDEOMEMORY;
  if (d.surfaceBudget > 0) --d.surfaceBudget;
  *surface = NewSurface(static_cast<int>(desc->dwWidth), static_cast<int>(desc->dwHeight));
  return DD_OK;
}

ULONG IDirectDraw7::Release() {
  if (refCount > 1) return --refCount;
  delete this;
  return 0;
}

// ---- surfaces ----------------------------------------------------------

HRESULT IDirectDrawSurface7::Blt(RECT* destRect, IDirectDrawSurface7* source, RECT* sourceRect,
                                 DWORD flags, DDBLTFX* fx) {
  if (lost || (source != nullptr && source->lost)) return DDERR_SURFACELOST;
  if (!host::WaitForBackBuffer(this, (flags & DDBLT_WAIT) != 0)) return DDERR_WASSTILLDRAWING;
  RECT d = destRect != nullptr ? *destRect : RECT{0, 0, width, height};
  if (!RectInside(d, width, height)) return DDERR_INVALIDRECT;

  host::DrawStep step{AreaOf(d), nullptr, 0, {0, 0, 0, 0}, false, 0, 0, 0};
  // What GDI draws is not kept as a step, nor is a copy within one surface.
  bool keep = dc == nullptr;
  if (flags & DDBLT_COLORFILL) {
    if (fx == nullptr) return DDERR_INVALIDPARAMS;
    step.fill = static_cast<std::uint16_t>(fx->dwFillColor & 0xFFFF);
  } else {
    if (source == nullptr) return DDERR_INVALIDPARAMS;
    RECT s = sourceRect != nullptr ? *sourceRect : RECT{0, 0, source->width, source->height};
    if (!RectInside(s, source->width, source->height)) return DDERR_INVALIDRECT;
    Settle(*source);
    step.from = source;
    step.fromPicture = source->picture;
    step.source = AreaOf(s);
    step.keyed = (flags & DDBLT_KEYSRC) != 0 && source->keyed;
    if (step.keyed) {
      step.keyLow = source->keyLow;
      step.keyHigh = source->keyHigh;
    }
    keep = keep && source != this && source->dc == nullptr;
  }
  Draw(*this, step, keep);
  if (primary) host::PresentPrimary(this);
  return DD_OK;
}

HRESULT IDirectDrawSurface7::Flip(IDirectDrawSurface7*, DWORD flags) {
  if (!primary || backBuffer == nullptr) return DDERR_INVALIDPARAMS;
  if (lost || backBuffer->lost) return DDERR_SURFACELOST;
  return host::FlipChain(this, (flags & DDFLIP_WAIT) != 0) ? DD_OK : DDERR_WASSTILLDRAWING;
}

HRESULT IDirectDrawSurface7::GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** attached) {
  if (attached == nullptr) return DDERR_INVALIDPARAMS;
  *attached = nullptr;
  if (D().failure == host::DisplayFailure::BackBuffer) return DDERR_NOTFOUND;
  if (caps == nullptr || !(caps->dwCaps & DDSCAPS_BACKBUFFER) || backBuffer == nullptr) {
    return DDERR_NOTFOUND;
  }
  backBuffer->AddRef();
  *attached = backBuffer;
  return DD_OK;
}

HRESULT IDirectDrawSurface7::SetColorKey(DWORD flags, DDCOLORKEY* key) {
  if (!(flags & DDCKEY_SRCBLT)) return DDERR_INVALIDPARAMS;
  if (key == nullptr) {
    keyed = false;
    return DD_OK;
  }
  keyed = true;
  keyLow = static_cast<std::uint16_t>(key->dwColorSpaceLowValue & 0xFFFF);
  keyHigh = static_cast<std::uint16_t>(key->dwColorSpaceHighValue & 0xFFFF);
  return DD_OK;
}

HRESULT IDirectDrawSurface7::GetDC(HDC* out) {
  if (out == nullptr) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  if (lost) return DDERR_SURFACELOST;
  if (dc != nullptr) return DDERR_CANTCREATEDC;
  host::WaitForBackBuffer(this, true);
  // GDI reads and writes the pixels themselves (and forgets the steps when
  // it draws).
  Settle(*this);
  dc = host::CreateSurfaceDc(this);
  *out = dc;
  return DD_OK;
}

HRESULT IDirectDrawSurface7::ReleaseDC(HDC released) {
  if (released == nullptr || released != dc) return DDERR_INVALIDPARAMS;
  // A device context only read from (measuring text) shows nothing new.
  const bool drew = dc->drew;
  host::DeleteSurfaceDc(dc);
  dc = nullptr;
  if (primary && drew) host::PresentPrimary(this);
  return DD_OK;
}

HRESULT IDirectDrawSurface7::GetSurfaceDesc(DDSURFACEDESC2* desc) {
  if (desc == nullptr) return DDERR_INVALIDPARAMS;
  desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
  desc->dwWidth = static_cast<DWORD>(width);
  desc->dwHeight = static_cast<DWORD>(height);
  desc->lPitch = width * 2;
  desc->dwBackBufferCount = backBuffer != nullptr ? 1 : 0;
  GetPixelFormat(&desc->ddpfPixelFormat);
  desc->ddsCaps = DDSCAPS2{primary ? DDSCAPS_PRIMARYSURFACE : DDSCAPS_OFFSCREENPLAIN, 0, 0, 0};
  desc->ddsCaps.dwCaps |= DDSCAPS_VIDEOMEMORY;
  return DD_OK;
}

HRESULT IDirectDrawSurface7::GetPixelFormat(DDPIXELFORMAT* format) {
  if (format == nullptr) return DDERR_INVALIDPARAMS;
  *format = DDPIXELFORMAT{sizeof(DDPIXELFORMAT), DDPF_RGB, 16, 0xF800, 0x07E0, 0x001F, 0};
  return DD_OK;
}

HRESULT IDirectDrawSurface7::IsLost() { return lost ? DDERR_SURFACELOST : DD_OK; }

HRESULT IDirectDrawSurface7::Restore() {
  if (lost) {
    // Video memory came back empty.
    host::ForgetDrawing(this);
    std::fill(pixels.store.begin(), pixels.store.end(), 0);
    lost = false;
  }
  return DD_OK;
}

ULONG IDirectDrawSurface7::AddRef() { return ++refCount; }

ULONG IDirectDrawSurface7::Release() {
  if (refCount > 1) return --refCount;
  host::ForgetSurface(this);
  // A repeat that copies from this surface is done while it still exists.
  BeforeChange(*this);
  if (Repeating() == this) Repeating() = nullptr;
  auto& all = D().surfaces;
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  if (dc != nullptr) host::DeleteSurfaceDc(dc);
  if (backBuffer != nullptr) backBuffer->Release();
  delete this;
  return 0;
}

void host::LoseAllSurfaces() {
  for (IDirectDrawSurface7* s : D().surfaces) s->lost = true;
}
