/*
 * Builds a whole BMP in memory, headers first and then the rows from bottom to top, and writes it
 * in one go.
 */
#include "tools/assetGen/bmpWriter.h"

#include <cstdint>
#include <fstream>

#include "tools/assetGen/bytes.h"
#include <vector>

namespace assetGen {
namespace {


// 5:6:5 drops the low 3, 2 and 3 bits, so (7, 3, 7) becomes 0 while (0, 4, 0) does not.
bool LandsOnKey(Rgb c) { return c.r < 8 && c.g < 4 && c.b < 8; }

}  // namespace

bool WriteBmp(const std::string& path, const Canvas& canvas) {
  const int w = canvas.width();
  const int h = canvas.height();
  // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, rounded up to 16.
  const std::uint32_t rowBytes = (static_cast<std::uint32_t>(w) * 3 + 3) & ~3u;
  const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(h);
  const std::uint32_t headerBytes = 14 + 40;

  std::vector<std::uint8_t> out;
  out.reserve(headerBytes + imageBytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, headerBytes + imageBytes);
  Put32(out, 0);
  Put32(out, headerBytes);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(w));
  Put32(out, static_cast<std::uint32_t>(h));  // positive: bottom row first
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);  // no compression
  Put32(out, imageBytes);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);

  for (int y = h - 1; y >= 0; --y) {
    std::uint32_t written = 0;
    for (int x = 0; x < w; ++x) {
      Rgb c{0, 0, 0};
      // Transparent pixels skip the lift and stay black, so they still match the key.
      if (canvas.Opaque(x, y)) {
        c = canvas.At(x, y);
        if (LandsOnKey(c)) c = {0, 0, 8};
      }
      out.push_back(static_cast<std::uint8_t>(c.b));
      out.push_back(static_cast<std::uint8_t>(c.g));
      out.push_back(static_cast<std::uint8_t>(c.r));
      written += 3;
    }
    for (; written < rowBytes; ++written) out.push_back(0);
  }

  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  // A path that couldn't be opened also gives false, because writing to an unopened stream marks
  // it as failed.
  return static_cast<bool>(file);
}

}  // namespace assetGen
