// Multimedia file I/O over standard files: buffered reading, RIFF chunk
// navigation with word-aligned chunks, and the wave format block the sound
// files carry. Read-only; positions are 32-bit like the rest of the layer.
#pragma once

#include <cstdio>

#include "host/winTypes.h"

using FOURCC = DWORD;
using MMRESULT = UINT;

struct HostMmioFile;
using HMMIO = HostMmioFile*;

constexpr FOURCC mmioFOURCC(char a, char b, char c, char d) {
  return static_cast<FOURCC>(static_cast<BYTE>(a)) |
         (static_cast<FOURCC>(static_cast<BYTE>(b)) << 8) |
         (static_cast<FOURCC>(static_cast<BYTE>(c)) << 16) |
         (static_cast<FOURCC>(static_cast<BYTE>(d)) << 24);
}

constexpr FOURCC FOURCC_RIFF = mmioFOURCC('R', 'I', 'F', 'F');
constexpr FOURCC FOURCC_LIST = mmioFOURCC('L', 'I', 'S', 'T');

// Results. Values are ours; callers compare with MMSYSERR_NOERROR only.
constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT MMIOERR_BASE = 256;
constexpr MMRESULT MMIOERR_CANNOTOPEN = MMIOERR_BASE + 1;
constexpr MMRESULT MMIOERR_OUTOFMEMORY = MMIOERR_BASE + 2;
constexpr MMRESULT MMIOERR_CANNOTREAD = MMIOERR_BASE + 3;
constexpr MMRESULT MMIOERR_CANNOTSEEK = MMIOERR_BASE + 4;
constexpr MMRESULT MMIOERR_UNBUFFERED = MMIOERR_BASE + 5;
constexpr MMRESULT MMIOERR_CHUNKNOTFOUND = MMIOERR_BASE + 6;

// Open flags (reading is the only mode) and chunk search flags.
constexpr DWORD MMIO_READ = 0x00000000;
constexpr DWORD MMIO_ALLOCBUF = 0x00010000;
constexpr UINT MMIO_FINDCHUNK = 0x0010;
constexpr UINT MMIO_FINDRIFF = 0x0020;

// The buffer an open file gets with MMIO_ALLOCBUF.
constexpr LONG MMIO_DEFAULTBUFFER = 8192;

// One RIFF chunk: its id, its data size, the form type of a "RIFF" or
// "LIST" chunk, and the file offset of its data (just after the size).
struct MMCKINFO {
  FOURCC ckid;
  DWORD cksize;
  FOURCC fccType;
  DWORD dwDataOffset;
  DWORD dwFlags;
};

// A file's buffer state, for reading straight out of the I/O buffer: bytes
// from pchNext up to pchEndRead are the file's next bytes; lBufOffset is the
// file offset of pchBuffer and lDiskOffset the offset just after pchEndRead.
struct MMIOINFO {
  DWORD dwFlags;
  UINT wErrorRet;
  LONG cchBuffer;
  char* pchBuffer;
  char* pchNext;
  char* pchEndRead;
  char* pchEndWrite;
  LONG lBufOffset;
  LONG lDiskOffset;
  HMMIO hmmio;
};

// Opens a file for reading. `info`, when given, only receives the error in
// wErrorRet. Returns null on failure.
HMMIO mmioOpenA(const char* fileName, MMIOINFO* info, DWORD flags);
MMRESULT mmioClose(HMMIO file, UINT flags);
// Reads up to `count` bytes; returns the number read (0 at the end), or -1.
LONG mmioRead(HMMIO file, char* dest, LONG count);
// Moves the read position (SEEK_SET, SEEK_CUR, SEEK_END); returns the new
// position, or -1 when it would leave 0..0x7FFFFFFF.
LONG mmioSeek(HMMIO file, LONG offset, int origin);
// Enters the chunk at the read position, or with MMIO_FINDCHUNK the first
// chunk whose id is chunk->ckid (MMIO_FINDRIFF: a "RIFF" chunk whose form
// type is chunk->fccType), searching no further than the parent's end.
MMRESULT mmioDescend(HMMIO file, MMCKINFO* chunk, const MMCKINFO* parent, UINT flags);
// Moves to just after the chunk, past its pad byte when its size is odd.
MMRESULT mmioAscend(HMMIO file, MMCKINFO* chunk, UINT flags);
MMRESULT mmioGetInfo(HMMIO file, MMIOINFO* info, UINT flags);
// Takes back the caller's pchNext from a buffer state got by mmioGetInfo.
MMRESULT mmioSetInfo(HMMIO file, const MMIOINFO* info, UINT flags);
// Refills the I/O buffer with the bytes that follow info->pchNext; at the
// end of the file it comes back with pchNext equal to pchEndRead.
MMRESULT mmioAdvance(HMMIO file, MMIOINFO* info, UINT flags);

// The format block of a wave file: 18 bytes of header, then cbSize bytes of
// format-specific data.
constexpr WORD WAVE_FORMAT_PCM = 1;

#pragma pack(push, 2)
struct WAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18, "the format header is 18 bytes in files and blocks");
