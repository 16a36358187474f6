/*
 * Builds a whole WAVE file in memory, a 44-byte header followed by two bytes per sample, then
 * hands it to the disk in one write.
 */
#include "tools/assetGen/wavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "tools/assetGen/bytes.h"

namespace assetGen {
namespace {

void PutTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

bool WriteWave(const std::string& path, const std::vector<double>& samples, int sampleRate) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size()) * 2;
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // This size counts what follows the field, so 8 of the 44 header bytes are left out: 3 samples
  // give 36 + 6 = 42.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<std::uint32_t>(sampleRate));
  Put32(out, static_cast<std::uint32_t>(sampleRate) * 2);
  Put16(out, 2);
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (double s : samples) {
    long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
    Put16(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(v)) & 0xFFFF);
  }
  // If the open fails, the write does nothing and the function returns false.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file);
}

}  // namespace assetGen
