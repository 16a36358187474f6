/*
 * Checks the host's multimedia file calls on small files built in memory and written to a scratch
 * directory. One group walks RIFF chunks with mmioDescend and mmioAscend, where the file position
 * left by one call is the starting point of the next. The other reads and seeks across buffer
 * boundaries, both through mmioRead and by consuming the buffer directly. Damaged files and a
 * missing one must end in an error code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/mmio.h"
#include "tests/testSupport.h"

namespace {

// RIFF sizes are stored low byte first: 3 becomes the bytes 3, 0, 0, 0. Building from a list of
// characters keeps the zero bytes, which a C string would cut off.
std::string Le32(unsigned v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
          static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
}

// The pattern repeats every 251 bytes, an odd prime, so data read from a place that is off by a
// power of two does not match.
std::string Counting(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i % 251);
  return s;
}

// The directory is declared first, so it exists before the file is written and outlives the close
// in the destructor. `file` may be null and tests check it before use.
struct OpenedFile {
  testSupport::ScopedWorkDir dir;
  HMMIO file = nullptr;
  explicit OpenedFile(const std::string& bytes, DWORD flags = MMIO_ALLOCBUF) {
    testSupport::WriteFile("f.bin", bytes);
    file = mmioOpenA("f.bin", nullptr, flags);
  }
  ~OpenedFile() {
    if (file != nullptr) mmioClose(file, 0);
  }
};

TEST(MultimediaFile, ChunksAreWordAlignedAndSearchesStayInTheirParent) {
  // RIFF "TEST" { "odd " (3 bytes + pad), "LIST" "sub " { "in  " (2) }, "want" (4) }, then a
  // "late" chunk after the RIFF chunk's end.
  const std::string inner = "LIST" + Le32(4 + 8 + 2) + "sub " + "in  " + Le32(2) + "xy";
  // The zero after "abc" is the pad byte. The chunk's size stays 3, so a reader has to skip it by
  // itself.
  const std::string body = "TEST" + std::string("odd ") + Le32(3) + "abc" + '\0' + inner + "want" +
                           Le32(4) + "WXYZ";
  OpenedFile f("RIFF" + Le32(static_cast<unsigned>(body.size())) + body + "late" + Le32(0));
  ASSERT_NE(f.file, nullptr);

  MMCKINFO riff{};
  riff.fccType = mmioFOURCC('T', 'E', 'S', 'T');
  ASSERT_EQ(mmioDescend(f.file, &riff, nullptr, MMIO_FINDRIFF), MMSYSERR_NOERROR);
  EXPECT_EQ(riff.ckid, FOURCC_RIFF);
  // The data offset points at the form type, straight after the 4-byte id and 4-byte size. The
  // descend then leaves the position behind the form type, at 12.
  EXPECT_EQ(riff.dwDataOffset, 8u);
  EXPECT_EQ(riff.cksize, body.size());

  MMCKINFO chunk{};
  // Without a find flag the next chunk is taken whatever its id. Its header is at 12, so its data
  // begins at 20.
  ASSERT_EQ(mmioDescend(f.file, &chunk, &riff, 0), MMSYSERR_NOERROR);
  EXPECT_EQ(chunk.ckid, mmioFOURCC('o', 'd', 'd', ' '));
  EXPECT_EQ(chunk.dwDataOffset, 20u);
  ASSERT_EQ(mmioAscend(f.file, &chunk, 0), MMSYSERR_NOERROR);
  // The data ends at 20 + 3 = 23, which is odd, so the position moves on to 24.
  EXPECT_EQ(mmioSeek(f.file, 0, SEEK_CUR), 24);  // past the pad byte

  MMCKINFO list{};
  ASSERT_EQ(mmioDescend(f.file, &list, &riff, 0), MMSYSERR_NOERROR);
  EXPECT_EQ(list.ckid, FOURCC_LIST);
  EXPECT_EQ(list.fccType, mmioFOURCC('s', 'u', 'b', ' '));
  // "want" lies outside the list, so a search inside the list misses it.
  MMCKINFO wanted{};
  wanted.ckid = mmioFOURCC('w', 'a', 'n', 't');
  EXPECT_EQ(mmioDescend(f.file, &wanted, &list, MMIO_FINDCHUNK), MMIOERR_CHUNKNOTFOUND);

  // 12 is the first chunk inside the RIFF form. Searches run forward from the current position, so
  // each one is started from here again.
  mmioSeek(f.file, 12, SEEK_SET);
  wanted = MMCKINFO{};
  wanted.ckid = mmioFOURCC('w', 'a', 'n', 't');
  ASSERT_EQ(mmioDescend(f.file, &wanted, &riff, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
  char data[4];
  ASSERT_EQ(mmioRead(f.file, data, 4), 4);
  EXPECT_EQ(std::string(data, 4), "WXYZ");

  mmioSeek(f.file, 12, SEEK_SET);
  MMCKINFO late{};
  late.ckid = mmioFOURCC('l', 'a', 't', 'e');
  EXPECT_EQ(mmioDescend(f.file, &late, &riff, MMIO_FINDCHUNK), MMIOERR_CHUNKNOTFOUND);
  mmioSeek(f.file, 12, SEEK_SET);
  // With no parent there is no end to respect, so the search passes the end of the RIFF chunk and
  // finds the chunk behind it.
  EXPECT_EQ(mmioDescend(f.file, &late, nullptr, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
}

TEST(MultimediaFile, GarbageAndTruncatedChunksEndTheSearch) {
  const FOURCC want = mmioFOURCC('d', 'a', 't', 'a');
  const std::string cases[] = {
      "",
      "RIF",
      "abcd" + Le32(0xFFFFFFFFu),                  // a chunk claiming 4 GB
      "abcd" + Le32(0x7FFFFFF0u) + "data",         // skipping it leaves the file
      "abcd" + Le32(4) + "12",                     // cut inside the chunk
      "abcd" + Le32(1) + "x" + "dat",              // cut inside the next header
      std::string(4096, '\xFF'),
  };
  for (const std::string& bytes : cases) {
    OpenedFile f(bytes);
    ASSERT_NE(f.file, nullptr);
    MMCKINFO chunk{};
    chunk.ckid = want;
    // Declared sizes come from the file, so a search has to stop at the real end of the data,
    // however large the claimed size is.
    EXPECT_EQ(mmioDescend(f.file, &chunk, nullptr, MMIO_FINDCHUNK), MMIOERR_CHUNKNOTFOUND)
        << bytes.size();
  }
  OpenedFile f("RIFF" + Le32(0xFFFFFFFFu));
  MMCKINFO riff{};
  EXPECT_EQ(mmioDescend(f.file, &riff, nullptr, 0), MMIOERR_CHUNKNOTFOUND);  // no form type
}

TEST(MultimediaFile, ReadsAndSeeksAcrossTheBuffer) {
  // The extra 17 bytes make the last buffer a partial one.
  const std::string bytes = Counting(MMIO_DEFAULTBUFFER * 3 + 17);
  // The first flag gives a buffered file and the second an unbuffered one; both must give the same
  // results.
  for (DWORD flags : {MMIO_ALLOCBUF, MMIO_READ}) {
    OpenedFile f(bytes, flags);
    ASSERT_NE(f.file, nullptr);
    std::vector<char> out(bytes.size() + 10);
    EXPECT_EQ(mmioSeek(f.file, MMIO_DEFAULTBUFFER - 3, SEEK_SET), MMIO_DEFAULTBUFFER - 3);
    // Begins 3 bytes before the buffer boundary and ends 7 after it. Going back 5 from there lands
    // on the boundary plus 2.
    ASSERT_EQ(mmioRead(f.file, out.data(), 10), 10);
    EXPECT_EQ(std::string(out.data(), 10), bytes.substr(MMIO_DEFAULTBUFFER - 3, 10));
    EXPECT_EQ(mmioSeek(f.file, -5, SEEK_CUR), MMIO_DEFAULTBUFFER + 2);
    ASSERT_EQ(mmioRead(f.file, out.data(), 1), 1);
    EXPECT_EQ(out[0], bytes[MMIO_DEFAULTBUFFER + 2]);
    EXPECT_EQ(mmioSeek(f.file, -4, SEEK_END), static_cast<LONG>(bytes.size()) - 4);
    // Four bytes are left, so the read is short rather than an error; the next one returns 0.
    EXPECT_EQ(mmioRead(f.file, out.data(), 10), 4);
    EXPECT_EQ(mmioRead(f.file, out.data(), 10), 0);
    EXPECT_EQ(mmioSeek(f.file, -1, SEEK_SET), -1);
    EXPECT_EQ(mmioSeek(f.file, 0, SEEK_CUR), static_cast<LONG>(bytes.size()));  // unchanged
    ASSERT_EQ(mmioSeek(f.file, 0, SEEK_SET), 0);
    ASSERT_EQ(mmioRead(f.file, out.data(), static_cast<LONG>(out.size())), static_cast<LONG>(bytes.size()));
    EXPECT_EQ(std::string(out.data(), bytes.size()), bytes);
  }
}

TEST(MultimediaFile, BufferStateWalksTheWholeFileAndRejectsForeignPointers) {
  const std::string bytes = Counting(MMIO_DEFAULTBUFFER * 2 + 5);
  OpenedFile f(bytes);
  ASSERT_EQ(mmioSeek(f.file, 3, SEEK_SET), 3);
  // `info` exposes the buffer: bytes from pchNext up to pchEndRead can be taken without a call,
  // and mmioAdvance then loads the next stretch.
  MMIOINFO info;
  ASSERT_EQ(mmioGetInfo(f.file, &info, 0), MMSYSERR_NOERROR);
  std::string seen;
  int refills = 0;
  for (;;) {
    while (info.pchNext < info.pchEndRead) seen += *info.pchNext++;
    ASSERT_EQ(mmioAdvance(f.file, &info, MMIO_READ), MMSYSERR_NOERROR);
    EXPECT_EQ(info.pchNext, info.pchBuffer);
    // An empty window after an advance means the end of the file; it is tested before the count,
    // so that last advance is no refill.
    if (info.pchNext == info.pchEndRead) break;
    ASSERT_LE(info.pchEndRead - info.pchBuffer, info.cchBuffer);
    ++refills;
  }
  EXPECT_EQ(seen, bytes.substr(3));
  EXPECT_EQ(refills, 3);
  // The loop moved the pointers in its own copy, so they must be handed back before the file's
  // position is asked for.
  EXPECT_EQ(mmioSetInfo(f.file, &info, 0), MMSYSERR_NOERROR);
  EXPECT_EQ(mmioSeek(f.file, 0, SEEK_CUR), static_cast<LONG>(bytes.size()));

  // A pointer that is not inside the buffer's read window is refused.
  MMIOINFO bad = info;
  // pchNext may equal pchEndRead, which is just an empty window; one further is out of range.
  bad.pchNext = info.pchEndRead + 1;
  EXPECT_NE(mmioSetInfo(f.file, &bad, 0), MMSYSERR_NOERROR);
  EXPECT_NE(mmioAdvance(f.file, &bad, MMIO_READ), MMSYSERR_NOERROR);

  OpenedFile unbuffered(bytes, MMIO_READ);
  ASSERT_EQ(mmioGetInfo(unbuffered.file, &info, 0), MMSYSERR_NOERROR);
  EXPECT_EQ(mmioAdvance(unbuffered.file, &info, MMIO_READ), MMIOERR_UNBUFFERED);
}

TEST(MultimediaFile, MissingFileGivesNoHandle) {
  testSupport::ScopedWorkDir dir;
  MMIOINFO info{};
  EXPECT_EQ(mmioOpenA("missing.wav", &info, MMIO_ALLOCBUF), nullptr);
  // A null handle carries no reason, so the cause is reported through the structure passed in.
  EXPECT_EQ(info.wErrorRet, MMIOERR_CANNOTOPEN);
}

}  // namespace
