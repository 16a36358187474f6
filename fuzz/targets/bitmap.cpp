// The BMP reader: the decoder, LoadImageA stretching to a size, and
// LoadBitmapIntoSurface. The input is the file. A picture the decoder takes
// must come back the same through the build's own BMP writer (as the
// writer stores it: colours that would land on the colour key lifted to
// its opaque black); a stretched copy must keep the decoded size's
// proportions; and a surface loaded from the file must show the stretched
// picture, pixel for pixel, in 5:6:5.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzzGame.h"
#include "fuzz/fuzzInput.h"
#include "fuzz/fuzzTargets.h"
#include "host/ddraw.h"
#include "host/gdi.h"
#include "host/gdiObjects.h"
#include "platform/display.h"
#include "tools/assetGen/bmpWriter.h"

namespace fuzz {

namespace {

constexpr const char* FUZZ_BITMAP = "fuzzPicture.bmp";
constexpr const char* REWRITTEN = "fuzzRewritten.bmp";
constexpr int SURFACE_WIDTH = 40;
constexpr int SURFACE_HEIGHT = 30;
// 262144 pixels, so a 512 by 512 picture is still rewritten. Larger ones skip only the rewrite;
// the stretch and surface checks still run on them.
constexpr std::size_t MAX_REWRITTEN_PIXELS = 1 << 18;

std::vector<std::uint8_t> Bytes(const std::string& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

// What the build's writer stores for an opaque colour.
std::uint32_t AsWritten(std::uint32_t rgb) {
  const std::uint32_t r = (rgb >> 16) & 0xFF;
  const std::uint32_t g = (rgb >> 8) & 0xFF;
  const std::uint32_t b = rgb & 0xFF;
  // Red or blue below 8 and green below 4 lose all their bits in 5:6:5, so the three together
  // would become 0. For example 0x070307 turns into 0x000008, whose blue keeps one bit, while
  // 0x080000 stays as it is.
  if (r < 8 && g < 4 && b < 8) return 0x000008;
  return rgb;
}

// Sends the decoded pixels through the writer and the decoder again, then compares them with
// AsWritten of the originals, since near-black colours do not survive unchanged.
void CheckRewrite(int w, int h, const std::vector<std::uint32_t>& rgb) {
  if (static_cast<std::size_t>(w) * static_cast<std::size_t>(h) > MAX_REWRITTEN_PIXELS) return;
  assetGen::Canvas canvas(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = rgb[static_cast<std::size_t>(y) * w + x];
      canvas.Set(x, y, assetGen::Rgb{static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                                      static_cast<int>(p & 0xFF)});
    }
  }
  FUZZ_CHECK(assetGen::WriteBmp(REWRITTEN, canvas), "the writer could not write the picture");
  int w2 = 0;
  int h2 = 0;
  std::vector<std::uint32_t> again;
  FUZZ_CHECK(host::DecodeBmp(Bytes(ReadWholeFile(REWRITTEN)), &w2, &h2, &again), "the writer's file does not decode");
  FUZZ_CHECK(w2 == w && h2 == h, "the rewritten picture has another size");
  // The loop below counts over the new pixels but indexes the old ones, so it needs equal sizes
  // even when the failed-check handler returns.
  if (w2 != w || h2 != h) return;
  for (std::size_t i = 0; i < again.size(); ++i) {
    FUZZ_CHECK(again[i] == AsWritten(rgb[i]), "pixel " + std::to_string(i) + " differs after the rewrite");
  }
}

// Needs a decoded picture with at least one pixel and target sizes above zero, since it reads the
// first pixel and the last row of both pictures.
void CheckStretch(int w, int h, const std::vector<std::uint32_t>& rgb, int toWidth, int toHeight) {
  HANDLE handle = LoadImageA(nullptr, FUZZ_BITMAP, IMAGE_BITMAP, toWidth, toHeight, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
  FUZZ_CHECK(handle != nullptr, "LoadImageA refused a picture the decoder takes");
  if (handle == nullptr) return;
  const HostGdiObject* bitmap = static_cast<HGDIOBJ>(handle);
  FUZZ_CHECK(bitmap->width == toWidth && bitmap->height == toHeight, "LoadImageA gave another size than asked");
  FUZZ_CHECK(bitmap->rgb.size() == static_cast<std::size_t>(toWidth) * toHeight, "the bitmap's pixels do not fill it");
  // The corners come from the picture's corners.
  FUZZ_CHECK(bitmap->rgb.front() == rgb.front(), "the stretched picture's top left is not the picture's");
  const std::size_t lastRow = static_cast<std::size_t>(toHeight - 1) * toWidth;
  // The source row is rounded down: stretching 10 rows to 5 takes the last row from 4 * 10 / 5 =
  // 8, not from row 9. At an unchanged height it is the last row itself. The long long keeps the
  // product from overflowing for tall pictures.
  const std::size_t sourceRow = static_cast<std::size_t>((static_cast<long long>(toHeight - 1) * h / toHeight)) * w;
  FUZZ_CHECK(bitmap->rgb[lastRow] == rgb[sourceRow], "the stretched picture's bottom left is not the picture's");
  DeleteObject(static_cast<HGDIOBJ>(handle));
}

// Loads the same file twice, once into the surface and once through LoadImageA at the surface's
// size, and takes the second as the reference for each pixel.
void CheckSurfaceOf(IDirectDrawSurface7* surface) {
  FUZZ_CHECK(LoadBitmapIntoSurface(surface, FUZZ_BITMAP) == 1, "LoadBitmapIntoSurface did not answer 1");
  HANDLE handle = LoadImageA(nullptr, FUZZ_BITMAP, IMAGE_BITMAP, SURFACE_WIDTH, SURFACE_HEIGHT,
                             LR_LOADFROMFILE | LR_CREATEDIBSECTION);
  // For a file that LoadImageA refuses, the loader must still have answered 1 above, and the
  // surface must hold zero everywhere.
  if (handle == nullptr) {
    for (int y = 0; y < SURFACE_HEIGHT; ++y) {
      for (int x = 0; x < SURFACE_WIDTH; ++x) FUZZ_CHECK(surface->Row(y)[x] == 0, "a damaged picture drew something");
    }
    return;
  }
  const HostGdiObject* bitmap = static_cast<HGDIOBJ>(handle);
  for (int y = 0; y < SURFACE_HEIGHT; ++y) {
    for (int x = 0; x < SURFACE_WIDTH; ++x) {
      const std::uint16_t expected = host::Pixel565(bitmap->rgb[static_cast<std::size_t>(y) * SURFACE_WIDTH + x]);
      FUZZ_CHECK(surface->Row(y)[x] == expected, "the surface does not show the picture");
    }
  }
  DeleteObject(static_cast<HGDIOBJ>(handle));
}

// Works on a new surface for each input, so no pixels of an earlier picture can count as drawn by
// this one, and releases it afterwards.
void CheckSurface() {
  IDirectDrawSurface7* surface = CreateImageSurface(SURFACE_WIDTH, SURFACE_HEIGHT);
  if (surface == nullptr) return;
  CheckSurfaceOf(surface);
  surface->Release();
}

// A BMP file of the given depth from rows of palette indices or colours.
std::string HandMadeBitmap(int w, int h, int bits, bool topDown, int paletteColours, std::uint32_t compression = 0) {
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 =
  // 4 words, so 16 bytes of which 15 hold pixels.
  const int stride = ((w * bits + 31) / 32) * 4;
  const int paletteBytes = paletteColours * 4;
  // The 14-byte file header and the 40-byte info header come first, then 4 bytes for each palette
  // entry; 5 colours put the pixels at 74.
  const int dataOffset = 54 + paletteBytes;
  FuzzInputWriter f;
  f.Text("BM").I32(dataOffset + stride * h).I32(0).I32(dataOffset);
  // A negative height marks rows stored from the top down; a positive one means the bottom row
  // comes first.
  f.I32(40).I32(w).I32(topDown ? -h : h).U16(1).U16(bits).I32(static_cast<std::int32_t>(compression));
  f.I32(stride * h).I32(2835).I32(2835).I32(paletteColours).I32(0);
  for (int i = 0; i < paletteColours; ++i) f.Byte(i * 40).Byte(255 - i * 20).Byte(i * 90).Byte(0);
  for (int y = 0; y < h; ++y) {
    for (int b = 0; b < stride; ++b) f.Byte((y * 31 + b * 7) & 0xFF);
  }
  return f.bytes();
}

}  // namespace

int FuzzBitmap(const std::uint8_t* data, std::size_t size) {
  ResetForInput();
  const std::string file(reinterpret_cast<const char*>(data), size);
  WriteWholeFile(FUZZ_BITMAP, file);

  int w = 0;
  int h = 0;
  std::vector<std::uint32_t> rgb;
  // The size check comes first because the checks after it index the pixels by w and h.
  if (host::DecodeBmp(Bytes(file), &w, &h, &rgb)) {
    FUZZ_CHECK(w > 0 && h > 0 && rgb.size() == static_cast<std::size_t>(w) * h, "a decoded picture of no size");
    CheckRewrite(w, h, rgb);
    CheckStretch(w, h, rgb, w, h);
    CheckStretch(w, h, rgb, 17, 5);
  }
  // Stands outside the branch so that files the decoder refuses go through the surface loader too.
  CheckSurface();
  return 0;
}

void BitmapSeeds(FuzzSeeds& out) {
  ResetForInput();
  assetGen::Canvas canvas(7, 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 7; ++x) {
      // Every fourth diagonal is left unset and keeps what the canvas starts with. The colours
      // stay within a byte: at most 216 red and 200 green, and blue runs from 200 down to 80.
      if ((x + y) % 4 != 0) canvas.Set(x, y, assetGen::Rgb{x * 36, y * 50, 200 - x * 20});
    }
  }
  assetGen::WriteBmp("seed.bmp", canvas);
  out.push_back({"written-7x5.bmp", ReadWholeFile("seed.bmp")});

  out.push_back({"1bit.bmp", HandMadeBitmap(13, 4, 1, false, 2)});
  out.push_back({"4bit-top-down.bmp", HandMadeBitmap(9, 3, 4, true, 16)});
  // The pixel bytes run past the 5 palette entries, as with the 7 in column 1 of the first stored
  // row, so this seed brings indices that have no colour.
  out.push_back({"8bit-few-colours.bmp", HandMadeBitmap(6, 6, 8, false, 5)});
  out.push_back({"32bit-bitfields.bmp", HandMadeBitmap(4, 3, 32, false, 0, 3)});
  out.push_back({"24bit-top-down.bmp", HandMadeBitmap(5, 2, 24, true, 0)});
  const std::filesystem::path cursor = BuildRunDir() / "mouse.bmp";
  // Added only when the run folder holds the picture, so the number of seeds can differ between
  // builds.
  if (std::filesystem::exists(cursor)) out.push_back({"shipped-mouse.bmp", ReadWholeFile(cursor)});
}

}  // namespace fuzz
