/*
 * Loads WAVE files into DirectSound buffers and plays them through a fixed pool of channels.
 * InitSound has to come before any loading, since without directSound a record gets no buffer. The
 * loaded effects act as masters: PlaySoundEffect duplicates one into a free channel and starts the
 * copy, so the same effect can overlap itself. A null buffer means silence throughout, and the
 * play, stop and release methods accept it.
 */
#include "platform/sound.h"

#include <algorithm>
#include <cstdio>

#include "common/cheatStates.h"
#include "common/modes.h"
#include "host/random.h"
#include "host/window.h"
#include "platform/display.h"
#include "platform/wave.h"

IDirectSound* directSound = nullptr;
SoundRecord soundEffects[soundEffectSlots] = {};
SoundRecord soundChannels[soundChannelCount] = {};
SoundRecord coinSound = {};

const char* const soundEffectFiles[SOUND_EFFECT_COUNT] = {
    "soundExp2.wav",  "soundDie1.wav",       "soundRope1.wav",  "soundDig1.wav",
    "soundGold1quiet.wav", "soundItem1.wav", "soundSpawn1.wav",
};

void InitSound() {
  DirectSoundCreate(nullptr, &directSound, nullptr);
  // Without a sound device the game runs silent.
  if (directSound != nullptr) directSound->SetCooperativeLevel(mainWindow, DSSCL_EXCLUSIVE);
}

void SoundRecord::LoadSound(const char* fileName) {
  HMMIO file = nullptr;
  WAVEFORMATEX* format = nullptr;
  MMCKINFO riffChunk{};
  MMCKINFO dataChunk{};
  if (OpenWaveForRead(fileName, &file, &format, &riffChunk) != 0 ||
      SeekWaveData(file, &dataChunk, &riffChunk) != 0) {
    CloseWaveRead(&file, &format);
    ReleaseSound();
    return;
  }

  // The header's size of the data is not trusted further than the file
  // reaches: a buffer never holds more than the bytes that follow.
  const LONG dataStart = static_cast<LONG>(dataChunk.dwDataOffset);
  const LONG fileEnd = mmioSeek(file, 0, SEEK_END);
  mmioSeek(file, dataStart, SEEK_SET);
  // Example: a header claiming 50000 bytes, with data starting at 44 in a file of 20044 bytes,
  // gives a buffer of 20000. The seek back to dataStart is needed because finding the file's end
  // moved the read position.
  const DWORD bytesInFile = fileEnd > dataStart ? static_cast<DWORD>(fileEnd - dataStart) : 0;

  bufferDesc = DSBUFFERDESC{};
  bufferDesc.dwSize = sizeof(DSBUFFERDESC);
  // Frequency control must be asked for here, because duplicates inherit the master's abilities
  // and the chipmunk cheat calls SetFrequency on them.
  bufferDesc.dwFlags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLVOLUME;
  bufferDesc.dwBufferBytes = std::min<DWORD>(dataChunk.cksize, bytesInFile);
  bufferDesc.lpwfxFormat = format;

  ReleaseSound();
  // No device, or a format or size the device refuses: no buffer, as for
  // an unreadable file.
  if (directSound != nullptr) directSound->CreateSoundBuffer(&bufferDesc, &buffer, nullptr);

  if (buffer != nullptr) {
    void* samples = nullptr;
    DWORD lockedBytes = 0;
    if (FAILED(buffer->Lock(0, 0, &samples, &lockedBytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER))) {
      MessageBoxA(mainWindow, "HAHAHA", "HAHAHAHAHA!!!", MB_OK);
    } else {
      UINT bytesRead = 0;
      ReadWaveData(file, lockedBytes, static_cast<BYTE*>(samples), &dataChunk, &bytesRead);
      buffer->Unlock(samples, lockedBytes, nullptr, 0);
    }
  }

  CloseWaveRead(&file, &format);
  // The block it pointed to is gone with the file.
  bufferDesc.lpwfxFormat = nullptr;
}

void SoundRecord::RestartSound() {
  if (buffer == nullptr) return;
  // Play on a buffer that is already sounding does not start it over, so it is stopped and rewound
  // first.
  buffer->Stop();
  buffer->SetCurrentPosition(0);
  buffer->Play(0, 0, looping == 1 ? DSBPLAY_LOOPING : 0);
}

void SoundRecord::StopSound() {
  if (buffer == nullptr) return;
  buffer->Stop();
  buffer->SetCurrentPosition(0);
}

void SoundRecord::ReleaseSound() {
  if (buffer != nullptr) buffer->Release();
  buffer = nullptr;
}

void LoadSoundEffects() {
  for (int id = 0; id < SOUND_EFFECT_COUNT; ++id) soundEffects[id].LoadSound(soundEffectFiles[id]);
}

// The id must be a valid index into soundEffects, as it is not checked here. The lowest free
// channel is taken, and 1 is returned even if that channel ends up without a buffer and stays
// silent.
int PlaySoundEffect(int id) {
  if (soundEnabled == 0) return 0;
  SoundRecord* channel = nullptr;
  for (SoundRecord& candidate : soundChannels) {
    if (candidate.inUse == 0) {
      channel = &candidate;
      break;
    }
  }
  if (channel == nullptr) return 0;

  // The loop flag is the asked-for effect's, even when another one sounds.
  channel->looping = soundEffects[id].looping;
  channel->inUse = 1;
  if (cheatStates[CHEAT_RANDOM_SOUNDS] == CHEAT_ON) id = RandomNumber() % SOUND_EFFECT_COUNT;

  // The channel may still hold the duplicate from its last use; overwriting the pointer without
  // releasing it would leak that buffer. A duplicate shares the master's sample memory but has its
  // own position and frequency.
  channel->ReleaseSound();
  if (directSound != nullptr) {
    directSound->DuplicateSoundBuffer(soundEffects[id].buffer, &channel->buffer);
  }

  if (cheatStates[CHEAT_CHIPMUNK_MODE] == CHEAT_ON && channel->buffer != nullptr) {
    // Doubling the rate, say from 22050 to 44100, raises the sound an octave and halves its
    // length. The master keeps its own rate.
    DWORD frequency = 0;
    channel->buffer->GetFrequency(&frequency);
    channel->buffer->SetFrequency(frequency * 2);
  }
  channel->RestartSound();
  return 1;
}

// Only the buffers go; inUse and looping keep their values until ResetSound clears the records.
void StopAndReleaseSounds() {
  for (SoundRecord& effect : soundEffects) {
    effect.StopSound();
    effect.ReleaseSound();
  }
  for (SoundRecord& channel : soundChannels) {
    channel.StopSound();
    channel.ReleaseSound();
  }
  coinSound.StopSound();
  coinSound.ReleaseSound();
}

// The buffers are released before the records are overwritten, which would lose their pointers,
// and before the device that created them.
void ResetSound() {
  StopAndReleaseSounds();
  for (SoundRecord& effect : soundEffects) effect = SoundRecord{};
  for (SoundRecord& channel : soundChannels) channel = SoundRecord{};
  coinSound = SoundRecord{};
  if (directSound != nullptr) directSound->Release();
  directSound = nullptr;
}
