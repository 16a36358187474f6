// The WAVE reader over the multimedia file layer, and LoadSound. The input
// is the file. The reader's sample bytes, read in pieces of several sizes,
// must be the file's own bytes from the data chunk on, never more than the
// chunk and the file hold; LoadSound's buffer never holds more than the
// file does, and holds exactly those bytes; the loaded sound then plays
// through the mixer.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzzGame.h"
#include "fuzz/fuzzInput.h"
#include "fuzz/fuzzTargets.h"
#include "host/testing/dsound.h"
#include "platform/sound.h"
#include "platform/wave.h"
#include "tools/assetGen/wavWriter.h"

namespace fuzz {

namespace {

// Each input is written to disk under one name and opened twice, first by CheckReader through the
// wave functions and then by CheckLoadSound through a sound record. CheckReader returns the offset
// of the data chunk's bytes, and CheckLoadSound compares the sound buffer with the file from
// there, so the reader has to run first. The builders further down nest chunks in memory to make
// whole files as seeds, because the input has no framing of its own.
constexpr const char* FUZZ_WAVE = "fuzzSound.wav";
// No entry may exceed the 4096 bytes of CheckReader's buffer. The odd sizes move later reads off
// even offsets: the first five start 0, 1, 8, 72 and 4168 bytes into the data.
constexpr UINT PIECES[] = {1, 7, 64, 4096, 3};
// Ends the loop when a chunk claims a huge size. 64 reads are twelve rounds of 4171 bytes and four
// reads more, so at most 54220 bytes are compared.
constexpr int MAX_READS = 64;

// Returns where the data chunk's bytes start in the file, -1 without one.
long CheckReader(const std::string& file) {
  HMMIO handle = nullptr;
  WAVEFORMATEX* format = nullptr;
  MMCKINFO riff{};
  const int opened = OpenWaveForRead(FUZZ_WAVE, &handle, &format, &riff);
  if (opened != 0) {
    FUZZ_CHECK(handle == nullptr && format == nullptr, "a failed open gave out a handle or a format");
    return -1;
  }
  FUZZ_CHECK(handle != nullptr && format != nullptr, "an open without a handle or a format");
  if (format->wFormatTag == WAVE_FORMAT_PCM) FUZZ_CHECK(format->cbSize == 0, "a PCM format with extra bytes");

  MMCKINFO data{};
  long dataStart = -1;
  // Without a data chunk dataStart stays -1, and the handle is still closed below.
  if (SeekWaveData(handle, &data, &riff) == 0) {
    dataStart = static_cast<long>(data.dwDataOffset);
    std::size_t offset = data.dwDataOffset;
    std::vector<BYTE> piece(4096);
    for (int i = 0; i < MAX_READS && data.cksize > 0; ++i) {
      const UINT wanted = PIECES[i % (sizeof(PIECES) / sizeof(PIECES[0]))];
      const DWORD before = data.cksize;
      // The last read is cut to what the chunk has left: a 33-byte chunk is read as 1, 7 and then
      // 25 bytes, though 64 are wanted.
      const UINT expected = std::min<DWORD>(wanted, before);
      // A value no read can give, so a failed read that leaves it untouched is caught by the check
      // for 0.
      UINT got = 12345;
      const int result = ReadWaveData(handle, wanted, piece.data(), &data, &got);
      // Checked before the result, because the size must shrink on a failed read too.
      FUZZ_CHECK(data.cksize == before - expected, "the data chunk's size did not shrink by the bytes asked");
      if (result != 0) {
        FUZZ_CHECK(got == 0, "a failed read reported bytes read");
        if (result == WAVE_ERR_DATA_ENDED) {
          // This error is allowed only if the request crosses the end of the file: 64 bytes from
          // offset 52 of a 60-byte file do.
          FUZZ_CHECK(offset + expected > file.size(), "the data ended before the file did");
        }
        break;
      }
      FUZZ_CHECK(got == expected, "a read gave " + std::to_string(got) + " bytes for " + std::to_string(expected));
      FUZZ_CHECK(offset + got <= file.size(), "a read gave more bytes than the file holds");
      FUZZ_CHECK(std::memcmp(piece.data(), file.data() + offset, got) == 0, "a read gave other bytes than the file's");
      offset += got;
    }
  }
  CloseWaveRead(&handle, &format);
  FUZZ_CHECK(handle == nullptr && format == nullptr, "the close left a handle or a format");
  return dataStart;
}

void CheckLoadSound(const std::string& file, long dataStart) {
  // Created on the first input and shared by all later ones.
  static IDirectSound* device = host::CreateDevicelessSound(44100);
  IDirectSound* const saved = directSound;
  directSound = device;
  SoundRecord sound{};
  sound.LoadSound(FUZZ_WAVE);
  // No buffer is an accepted outcome, even for a file in which the reader found data.
  if (sound.buffer != nullptr) {
    void* samples = nullptr;
    DWORD bytes = 0;
    if (SUCCEEDED(sound.buffer->Lock(0, 0, &samples, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER))) {
      FUZZ_CHECK(bytes == sound.bufferDesc.dwBufferBytes, "the buffer is not the size asked for");
      FUZZ_CHECK(dataStart >= 0, "a sound from a file the reader finds no data in");
      const auto start = static_cast<std::size_t>(dataStart);
      FUZZ_CHECK(start + bytes <= file.size(), "a sound buffer larger than the file's data");
      // Repeats the two checks so that memcmp stays inside the file even if they return. The sign
      // needs its own test: -1 becomes the largest size_t, and adding bytes can wrap it to a small
      // number.
      if (dataStart >= 0 && start + bytes <= file.size()) {
        FUZZ_CHECK(std::memcmp(samples, file.data() + start, bytes) == 0, "the sound's samples are not the file's");
      }
      sound.buffer->Unlock(samples, bytes, nullptr, 0);
    }
    sound.looping = 1;
    sound.RestartSound();
    std::int16_t mixed[2 * 300];
    host::MixSound(device, mixed, 300);
    sound.StopSound();
  }
  // Released while directSound still points to the device that made the buffer.
  sound.ReleaseSound();
  directSound = saved;
}

// A RIFF WAVE file from its chunks.
std::string Chunk(const char* id, const std::string& body) {
  FuzzInputWriter w;
  w.Text(std::string(id, 4)).I32(static_cast<std::int32_t>(body.size())).Text(body);
  // The pad byte keeps the next chunk on an even offset and is not counted in the size: a 33-byte
  // body states 33 and takes 42 bytes with its header.
  if (body.size() % 2 == 1) w.Byte(0);
  return w.bytes();
}

std::string Riff(const std::string& chunks) { return Chunk("RIFF", "WAVE" + chunks); }

std::string PcmFormat(int channels, int rate, int bits) {
  // Bytes per frame: 2 channels of 8 bits give 2, and at 11025 frames a second 22050 bytes a
  // second.
  const int align = channels * bits / 8;
  FuzzInputWriter w;
  w.U16(1).U16(channels).I32(rate).I32(rate * align).U16(align).U16(bits);
  return w.bytes();
}

std::string Samples(int count, int seed) {
  std::string out;
  // 37 is odd, so the values repeat only after 256 bytes, and a read from a wrong offset shows up.
  // Seed 1 gives 1, 38, 75.
  for (int i = 0; i < count; ++i) out += static_cast<char>((i * 37 + seed) & 0xFF);
  return out;
}

}  // namespace

int FuzzWave(const std::uint8_t* data, std::size_t size) {
  ResetForInput();
  const std::string file(reinterpret_cast<const char*>(data), size);
  WriteWholeFile(FUZZ_WAVE, file);
  CheckLoadSound(file, CheckReader(file));
  return 0;
}

void WaveSeeds(FuzzSeeds& out) {
  ResetForInput();
  std::vector<double> tone;
  for (int i = 0; i < 200; ++i) tone.push_back((i % 40) / 20.0 - 1.0);
  assetGen::WriteWave("seed.wav", tone);
  out.push_back({"written-tone.wav", ReadWholeFile("seed.wav")});

  out.push_back({"pcm8-stereo.wav", Riff(Chunk("fmt ", PcmFormat(2, 11025, 8)) + Chunk("data", Samples(64, 1)))});
  out.push_back({"pcm16-odd-data.wav", Riff(Chunk("fmt ", PcmFormat(1, 22050, 16)) + Chunk("data", Samples(33, 2)))});
  // The LIST body is 13 bytes, so its pad byte must be skipped as well to reach the data chunk.
  out.push_back({"list-before-data.wav", Riff(Chunk("fmt ", PcmFormat(1, 8000, 8)) + Chunk("LIST", "INFOISFT" + Samples(5, 3)) +
                                              Chunk("data", Samples(40, 4)))});
  FuzzInputWriter adpcm;
  // A format of 22 bytes: the 16 common ones, a count of 4, and the four extra bytes it announces.
  adpcm.U16(2).U16(1).I32(22050).I32(11100).U16(256).U16(4).U16(4).Text(Samples(4, 5));
  out.push_back({"extra-format-bytes.wav", Riff(Chunk("fmt ", adpcm.bytes()) + Chunk("fact", Samples(4, 6)) +
                                                Chunk("data", Samples(64, 7)))});
  // A data chunk that claims more than the file holds.
  FuzzInputWriter claims;
  claims.Text("data").I32(0x0FFFFFFF).Text(Samples(16, 8));
  out.push_back({"data-claims-more.wav", Riff(Chunk("fmt ", PcmFormat(1, 22050, 8)) + claims.bytes())});

  // One of the game's own sounds, as the build writes them.
  const std::filesystem::path shipped = BuildRunDir() / "soundItem1.wav";
  if (std::filesystem::exists(shipped)) out.push_back({"shipped-soundItem1.wav", ReadWholeFile(shipped)});
}

}  // namespace fuzz
