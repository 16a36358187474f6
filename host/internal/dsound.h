// What the sound layer holds, for the host's own test support.
#pragma once

#include <atomic>
#include <cstdint>

#include "host/dsound.h"

namespace host::internal {

// A device whose buffers are mixed only when asked, with no audio output.
IDirectSound* NewSoundDevice(DWORD outputRate);
// Mixes the next `frames` frames of the device's playing buffers into `out`.
void MixSoundNow(IDirectSound* device, std::int16_t* out, int frames);
// While set, every Lock fails.
extern std::atomic<bool> failSoundLocks;

}  // namespace host::internal
