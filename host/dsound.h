// The sound device and its sound buffers on SDL audio. A buffer holds PCM
// samples (8 or 16 bits, mono or stereo, any rate); every playing buffer is
// resampled to the device's rate at its own frequency and summed, with
// clipping, into 16-bit stereo. Duplicated buffers share their samples and
// play independently. The mixer runs on the audio thread; every call here
// takes the mixer's lock.
#pragma once

#include <cstdint>
#include <memory>

#include "host/ddraw.h"
#include "host/mmio.h"
#include "host/winTypes.h"

constexpr HRESULT DS_OK = S_OK;
constexpr HRESULT DSERR_GENERIC = E_FAIL;
constexpr HRESULT DSERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DSERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT DSERR_BADFORMAT = static_cast<HRESULT>(0x88780064u);
constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032u);
constexpr HRESULT DSERR_CONTROLUNAVAIL = static_cast<HRESULT>(0x8878001Eu);
constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078u);

// Cooperative levels.
constexpr DWORD DSSCL_NORMAL = 0x00000001;
constexpr DWORD DSSCL_PRIORITY = 0x00000002;
constexpr DWORD DSSCL_EXCLUSIVE = 0x00000003;

// Buffer capabilities.
constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x00000020;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x00000080;

constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x00000002;
constexpr DWORD DSBPLAY_LOOPING = 0x00000001;
constexpr DWORD DSBSTATUS_PLAYING = 0x00000001;
constexpr DWORD DSBSTATUS_LOOPING = 0x00000004;

// Limits of a buffer's size in bytes and of its frequency in Hz.
constexpr DWORD DSBSIZE_MIN = 4;
constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;
constexpr DWORD DSBFREQUENCY_MIN = 100;
constexpr DWORD DSBFREQUENCY_MAX = 200000;

struct DSBUFFERDESC {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwBufferBytes;
  DWORD dwReserved;
  WAVEFORMATEX* lpwfxFormat;
};

namespace host {
struct SoundMixer;
struct SoundSamples;
}  // namespace host

class IDirectSoundBuffer {
 public:
  // Only the whole buffer can be locked (DSBLOCK_ENTIREBUFFER); the second
  // part always comes back empty. The mixer skips the samples while locked.
  HRESULT Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2,
               DWORD* bytes2, DWORD flags);
  HRESULT Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2);
  HRESULT Play(DWORD reserved, DWORD priority, DWORD flags);
  HRESULT Stop();
  HRESULT SetCurrentPosition(DWORD bytePosition);
  HRESULT GetFrequency(DWORD* frequency);
  HRESULT SetFrequency(DWORD frequency);
  HRESULT GetStatus(DWORD* status);
  ULONG Release();

  // Host side, guarded by the mixer's lock.
  std::shared_ptr<host::SoundMixer> mixer;
  std::shared_ptr<host::SoundSamples> samples;
  DWORD flags = 0;
  WORD channels = 1;
  WORD bitsPerSample = 8;
  DWORD frequency = 0;
  // Play position in frames, 32.32 fixed point.
  std::uint64_t position = 0;
  bool playing = false;
  bool looping = false;
  ULONG refCount = 1;
};

class IDirectSound {
 public:
  HRESULT SetCooperativeLevel(HWND window, DWORD level);
  HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, void* outer);
  HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** duplicate);
  ULONG Release();

  // Host side.
  std::shared_ptr<host::SoundMixer> mixer;
  std::uint32_t audioDevice = 0;  // the open SDL device, 0 for none
  DWORD cooperativeLevel = 0;
  ULONG refCount = 1;
};

// Opens the default audio device. Without one (no sound card, or SDL's
// dummy driver) it fails with DSERR_NODRIVER and `directSound` is null.
HRESULT DirectSoundCreate(GUID* device, IDirectSound** directSound, void* outer);

