// Directory searches with a file-name pattern, in the shape the game's level
// listings use.
#pragma once

#include <cstdint>

#include "host/winTypes.h"

constexpr int MAX_PATH = 260;

constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

struct WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  char cFileName[MAX_PATH];
};

// Returned by FindFirstFileA when nothing matches or the directory is missing.
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

// `pattern` is an optional directory ("dir/" or "dir/sub/") followed by a
// name pattern with '*' (any run of characters) and '?' (one character).
// Characters other than the wildcards match exactly, case included, so
// "*.txt" finds "a.txt" but not "a.TXT"; "*.*" finds every name, with or
// without a dot. Names come in a fixed order:
// alphabetical without regard to case, letters compared as capitals (so
// "a_b" follows "aab"), ties in byte order.
HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* found);
BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* found);
BOOL FindClose(HANDLE search);
