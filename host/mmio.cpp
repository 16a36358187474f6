/*
 * Reads files through a handle that works in one of two modes: unbuffered, with a plain position,
 * or buffered, with a window of file bytes that callers may also read directly. Position and
 * SeekTo hide the difference, so reading, seeking and the RIFF chunk walk share one notion of
 * where the file stands. A caller that reads from the window gets its pointers from mmioGetInfo,
 * then hands its progress back through mmioSetInfo or mmioAdvance before other calls rely on the
 * position. Descending reads a chunk header and ascending jumps past the chunk's data.
 */
#include "host/mmio.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

// Owns the open stream and the buffer until mmioClose. The buffer is sized once at opening,
// because next, endRead and the pointers given to callers point into it and would dangle if it
// were reallocated.
struct HostMmioFile {
  std::FILE* file = nullptr;
  std::int64_t size = 0;
  bool buffered = false;
  std::vector<char> buffer;
  // Buffered: the file offset of buffer[0] and the read window inside it.
  LONG bufOffset = 0;
  // In buffered mode, buffer start <= next <= endRead holds. When next equals endRead the window
  // is used up, which does not by itself mean the end of the file.
  char* next = nullptr;
  char* endRead = nullptr;
  // Unbuffered: the read position.
  LONG position = 0;
};

namespace {

// The largest offset a 32-bit LONG can hold. Sums are made in 64 bits and compared with this
// before they are narrowed.
constexpr std::int64_t maxPosition = 0x7FFFFFFF;

// With bufOffset 8192 and next 100 bytes into the buffer, the position is 8292.
LONG Position(const HostMmioFile* f) {
  if (!f->buffered) return f->position;
  return f->bufOffset + static_cast<LONG>(f->next - f->buffer.data());
}

LONG ContentEnd(const HostMmioFile* f) {
  return f->bufOffset + static_cast<LONG>(f->endRead - f->buffer.data());
}

// Reads up to `count` bytes at file offset `at`; -1 on a read error.
long ReadAt(HostMmioFile* f, LONG at, char* dest, std::size_t count) {
  // Seeking past the end is allowed, so a read from there yields 0 bytes and no error.
  if (at >= f->size || count == 0) return 0;
  if (std::fseek(f->file, at, SEEK_SET) != 0) return -1;
  std::size_t got = std::fread(dest, 1, count, f->file);
  // A short read is an error only when the stream says so; otherwise the file ended. Clearing the
  // flag keeps this failure from being blamed on a later short read.
  if (got < count && std::ferror(f->file)) {
    std::clearerr(f->file);
    return -1;
  }
  return static_cast<long>(got);
}

// Fills the buffer with the bytes from file offset `at`.
bool Fill(HostMmioFile* f, LONG at) {
  // Even when the read fails, the window is moved to `at` and left empty, so Position still
  // returns `at`.
  long got = ReadAt(f, at, f->buffer.data(), f->buffer.size());
  f->bufOffset = at;
  f->next = f->buffer.data();
  f->endRead = f->buffer.data() + (got > 0 ? got : 0);
  return got >= 0;
}

bool SeekTo(HostMmioFile* f, std::int64_t target) {
  if (target < 0 || target > maxPosition) return false;
  const LONG to = static_cast<LONG>(target);
  if (!f->buffered) {
    f->position = to;
  } else if (to >= f->bufOffset && to <= ContentEnd(f)) {
    // For a window covering 8192 to 16384, a seek to 10000 sets next 1808 bytes in and needs no
    // disk access. The end offset itself counts as inside.
    f->next = f->buffer.data() + (to - f->bufOffset);
  } else {
    // Outside the buffered bytes: start an empty window there.
    f->bufOffset = to;
    f->next = f->endRead = f->buffer.data();
  }
  return true;
}

// False for a short read as well as an error. The bytes that were read stay consumed.
bool ReadExact(HostMmioFile* f, void* dest, LONG count) {
  return mmioRead(f, static_cast<char*>(dest), count) == count;
}

// Builds the value byte by byte, so the result does not depend on the machine's byte order: 10 02
// 00 00 in hex gives 0x210.
DWORD LittleEndian32(const BYTE* b) {
  return static_cast<DWORD>(b[0]) | (static_cast<DWORD>(b[1]) << 8) |
         (static_cast<DWORD>(b[2]) << 16) | (static_cast<DWORD>(b[3]) << 24);
}

// Data at offset 20 with size 5 ends at 26, one pad byte included. The 64-bit sum keeps a huge
// size from wrapping round to a small offset; SeekTo then refuses it.
std::int64_t ChunkEnd(const MMCKINFO* chunk) {
  return static_cast<std::int64_t>(chunk->dwDataOffset) + chunk->cksize + (chunk->cksize & 1);
}

// endRead is accepted too: a caller that has consumed the whole window hands back exactly that
// pointer.
bool InBuffer(const HostMmioFile* f, const char* p) {
  return p >= f->buffer.data() && p <= f->endRead;
}

}  // namespace

HMMIO mmioOpenA(const char* fileName, MMIOINFO* info, DWORD flags) {
  auto fail = [info](MMRESULT error) -> HMMIO {
    if (info != nullptr) info->wErrorRet = error;
    return nullptr;
  };
  // MMIO_READ is zero, so no flags at all also means reading.
  if (fileName == nullptr || (flags & ~MMIO_ALLOCBUF) != 0) return fail(MMSYSERR_INVALPARAM);

  std::FILE* file = std::fopen(fileName, "rb");
  if (file == nullptr) return fail(MMIOERR_CANNOTOPEN);
  long size = -1;
  // If the seek fails, size stays -1 and the check below rejects the file.
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  if (size < 0 || size > maxPosition) {
    std::fclose(file);
    return fail(MMIOERR_CANNOTOPEN);
  }

  HostMmioFile* f = new (std::nothrow) HostMmioFile;
  if (f == nullptr) {
    std::fclose(file);
    return fail(MMIOERR_OUTOFMEMORY);
  }
  f->file = file;
  f->size = size;
  if ((flags & MMIO_ALLOCBUF) != 0) {
    f->buffered = true;
    f->buffer.assign(MMIO_DEFAULTBUFFER, 0);
    f->next = f->endRead = f->buffer.data();
  }
  if (info != nullptr) info->wErrorRet = MMSYSERR_NOERROR;
  return f;
}

MMRESULT mmioClose(HMMIO file, UINT) {
  if (file == nullptr) return MMSYSERR_INVALHANDLE;
  std::fclose(file->file);
  delete file;
  return MMSYSERR_NOERROR;
}

LONG mmioRead(HMMIO file, char* dest, LONG count) {
  if (file == nullptr || count < 0 || (dest == nullptr && count > 0)) return -1;
  if (!file->buffered) {
    long got = ReadAt(file, file->position, dest, static_cast<std::size_t>(count));
    if (got < 0) return -1;
    file->position += static_cast<LONG>(got);
    return static_cast<LONG>(got);
  }
  LONG total = 0;
  while (total < count) {
    // An empty window is refilled from the current position. If it is still empty afterwards, the
    // file has ended and the loop returns what it has. A 10000-byte read from the start of a large
    // file takes 8192 bytes, refills, then takes 1808.
    if (file->next == file->endRead) {
      if (!Fill(file, Position(file))) return -1;
      if (file->next == file->endRead) break;
    }
    const LONG take = static_cast<LONG>(
        std::min<std::ptrdiff_t>(file->endRead - file->next, count - total));
    std::memcpy(dest + total, file->next, static_cast<std::size_t>(take));
    file->next += take;
    total += take;
  }
  return total;
}

LONG mmioSeek(HMMIO file, LONG offset, int origin) {
  if (file == nullptr) return -1;
  std::int64_t base = 0;
  switch (origin) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = Position(file); break;
    case SEEK_END: base = file->size; break;
    default: return -1;
  }
  const std::int64_t target = base + offset;
  if (!SeekTo(file, target)) return -1;
  return static_cast<LONG>(target);
}

MMRESULT mmioDescend(HMMIO file, MMCKINFO* chunk, const MMCKINFO* parent, UINT flags) {
  if (file == nullptr) return MMSYSERR_INVALHANDLE;
  if (chunk == nullptr || (flags & ~(MMIO_FINDCHUNK | MMIO_FINDRIFF)) != 0) {
    return MMSYSERR_INVALPARAM;
  }
  // MMIO_FINDRIFF overrides chunk->ckid. Both wanted values are taken before the loop, as a match
  // overwrites *chunk.
  const FOURCC wantedId = (flags & MMIO_FINDRIFF) != 0 ? FOURCC_RIFF : chunk->ckid;
  const FOURCC wantedType = chunk->fccType;
  const bool searching = flags != 0;
  const std::int64_t parentEnd =
      parent != nullptr ? static_cast<std::int64_t>(parent->dwDataOffset) + parent->cksize
                        : maxPosition;

  for (;;) {
    const std::int64_t start = Position(file);
    // A whole 8-byte header must fit inside the parent. With the parent's end at 108, a header at
    // 100 is read, while one at 102 ends the search.
    if (start + 8 > parentEnd) return MMIOERR_CHUNKNOTFOUND;
    BYTE header[8];
    if (!ReadExact(file, header, 8)) return MMIOERR_CHUNKNOTFOUND;
    MMCKINFO found{};
    found.ckid = LittleEndian32(header);
    found.cksize = LittleEndian32(header + 4);
    found.dwDataOffset = static_cast<DWORD>(start + 8);
    // These chunks carry a form type as the first 4 bytes of their data. Reading it leaves the
    // position at the first subchunk, while dwDataOffset still points at the type, because cksize
    // counts those bytes.
    if (found.ckid == FOURCC_RIFF || found.ckid == FOURCC_LIST) {
      BYTE type[4];
      if (!ReadExact(file, type, 4)) return MMIOERR_CHUNKNOTFOUND;
      found.fccType = LittleEndian32(type);
    }
    bool match = !searching || found.ckid == wantedId;
    if (match && (flags & MMIO_FINDRIFF) != 0) match = found.fccType == wantedType;
    if (match) {
      *chunk = found;
      return MMSYSERR_NOERROR;
    }
    // Every skip moves at least past the header, so the search ends.
    if (!SeekTo(file, ChunkEnd(&found))) return MMIOERR_CHUNKNOTFOUND;
  }
}

// The target comes from the chunk's own offset and size, so it does not matter how much of the
// data was read.
MMRESULT mmioAscend(HMMIO file, MMCKINFO* chunk, UINT) {
  if (file == nullptr) return MMSYSERR_INVALHANDLE;
  if (chunk == nullptr) return MMSYSERR_INVALPARAM;
  if (!SeekTo(file, ChunkEnd(chunk))) return MMIOERR_CANNOTSEEK;
  return MMSYSERR_NOERROR;
}

// Gives a snapshot: later reads or seeks move the file's pointers but not the caller's copy.
MMRESULT mmioGetInfo(HMMIO file, MMIOINFO* info, UINT) {
  if (file == nullptr) return MMSYSERR_INVALHANDLE;
  if (info == nullptr) return MMSYSERR_INVALPARAM;
  *info = MMIOINFO{};
  info->hmmio = file;
  if (file->buffered) {
    info->dwFlags = MMIO_ALLOCBUF;
    info->cchBuffer = static_cast<LONG>(file->buffer.size());
    info->pchBuffer = file->buffer.data();
    info->pchNext = file->next;
    info->pchEndRead = file->endRead;
    info->pchEndWrite = file->buffer.data();
    info->lBufOffset = file->bufOffset;
    info->lDiskOffset = ContentEnd(file);
  } else {
    info->lBufOffset = info->lDiskOffset = file->position;
  }
  return MMSYSERR_NOERROR;
}

// Only pchNext is taken over, after checking that it lies within the current window. An unbuffered
// file has nothing to take back, and the call succeeds.
MMRESULT mmioSetInfo(HMMIO file, const MMIOINFO* info, UINT) {
  if (file == nullptr) return MMSYSERR_INVALHANDLE;
  if (info == nullptr) return MMSYSERR_INVALPARAM;
  if (!file->buffered) return MMSYSERR_NOERROR;
  if (info->pchBuffer != file->buffer.data() || !InBuffer(file, info->pchNext)) {
    return MMSYSERR_INVALPARAM;
  }
  file->next = info->pchNext;
  return MMSYSERR_NOERROR;
}

MMRESULT mmioAdvance(HMMIO file, MMIOINFO* info, UINT flags) {
  if (file == nullptr) return MMSYSERR_INVALHANDLE;
  if (flags != MMIO_READ) return MMSYSERR_INVALPARAM;
  if (!file->buffered) return MMIOERR_UNBUFFERED;
  if (info != nullptr) {
    if (info->pchBuffer != file->buffer.data() || !InBuffer(file, info->pchNext)) {
      return MMSYSERR_INVALPARAM;
    }
    file->next = info->pchNext;
  }
  // Reading restarts at pchNext, not at the old window's end, so unread bytes are kept. With the
  // window at offset 0 and pchNext 8000 bytes in, the new window starts at 8000.
  if (!Fill(file, Position(file))) return MMIOERR_CANNOTREAD;
  if (info != nullptr) {
    info->pchNext = file->next;
    info->pchEndRead = file->endRead;
    info->lBufOffset = file->bufOffset;
    info->lDiskOffset = ContentEnd(file);
  }
  return MMSYSERR_NOERROR;
}
