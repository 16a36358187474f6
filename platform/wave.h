// Reading WAVE files: open and read the format, find the sample data, copy
// sample bytes out, close. A file is read in that order; the caller keeps
// the file handle, the format block and the "RIFF" and "data" chunks.
#pragma once

#include "host/mmio.h"
#include "host/winTypes.h"

// Results of the reader besides 0 (success) and the multimedia errors it
// passes on unchanged.
constexpr int WAVE_ERR_NO_MEMORY = 0xE000;    // the format block could not be allocated
constexpr int WAVE_ERR_CANNOT_OPEN = 0xE100;  // the file could not be opened
// Not a RIFF "WAVE" file, a format chunk under 16 bytes, or fewer extra
// format bytes than announced.
constexpr int WAVE_ERR_NOT_WAVE = 0xE101;
constexpr int WAVE_ERR_CANNOT_READ = 0xE102;  // the format or its extra size could not be read
constexpr int WAVE_ERR_DATA_ENDED = 0xE103;   // the data ended before the bytes asked for

// Opens the file and reads its format into a new block (freed by
// CloseWaveRead). On failure the handle and the format come back null.
int OpenWaveForRead(const char* fileName, HMMIO* file, WAVEFORMATEX** format, MMCKINFO* riffChunk);
// Positions the file at the "data" chunk, whose size and offset go into
// `dataChunk`; returns the multimedia result.
int SeekWaveData(HMMIO file, MMCKINFO* dataChunk, MMCKINFO* riffChunk);
// Copies up to `bytesWanted` sample bytes (no more than the data chunk has
// left, which shrinks by that much) into `dest`. When the file ends early
// the bytes copied so far stay in `dest` but `bytesRead` is 0.
int ReadWaveData(HMMIO file, UINT bytesWanted, BYTE* dest, MMCKINFO* dataChunk, UINT* bytesRead);
// Frees the format block and closes the file, setting both to null.
int CloseWaveRead(HMMIO* file, WAVEFORMATEX** format);
