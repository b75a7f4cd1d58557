#pragma once
// Writes the compact byte form recordings are kept in: whole numbers in as few bytes as their
// size needs (seven bits a byte, small ones in one), signed ones folded so that small negative
// numbers are short too, texts with their length first, floats as their exact bits.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class ByteWriter {
 public:
  explicit ByteWriter(std::string& out) : out_(out) {}

  void Byte(uint8_t b) { out_.push_back(static_cast<char>(b)); }
  void Whole(uint64_t v) {
    while (v >= 0x80) {
      Byte(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    Byte(static_cast<uint8_t>(v));
  }
  void Signed(int64_t v) {
    Whole((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
  }
  void Text(std::string_view s) {
    Whole(s.size());
    out_.append(s);
  }
  void Float(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    for (int i = 0; i < 4; ++i) Byte(static_cast<uint8_t>(bits >> (8 * i)));
  }
  void Fixed64(uint64_t v) {
    for (int i = 0; i < 8; ++i) Byte(static_cast<uint8_t>(v >> (8 * i)));
  }

 private:
  std::string& out_;
};
