// Writes mono samples as a 16-bit PCM WAVE file.
#pragma once

#include <string>
#include <vector>

namespace assetGen {

// The one sample rate of every sound the game ships.
constexpr int kSampleRate = 22050;

// Samples run from -1 to 1; anything beyond is clipped.
bool WriteWave(const std::string& path, const std::vector<double>& samples,
               int sampleRate = kSampleRate);

}  // namespace assetGen
