/*
 * Checks the WAVE reader's sequence of open, seek to the data, read and close, on files put
 * together byte by byte. Small builders nest chunks inside a RIFF chunk, and can declare sizes
 * that differ from the bytes present. A helper object writes the bytes, opens the file and closes
 * it at the end of its scope. The chunk records it keeps carry state from call to call: seeking
 * needs the RIFF record filled by opening, and reading counts down the size in the data record.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/wave.h"
#include "tests/testSupport.h"

namespace {

std::string Le16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
std::string Le32(unsigned v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

// A chunk with its declared size (default: the body's) and the pad byte of
// an odd body.
std::string Chunk(const std::string& id, const std::string& body, long declared = -1) {
  std::string out = id + Le32(declared < 0 ? static_cast<unsigned>(body.size()) : static_cast<unsigned>(declared)) + body;
  if (body.size() % 2 == 1) out += '\0';
  return out;
}

// The form type and any pad bytes inside `chunks` count towards the RIFF size.
std::string Riff(const std::string& formType, const std::string& chunks) {
  return Chunk("RIFF", formType + chunks);
}

// Gives the 16-byte form without an extra size. Two channels of 16 bits make a frame of 4 bytes,
// so 22050 frames take 88200 bytes a second.
std::string PcmFormat(unsigned channels, unsigned rate, unsigned bits) {
  const unsigned align = channels * bits / 8;
  return Le16(1) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits);
}

std::string Samples(std::size_t n) {
  std::string s(n, '\0');
  // The values run 3, 10, 17 and so on; as 7 is odd, they repeat only after 256 bytes, so data
  // copied from a slightly wrong place does not match.
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + 3) & 0xFF);
  return s;
}

// One wave file opened in a fresh directory, closed again at the end.
struct OpenedWave {
  testSupport::ScopedWorkDir dir;
  HMMIO file = nullptr;
  WAVEFORMATEX* format = nullptr;
  MMCKINFO riff{};
  MMCKINFO data{};
  int openResult = -1;

  explicit OpenedWave(const std::string& bytes) {
    testSupport::WriteFile("sound.wav", bytes);
    openResult = OpenWaveForRead("sound.wav", &file, &format, &riff);
  }
  // Also runs after a failed open or an explicit close, so CloseWaveRead has to accept null
  // pointers. The file is closed before the directory member is destroyed.
  ~OpenedWave() { CloseWaveRead(&file, &format); }
};

TEST(WaveReader, ReadsPcmFormatAndDataPastOddChunksAndBufferRefills) {
  // An odd-sized chunk before the data checks the word alignment; a data
  // chunk larger than the I/O buffer makes the copy refill it.
  const std::string samples = Samples(MMIO_DEFAULTBUFFER * 2 + 101);
  OpenedWave wave(Riff("WAVE", Chunk("fmt ", PcmFormat(2, 22050, 16)) + Chunk("LIST", "INFOabc") +
                                   Chunk("data", samples)));
  ASSERT_EQ(wave.openResult, 0);
  ASSERT_NE(wave.file, nullptr);
  ASSERT_NE(wave.format, nullptr);
  EXPECT_EQ(wave.format->wFormatTag, WAVE_FORMAT_PCM);
  EXPECT_EQ(wave.format->nChannels, 2);
  EXPECT_EQ(wave.format->nSamplesPerSec, 22050u);
  EXPECT_EQ(wave.format->nAvgBytesPerSec, 88200u);
  EXPECT_EQ(wave.format->nBlockAlign, 4);
  EXPECT_EQ(wave.format->wBitsPerSample, 16);
  // The file stores no extra size for PCM, so the reader has to fill in the 0 itself.
  EXPECT_EQ(wave.format->cbSize, 0);

  ASSERT_EQ(SeekWaveData(wave.file, &wave.data, &wave.riff), 0);
  EXPECT_EQ(wave.data.cksize, samples.size());
  // RIFF header and form type take 12 bytes, the format chunk 24, the LIST chunk 8 + 7 + 1 pad,
  // and the data header 8, so the samples start at 60.
  EXPECT_EQ(wave.data.dwDataOffset, 12u + 24u + 16u + 8u);

  // Two reads: the chunk's remaining size shrinks, the second read goes on
  // where the first stopped and is cut at the chunk's end.
  std::vector<BYTE> out(samples.size() + 50, 0xEE);
  UINT got = 0;
  ASSERT_EQ(ReadWaveData(wave.file, 1000, out.data(), &wave.data, &got), 0);
  EXPECT_EQ(got, 1000u);
  EXPECT_EQ(wave.data.cksize, samples.size() - 1000);
  ASSERT_EQ(ReadWaveData(wave.file, 100000, out.data() + 1000, &wave.data, &got), 0);
  EXPECT_EQ(got, samples.size() - 1000);
  EXPECT_EQ(wave.data.cksize, 0u);
  EXPECT_EQ(std::memcmp(out.data(), samples.data(), samples.size()), 0);
  EXPECT_EQ(out[samples.size()], 0xEE);
}

TEST(WaveReader, NonPcmFormatCarriesItsExtraBytes) {
  const std::string fmt = Le16(2) + Le16(1) + Le32(8000) + Le32(4096) + Le16(256) + Le16(4) +
                          Le16(4) + std::string("\x01\x02\x03\x04", 4);
  OpenedWave wave(Riff("WAVE", Chunk("fmt ", fmt) + Chunk("data", "ab")));
  ASSERT_EQ(wave.openResult, 0);
  EXPECT_EQ(wave.format->wFormatTag, 2);
  EXPECT_EQ(wave.format->cbSize, 4);
  // The fixed fields end at byte 18, after cbSize, and the extra bytes follow directly in the same
  // block.
  const BYTE* extra = reinterpret_cast<const BYTE*>(wave.format) + 18;
  EXPECT_EQ(extra[0], 1);
  EXPECT_EQ(extra[3], 4);
  // The ascent out of the format chunk left the file where the data is found.
  EXPECT_EQ(SeekWaveData(wave.file, &wave.data, &wave.riff), 0);
  EXPECT_EQ(wave.data.cksize, 2u);
}

TEST(WaveReader, BadFilesGiveTheirErrorAndNoHandle) {
  const std::string pcm = PcmFormat(1, 11025, 8);
  const std::string data = Chunk("data", "xyz");
  // Keeps the PCM fields but changes the tag, so the reader must look for an extra size after
  // these 16 bytes.
  const std::string nonPcmHead = Le16(0x11) + pcm.substr(2);
  struct Case {
    const char* what;
    std::string bytes;
    int expected;
  };
  // Cases with a hand-written RIFF size of 100 let the file end before the RIFF chunk does, so the
  // read fails and not the chunk search. The last case does the opposite: a RIFF size of 4 covers
  // only the form type, so the format chunk lies outside and is not found.
  const Case cases[] = {
      {"empty file", "", static_cast<int>(MMIOERR_CHUNKNOTFOUND)},
      {"not RIFF", Chunk("RIFX", "WAVE" + Chunk("fmt ", pcm) + data), WAVE_ERR_NOT_WAVE},
      {"RIFF of another form", Riff("AVI ", Chunk("fmt ", pcm) + data), WAVE_ERR_NOT_WAVE},
      {"no format chunk", Riff("WAVE", data), static_cast<int>(MMIOERR_CHUNKNOTFOUND)},
      {"format chunk of 14 bytes", Riff("WAVE", Chunk("fmt ", pcm.substr(0, 14)) + data),
       WAVE_ERR_NOT_WAVE},
      {"format chunk cut by the file's end", "RIFF" + Le32(100) + "WAVEfmt " + Le32(16) + pcm.substr(0, 10),
       WAVE_ERR_CANNOT_READ},
      {"non-PCM without its extra size", "RIFF" + Le32(100) + "WAVEfmt " + Le32(18) + nonPcmHead,
       WAVE_ERR_CANNOT_READ},
      {"fewer extra bytes than announced",
       "RIFF" + Le32(100) + "WAVEfmt " + Le32(24) + nonPcmHead + Le16(8) + "abc", WAVE_ERR_NOT_WAVE},
      {"format chunk declared past the RIFF's end", "RIFF" + Le32(4) + "WAVEfmt " + Le32(16) + pcm,
       static_cast<int>(MMIOERR_CHUNKNOTFOUND)},
  };
  for (const Case& c : cases) {
    OpenedWave wave(c.bytes);
    EXPECT_EQ(wave.openResult, c.expected) << c.what;
    EXPECT_EQ(wave.file, nullptr) << c.what;
    EXPECT_EQ(wave.format, nullptr) << c.what;
  }

  testSupport::ScopedWorkDir dir;
  // The pointers start as non-null values that are never followed, so the nulls afterwards prove
  // that a failed open sets them.
  HMMIO file = reinterpret_cast<HMMIO>(1);
  WAVEFORMATEX* format = reinterpret_cast<WAVEFORMATEX*>(1);
  MMCKINFO riff{};
  EXPECT_EQ(OpenWaveForRead("missing.wav", &file, &format, &riff), WAVE_ERR_CANNOT_OPEN);
  EXPECT_EQ(file, nullptr);
  EXPECT_EQ(format, nullptr);
}

TEST(WaveReader, MissingDataChunkIsReportedBySeek) {
  // The data chunk is appended after Riff has computed its size. Opening still succeeds because it
  // needs only the format chunk.
  OpenedWave wave(Riff("WAVE", Chunk("fmt ", PcmFormat(1, 11025, 8))) + Chunk("data", "outside"));
  ASSERT_EQ(wave.openResult, 0);
  // The data chunk after the RIFF chunk's end is not part of the sound.
  EXPECT_EQ(SeekWaveData(wave.file, &wave.data, &wave.riff), static_cast<int>(MMIOERR_CHUNKNOTFOUND));
}

TEST(WaveReader, ShortDataChunkEndsTheReadButKeepsTheCopiedBytes) {
  const std::string samples = Samples(40);
  // The sizes describe a complete file of 100 samples, but only 40 bytes follow.
  OpenedWave wave("RIFF" + Le32(4 + 24 + 8 + 100) + "WAVE" + Chunk("fmt ", PcmFormat(1, 11025, 8)) +
                  "data" + Le32(100) + samples);
  ASSERT_EQ(wave.openResult, 0);
  ASSERT_EQ(SeekWaveData(wave.file, &wave.data, &wave.riff), 0);
  EXPECT_EQ(wave.data.cksize, 100u);
  std::vector<BYTE> out(100, 0);
  UINT got = 77;
  EXPECT_EQ(ReadWaveData(wave.file, 100, out.data(), &wave.data, &got), WAVE_ERR_DATA_ENDED);
  // On an early end the count is 0, not 40 and not the old 77, so a caller cannot learn from it
  // how much was copied.
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(std::memcmp(out.data(), samples.data(), samples.size()), 0);
  EXPECT_EQ(out[40], 0);
}

TEST(WaveReader, CloseNullsHandleAndFormat) {
  OpenedWave wave(Riff("WAVE", Chunk("fmt ", PcmFormat(1, 11025, 8)) + Chunk("data", "ab")));
  ASSERT_EQ(wave.openResult, 0);
  // The helper's destructor closes once more afterwards, this time with both pointers null.
  EXPECT_EQ(CloseWaveRead(&wave.file, &wave.format), 0);
  EXPECT_EQ(wave.file, nullptr);
  EXPECT_EQ(wave.format, nullptr);
}

}  // namespace
