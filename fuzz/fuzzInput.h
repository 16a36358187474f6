// Taking a fuzz input apart: fixed-size fields from the front, the rest as
// it stands. A field the input is too short for reads as zeros, so every
// input is a valid one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool Empty() const { return pos_ >= size_; }
  std::size_t Left() const { return size_ - pos_; }

  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::uint16_t U16() {
    const std::uint16_t low = Byte();
    return static_cast<std::uint16_t>(low | (Byte() << 8));
  }
  std::int32_t I32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(Byte()) << (8 * i);
    return static_cast<std::int32_t>(v);
  }
  // Up to `count` bytes (fewer at the end of the input).
  std::string Bytes(std::size_t count) {
    const std::size_t n = count < Left() ? count : Left();
    std::string out(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return out;
  }
  // Bytes up to (not including) the next `end` byte, which is consumed.
  std::string Until(char end) {
    std::string out;
    while (pos_ < size_) {
      const char c = static_cast<char>(data_[pos_++]);
      if (c == end) break;
      out += c;
    }
    return out;
  }
  std::string Rest() { return Bytes(Left()); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// Builds inputs the way FuzzInput takes them apart, for the seeds.
class FuzzInputWriter {
 public:
  FuzzInputWriter& Byte(int v) {
    bytes_ += static_cast<char>(v & 0xFF);
    return *this;
  }
  FuzzInputWriter& U16(int v) { return Byte(v).Byte(v >> 8); }
  FuzzInputWriter& I32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    return Byte(static_cast<int>(u)).Byte(static_cast<int>(u >> 8)).Byte(static_cast<int>(u >> 16)).Byte(static_cast<int>(u >> 24));
  }
  FuzzInputWriter& Text(const std::string& text) {
    bytes_ += text;
    return *this;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace fuzz
