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
  std::vector<std::uint16_t> pixels;
  bool lost = false;
  bool keyed = false;
  std::uint16_t keyLow = 0;
  std::uint16_t keyHigh = 0;
  bool primary = false;
  IDirectDrawSurface7* backBuffer = nullptr;  // the primary's attached surface
  HDC dc = nullptr;                           // the open device context, if any
  ULONG refCount = 1;

  std::uint16_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
  const std::uint16_t* Row(int y) const {
    return pixels.data() + static_cast<std::size_t>(y) * width;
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

// Called by the event pump: completes a pending flip whose retrace has come.
void ServiceDisplay();

}  // namespace host
