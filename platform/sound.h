// Sound effects: the seven effects loaded at start-up, the 64 play channels
// that duplicate them, the two cheats that change every effect, and the
// looping coin sound of the cheats shop.
#pragma once

#include "host/dsound.h"

// One loaded sound or one play channel.
struct SoundRecord {
  int inUse;  // play channels only: 1 while the channel is taken
  int looping;  // 1: the sound plays in a loop
  DSBUFFERDESC bufferDesc;
  IDirectSoundBuffer* buffer;  // null when there is none

  // Loads a WAVE file into a new buffer; a missing or unreadable file
  // leaves the record without one.
  void LoadSound(const char* fileName);
  // Plays from the start, in a loop when `looping` is 1.
  void RestartSound();
  // Stops and rewinds.
  void StopSound();
  void ReleaseSound();
};

enum SoundId {
  SOUND_EXPLOSION = 0,
  SOUND_DEATH = 1,
  SOUND_ROPE = 2,
  SOUND_DIG = 3,
  SOUND_GOLD = 4,
  SOUND_ITEM = 5,
  SOUND_SPAWN = 6,
  SOUND_EFFECT_COUNT = 7,
};

constexpr int soundEffectSlots = 16;
constexpr int soundChannelCount = 64;

extern IDirectSound* directSound;
extern SoundRecord soundEffects[soundEffectSlots];
extern SoundRecord soundChannels[soundChannelCount];
extern SoundRecord coinSound;
// The file of each effect, by id.
extern const char* const soundEffectFiles[SOUND_EFFECT_COUNT];

void InitSound();
// Loads the seven effects into soundEffects 0 to 6.
void LoadSoundEffects();
// Plays an effect on the first free channel; the effect is dropped when all
// are taken. Returns 1 when a channel was taken.
int PlaySoundEffect(int id);
// Stops and releases every effect, every channel and the coin sound.
void StopAndReleaseSounds();

// Every sound released and every record, channel and the coin sound as at
// start; the sound device too.
void ResetSound();
