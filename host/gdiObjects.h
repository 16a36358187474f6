// What lies behind the GDI handles. Internal to the host layer: the bitmap
// loader, the surface device contexts and the text layer share it.
#pragma once

#include <cstdint>
#include <vector>

#include "host/winTypes.h"

class IDirectDrawSurface7;

enum class GdiKind { Bitmap, Font, Brush };

struct HostGdiObject {
  GdiKind kind = GdiKind::Bitmap;
  // Bitmap: 0x00RRGGBB pixels, row-major, top row first.
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;
  // Font: owned by the text layer.
  void* font = nullptr;
  // Stock objects live for the whole process; DeleteObject leaves them be.
  bool stock = false;
};

// What SaveDC keeps and RestoreDC puts back.
struct HostDcState {
  HostGdiObject* fontObject = nullptr;
  COLORREF textColor = 0;
  COLORREF backColor = 0x00FFFFFF;
  int backMode = 2;
  int graphicsMode = 1;
  POINT viewportOrg{0, 0};
  POINT windowOrg{0, 0};
};

struct HostDeviceContext {
  IDirectDrawSurface7* surface = nullptr;  // a surface's DC
  HostGdiObject* bitmap = nullptr;         // a memory DC's selected bitmap
  HostGdiObject* fontObject = nullptr;
  COLORREF textColor = 0;
  COLORREF backColor = 0x00FFFFFF;
  int backMode = 2;  // OPAQUE
  int graphicsMode = 1;  // GM_COMPATIBLE
  POINT viewportOrg{0, 0};
  POINT windowOrg{0, 0};
  std::vector<HostDcState> savedStates;
  bool drew = false;  // something was drawn through it
};

namespace host {

HDC CreateSurfaceDc(IDirectDrawSurface7* surface);
void DeleteSurfaceDc(HDC dc);

// The stock SYSTEM_FONT: what a device context draws with when no font is
// selected.
HGDIOBJ StockSystemFont();

// 5:6:5 by truncation of each channel.
inline std::uint16_t Pixel565(std::uint32_t rgb) {
  std::uint32_t r = (rgb >> 16) & 0xFF;
  std::uint32_t g = (rgb >> 8) & 0xFF;
  std::uint32_t b = rgb & 0xFF;
  return static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// Decodes an uncompressed BMP (1, 4, 8, 24 or 32 bits a pixel) into 0x00RRGGBB
// pixels, top row first. False for anything else or a damaged file.
bool DecodeBmp(const std::vector<std::uint8_t>& file, int* width, int* height,
               std::vector<std::uint32_t>* rgb);

}  // namespace host
