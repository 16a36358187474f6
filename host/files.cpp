/*
 * Offers Windows-style directory searches on top of POSIX directory calls. FindFirstFileA reads
 * the directory once, keeps the matching entries in sorted order and returns that list as the
 * handle; FindNextFileA walks it from memory, so files added or removed meanwhile don't show. The
 * caller owns the handle and ends the search with FindClose, after which it must not be used.
 */
#include "host/files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct FoundFile {
  std::string name;
  DWORD attributes;
  std::uint64_t size;
};

struct FileSearch {
  std::vector<FoundFile> files;
  std::size_t next = 0;
};

// A '?' takes exactly one character, and letter case counts. On a mismatch the last '*' swallows
// one more character and the rest is tried again: "*.wav" against "a.b.wav" first matches the dot
// after a, fails at b, and succeeds from the second dot.
bool Matches(const char* pattern, const char* name) {
  // Iterative wildcard match with backtracking to the last '*'.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name != '\0') {
    if (*pattern == '*') {
      star = pattern++;
      resume = name;
    } else if (*pattern == '?' || *pattern == *name) {
      ++pattern;
      ++name;
    } else if (star != nullptr) {
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

// Letters are compared as capitals, the way the Windows file system orders
// a directory: so "_" and "[" come after every letter, not before.
bool ComesBefore(const FoundFile& a, const FoundFile& b) {
  const std::size_t n = std::min(a.name.size(), b.name.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int ca = std::toupper(static_cast<unsigned char>(a.name[i]));
    const int cb = std::toupper(static_cast<unsigned char>(b.name[i]));
    if (ca != cb) return ca < cb;
  }
  // Names equal up to here go shorter first; names differing only in case, such as "A" and "a",
  // fall to the plain comparison, so the order doesn't depend on readdir.
  if (a.name.size() != b.name.size()) return a.name.size() < b.name.size();
  return a.name < b.name;
}

void Fill(const FoundFile& file, WIN32_FIND_DATAA* found) {
  std::memset(found, 0, sizeof(*found));
  found->dwFileAttributes = file.attributes;
  // A file of 0x140000000 bytes (5 GiB) gives high 1 and low 0x40000000.
  found->nFileSizeHigh = static_cast<DWORD>(file.size >> 32);
  found->nFileSizeLow = static_cast<DWORD>(file.size & 0xFFFFFFFFu);
  std::size_t length = std::min(file.name.size(), static_cast<std::size_t>(MAX_PATH - 1));
  // Names are cut to MAX_PATH - 1 bytes, and the memset above supplies the terminator.
  std::memcpy(found->cFileName, file.name.data(), length);
}

}  // namespace

HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* found) {
  if (pattern == nullptr || found == nullptr) return INVALID_HANDLE_VALUE;
  const std::string full(pattern);
  const std::size_t slash = full.rfind('/');
  // The slash stays on, so "/x*" searches "/" rather than an empty path.
  const std::string directory = slash == std::string::npos ? "." : full.substr(0, slash + 1);
  std::string namePattern = slash == std::string::npos ? full : full.substr(slash + 1);
  // "*.*" is the everything pattern: it finds names without a dot too.
  if (namePattern == "*.*") namePattern = "*";

  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return INVALID_HANDLE_VALUE;
  auto* search = new FileSearch;
  while (dirent* entry = readdir(dir)) {
    if (!Matches(namePattern.c_str(), entry->d_name)) continue;
    FoundFile file{entry->d_name, FILE_ATTRIBUTE_NORMAL, 0};
    struct stat info;
    // An entry that stat can't examine is still listed, as a normal file of size 0.
    if (stat((directory + "/" + entry->d_name).c_str(), &info) == 0) {
      if (S_ISDIR(info.st_mode)) file.attributes = FILE_ATTRIBUTE_DIRECTORY;
      else file.size = static_cast<std::uint64_t>(info.st_size);
    }
    search->files.push_back(std::move(file));
  }
  closedir(dir);

  if (search->files.empty()) {
    delete search;
    return INVALID_HANDLE_VALUE;
  }
  std::sort(search->files.begin(), search->files.end(), ComesBefore);
  Fill(search->files[0], found);
  search->next = 1;
  return search;
}

BOOL FindNextFileA(HANDLE handle, WIN32_FIND_DATAA* found) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || found == nullptr) return FALSE;
  auto* search = static_cast<FileSearch*>(handle);
  if (search->next >= search->files.size()) return FALSE;
  Fill(search->files[search->next++], found);
  return TRUE;
}

BOOL FindClose(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return FALSE;
  delete static_cast<FileSearch*>(handle);
  return TRUE;
}
