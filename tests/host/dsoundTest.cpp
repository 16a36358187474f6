/*
 * Drives the host's DirectSound code with no audio hardware, so the exact sample values can be
 * checked. The fixture opens a device-less device with a 44100 Hz output and keeps a list of the
 * buffers made on it. A test fills a buffer through Lock and Unlock, starts it with Play and then
 * pulls frames by hand from the mixer. Playback moves on with the frames asked for, so the order
 * of Play, Stop and Mix calls decides which samples come out. The last tests cover refused
 * formats, missing controls and device creation.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/dsound.h"
#include "host/testing/dsound.h"

namespace {

// The block align is derived from the other values: 2 channels of 16 bits give 2 * 16 / 8 = 4
// bytes a frame, and at 44100 Hz 176400 bytes a second. The division drops fractions, so 1 channel
// of 4 bits gives 0.
WAVEFORMATEX Pcm(WORD channels, DWORD rate, WORD bits) {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = channels;
  f.nSamplesPerSec = rate;
  f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
  f.nAvgBytesPerSec = rate * f.nBlockAlign;
  f.wBitsPerSample = bits;
  return f;
}

// A device-less sound device at 44100 Hz and the buffers a test makes on it.
class SoundDevice : public ::testing::Test {
 protected:
  void SetUp() override { device = host::CreateDevicelessSound(44100); }
  void TearDown() override {
    // Buffers go before the device that made them. A test that releases a listed buffer itself
    // must first take it off the list, or it is released twice here.
    for (IDirectSoundBuffer* b : buffers) b->Release();
    device->Release();
  }

  // The returned buffer belongs to the fixture, so callers must not release it. Null comes back
  // when creation fails, which is also recorded as a test failure. Empty `bytes` cannot work,
  // since a buffer of size 0 is refused.
  IDirectSoundBuffer* Make(WAVEFORMATEX format, const std::vector<BYTE>& bytes) {
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    // GetFrequency and SetFrequency answer DSERR_CONTROLUNAVAIL on a buffer made without the
    // frequency flag.
    desc.dwFlags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLVOLUME;
    desc.dwBufferBytes = static_cast<DWORD>(bytes.size());
    desc.lpwfxFormat = &format;
    IDirectSoundBuffer* b = nullptr;
    EXPECT_EQ(device->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
    if (b == nullptr) return nullptr;
    void* p = nullptr;
    DWORD n = 0;
    // With DSBLOCK_ENTIREBUFFER the byte count of 0 is ignored. The lock starts at offset 0 and
    // does not wrap, so the second pointer and length can be null.
    EXPECT_EQ(b->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_EQ(n, bytes.size());
    std::memcpy(p, bytes.data(), n);
    // A buffer left locked is mixed as silence, so this has to come before a test plays it.
    b->Unlock(p, n, nullptr, 0);
    buffers.push_back(b);
    return b;
  }

  // Samples are stored low byte first, as 16-bit PCM wants: -2000 is 0xF830 and becomes 0x30,
  // 0xF8.
  IDirectSoundBuffer* Make16(const std::vector<std::int16_t>& mono, DWORD rate = 44100) {
    std::vector<BYTE> bytes;
    for (std::int16_t s : mono) {
      bytes.push_back(static_cast<BYTE>(s & 0xFF));
      bytes.push_back(static_cast<BYTE>((s >> 8) & 0xFF));
    }
    return Make(Pcm(1, rate, 16), bytes);
  }

  // `frames` stereo frames of the mix.
  std::vector<std::int16_t> Mix(int frames) {
    // The odd start value makes frames the mixer fails to write stand out, where zeros would pass
    // for silence.
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2, 12345);
    host::MixSound(device, out.data(), frames);
    return out;
  }

  // Mono buffers come out the same on both sides, so comparing one side is enough for them.
  static std::vector<std::int16_t> Left(const std::vector<std::int16_t>& stereo) {
    std::vector<std::int16_t> left;
    for (std::size_t i = 0; i < stereo.size(); i += 2) left.push_back(stereo[i]);
    return left;
  }

  DWORD Status(IDirectSoundBuffer* b) {
    // Stopped is reported as 0, so the start value must differ from it: a call that writes nothing
    // then fails the check.
    DWORD s = 0xFF;
    b->GetStatus(&s);
    return s;
  }

  IDirectSound* device = nullptr;
  std::vector<IDirectSoundBuffer*> buffers;
};

TEST_F(SoundDevice, OneShotBufferPlaysItsSamplesOnceThenStops) {
  IDirectSoundBuffer* b = Make16({1000, -2000, 32767, -32768});
  EXPECT_EQ(Mix(2), std::vector<std::int16_t>(4, 0));  // nothing plays before Play
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  EXPECT_EQ(Status(b), DSBSTATUS_PLAYING);
  // Four samples against six frames: the last two frames are silent, and reaching the end clears
  // the playing state without a Stop.
  const std::vector<std::int16_t> out = Mix(6);
  EXPECT_EQ(out, (std::vector<std::int16_t>{1000, 1000, -2000, -2000, 32767, 32767, -32768,
                                             -32768, 0, 0, 0, 0}));
  EXPECT_EQ(Status(b), 0u);
  // Played to its end, it starts again from the beginning.
  b->Play(0, 0, 0);
  EXPECT_EQ(Left(Mix(1)), std::vector<std::int16_t>{1000});
}

TEST_F(SoundDevice, SampleFormatsBecomeSixteenBitStereo) {
  // 8-bit stereo: unsigned, 128 is silence.
  IDirectSoundBuffer* b = Make(Pcm(2, 44100, 8), {128, 255, 0, 129});
  b->Play(0, 0, 0);
  // Each byte becomes (value - 128) * 256: 255 gives 127 * 256 = 32512, 0 gives -32768 and 129
  // gives 256.
  EXPECT_EQ(Mix(2), (std::vector<std::int16_t>{0, 127 * 256, -128 * 256, 256}));
  // 16-bit stereo keeps left and right apart.
  b = Make(Pcm(2, 44100, 16), {0x10, 0x00, 0xF0, 0xFF});
  b->Play(0, 0, 0);
  EXPECT_EQ(Mix(1), (std::vector<std::int16_t>{16, -16}));
}

TEST_F(SoundDevice, BuffersAreSummedWithClipping) {
  IDirectSoundBuffer* a = Make16({30000, -30000, 100});
  IDirectSoundBuffer* b = Make16({10000, -10000, -300});
  a->Play(0, 0, 0);
  b->Play(0, 0, 0);
  // 30000 + 10000 would wrap round in 16 bits, so the sum is held at 32767, and -40000 at -32768.
  // The third pair fits and is simply 100 - 300.
  EXPECT_EQ(Left(Mix(3)), (std::vector<std::int16_t>{32767, -32768, -200}));
}

TEST_F(SoundDevice, LoopingWrapsAndStopKeepsThePosition) {
  IDirectSoundBuffer* b = Make16({1, 2, 3});
  b->Play(0, 0, DSBPLAY_LOOPING);
  EXPECT_EQ(Status(b), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  // Seven frames over three samples leave the position on the second sample, which is why playing
  // resumes with 2 after the Stop below.
  EXPECT_EQ(Left(Mix(7)), (std::vector<std::int16_t>{1, 2, 3, 1, 2, 3, 1}));
  b->Stop();
  EXPECT_EQ(Status(b), 0u);
  // A stopped buffer adds silence and its position stays put during this frame.
  EXPECT_EQ(Left(Mix(1)), std::vector<std::int16_t>{0});
  b->Play(0, 0, DSBPLAY_LOOPING);
  EXPECT_EQ(Left(Mix(1)), std::vector<std::int16_t>{2});
  b->SetCurrentPosition(4);  // bytes: the third sample
  EXPECT_EQ(Left(Mix(2)), (std::vector<std::int16_t>{3, 1}));
  // Three 16-bit samples take 6 bytes, so byte 7 lies outside the buffer.
  EXPECT_EQ(b->SetCurrentPosition(7), DSERR_INVALIDPARAM);
}

TEST_F(SoundDevice, FrequencyResamplesToTheOutputRate) {
  IDirectSoundBuffer* b = Make16({0, 100, 200, 300, 400, 500, 600, 700});
  DWORD frequency = 0;
  ASSERT_EQ(b->GetFrequency(&frequency), DS_OK);
  EXPECT_EQ(frequency, 44100u);
  // Twice the rate: every other sample, done in half the time.
  ASSERT_EQ(b->SetFrequency(88200), DS_OK);
  b->Play(0, 0, 0);
  // The step is 88200 / 44100 = 2 samples a frame, so samples 0, 2, 4 and 6 are used and the fifth
  // frame is past the end.
  EXPECT_EQ(Left(Mix(5)), (std::vector<std::int16_t>{0, 200, 400, 600, 0}));
  EXPECT_EQ(Status(b), 0u);
  // Half the rate: the points between samples are interpolated.
  b->SetFrequency(22050);
  b->Play(0, 0, 0);
  // The step is now half a sample: position 0.5 gives (0 + 100) / 2 = 50. Reading starts at 0
  // because the previous run reached its end.
  EXPECT_EQ(Left(Mix(5)), (std::vector<std::int16_t>{0, 50, 100, 150, 200}));

  EXPECT_EQ(b->SetFrequency(DSBFREQUENCY_MAX + 1), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetFrequency(DSBFREQUENCY_MIN - 1), DSERR_INVALIDPARAM);
  // A refused rate must leave the one set before in force.
  b->GetFrequency(&frequency);
  EXPECT_EQ(frequency, 22050u);
}

TEST_F(SoundDevice, DuplicatesShareSamplesButPlayOnTheirOwn) {
  IDirectSoundBuffer* original = Make16({10, 20, 30, 40}, 22050);
  IDirectSoundBuffer* copy = nullptr;
  ASSERT_EQ(device->DuplicateSoundBuffer(original, &copy), DS_OK);
  ASSERT_NE(copy, nullptr);
  DWORD frequency = 0;
  copy->GetFrequency(&frequency);
  EXPECT_EQ(frequency, 22050u);

  void* p1 = nullptr;
  void* p2 = nullptr;
  DWORD n = 0;
  ASSERT_EQ(original->Lock(0, 0, &p1, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
  // The shared samples are locked for the duplicate too, and silent meanwhile.
  EXPECT_EQ(copy->Lock(0, 0, &p2, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DSERR_INVALIDCALL);
  copy->Play(0, 0, 0);
  // The copy is playing but muted, and its position must not move meanwhile: the mix at the end
  // still starts with 10.
  EXPECT_EQ(Left(Mix(1)), std::vector<std::int16_t>{0});
  original->Unlock(p1, n, nullptr, 0);
  ASSERT_EQ(copy->Lock(0, 0, &p2, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
  EXPECT_EQ(p1, p2);
  copy->Unlock(p2, n, nullptr, 0);

  // The duplicate plays on after the original is gone.
  buffers.clear();
  original->Release();
  // At the output rate the step is one sample, so the values come through without interpolation.
  copy->SetFrequency(44100);
  EXPECT_EQ(Left(Mix(3)), (std::vector<std::int16_t>{10, 20, 30}));
  copy->Release();
}

TEST_F(SoundDevice, UnplayableBuffersAreRefused) {
  struct Case {
    const char* what;
    WAVEFORMATEX format;
    DWORD bytes;
    HRESULT expected;
  };
  WAVEFORMATEX adpcm = Pcm(1, 8000, 4);
  adpcm.wFormatTag = 2;
  WAVEFORMATEX misaligned = Pcm(2, 44100, 16);
  // Two channels of 16 bits need 4 bytes a frame, so 2 contradicts the other fields.
  misaligned.nBlockAlign = 2;
  const Case cases[] = {
      {"not PCM", adpcm, 100, DSERR_BADFORMAT},
      {"24-bit", Pcm(1, 44100, 24), 300, DSERR_BADFORMAT},
      {"three channels", Pcm(3, 44100, 16), 600, DSERR_BADFORMAT},
      {"block align wrong", misaligned, 400, DSERR_BADFORMAT},
      {"rate too low", Pcm(1, 50, 8), 100, DSERR_BADFORMAT},
      {"empty", Pcm(1, 44100, 8), 0, DSERR_INVALIDPARAM},
      {"too big", Pcm(1, 44100, 8), 0xFFFFFFF0u, DSERR_INVALIDPARAM},
  };
  for (const Case& c : cases) {
    WAVEFORMATEX format = c.format;
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwBufferBytes = c.bytes;
    desc.lpwfxFormat = &format;
    // Starting from a non-null pointer proves that a refused creation clears the output rather
    // than leaving it alone.
    IDirectSoundBuffer* b = reinterpret_cast<IDirectSoundBuffer*>(1);
    EXPECT_EQ(device->CreateSoundBuffer(&desc, &b, nullptr), c.expected) << c.what;
    EXPECT_EQ(b, nullptr) << c.what;
  }
  IDirectSoundBuffer* copy = reinterpret_cast<IDirectSoundBuffer*>(1);
  EXPECT_NE(device->DuplicateSoundBuffer(nullptr, &copy), DS_OK);
  EXPECT_EQ(copy, nullptr);
}

TEST_F(SoundDevice, FrequencyNeedsTheFrequencyControl) {
  WAVEFORMATEX format = Pcm(1, 11025, 8);
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof(desc);
  desc.dwBufferBytes = 16;
  desc.lpwfxFormat = &format;
  IDirectSoundBuffer* b = nullptr;
  ASSERT_EQ(device->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
  // This buffer did not come from Make, so it is listed here for TearDown to release.
  buffers.push_back(b);
  DWORD frequency = 0;
  EXPECT_EQ(b->GetFrequency(&frequency), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(b->SetFrequency(22050), DSERR_CONTROLUNAVAIL);
}

TEST(SoundDeviceCreation, DummyDriverMeansNoDevice) {
  const char* previous = std::getenv("SDL_AUDIODRIVER");
  // Copied before the driver is switched, because a change to the environment can invalidate the
  // pointer getenv returned.
  const std::string saved = previous != nullptr ? previous : "";
  host::SetAudioDriver("dummy");
  IDirectSound* device = reinterpret_cast<IDirectSound*>(1);
  EXPECT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DSERR_NODRIVER);
  EXPECT_EQ(device, nullptr);
  host::SetAudioDriver(saved.c_str());
}

}  // namespace
