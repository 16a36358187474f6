// Play frames for the fuzz targets: the keys a frame holds come from the
// input as a 16-bit mask, one bit per key of play.
#pragma once

#include <cstdint>

namespace fuzz {

// The keys of the mask bits, lowest bit first.
extern const int fuzzPlayKeys[16];

// Holds the keys of `mask` (and lets go of the others).
void HoldPlayKeys(std::uint16_t mask);

// Runs up to `frames` play frames, frame i holding masks[i % maskCount],
// and stops early once the frame loop would show another screen than play
// (a menu, the wipe to the next level, the editor palette, the browser).
// Lets go of every key afterwards. Returns the frames run.
int RunPlayFrames(int frames, const std::uint16_t* masks, int maskCount);

}  // namespace fuzz
