// Pixel kernels of the software blitter: row fills, keyed row copies and the
// stretch's column tables, written to run near memory speed. Internal to the
// host display.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

// Writes `value` into `count` pixels.
void FillPixels(std::uint16_t* to, std::size_t count, std::uint16_t value);

// Copies `count` pixels, leaving the target untouched wherever the source
// pixel lies in the key range keyLow..keyHigh (none when keyLow > keyHigh).
void CopyPixelsKeyed(std::uint16_t* to, const std::uint16_t* from, std::size_t count,
                     std::uint16_t keyLow, std::uint16_t keyHigh);

// Writes each of `count` source pixels twice side by side (2 * count out).
void DoublePixels(std::uint16_t* to, const std::uint16_t* from, std::size_t count);

// Nearest sampling of a span of `source` pixels onto `target` pixels: entry
// i is the source index that target index i shows, floor(i * source /
// target), built by stepping without a division per entry.
void BuildSampleTable(std::vector<int>& table, int source, int target);

}  // namespace host
