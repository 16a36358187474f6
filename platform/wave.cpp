/*
 * Reads a WAVE file through the multimedia I/O functions, from its format header to its sample
 * bytes. OpenWaveForRead checks the RIFF header and builds the format block, SeekWaveData finds
 * the samples, and ReadWaveData copies them in pieces. The caller's chunk records carry the state
 * between calls: the RIFF chunk tells where to search, and the data chunk's size counts down as
 * bytes are read.
 */
#include "platform/wave.h"

#include <cstdlib>

namespace {

// Built byte by byte, so neither the machine's byte order nor the buffer's alignment matters.
WORD LittleEndian16(const BYTE* b) { return static_cast<WORD>(b[0] | (b[1] << 8)); }

DWORD LittleEndian32(const BYTE* b) {
  return static_cast<DWORD>(b[0]) | (static_cast<DWORD>(b[1]) << 8) |
         (static_cast<DWORD>(b[2]) << 16) | (static_cast<DWORD>(b[3]) << 24);
}

// The checks and reads of OpenWaveForRead; `format` receives the block as
// soon as it exists so that the caller can free it on any error.
int ReadWaveFormat(HMMIO file, MMCKINFO* riffChunk, WAVEFORMATEX** format) {
  // With no parent and no search flag this enters whichever chunk comes first, so its type is
  // checked afterwards.
  MMRESULT result = mmioDescend(file, riffChunk, nullptr, 0);
  if (result != MMSYSERR_NOERROR) return static_cast<int>(result);
  if (riffChunk->ckid != FOURCC_RIFF || riffChunk->fccType != mmioFOURCC('W', 'A', 'V', 'E')) {
    return WAVE_ERR_NOT_WAVE;
  }

  MMCKINFO formatChunk{};
  formatChunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
  result = mmioDescend(file, &formatChunk, riffChunk, MMIO_FINDCHUNK);
  if (result != MMSYSERR_NOERROR) return static_cast<int>(result);
  if (formatChunk.cksize < 16) return WAVE_ERR_NOT_WAVE;

  BYTE pcm[16];
  if (mmioRead(file, reinterpret_cast<char*>(pcm), 16) != 16) return WAVE_ERR_CANNOT_READ;
  const WORD formatTag = LittleEndian16(pcm);
  // PCM stays at 0: no size field is read for it, and any further bytes in its chunk are passed
  // over by the ascend at the end.
  WORD extraSize = 0;
  if (formatTag != WAVE_FORMAT_PCM) {
    BYTE size[2];
    if (mmioRead(file, reinterpret_cast<char*>(size), 2) != 2) return WAVE_ERR_CANNOT_READ;
    extraSize = LittleEndian16(size);
  }

  *format = static_cast<WAVEFORMATEX*>(std::malloc(sizeof(WAVEFORMATEX) + extraSize));
  if (*format == nullptr) return WAVE_ERR_NO_MEMORY;
  WAVEFORMATEX& f = **format;
  f.wFormatTag = formatTag;
  f.nChannels = LittleEndian16(pcm + 2);
  f.nSamplesPerSec = LittleEndian32(pcm + 4);
  f.nAvgBytesPerSec = LittleEndian32(pcm + 8);
  f.nBlockAlign = LittleEndian16(pcm + 12);
  f.wBitsPerSample = LittleEndian16(pcm + 14);
  f.cbSize = extraSize;
  if (extraSize != 0) {
    // The extra bytes go directly behind the structure, in the room added to the allocation.
    char* extra = reinterpret_cast<char*>(*format) + sizeof(WAVEFORMATEX);
    if (mmioRead(file, extra, extraSize) != extraSize) return WAVE_ERR_NOT_WAVE;
  }

  // Leaves the format chunk, so that the file stands at the chunk after it.
  result = mmioAscend(file, &formatChunk, 0);
  return static_cast<int>(result);
}

}  // namespace

int OpenWaveForRead(const char* fileName, HMMIO* file, WAVEFORMATEX** format,
                    MMCKINFO* riffChunk) {
  *format = nullptr;
  HMMIO opened = mmioOpenA(fileName, nullptr, MMIO_ALLOCBUF | MMIO_READ);
  if (opened == nullptr) {
    *file = nullptr;
    return WAVE_ERR_CANNOT_OPEN;
  }
  WAVEFORMATEX* block = nullptr;
  const int error = ReadWaveFormat(opened, riffChunk, &block);
  if (error != 0) {
    // The block may exist or still be null here, depending on which check failed; free accepts
    // both.
    std::free(block);
    mmioClose(opened, 0);
    *file = nullptr;
    return error;
  }
  *file = opened;
  *format = block;
  return 0;
}

int SeekWaveData(HMMIO file, MMCKINFO* dataChunk, MMCKINFO* riffChunk) {
  // Just after the form type, where the first sub-chunk starts.
  mmioSeek(file, static_cast<LONG>(riffChunk->dwDataOffset + 4), SEEK_SET);
  // The search looks for the id already stored in the record. A successful descend also fills in
  // the full chunk size again, so calling this once more rewinds the samples for another reading.
  dataChunk->ckid = mmioFOURCC('d', 'a', 't', 'a');
  return static_cast<int>(mmioDescend(file, dataChunk, riffChunk, MMIO_FINDCHUNK));
}

int ReadWaveData(HMMIO file, UINT bytesWanted, BYTE* dest, MMCKINFO* dataChunk,
                 UINT* bytesRead) {
  MMIOINFO info;
  if (mmioGetInfo(file, &info, 0) != MMSYSERR_NOERROR) {
    *bytesRead = 0;
    return 1;
  }

  UINT count = bytesWanted;
  // With 1000 bytes left and 4096 wanted, 1000 are copied and the size drops to 0; the next call
  // copies nothing and reports 0 bytes without an error.
  if (count > dataChunk->cksize) count = dataChunk->cksize;
  dataChunk->cksize -= count;

  for (UINT i = 0; i < count; ++i) {
    // The copy works directly in the I/O buffer, which is refilled when used up. If a refill
    // brings no new bytes, the file has ended.
    if (info.pchNext == info.pchEndRead) {
      const MMRESULT result = mmioAdvance(file, &info, MMIO_READ);
      if (result != MMSYSERR_NOERROR) {
        *bytesRead = 0;
        return static_cast<int>(result);
      }
      if (info.pchNext == info.pchEndRead) {
        *bytesRead = 0;
        return WAVE_ERR_DATA_ENDED;
      }
    }
    dest[i] = static_cast<BYTE>(*info.pchNext++);
  }

  // Hands the advanced buffer position back to the file; without it the next read would start from
  // the old position.
  const MMRESULT result = mmioSetInfo(file, &info, 0);
  *bytesRead = result == MMSYSERR_NOERROR ? count : 0;
  return static_cast<int>(result);
}

// Null members are accepted, so this can also follow a failed open or an earlier close.
int CloseWaveRead(HMMIO* file, WAVEFORMATEX** format) {
  std::free(*format);
  *format = nullptr;
  if (*file != nullptr) mmioClose(*file, 0);
  *file = nullptr;
  return 0;
}
