/*
 * Plays DirectSound-style buffers by mixing them in software and handing SDL 16-bit stereo. A
 * device and the buffers it creates share one SoundMixer, which lists the buffers to be heard.
 * SDL's audio thread enters through AudioCallback, which goes by way of MixLocked to MixBuffer and
 * advances the play positions, while the game's calls change the same fields; the mixer's mutex
 * keeps the two apart. Sample bytes are written between Lock and Unlock, when the mixer passes
 * over them.
 */
#include "host/dsound.h"
#include "host/internal/dsound.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace host {

// The sample bytes of a buffer and of all its duplicates.
struct SoundSamples {
  std::unique_ptr<BYTE[]> bytes;
  DWORD size = 0;
  // Shared along with the bytes, so locking one buffer mutes its duplicates too and makes Lock
  // fail on them until Unlock.
  bool locked = false;
};

// What the audio callback and the game share: the buffers and the rate.
struct SoundMixer {
  std::mutex mutex;
  // Non-owning pointers: creating or duplicating a buffer adds it, and its last Release must take
  // it out before the object is deleted.
  std::vector<IDirectSoundBuffer*> buffers;
  DWORD outputRate = 44100;
};

}  // namespace host

namespace {

using host::SoundMixer;
using host::SoundSamples;

const std::atomic<bool>& failLocks = host::internal::failSoundLocks;

constexpr int mixChunkFrames = 512;
constexpr std::uint64_t fractionMask = 0xFFFFFFFFu;

DWORD BlockAlign(const IDirectSoundBuffer* b) {
  return static_cast<DWORD>(b->channels) * b->bitsPerSample / 8;
}

// One frame as 16-bit left and right values; mono feeds both sides.
void ReadFrame(const IDirectSoundBuffer* b, std::uint64_t frame, int& left, int& right) {
  const BYTE* p = b->samples->bytes.get() + frame * BlockAlign(b);
  auto sample = [&](int channel) -> int {
    // 8-bit samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0 and 255 becomes
    // 32512.
    if (b->bitsPerSample == 8) return (static_cast<int>(p[channel]) - 128) * 256;
    // 16-bit samples are little-endian; the cast restores the sign, so bytes 00 80 give 0x8000,
    // which reads as -32768.
    return static_cast<std::int16_t>(p[2 * channel] | (p[2 * channel + 1] << 8));
  };
  left = sample(0);
  right = b->channels == 2 ? sample(1) : left;
}

// Adds `frames` frames of one buffer, resampled from its frequency to the
// output rate by linear interpolation, into `sum`.
void MixBuffer(IDirectSoundBuffer* b, std::int32_t* sum, int frames, DWORD outputRate) {
  const std::uint64_t count = b->samples->size / BlockAlign(b);
  const std::uint64_t end = count << 32;
  // Source frames per output frame, in 32.32 fixed point. A 22050 Hz buffer on a 44100 Hz output
  // steps by 0x80000000, half a frame. The cast widens before the shift, which would otherwise
  // lose the whole part.
  const std::uint64_t step = (static_cast<std::uint64_t>(b->frequency) << 32) / outputRate;
  for (int i = 0; i < frames && count > 0; ++i) {
    if (b->position >= end) {
      if (!b->looping) break;
      // The remainder keeps the overshoot past the end, so the loop doesn't drift, and copes with
      // a step longer than the whole buffer.
      b->position %= end;
    }
    const std::uint64_t frame = b->position >> 32;
    const std::int64_t fraction = static_cast<std::int64_t>(b->position & fractionMask);
    std::uint64_t following = frame + 1;
    // After the last frame a loop blends into frame 0, while a one-shot holds its last frame
    // instead of reading past the samples.
    if (following >= count) following = b->looping ? 0 : frame;
    int left0, right0, left1, right1;
    ReadFrame(b, frame, left0, right0);
    ReadFrame(b, following, left1, right1);
    // The 64-bit fraction keeps the product from overflowing: halfway between 0 and 1000 it is
    // 1000 * 0x80000000, and the shift leaves 500.
    sum[2 * i] += left0 + static_cast<int>(((left1 - left0) * fraction) >> 32);
    sum[2 * i + 1] += right0 + static_cast<int>(((right1 - right0) * fraction) >> 32);
    b->position += step;
  }
  // A one-shot buffer that has played to its end stops and rewinds.
  if (!b->looping && b->position >= end) {
    b->playing = false;
    b->position = 0;
  }
}

// The mixer's lock is held by the caller.
void MixLocked(SoundMixer& mixer, std::int16_t* out, int frames) {
  std::int32_t sum[mixChunkFrames * 2];
  while (frames > 0) {
    const int chunk = std::min(frames, mixChunkFrames);
    std::fill(sum, sum + chunk * 2, 0);
    for (IDirectSoundBuffer* b : mixer.buffers) {
      // A locked buffer is paused, not skipped ahead: its position stays put, so it carries on
      // from the same frame after Unlock.
      if (b->playing && !b->samples->locked) MixBuffer(b, sum, chunk, mixer.outputRate);
    }
    for (int i = 0; i < chunk * 2; ++i) {
      // Clipping waits until the buffers are all summed, so 30000 + 10000 - 10000 comes out as
      // 30000; clipping each addition would give 22767.
      out[i] = static_cast<std::int16_t>(std::clamp(sum[i], -32768, 32767));
    }
    out += chunk * 2;
    frames -= chunk;
  }
}

void AudioCallback(void* userdata, Uint8* stream, int length) {
  SoundMixer& mixer = *static_cast<SoundMixer*>(userdata);
  std::int16_t chunk[mixChunkFrames * 2];
  std::lock_guard<std::mutex> lock(mixer.mutex);
  int frames = length / static_cast<int>(sizeof(chunk[0]) * 2);
  while (frames > 0) {
    const int n = std::min(frames, mixChunkFrames);
    MixLocked(mixer, chunk, n);
    const std::size_t bytes = static_cast<std::size_t>(n) * 2 * sizeof(chunk[0]);
    std::memcpy(stream, chunk, bytes);
    stream += bytes;
    frames -= n;
  }
}

bool ValidFormat(const WAVEFORMATEX* f) {
  return f != nullptr && f->wFormatTag == WAVE_FORMAT_PCM && (f->nChannels == 1 || f->nChannels == 2) &&
         (f->wBitsPerSample == 8 || f->wBitsPerSample == 16) &&
         f->nBlockAlign == f->nChannels * f->wBitsPerSample / 8 &&
         f->nSamplesPerSec >= DSBFREQUENCY_MIN && f->nSamplesPerSec <= DSBFREQUENCY_MAX;
}

IDirectSound* NewDevice(DWORD outputRate) {
  IDirectSound* device = new (std::nothrow) IDirectSound;
  if (device == nullptr) return nullptr;
  device->mixer = std::make_shared<SoundMixer>();
  device->mixer->outputRate = outputRate;
  return device;
}

}  // namespace

HRESULT IDirectSoundBuffer::Lock(DWORD, DWORD, void** part1, DWORD* bytes1, void** part2,
                                 DWORD* bytes2, DWORD lockFlags) {
  if (part1 == nullptr || bytes1 == nullptr || (lockFlags & DSBLOCK_ENTIREBUFFER) == 0) {
    return DSERR_INVALIDPARAM;
  }
  std::lock_guard<std::mutex> lock(mixer->mutex);
  if (failLocks || samples->locked) return DSERR_INVALIDCALL;
  // The mutex is dropped on return while the caller goes on writing through the pointer; this flag
  // is what keeps the mixer off the bytes until Unlock.
  samples->locked = true;
  *part1 = samples->bytes.get();
  *bytes1 = samples->size;
  if (part2 != nullptr) *part2 = nullptr;
  if (bytes2 != nullptr) *bytes2 = 0;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::Unlock(void* part1, DWORD, void*, DWORD) {
  std::lock_guard<std::mutex> lock(mixer->mutex);
  // Accepts only the pointer Lock handed out. Because duplicates share it, a lock taken through
  // one can be released through another.
  if (!samples->locked || part1 != samples->bytes.get()) return DSERR_INVALIDCALL;
  samples->locked = false;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::Play(DWORD, DWORD, DWORD playFlags) {
  std::lock_guard<std::mutex> lock(mixer->mutex);
  // The position is left alone, so Play after Stop resumes where it stopped, and on a buffer
  // already playing it changes just the looping.
  playing = true;
  looping = (playFlags & DSBPLAY_LOOPING) != 0;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::Stop() {
  std::lock_guard<std::mutex> lock(mixer->mutex);
  playing = false;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::SetCurrentPosition(DWORD bytePosition) {
  std::lock_guard<std::mutex> lock(mixer->mutex);
  if (bytePosition > samples->size) return DSERR_INVALIDPARAM;
  // Rounds down to a whole frame: byte 10 of a 16-bit stereo buffer is frame 2. A position equal
  // to the size is accepted; once playing, a looping buffer then wraps to the start and a one-shot
  // ends at once.
  position = static_cast<std::uint64_t>(bytePosition / BlockAlign(this)) << 32;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::GetFrequency(DWORD* result) {
  if (result == nullptr) return DSERR_INVALIDPARAM;
  if ((flags & DSBCAPS_CTRLFREQUENCY) == 0) return DSERR_CONTROLUNAVAIL;
  std::lock_guard<std::mutex> lock(mixer->mutex);
  *result = frequency;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::SetFrequency(DWORD newFrequency) {
  if ((flags & DSBCAPS_CTRLFREQUENCY) == 0) return DSERR_CONTROLUNAVAIL;
  if (newFrequency < DSBFREQUENCY_MIN || newFrequency > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(mixer->mutex);
  frequency = newFrequency;
  return DS_OK;
}

// Looping is reported just while playing, so a stopped looping buffer reads 0, as does a one-shot
// the mixer has run to its end.
HRESULT IDirectSoundBuffer::GetStatus(DWORD* status) {
  if (status == nullptr) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(mixer->mutex);
  *status = playing ? (DSBSTATUS_PLAYING | (looping ? DSBSTATUS_LOOPING : 0)) : 0;
  return DS_OK;
}

ULONG IDirectSoundBuffer::Release() {
  // Keeps the mixer (and its lock) alive past this buffer's deletion.
  std::shared_ptr<SoundMixer> keep = mixer;
  {
    std::lock_guard<std::mutex> lock(keep->mutex);
    if (--refCount > 0) return refCount;
    auto& list = keep->buffers;
    // Done under the lock, so no mix is walking the list and none can find the pointer after the
    // delete below.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  delete this;
  return 0;
}

HRESULT IDirectSound::SetCooperativeLevel(HWND, DWORD level) {
  cooperativeLevel = level;
  return DS_OK;
}

HRESULT IDirectSound::CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer,
                                        void*) {
  if (buffer == nullptr) return DSERR_INVALIDPARAM;
  *buffer = nullptr;
  if (desc == nullptr || desc->dwSize != sizeof(DSBUFFERDESC)) return DSERR_INVALIDPARAM;
  if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX) {
    return DSERR_INVALIDPARAM;
  }
  if (!ValidFormat(desc->lpwfxFormat)) return DSERR_BADFORMAT;

  auto samples = std::make_shared<SoundSamples>();
  samples->bytes.reset(new (std::nothrow) BYTE[desc->dwBufferBytes]());
  if (samples->bytes == nullptr) return DSERR_OUTOFMEMORY;
  samples->size = desc->dwBufferBytes;

  IDirectSoundBuffer* created = new (std::nothrow) IDirectSoundBuffer;
  if (created == nullptr) return DSERR_OUTOFMEMORY;
  created->mixer = mixer;
  created->samples = samples;
  created->flags = desc->dwFlags;
  created->channels = desc->lpwfxFormat->nChannels;
  created->bitsPerSample = desc->lpwfxFormat->wBitsPerSample;
  created->frequency = desc->lpwfxFormat->nSamplesPerSec;
  {
    // The buffer is filled in before it joins the list, since the audio thread may visit it as
    // soon as the lock is released.
    std::lock_guard<std::mutex> lock(mixer->mutex);
    mixer->buffers.push_back(created);
  }
  *buffer = created;
  return DS_OK;
}

HRESULT IDirectSound::DuplicateSoundBuffer(IDirectSoundBuffer* original,
                                           IDirectSoundBuffer** duplicate) {
  if (duplicate == nullptr) return DSERR_INVALIDPARAM;
  *duplicate = nullptr;
  if (original == nullptr) return DSERR_INVALIDPARAM;
  IDirectSoundBuffer* copy = new (std::nothrow) IDirectSoundBuffer;
  if (copy == nullptr) return DSERR_OUTOFMEMORY;
  std::lock_guard<std::mutex> lock(original->mixer->mutex);
  // Position and play state keep their defaults: the copy starts out stopped at frame 0, with the
  // original's current frequency.
  copy->mixer = original->mixer;
  copy->samples = original->samples;
  copy->flags = original->flags;
  copy->channels = original->channels;
  copy->bitsPerSample = original->bitsPerSample;
  copy->frequency = original->frequency;
  copy->mixer->buffers.push_back(copy);
  *duplicate = copy;
  return DS_OK;
}

ULONG IDirectSound::Release() {
  if (--refCount > 0) return refCount;
  if (audioDevice != 0) {
    // Closing waits for a running callback; buffers still alive keep the
    // mixer but are no longer heard.
    SDL_CloseAudioDevice(audioDevice);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  delete this;
  return 0;
}

HRESULT DirectSoundCreate(GUID*, IDirectSound** directSound, void*) {
  if (directSound == nullptr) return DSERR_INVALIDPARAM;
  *directSound = nullptr;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return DSERR_NODRIVER;
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver == nullptr || std::strcmp(driver, "dummy") == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return DSERR_NODRIVER;
  }

  // Must equal wanted.freq below, because MixBuffer derives its step from this rate; a mismatch
  // would shift the pitch.
  IDirectSound* device = NewDevice(44100);
  if (device == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return DSERR_OUTOFMEMORY;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = 44100;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = 1024;
  wanted.callback = AudioCallback;
  // A raw pointer that holds no share of the mixer, so the SDL device has to be closed before the
  // device object gives up its own share.
  wanted.userdata = device->mixer.get();
  // No changes allowed: SDL converts our 16-bit stereo to what the card wants.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (id == 0) {
    delete device;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return DSERR_NODRIVER;
  }
  device->audioDevice = id;
  // SDL opens devices paused; the callback starts running from here.
  SDL_PauseAudioDevice(id, 0);
  *directSound = device;
  return DS_OK;
}

std::atomic<bool> host::internal::failSoundLocks{false};

// No SDL device is opened here, so audioDevice stays 0, Release has nothing to close, and the
// buffers advance only when MixSoundNow is called.
IDirectSound* host::internal::NewSoundDevice(DWORD outputRate) { return NewDevice(outputRate); }

void host::internal::MixSoundNow(IDirectSound* device, std::int16_t* out, int frames) {
  std::lock_guard<std::mutex> lock(device->mixer->mutex);
  MixLocked(*device->mixer, out, frames);
}
