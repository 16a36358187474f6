/*
 * Loads BMP files into heap-allocated bitmap objects and copies their pixels into surfaces or
 * other bitmaps. A bitmap from LoadImageA becomes a copy source once SelectObject puts it in a
 * memory context, which BitBlt then reads. Contexts hold plain pointers to what is selected, so a
 * bitmap must outlive its use there and needs its own DeleteObject.
 */
#include "host/gdi.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "host/ddraw.h"
#include "host/gdiObjects.h"

namespace {

// A picture that cannot be loaded leaves its surface empty; the first time
// for each file a line on stderr says which and where.
void ReportPicture(const char* name, const char* what) {
  // Keyed by name alone: a file reported missing is not reported again if it later turns out
  // damaged.
  static std::set<std::string> reported;
  if (!reported.insert(name).second) return;
  // The error_code overload does not throw when the directory can't be read; the path is then
  // empty.
  std::error_code error;
  const std::string here = std::filesystem::current_path(error).string();
  std::fprintf(stderr, "Picture \"%s\" is %s (looked in %s)\n", name, what, here.c_str());
}

}  // namespace

HANDLE LoadImageA(HINSTANCE, const char* name, UINT type, int width, int height, UINT flags) {
  if (name == nullptr || type != IMAGE_BITMAP || !(flags & LR_LOADFROMFILE)) return nullptr;
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    ReportPicture(name, "missing");
    return nullptr;
  }
  std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
  int w = 0;
  int h = 0;
  std::vector<std::uint32_t> rgb;
  if (!host::DecodeBmp(file, &w, &h, &rgb)) {
    ReportPicture(name, "damaged");
    return nullptr;
  }
  auto* bitmap = new HostGdiObject;
  bitmap->kind = GdiKind::Bitmap;
  // Each side falls back separately: asking 64 x 0 of a 32 x 16 file gives 64 x 16.
  bitmap->width = width > 0 ? width : w;
  bitmap->height = height > 0 ? height : h;
  if (bitmap->width == w && bitmap->height == h) {
    bitmap->rgb = std::move(rgb);
  } else {
    // Stretched or shrunk to the asked size by nearest sampling.
    bitmap->rgb.resize(static_cast<std::size_t>(bitmap->width) * bitmap->height);
    for (int y = 0; y < bitmap->height; ++y) {
      // Widened so the product can't overflow. Rounding down keeps sy below h: 4 rows stretched to
      // 8 read 0,0,1,1,2,2,3,3.
      int sy = static_cast<int>(static_cast<long long>(y) * h / bitmap->height);
      for (int x = 0; x < bitmap->width; ++x) {
        int sx = static_cast<int>(static_cast<long long>(x) * w / bitmap->width);
        bitmap->rgb[static_cast<std::size_t>(y) * bitmap->width + x] =
            rgb[static_cast<std::size_t>(sy) * w + sx];
      }
    }
  }
  return bitmap;
}

HDC host::CreateSurfaceDc(IDirectDrawSurface7* surface) {
  auto* dc = new HostDeviceContext;
  dc->surface = surface;
  return dc;
}

void host::DeleteSurfaceDc(HDC dc) { delete dc; }

HDC CreateCompatibleDC(HDC) { return new HostDeviceContext; }

// Returns the object replaced, null if that slot was empty. A brush changes nothing and also gives
// null.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (dc == nullptr || object == nullptr) return nullptr;
  HostGdiObject* previous = nullptr;
  if (object->kind == GdiKind::Bitmap) {
    previous = dc->bitmap;
    dc->bitmap = object;
  } else if (object->kind == GdiKind::Font) {
    previous = dc->fontObject;
    dc->fontObject = object;
  }
  return previous;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop) {
  if (dest == nullptr || source == nullptr || rop != SRCCOPY || source->bitmap == nullptr) {
    return FALSE;
  }
  const HostGdiObject& from = *source->bitmap;
  // Marked before clipping, so a copy that lands wholly outside still counts as drawing.
  dest->drew = true;
  if (dest->surface != nullptr) host::ForgetDrawing(dest->surface);
  for (int row = 0; row < height; ++row) {
    int sy = sourceY + row;
    int dy = y + row;
    if (sy < 0 || sy >= from.height) continue;
    for (int col = 0; col < width; ++col) {
      int sx = sourceX + col;
      int dx = x + col;
      // Source pixels outside the bitmap are skipped, leaving the destination as it was.
      if (sx < 0 || sx >= from.width) continue;
      std::uint32_t p = from.rgb[static_cast<std::size_t>(sy) * from.width + sx];
      if (dest->surface != nullptr) {
        IDirectDrawSurface7& s = *dest->surface;
        // Surfaces store 5:6:5, so 0xFF8040 becomes 0xFC08; bitmaps below keep the full value.
        if (dx >= 0 && dy >= 0 && dx < s.width && dy < s.height) s.StoredRow(dy)[dx] = host::Pixel565(p);
      } else if (dest->bitmap != nullptr) {
        HostGdiObject& to = *dest->bitmap;
        if (dx >= 0 && dy >= 0 && dx < to.width && dy < to.height) {
          to.rgb[static_cast<std::size_t>(dy) * to.width + dx] = p;
        }
      }
    }
  }
  return TRUE;
}

BOOL DeleteDC(HDC dc) {
  // A surface's context is refused here; DeleteSurfaceDc frees it.
  if (dc == nullptr || dc->surface != nullptr) return FALSE;
  delete dc;
  return TRUE;
}

BOOL DeleteObject(HGDIOBJ object) {
  if (object == nullptr) return FALSE;
  // Stock objects live for the whole process. A font handle owns nothing
  // more than itself: its rendered face stays in the text layer's cache.
  if (object->stock) return TRUE;
  delete object;
  return TRUE;
}
