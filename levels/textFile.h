// Text-file helpers shared by the level files and the record-time files.
// Lines are written with CR LF as the game has always stored them; readers
// accept CR LF and LF alike.
#pragma once

#include <cstddef>
#include <fstream>
#include <string>

inline constexpr const char* LINE_END = "\r\n";

// Opens `path` for reading as text; a missing file in an existing directory
// is created empty first.
void OpenTextForReading(std::ifstream& in, const char* path);

// Reads the rest of the current line into `buffer` (at most size - 1
// characters, always terminated). The line end (LF, or CR LF) is consumed;
// a longer line leaves its remainder in the stream. Returns false when
// nothing was left to read (the end of the file).
bool ReadLineLimited(std::istream& in, char* buffer, std::size_t size);

// The whole content of a file opened for reading ("" when it cannot be read).
std::string ReadWholeStream(std::istream& in);

// Copies `text` into a fixed buffer, cutting it to size - 1 characters.
void CopyText(char* buffer, std::size_t size, const char* text);
