/*
 * Checks the effect player from the outside: a test plays effects by id, then reads the global
 * sound records to see which channel was taken, what its buffer plays and at what frequency. The
 * fixture writes small WAVE files, creates a device that needs no hardware and loads the effects
 * on it, in that order, since loading needs both. The records, cheat states, enable flag and
 * device are globals shared by the tests, so setup and teardown both reset them. Later tests load
 * single files with wrong sizes or failing locks, and the last one shuts the game down.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/startup.h"
#include "frontend/cheats.h"
#include "host/random.h"
#include "host/testing/dsound.h"
#include "host/testing/window.h"
#include "host/window.h"
#include "platform/display.h"
#include "platform/sound.h"
#include "tests/testSupport.h"

namespace {

// WAVE fields are little-endian, so the low byte goes first: 11025 is 0x2B11 and becomes the bytes
// 11 2B. Shifting keeps this independent of the machine's own byte order.
std::string Le16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
std::string Le32(unsigned v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

// An 8-bit mono WAVE file; `declared` is the data size its header claims.
std::string WaveFile(unsigned rate, const std::string& samples, unsigned declared) {
  // With one channel of 8 bits a frame is one byte, so the byte rate equals the sample rate and
  // the block size is 1.
  const std::string fmt = Le16(1) + Le16(1) + Le32(rate) + Le32(rate) + Le16(1) + Le16(8);
  const std::string body = "WAVE" + std::string("fmt ") + Le32(16) + fmt + "data" + Le32(declared) + samples;
  // The RIFF size comes from the bytes really present, even when `declared` does not, so a test
  // can make the data chunk alone lie about its length.
  return "RIFF" + Le32(static_cast<unsigned>(body.size())) + body;
}

// The seven effect files, each at its own rate (11025 + 1000 x id) so that a
// channel's frequency tells which effect it plays, loaded on a device-less
// sound device.
class SoundEffects : public ::testing::Test {
 protected:
  // Message boxes are cleared before loading so that a test counts only those shown since. The
  // device must exist before LoadSoundEffects, which the closing loop proves by asking for a
  // buffer in each effect; if one is missing, the fatal assertion keeps the test body from
  // running.
  void SetUp() override {
    ResetSound();
    soundEnabled = 1;
    for (SoundRecord& channel : soundChannels) channel.inUse = 0;
    for (int& state : cheatStates) state = CHEAT_OFF;
    host::ClearMessageBoxes();
    directSound = host::CreateDevicelessSound(44100);
    for (int id = 0; id < SOUND_EFFECT_COUNT; ++id) {
      testSupport::WriteFile(soundEffectFiles[id], WaveFile(RateOf(id), std::string(64, '\x90'), 64));
    }
    LoadSoundEffects();
    for (int id = 0; id < SOUND_EFFECT_COUNT; ++id) ASSERT_NE(soundEffects[id].buffer, nullptr) << id;
  }
  // Sounds are released while the device still exists. The null check is needed because some tests
  // release the device themselves and leave the pointer null. Lock failures are switched off here
  // too, so that the setting cannot leak into the next test.
  void TearDown() override {
    StopAndReleaseSounds();
    for (SoundRecord& channel : soundChannels) channel.inUse = 0;
    for (SoundRecord& effect : soundEffects) effect.looping = 0;
    if (directSound != nullptr) directSound->Release();
    directSound = nullptr;
    for (int& state : cheatStates) state = CHEAT_OFF;
    host::FailSoundLocks(false);
  }

  // Ids 0, 1 and 2 give 11025, 12025 and 13025. No rate is twice another, so a doubled frequency
  // cannot be mistaken for a different effect.
  static DWORD RateOf(int id) { return 11025 + 1000 * static_cast<DWORD>(id); }

  static DWORD Frequency(const SoundRecord& record) {
    DWORD frequency = 0;
    EXPECT_EQ(record.buffer->GetFrequency(&frequency), DS_OK);
    return frequency;
  }

  static DWORD Status(const SoundRecord& record) {
    DWORD status = 0;
    record.buffer->GetStatus(&status);
    return status;
  }

  // Adding the flags gives a count because a taken channel holds 1 and a free one 0.
  static int ChannelsTaken() {
    int taken = 0;
    for (const SoundRecord& channel : soundChannels) taken += channel.inUse;
    return taken;
  }

  testSupport::ScopedWorkDir dir;
};

TEST_F(SoundEffects, EachPlayTakesTheNextChannelAndSoundsFromItsEffect) {
  EXPECT_EQ(PlaySoundEffect(SOUND_DIG), 1);
  EXPECT_EQ(PlaySoundEffect(SOUND_DIG), 1);
  EXPECT_EQ(ChannelsTaken(), 2);
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(soundChannels[i].buffer, nullptr);
    EXPECT_NE(soundChannels[i].buffer, soundEffects[SOUND_DIG].buffer);  // a duplicate, not the effect
    EXPECT_EQ(Status(soundChannels[i]), DSBSTATUS_PLAYING);
    EXPECT_EQ(Frequency(soundChannels[i]), RateOf(SOUND_DIG));
  }
  // A given-back channel is the first one taken again, and its old
  // duplicate is replaced.
  soundChannels[0].inUse = 0;
  // Channel 1 is still taken, so a search from the start lands on channel 0; channel 2 staying
  // free shows that the search did not simply go on from the last one used.
  PlaySoundEffect(SOUND_GOLD);
  EXPECT_EQ(Frequency(soundChannels[0]), RateOf(SOUND_GOLD));
  EXPECT_EQ(soundChannels[2].inUse, 0);
}

// When all channels are taken the new effect is refused with 0 and no playing sound is cut off:
// the last channel keeps the same buffer and the first its frequency.
TEST_F(SoundEffects, TheSixtyFifthEffectIsDropped) {
  // 64 channels: the number the game is built around, not the table's size.
  constexpr int kChannels = 64;
  for (int i = 0; i < kChannels; ++i) ASSERT_EQ(PlaySoundEffect(i % SOUND_EFFECT_COUNT), 1) << i;
  IDirectSoundBuffer* const last = soundChannels[kChannels - 1].buffer;
  EXPECT_EQ(PlaySoundEffect(SOUND_SPAWN), 0);
  EXPECT_EQ(ChannelsTaken(), kChannels);
  EXPECT_EQ(soundChannels[kChannels - 1].buffer, last);
  EXPECT_EQ(Frequency(soundChannels[0]), RateOf(0));
}

TEST_F(SoundEffects, RandomSoundsSubstituteTheEffectButNotItsLoopFlag) {
  soundEffects[SOUND_ROPE].looping = 1;
  cheatStates[CHEAT_RANDOM_SOUNDS] = CHEAT_ON;
  SeedRandom(1234);
  // The expected effects are drawn first and the generator is then seeded alike again, so the
  // plays see the same numbers. This holds only while a play draws exactly one number and nothing
  // else draws in between.
  int expected[8];
  for (int& e : expected) e = RandomNumber() % 7;
  SeedRandom(1234);
  for (int i = 0; i < 8; ++i) {
    PlaySoundEffect(SOUND_ROPE);
    EXPECT_EQ(soundChannels[i].looping, 1) << i;
    EXPECT_EQ(Frequency(soundChannels[i]), RateOf(expected[i])) << i;
    EXPECT_EQ(Status(soundChannels[i]), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING) << i;
  }
  // Nor is the loop flag of a looping effect that is substituted in.
  for (SoundRecord& effect : soundEffects) effect.looping = 1;
  // Now the requested effect is the one that does not loop. The seed no longer matters, because
  // whichever effect is drawn, the flag must come from SOUND_DIG. Freeing the channels makes the
  // plays start at channel 0 again.
  soundEffects[SOUND_DIG].looping = 0;
  for (SoundRecord& channel : soundChannels) channel.inUse = 0;
  for (int i = 0; i < 8; ++i) {
    PlaySoundEffect(SOUND_DIG);
    EXPECT_EQ(soundChannels[i].looping, 0) << i;
    EXPECT_EQ(Status(soundChannels[i]), DSBSTATUS_PLAYING) << i;
  }
}

// Only CHEAT_ON doubles; a cheat that is not bought or is switched off leaves the rate alone.
// Effect 2 plays at 13025, or at 26050 with the cheat on. The channel index runs on across the
// cases because no channel is given back.
TEST_F(SoundEffects, ChipmunkModeDoublesTheFrequencyOnlyWhenOn) {
  const struct {
    int state;
    DWORD factor;
  } cases[] = {{CHEAT_NOT_BOUGHT, 1}, {CHEAT_OFF, 1}, {CHEAT_ON, 2}};
  int channel = 0;
  for (const auto& c : cases) {
    cheatStates[CHEAT_CHIPMUNK_MODE] = c.state;
    for (int id = 0; id < SOUND_EFFECT_COUNT; ++id, ++channel) {
      PlaySoundEffect(id);
      EXPECT_EQ(Frequency(soundChannels[channel]), RateOf(id) * c.factor) << c.state << " " << id;
    }
  }
  // The effect itself keeps its file's rate.
  EXPECT_EQ(Frequency(soundEffects[SOUND_EXPLOSION]), RateOf(SOUND_EXPLOSION));
}

TEST_F(SoundEffects, NothingPlaysWhileSoundIsDisabled) {
  soundEnabled = 0;
  EXPECT_EQ(PlaySoundEffect(SOUND_DEATH), 0);
  EXPECT_EQ(ChannelsTaken(), 0);
  EXPECT_EQ(soundChannels[0].buffer, nullptr);
}

// Chipmunk mode is on so that the frequency change also meets a channel without a buffer. The last
// two calls have no expectation: the test passes if they return.
TEST_F(SoundEffects, WithoutADeviceChannelsAreTakenButSilent) {
  StopAndReleaseSounds();
  directSound->Release();
  directSound = nullptr;
  soundEffects[SOUND_DEATH].LoadSound(soundEffectFiles[SOUND_DEATH]);
  EXPECT_EQ(soundEffects[SOUND_DEATH].buffer, nullptr);
  cheatStates[CHEAT_CHIPMUNK_MODE] = CHEAT_ON;
  EXPECT_EQ(PlaySoundEffect(SOUND_DEATH), 1);
  EXPECT_EQ(soundChannels[0].inUse, 1);
  EXPECT_EQ(soundChannels[0].buffer, nullptr);
  soundChannels[0].RestartSound();
  soundChannels[0].StopSound();
}

TEST_F(SoundEffects, MissingFileLeavesTheRecordWithoutABuffer) {
  // This record already holds the buffer loaded in setup, so the null afterwards shows that a
  // failed load does not keep the old sound.
  SoundRecord& record = soundEffects[SOUND_ITEM];
  record.LoadSound("noSuchSound.wav");
  EXPECT_EQ(record.buffer, nullptr);
  // Playing it takes a channel that sounds nothing.
  EXPECT_EQ(PlaySoundEffect(SOUND_ITEM), 1);
  EXPECT_EQ(soundChannels[0].inUse, 1);
  EXPECT_EQ(soundChannels[0].buffer, nullptr);
  EXPECT_TRUE(host::MessageBoxesShown().empty());
}

TEST_F(SoundEffects, ShortDataKeepsTheCopiedSamples) {
  // The header claims 10 bytes, the file holds 4: the buffer holds those.
  testSupport::WriteFile("short.wav", WaveFile(22050, "\x10\x20\x30\x40", 10));
  SoundRecord record{};
  record.LoadSound("short.wav");
  ASSERT_NE(record.buffer, nullptr);
  EXPECT_EQ(record.bufferDesc.dwBufferBytes, 4u);
  EXPECT_EQ(record.bufferDesc.dwFlags, DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLVOLUME);
  void* samples = nullptr;
  DWORD bytes = 0;
  // DSBLOCK_ENTIREBUFFER makes the lock ignore the byte count, hence the 0; the real size comes
  // back in `bytes`.
  ASSERT_EQ(record.buffer->Lock(0, 0, &samples, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
  ASSERT_EQ(bytes, 4u);
  const std::string copied(static_cast<const char*>(samples), bytes);
  EXPECT_EQ(copied, "\x10\x20\x30\x40");
  record.buffer->Unlock(samples, bytes, nullptr, 0);
  // The record is local to the test, so its buffer is released by hand before the device goes in
  // teardown.
  record.ReleaseSound();
}

TEST_F(SoundEffects, AHugeDeclaredDataSizeGetsNoMoreThanTheFileHolds) {
  // A 60-byte file whose data chunk claims 0x0FFFFFFF bytes.
  const std::string file = WaveFile(22050, std::string(16, '\x80'), 0x0FFFFFFFu);
  // The headers take 44 bytes (12 for RIFF and form, 24 for the format chunk, 8 for the data
  // header) and the samples 16.
  ASSERT_EQ(file.size(), 60u);
  testSupport::WriteFile("huge.wav", file);
  SoundRecord record{};
  record.LoadSound("huge.wav");
  ASSERT_NE(record.buffer, nullptr);
  EXPECT_EQ(record.bufferDesc.dwBufferBytes, 16u);
  record.ReleaseSound();
  // A size that the file does hold is taken as it stands.
  testSupport::WriteFile("exact.wav", WaveFile(22050, std::string(16, '\x80'), 12));
  // Here 12 bytes are claimed and 16 present, so the smaller number wins again and the last four
  // are left out.
  record.LoadSound("exact.wav");
  EXPECT_EQ(record.bufferDesc.dwBufferBytes, 12u);
  record.ReleaseSound();
}

// The buffer is created before the lock is tried, so it exists even though the copy failed.
// Failing is switched off before the test's own Lock, which would otherwise fail as well. The
// file's samples are 0x90, so zero bytes mean that nothing was copied.
TEST_F(SoundEffects, LockFailureShowsTheBoxAndCopiesNothing) {
  host::FailSoundLocks(true);
  SoundRecord record{};
  record.LoadSound(soundEffectFiles[SOUND_GOLD]);
  host::FailSoundLocks(false);
  ASSERT_NE(record.buffer, nullptr);
  ASSERT_EQ(host::MessageBoxesShown().size(), 1u);
  EXPECT_EQ(host::MessageBoxesShown()[0].caption, "HAHAHAHAHA!!!");
  EXPECT_EQ(host::MessageBoxesShown()[0].text, "HAHAHA");
  void* samples = nullptr;
  DWORD bytes = 0;
  ASSERT_EQ(record.buffer->Lock(0, 0, &samples, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
  EXPECT_EQ(std::string(static_cast<const char*>(samples), bytes), std::string(bytes, '\0'));
  record.buffer->Unlock(samples, bytes, nullptr, 0);
  record.ReleaseSound();
}

TEST_F(SoundEffects, RestartLoopsByTheRecordsFlagAndStopRewinds) {
  SoundRecord& coin = coinSound;
  testSupport::WriteFile("soundCoins.wav", WaveFile(44100, "\x80\xC0\x40\x80", 4));
  coin.LoadSound("soundCoins.wav");
  ASSERT_NE(coin.buffer, nullptr);
  coin.looping = 1;
  coin.RestartSound();
  EXPECT_EQ(Status(coin), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  std::int16_t out[4];
  host::MixSound(directSound, out, 2);
  // File and device both run at 44100, so one sample gives one stereo frame, and out[2] is the
  // left side of the second frame. Its sample 0xC0 lies 0x40 above the 8-bit midpoint 0x80 and is
  // scaled by 256 to 16 bits.
  EXPECT_EQ(out[2], 0x40 * 256);
  coin.StopSound();
  EXPECT_EQ(Status(coin), 0u);
  coin.RestartSound();  // from the start again
  // The first sample, 0x80, gives 0. Had the position stayed after two frames, the third sample
  // 0x40 would give -0x40 * 256 instead.
  host::MixSound(directSound, out, 1);
  EXPECT_EQ(out[0], 0);
  // The flag is changed while the sound plays, and takes effect because RestartSound reads it
  // anew.
  coin.looping = 0;
  coin.RestartSound();
  EXPECT_EQ(Status(coin), DSBSTATUS_PLAYING);
}

// Covers the three places that hold buffers: effects, channels and the coin sound. Teardown still
// runs after this and meets pointers that are already null.
TEST_F(SoundEffects, ShutdownReleasesEverySoundAndTheDevice) {
  PlaySoundEffect(SOUND_GOLD);
  testSupport::WriteFile("soundCoins.wav", WaveFile(44100, "\x80\x80\x80\x80", 4));
  coinSound.LoadSound("soundCoins.wav");
  ASSERT_NE(coinSound.buffer, nullptr);
  ShutdownGame();
  for (const SoundRecord& effect : soundEffects) EXPECT_EQ(effect.buffer, nullptr);
  for (const SoundRecord& channel : soundChannels) EXPECT_EQ(channel.buffer, nullptr);
  EXPECT_EQ(coinSound.buffer, nullptr);
  EXPECT_EQ(directSound, nullptr);
}

}  // namespace
