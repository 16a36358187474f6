/*
 * Works on rows of 16-bit pixels, in groups of eight for the keyed copy and the doubling, with a
 * plain loop for the pixels left over. No function checks its pointers or counts, so the caller
 * must pass spans that fit.
 */
#include "host/blit.h"

#include <cstring>

namespace {

// Eight 5:6:5 pixels in one 16-byte register.
using Pixels8 = std::uint16_t __attribute__((vector_size(16)));

// Going through memcpy lets a row start at any pixel; a direct vector read would need 16-byte
// alignment.
Pixels8 Load(const std::uint16_t* from) {
  Pixels8 v;
  std::memcpy(&v, from, sizeof(v));
  return v;
}

void Store(std::uint16_t* to, Pixels8 v) { std::memcpy(to, &v, sizeof(v)); }

// Expects a comparison mask, whose lanes are all ones or all zeros.
bool AllSet(Pixels8 lanes) {
  std::uint64_t half[2];
  std::memcpy(half, &lanes, sizeof(half));
  return (half[0] & half[1]) == ~std::uint64_t{0};
}

bool NoneSet(Pixels8 lanes) {
  std::uint64_t half[2];
  std::memcpy(half, &lanes, sizeof(half));
  return (half[0] | half[1]) == 0;
}

}  // namespace

void host::FillPixels(std::uint16_t* to, std::size_t count, std::uint16_t value) {
  // Both bytes are equal in 0x0000 or 0xFFFF, for example, so a byte fill gives the same pixels.
  if ((value & 0xFF) == (value >> 8)) {
    std::memset(to, value & 0xFF, count * sizeof(std::uint16_t));
    return;
  }
  // Seed a few pixels, then double what is written until the span is full.
  std::size_t done = count < 16 ? count : 16;
  for (std::size_t i = 0; i < done; ++i) to[i] = value;
  while (done < count) {
    // A step is never longer than what is done, so the ranges do not overlap. A count of 100 grows
    // 16, 32, 64, 100.
    std::size_t step = done < count - done ? done : count - done;
    std::memcpy(to + done, to, step * sizeof(std::uint16_t));
    done += step;
  }
}

void host::CopyPixelsKeyed(std::uint16_t* to, const std::uint16_t* from, std::size_t count,
                           std::uint16_t keyLow, std::uint16_t keyHigh) {
  if (keyLow > keyHigh) {
    std::memcpy(to, from, count * sizeof(std::uint16_t));
    return;
  }
  // A pixel is transparent when pixel - keyLow (wrapping) is at most the
  // range's span; eight at a time, skipping runs that are wholly see-through
  // and storing runs that are wholly opaque without reading the target.
  const std::uint16_t span = static_cast<std::uint16_t>(keyHigh - keyLow);
  // With keys 10 to 12 the span is 2: pixel 9 wraps to 65535 and is copied, pixel 11 gives 1 and
  // is skipped.
  const Pixels8 low = {keyLow, keyLow, keyLow, keyLow, keyLow, keyLow, keyLow, keyLow};
  const Pixels8 spans = {span, span, span, span, span, span, span, span};
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const Pixels8 s = Load(from + i);
    const Pixels8 clear = reinterpret_cast<Pixels8>((s - low) <= spans);
    if (AllSet(clear)) continue;
    if (NoneSet(clear)) {
      Store(to + i, s);
    } else {
      Store(to + i, (s & ~clear) | (Load(to + i) & clear));
    }
  }
  for (; i < count; ++i) {
    const std::uint16_t p = from[i];
    // The subtraction is done in int, so the cast is needed to wrap as the vector lanes do.
    if (static_cast<std::uint16_t>(p - keyLow) > span) to[i] = p;
  }
}

void host::DoublePixels(std::uint16_t* to, const std::uint16_t* from, std::size_t count) {
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const Pixels8 s = Load(from + i);
    Store(to + 2 * i, __builtin_shufflevector(s, s, 0, 0, 1, 1, 2, 2, 3, 3));
    Store(to + 2 * i + 8, __builtin_shufflevector(s, s, 4, 4, 5, 5, 6, 6, 7, 7));
  }
  for (; i < count; ++i) to[2 * i] = to[2 * i + 1] = from[i];
}

void host::BuildSampleTable(std::vector<int>& table, int source, int target) {
  table.resize(static_cast<std::size_t>(target));
  // The target must be above zero, being the divisor. For 5 onto 3, whole is 1 and part is 2,
  // giving entries 0, 1, 3.
  const int whole = source / target;
  const int part = source % target;
  int index = 0;
  int rest = 0;
  for (int i = 0; i < target; ++i) {
    table[static_cast<std::size_t>(i)] = index;
    index += whole;
    rest += part;
    if (rest >= target) {
      rest -= target;
      ++index;
    }
  }
}
