#pragma once
// Reads what ByteWriter wrote, never past the end: a damaged or cut block makes every later read
// return 0 and Ok() false, so a reader checks once at the end instead of at every step.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class ByteReader {
 public:
  explicit ByteReader(std::string_view in) : in_(in) {}

  bool Ok() const { return ok_; }
  bool AtEnd() const { return at_ >= in_.size(); }
  size_t Offset() const { return at_; }
  void Fail() { ok_ = false; }

  uint8_t Byte() {
    if (!ok_ || at_ >= in_.size()) {
      ok_ = false;
      return 0;
    }
    return static_cast<uint8_t>(in_[at_++]);
  }
  uint64_t Whole() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const uint8_t b = Byte();
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return ok_ ? v : 0;
    }
    ok_ = false;  // longer than any 64-bit number
    return 0;
  }
  // A whole number no larger than `most`; anything larger marks the block damaged.
  uint64_t Whole(uint64_t most) {
    const uint64_t v = Whole();
    if (v > most) ok_ = false;
    return ok_ ? v : 0;
  }
  int64_t Signed() {
    const uint64_t v = Whole();
    return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
  }
  std::string Text(size_t longest) {
    const uint64_t n = Whole(longest);
    if (!ok_ || n > in_.size() - at_) {
      ok_ = false;
      return {};
    }
    std::string s(in_.substr(at_, n));
    at_ += n;
    return s;
  }
  float Float() {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(Byte()) << (8 * i);
    float f = 0.0f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  uint64_t Fixed64() {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(Byte()) << (8 * i);
    return v;
  }

 private:
  std::string_view in_;
  size_t at_ = 0;
  bool ok_ = true;
};
