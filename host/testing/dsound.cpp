/*
 * Passes test requests on to the sound layer, whose own mixer does the work.
 */
#include "host/testing/dsound.h"

#include <SDL.h>

#include "host/internal/dsound.h"

IDirectSound* host::CreateDevicelessSound(DWORD outputRate) {
  return internal::NewSoundDevice(outputRate == 0 ? 44100 : outputRate);
}

void host::MixSound(IDirectSound* device, std::int16_t* out, int frames) {
  internal::MixSoundNow(device, out, frames);
}

// The final 1 makes SDL replace a value already in the environment.
void host::SetAudioDriver(const char* name) { SDL_setenv("SDL_AUDIODRIVER", name, 1); }

void host::FailSoundLocks(bool fail) { internal::failSoundLocks = fail; }
