// Reader for uncompressed Windows bitmaps.
#include <cstring>

#include "host/gdiObjects.h"

namespace {

// Puts the little-endian bytes together one by one, so neither alignment nor the machine's byte
// order matters. The caller must know that the file reaches at + 3.
std::uint32_t U32(const std::vector<std::uint8_t>& f, std::size_t at) {
  return static_cast<std::uint32_t>(f[at]) | (static_cast<std::uint32_t>(f[at + 1]) << 8) |
         (static_cast<std::uint32_t>(f[at + 2]) << 16) |
         (static_cast<std::uint32_t>(f[at + 3]) << 24);
}

std::uint16_t U16(const std::vector<std::uint8_t>& f, std::size_t at) {
  return static_cast<std::uint16_t>(f[at] | (f[at + 1] << 8));
}

}  // namespace

bool host::DecodeBmp(const std::vector<std::uint8_t>& f, int* width, int* height,
                     std::vector<std::uint32_t>* rgb) {
  // 54 bytes are the 14-byte file header and the smallest info header accepted, 40 bytes; the
  // fixed header reads below stay within them.
  if (f.size() < 54 || f[0] != 'B' || f[1] != 'M') return false;
  const std::uint32_t dataOffset = U32(f, 10);
  const std::uint32_t headerSize = U32(f, 14);
  if (headerSize < 40 || 14 + static_cast<std::size_t>(headerSize) > f.size()) return false;
  const auto w = static_cast<std::int32_t>(U32(f, 18));
  const auto rawH = static_cast<std::int32_t>(U32(f, 22));
  const std::uint16_t bits = U16(f, 28);
  const std::uint32_t compression = U32(f, 30);
  std::uint32_t colorsUsed = U32(f, 46);
  // The limits also keep the negation of rawH and the size products below from overflowing.
  if (w <= 0 || w > 16384 || rawH == 0 || rawH < -16384 || rawH > 16384) return false;
  // BI_RGB only; BI_BITFIELDS is accepted for 32-bit files with the usual masks.
  if (!(compression == 0 || (compression == 3 && bits == 32))) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
  // A negative height marks a file stored from the top row down.
  const bool bottomUp = rawH > 0;
  const int h = bottomUp ? rawH : -rawH;

  std::vector<std::uint32_t> palette;
  if (bits <= 8) {
    const std::uint32_t maxColors = 1u << bits;
    if (colorsUsed == 0 || colorsUsed > maxColors) colorsUsed = maxColors;
    const std::size_t paletteAt = 14 + headerSize;
    if (paletteAt + static_cast<std::size_t>(colorsUsed) * 4 > f.size()) return false;
    // Sized for each index the bit depth can express, so a pixel beyond the stored colors reads
    // black instead of running past the end.
    palette.resize(maxColors, 0);
    for (std::uint32_t i = 0; i < colorsUsed; ++i) {
      const std::size_t at = paletteAt + static_cast<std::size_t>(i) * 4;
      palette[i] = (static_cast<std::uint32_t>(f[at + 2]) << 16) |
                   (static_cast<std::uint32_t>(f[at + 1]) << 8) | f[at];
    }
  }

  // File rows are padded to four bytes: 10 pixels of 24 bits are 240 bits, which gives 32 bytes.
  const std::size_t stride = ((static_cast<std::size_t>(w) * bits + 31) / 32) * 4;
  // The offset is tested first, so the subtraction cannot wrap below zero.
  if (dataOffset > f.size() || stride * static_cast<std::size_t>(h) > f.size() - dataOffset) {
    return false;
  }
  // Nothing is refused after this point, so a false result leaves the three outputs untouched.
  rgb->assign(static_cast<std::size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y) {
    const int fileRow = bottomUp ? h - 1 - y : y;
    const std::uint8_t* row = f.data() + dataOffset + stride * static_cast<std::size_t>(fileRow);
    std::uint32_t* out = rgb->data() + static_cast<std::size_t>(y) * w;
    for (int x = 0; x < w; ++x) {
      switch (bits) {
        // The leftmost pixel is the highest bit of its byte; with 4 bits, even columns take the
        // upper half.
        case 1: out[x] = palette[(row[x >> 3] >> (7 - (x & 7))) & 1]; break;
        case 4: out[x] = palette[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F]; break;
        case 8: out[x] = palette[row[x]]; break;
        case 24: {
          const std::uint8_t* p = row + static_cast<std::size_t>(x) * 3;
          out[x] = (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
          break;
        }
        // Only 32 bits gets here; the fourth byte of each pixel is dropped.
        default: {
          const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
          out[x] = (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
          break;
        }
      }
    }
  }
  *width = w;
  *height = h;
  return true;
}
