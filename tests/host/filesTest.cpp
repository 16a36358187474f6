/*
 * Checks the host's FindFirstFileA, FindNextFileA and FindClose against real files in a scratch
 * working directory. Each test creates a few files, then compares the names found, and their
 * order, with a fixed list. Most go through one helper that walks a search to its end; the raw
 * calls are used where attributes, sizes or the handle itself matter.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/files.h"
#include "tests/testSupport.h"

namespace {

namespace fs = std::filesystem;

// Keeps the order in which the search yields names. FindFirstFileA already delivers the first
// entry, so the loop stores before it advances. With no match the list is empty and there is no
// handle to close.
std::vector<std::string> Find(const char* pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    names.push_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  EXPECT_EQ(FindClose(search), TRUE);
  return names;
}

TEST(FindFiles, MatchesThePatternInCaseInsensitiveOrder) {
  testSupport::ScopedWorkDir dir;
  fs::create_directory("levels");
  // Names such as A.txt and a.txt can exist together only on a case-sensitive file system. The
  // five bytes written are the size checked further down.
  for (const char* name : {"b.txt", "a.txt", "A.txt", "C.txt", "c.TXT", "a.txt.bak", "txt", "ab.txt", "notes.md"}) {
    testSupport::WriteFile(std::string("levels/") + name, "12345");
  }
  fs::create_directory("levels/sub.txt");
  // Only the order ignores case. Matching does not: c.TXT is left out here and A.txt is left out
  // of "a*" below.
  EXPECT_EQ(Find("levels/*.txt"),
            (std::vector<std::string>{"A.txt", "a.txt", "ab.txt", "b.txt", "C.txt", "sub.txt"}));
  EXPECT_EQ(Find("levels/?.txt"), (std::vector<std::string>{"A.txt", "a.txt", "b.txt", "C.txt"}));
  EXPECT_EQ(Find("levels/a*"), (std::vector<std::string>{"a.txt", "a.txt.bak", "ab.txt"}));
  // "*.*" is every entry, names without a dot and the directory's own
  // included.
  EXPECT_EQ(Find("levels/*.*"),
            (std::vector<std::string>{".", "..", "A.txt", "a.txt", "a.txt.bak", "ab.txt", "b.txt", "C.txt",
                                      "c.TXT", "notes.md", "sub.txt", "txt"}));

  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA("levels/b.txt", &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_EQ(found.nFileSizeLow, 5u);
  EXPECT_EQ(found.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
  // A pattern without wildcards names one entry, so the search is already at its end.
  EXPECT_EQ(FindNextFileA(search, &found), FALSE);
  FindClose(search);
  search = FindFirstFileA("levels/sub.txt", &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_EQ(found.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
  FindClose(search);
}

TEST(FindFiles, LettersSortAsCapitalsSoPunctuationBetweenTheCasesComesAfterThem) {
  // "[", "_" and "`" lie between the capitals and the small letters: compared
  // as capitals they follow every letter.
  testSupport::ScopedWorkDir dir;
  fs::create_directory("levels");
  // Compared as small letters, "_" (0x5F) would sort before "b" (0x62). As capitals it follows "Z"
  // (0x5A), which is what the list expects.
  for (const char* name : {"Cave_2.txt", "caveb.txt", "Cave.txt", "cave[.txt", "CaveZ.txt", "cave`.txt"}) {
    testSupport::WriteFile(std::string("levels/") + name, "");
  }
  EXPECT_EQ(Find("levels/*.txt"), (std::vector<std::string>{"Cave.txt", "caveb.txt", "CaveZ.txt", "cave[.txt",
                                                            "Cave_2.txt", "cave`.txt"}));
}

TEST(FindFiles, NoMatchAndAMissingDirectoryGiveAnInvalidHandle) {
  testSupport::ScopedWorkDir dir;
  fs::create_directory("empty");
  testSupport::WriteFile("empty/other.dat", "");
  WIN32_FIND_DATAA found;
  EXPECT_EQ(FindFirstFileA("empty/*.txt", &found), INVALID_HANDLE_VALUE);
  EXPECT_EQ(FindFirstFileA("missing/*.txt", &found), INVALID_HANDLE_VALUE);
  testSupport::WriteFile("here.txt", "");
  // A pattern without a directory part searches the working directory.
  EXPECT_EQ(Find("*.txt"), std::vector<std::string>{"here.txt"});
}

}  // namespace
