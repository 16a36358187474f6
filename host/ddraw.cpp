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

IDirectDrawSurface7* NewSurface(int w, int h) {
  auto* s = new IDirectDrawSurface7;
  s->width = w;
  s->height = h;
  s->pixels.assign(static_cast<std::size_t>(w) * h, 0);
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
  std::uint16_t* first = s.Row(r.top) + r.left;
  if (static_cast<int>(width) == s.width) {
    host::FillPixels(first, width * static_cast<std::size_t>(r.bottom - r.top), value);
    return;
  }
  const bool byteFill = (value & 0xFF) == (value >> 8);
  host::FillPixels(first, width, value);
  for (LONG y = r.top + 1; y < r.bottom; ++y) {
    if (byteFill) {
      std::memset(s.Row(y) + r.left, value & 0xFF, width * sizeof(std::uint16_t));
    } else {
      std::memcpy(s.Row(y) + r.left, first, width * sizeof(std::uint16_t));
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
      std::uint16_t* drow = dst.Row(d.top + y) + d.left;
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
    std::uint16_t* drow = dst.Row(d.top + y) + d.left;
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

}  // namespace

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

  if (flags & DDBLT_COLORFILL) {
    if (fx == nullptr) return DDERR_INVALIDPARAMS;
    FillRect(*this, d, static_cast<std::uint16_t>(fx->dwFillColor & 0xFFFF));
  } else {
    if (source == nullptr) return DDERR_INVALIDPARAMS;
    RECT s = sourceRect != nullptr ? *sourceRect : RECT{0, 0, source->width, source->height};
    if (!RectInside(s, source->width, source->height)) return DDERR_INVALIDRECT;
    const bool useKey = (flags & DDBLT_KEYSRC) != 0 && source->keyed;
    const int sw = s.right - s.left;
    const int sh = s.bottom - s.top;
    if (source == this && Overlap(d, s)) {
      // Copy through a temporary so an overlapping move reads the old pixels.
      static std::vector<std::uint16_t> temp;
      temp.resize(static_cast<std::size_t>(sw) * sh);
      for (int y = 0; y < sh; ++y) {
        std::memcpy(temp.data() + static_cast<std::size_t>(y) * sw, Row(s.top + y) + s.left,
                    static_cast<std::size_t>(sw) * sizeof(std::uint16_t));
      }
      CopyBlock(*this, d, temp.data(), sw, sw, sh, useKey, source->keyLow, source->keyHigh);
    } else {
      CopyBlock(*this, d, source->Row(s.top) + s.left, source->width, sw, sh, useKey,
                source->keyLow, source->keyHigh);
    }
  }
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
    std::fill(pixels.begin(), pixels.end(), 0);
    lost = false;
  }
  return DD_OK;
}

ULONG IDirectDrawSurface7::AddRef() { return ++refCount; }

ULONG IDirectDrawSurface7::Release() {
  if (refCount > 1) return --refCount;
  host::ForgetSurface(this);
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
