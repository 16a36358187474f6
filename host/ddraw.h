// The display device and its surfaces: software 16-bit 5:6:5 surfaces with
// colour-keyed, stretching blits and colour fills, a primary flip chain with
// one back buffer, and a virtual 75 Hz retrace that paces presentation.
#pragma once

#include <cstdint>
#include <vector>

#include "host/winTypes.h"

struct GUID {
  DWORD data1;
};
using IID = GUID;
extern const IID IID_IDirectDraw7;

constexpr HRESULT DD_OK = S_OK;
constexpr HRESULT DDERR_GENERIC = E_FAIL;
constexpr HRESULT DDERR_INVALIDPARAMS = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DDERR_INVALIDRECT = static_cast<HRESULT>(0x88760096u);
constexpr HRESULT DDERR_INVALIDMODE = static_cast<HRESULT>(0x88760078u);
constexpr HRESULT DDERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017Cu);
constexpr HRESULT DDERR_SURFACELOST = static_cast<HRESULT>(0x887601C2u);
constexpr HRESULT DDERR_WASSTILLDRAWING = static_cast<HRESULT>(0x8876021Cu);
constexpr HRESULT DDERR_NOCOOPERATIVELEVELSET = static_cast<HRESULT>(0x887600D4u);
constexpr HRESULT DDERR_NOTFOUND = static_cast<HRESULT>(0x887600FFu);
constexpr HRESULT DDERR_CANTCREATEDC = static_cast<HRESULT>(0x8876024Du);

// Cooperative levels.
constexpr DWORD DDSCL_FULLSCREEN = 0x00000001;
constexpr DWORD DDSCL_ALLOWREBOOT = 0x00000002;
constexpr DWORD DDSCL_NORMAL = 0x00000008;
constexpr DWORD DDSCL_EXCLUSIVE = 0x00000010;
constexpr DWORD DDSCL_ALLOWMODEX = 0x00000040;

// Surface description fields and capabilities.
constexpr DWORD DDSD_CAPS = 0x00000001;
constexpr DWORD DDSD_HEIGHT = 0x00000002;
constexpr DWORD DDSD_WIDTH = 0x00000004;
constexpr DWORD DDSD_BACKBUFFERCOUNT = 0x00000020;
constexpr DWORD DDSD_PIXELFORMAT = 0x00001000;

constexpr DWORD DDSCAPS_BACKBUFFER = 0x00000004;
constexpr DWORD DDSCAPS_COMPLEX = 0x00000008;
constexpr DWORD DDSCAPS_FLIP = 0x00000010;
constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x00000040;
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x00000200;
constexpr DWORD DDSCAPS_VIDEOMEMORY = 0x00004000;

constexpr DWORD DDCKEY_SRCBLT = 0x00000008;

// Blit and flip flags.
constexpr DWORD DDBLT_COLORFILL = 0x00000400;
constexpr DWORD DDBLT_KEYSRC = 0x00008000;
constexpr DWORD DDBLT_WAIT = 0x01000000;
constexpr DWORD DDFLIP_WAIT = 0x00000001;

constexpr DWORD DDPF_RGB = 0x00000040;

struct DDSCAPS2 {
  DWORD dwCaps;
  DWORD dwCaps2;
  DWORD dwCaps3;
  DWORD dwCaps4;
};

struct DDPIXELFORMAT {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwRGBBitCount;
  DWORD dwRBitMask;
  DWORD dwGBitMask;
  DWORD dwBBitMask;
  DWORD dwRGBAlphaBitMask;
};

struct DDCOLORKEY {
  DWORD dwColorSpaceLowValue;
  DWORD dwColorSpaceHighValue;
};

struct DDSURFACEDESC2 {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwHeight;
  DWORD dwWidth;
  LONG lPitch;
  DWORD dwBackBufferCount;
  DDPIXELFORMAT ddpfPixelFormat;
  DDSCAPS2 ddsCaps;
};

struct DDBLTFX {
  DWORD dwSize;
  DWORD dwFillColor;
};

class IDirectDrawSurface7;

namespace host {

// One fill or copy onto a surface, as the blitter keeps it to know what a
// picture was made of: the target area, the source (none for a fill) with
// the picture it held, the source area, and the fill value or the key used.
struct DrawStep {
  struct Area {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
    bool operator==(const Area&) const = default;
  };
  Area to;
  const IDirectDrawSurface7* from;
  std::uint64_t fromPicture;
  Area source;
  bool keyed;
  std::uint16_t keyLow;
  std::uint16_t keyHigh;
  std::uint16_t fill;
  bool operator==(const DrawStep&) const = default;
};

// Brings the pixels of a surface up to what was drawn on it: a drawing that
// repeats the one its pixels already hold is not done again, and one that
// stops short of it is done when the pixels are looked at (host/ddraw.cpp).
void SettleSurface(const IDirectDrawSurface7* surface);
// Something other than the blitter writes the pixels: the surface is
// settled first, and what the blitter knew of its picture is forgotten.
void ForgetDrawing(IDirectDrawSurface7* surface);

// A surface's pixels as everything but the blitter sees them: read through
// here they are settled first, and written through here (any access that
// could write) the blitter forgets what it knew of the picture.
class SurfacePixels {
 public:
  using value_type = std::uint16_t;
  using size_type = std::size_t;
  using iterator = std::uint16_t*;
  using const_iterator = const std::uint16_t*;

  explicit SurfacePixels(IDirectDrawSurface7* owner) : owner_(owner) {}
  SurfacePixels(const SurfacePixels&) = delete;
  SurfacePixels& operator=(const SurfacePixels&) = delete;

  std::size_t size() const { return store.size(); }
  bool empty() const { return store.empty(); }
  const std::uint16_t* data() const { return Read(); }
  std::uint16_t* data() { return Write(); }
  const std::uint16_t& operator[](std::size_t i) const { return Read()[i]; }
  std::uint16_t& operator[](std::size_t i) { return Write()[i]; }
  const std::uint16_t* begin() const { return Read(); }
  const std::uint16_t* end() const { return Read() + store.size(); }
  std::uint16_t* begin() { return Write(); }
  std::uint16_t* end() { return Write() + store.size(); }
  void assign(std::size_t count, std::uint16_t value) {
    Write();
    store.assign(count, value);
  }
  operator const std::vector<std::uint16_t>&() const {
    Read();
    return store;
  }
  friend bool operator==(const SurfacePixels& a, const SurfacePixels& b) {
    a.Read();
    b.Read();
    return a.store == b.store;
  }
  friend bool operator==(const SurfacePixels& a, const std::vector<std::uint16_t>& b) {
    a.Read();
    return a.store == b;
  }

  // The pixels themselves, for the blitter and the presenter, which settle
  // and keep track on their own.
  std::vector<std::uint16_t> store;

 private:
  const std::uint16_t* Read() const {
    SettleSurface(owner_);
    return store.data();
  }
  std::uint16_t* Write() {
    ForgetDrawing(owner_);
    return store.data();
  }
  IDirectDrawSurface7* owner_;
};

}  // namespace host

class IDirectDrawSurface7 {
 public:
  HRESULT Blt(RECT* destRect, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags,
              DDBLTFX* fx);
  HRESULT Flip(IDirectDrawSurface7* overrideSurface, DWORD flags);
  HRESULT GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** attached);
  HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key);
  HRESULT GetDC(HDC* dc);
  HRESULT ReleaseDC(HDC dc);
  HRESULT GetSurfaceDesc(DDSURFACEDESC2* desc);
  HRESULT GetPixelFormat(DDPIXELFORMAT* format);
  HRESULT IsLost();
  HRESULT Restore();
  ULONG AddRef();
  ULONG Release();

  // Host side. Pixels are row-major 5:6:5 values, `width` per row.
  int width = 0;
  int height = 0;
  host::SurfacePixels pixels{this};
  bool lost = false;
  bool keyed = false;
  std::uint16_t keyLow = 0;
  std::uint16_t keyHigh = 0;
  bool primary = false;
  IDirectDrawSurface7* backBuffer = nullptr;  // the primary's attached surface
  HDC dc = nullptr;                           // the open device context, if any
  ULONG refCount = 1;

  // What the blitter knows of the picture. `picture` names it: two surfaces
  // whose pictures have one name hold the same pixels. `steps`, when not
  // empty, made it from a fill of the whole surface. While `repeating`, the
  // drawing under way has so far repeated the first `repeated` steps, which
  // the pixels hold already (with the rest); `repeatedPicture` is the name
  // of what they hold.
  std::uint64_t picture = 0;
  std::vector<host::DrawStep> steps;
  bool repeating = false;
  std::size_t repeated = 0;
  std::uint64_t repeatedPicture = 0;

  // A row of pixels, settled (and, written through, forgotten) as `pixels`.
  std::uint16_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
  const std::uint16_t* Row(int y) const {
    return pixels.data() + static_cast<std::size_t>(y) * width;
  }
  // A row of the stored pixels, for the blitter and the presenter only.
  std::uint16_t* StoredRow(int y) {
    return pixels.store.data() + static_cast<std::size_t>(y) * width;
  }
  const std::uint16_t* StoredRow(int y) const {
    return pixels.store.data() + static_cast<std::size_t>(y) * width;
  }
};

class IDirectDraw7 {
 public:
  HRESULT SetCooperativeLevel(HWND window, DWORD flags);
  HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate,
                         DWORD flags);
  HRESULT CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** surface, void* outer);
  ULONG Release();

  ULONG refCount = 1;
  DWORD cooperativeFlags = 0;
};

HRESULT DirectDrawCreateEx(GUID* device, void** directDraw, const IID& iid, void* outer);

namespace host {

// Marks every live surface lost, as when the exclusive display is taken away.
void LoseAllSurfaces();

// Shows the primary surface's picture now (drawing straight onto it).
void PresentPrimary(IDirectDrawSurface7* primary);

// The flip: two surfaces exchange their pictures (pixels and what the
// blitter knows of them).
void SwapPictures(IDirectDrawSurface7* a, IDirectDrawSurface7* b);

// Called by the event pump: completes a pending flip whose retrace has come.
void ServiceDisplay();

}  // namespace host
