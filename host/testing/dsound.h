// Test support for the sound device: one that mixes only when asked, the
// choice of SDL's audio driver, and failing locks.
#pragma once

#include <cstdint>

#include "host/dsound.h"

namespace host {

// A working sound device that mixes only when asked (MixSound).
IDirectSound* CreateDevicelessSound(DWORD outputRate = 44100);

// Mixes the next `frames` frames of every playing buffer of the device into
// `out` (interleaved left and right), advancing their play positions.
void MixSound(IDirectSound* device, std::int16_t* out, int frames);

// Chooses SDL's audio driver for the next DirectSoundCreate ("dummy": no
// device; empty: SDL's own choice).
void SetAudioDriver(const char* name);

// Makes every Lock fail while on.
void FailSoundLocks(bool fail);

}  // namespace host
