/*
 * Reads text line by line into fixed buffers or whole into a string, and cuts strings to fit. A
 * file goes through OpenTextForReading first, and the two readers then share the stream's
 * position.
 */
#include "levels/textFile.h"

#include <cstring>
#include <iterator>

void OpenTextForReading(std::ifstream& in, const char* path) {
  {
    // Append mode creates a missing file and leaves an existing one as it is.
    std::ofstream touch(path, std::ios::binary | std::ios::app);
  }
  in.open(path, std::ios::binary);
}

bool ReadLineLimited(std::istream& in, char* buffer, std::size_t size) {
  std::size_t count = 0;
  bool readAnything = false;
  buffer[0] = '\0';
  if (!in.good()) return false;
  for (;;) {
    int c = in.peek();
    if (c == std::char_traits<char>::eof()) break;
    if (c == '\n') {
      in.get();
      readAnything = true;
      break;
    }
    if (c == '\r') {
      in.get();
      if (in.peek() == '\n') {
        in.get();
        readAnything = true;
        break;
      }
      // The CR had to be taken to see what follows it, so a full buffer hands it back for the next
      // call to read.
      if (count + 1 >= size) {
        in.unget();
        break;
      }
      buffer[count++] = '\r';
      readAnything = true;
      continue;
    }
    if (count + 1 >= size) break;
    buffer[count++] = static_cast<char>(in.get());
    readAnything = true;
  }
  buffer[count] = '\0';
  return readAnything;
}

std::string ReadWholeStream(std::istream& in) {
  if (!in) return std::string();
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void CopyText(char* buffer, std::size_t size, const char* text) {
  if (size == 0) return;
  // A null text counts as empty, and memmove below lets text and buffer overlap.
  std::size_t length = text == nullptr ? 0 : strnlen(text, size - 1);
  if (length > 0) std::memmove(buffer, text, length);
  buffer[length] = '\0';
}
