#include "state/input_tape.h"

#include <limits>

#include "state/byte_reader.h"
#include "state/byte_writer.h"

namespace {

// The first byte of each entry.
constexpr uint8_t kLongestRun = 64;  // 0x00 to 0x3f: the last inputs again, 1 to 64 steps
constexpr uint8_t kGap = 0x40;       // then a count of steps without inputs
constexpr uint8_t kChange = 0x80;    // | what changed: one step, each change a whole number
constexpr uint8_t kSmall = 0x90;     // | what changed: one step, each change -8 to 7 in half a byte
constexpr uint8_t kTiltX = 1, kTiltY = 2, kLever = 4, kButtons = 8;

// The most a changed step takes: its first byte, three numbers of up to three bytes, the buttons.
constexpr long kMostPerStep = 1 + 3 * 3 + 1;

uint8_t Buttons(const ControlInputs& in) {
  return static_cast<uint8_t>((in.yaw + 1) | (in.brake ? 4 : 0));
}

}  // namespace

void InputTape::Reserve(long steps) {
  bytes_.reserve(static_cast<size_t>(std::max(steps, 0L) * kMostPerStep));
}

void InputTape::EndRun() {
  if (run_ == 0) return;
  bytes_.push_back(static_cast<char>(run_ - 1));
  run_ = 0;
}

void InputTape::Record(long step, const ControlInputs& in) {
  if (step <= lastStep_) return;
  ByteWriter out(bytes_);
  if (const long skipped = step - lastStep_ - 1; skipped > 0) {
    EndRun();
    out.Byte(kGap);
    out.Whole(static_cast<uint64_t>(skipped));
  }
  lastStep_ = step;
  if (in == last_) {
    if (++run_ == kLongestRun) EndRun();
    return;
  }
  EndRun();
  const uint8_t changed =
      (in.tiltX != last_.tiltX ? kTiltX : 0) | (in.tiltY != last_.tiltY ? kTiltY : 0) |
      (in.lever != last_.lever ? kLever : 0) | (Buttons(in) != Buttons(last_) ? kButtons : 0);
  const int changes[] = {in.tiltX - last_.tiltX, in.tiltY - last_.tiltY, in.lever - last_.lever};
  bool small = true;
  for (int c = 0; c < 3; ++c)
    if (changed & (1 << c)) small = small && changes[c] >= -8 && changes[c] <= 7;
  out.Byte((small ? kSmall : kChange) | changed);
  if (small) {
    // Two to a byte, the first in the low half.
    int halves = 0;
    uint8_t pair = 0;
    for (int c = 0; c < 3; ++c) {
      if (!(changed & (1 << c))) continue;
      pair |= static_cast<uint8_t>((changes[c] & 0xf) << (4 * (halves % 2)));
      if (++halves % 2 == 0) {
        out.Byte(pair);
        pair = 0;
      }
    }
    if (halves % 2) out.Byte(pair);
  } else {
    for (int c = 0; c < 3; ++c)
      if (changed & (1 << c)) out.Signed(changes[c]);
  }
  if (changed & kButtons) out.Byte(Buttons(in));
  last_ = in;
}

std::string InputTape::Bytes() const {
  std::string all = bytes_;
  if (run_ > 0) all.push_back(static_cast<char>(run_ - 1));
  return all;
}

namespace {

bool AddTo(int16_t& value, int64_t change) {
  const int64_t sum = value + change;
  if (sum < std::numeric_limits<int16_t>::min() || sum > std::numeric_limits<int16_t>::max())
    return false;
  value = static_cast<int16_t>(sum);
  return true;
}

}  // namespace

bool InputTape::Player::Advance() {
  ++step_;
  if (repeat_ > 0) {
    --repeat_;
    return true;
  }
  if (gap_ > 0) {
    --gap_;
    return false;
  }
  if (damaged_ || at_ >= bytes_.size()) return false;
  ByteReader in(std::string_view(bytes_).substr(at_));
  const uint8_t code = in.Byte();
  bool held = true;
  if (code < kLongestRun) {
    repeat_ = code;  // this step is the first of them
  } else if (code == kGap) {
    gap_ = static_cast<long>(in.Whole(std::numeric_limits<long>::max() / 2)) - 1;
    held = false;
    if (gap_ < 0) damaged_ = true;
  } else if ((code & 0xf0) == kChange || (code & 0xf0) == kSmall) {
    int16_t* channels[] = {&last_.tiltX, &last_.tiltY, &last_.lever};
    bool fits = true;
    int halves = 0;
    uint8_t pair = 0;
    for (int c = 0; c < 3; ++c) {
      if (!(code & (1 << c))) continue;
      int64_t change = 0;
      if ((code & 0xf0) == kSmall) {
        if (halves % 2 == 0) pair = in.Byte();
        const int half = (pair >> (4 * (halves++ % 2))) & 0xf;
        change = half < 8 ? half : half - 16;
      } else {
        change = in.Signed();
      }
      fits = fits && AddTo(*channels[c], change);
    }
    if (code & kButtons) {
      const uint8_t b = in.Byte();
      if ((b & 3) > 2 || b > 7) fits = false;
      last_.yaw = static_cast<int8_t>((b & 3) - 1);
      last_.brake = (b & 4) != 0;
    }
    if (!fits) damaged_ = true;
  } else {
    damaged_ = true;  // 0x41 to 0x7f and 0xa0 to 0xff mean nothing
  }
  if (!in.Ok()) damaged_ = true;
  at_ += in.Offset();
  return held && !damaged_;
}

bool InputTape::Player::At(long step, ControlInputs& out) {
  if (step < step_ || step <= 0) return false;
  while (step_ < step) held_ = Advance();
  out = last_;
  return held_ && !damaged_;
}

bool InputTape::Check(const std::string& bytes, long& steps) {
  // Walks it entry by entry: a gap or a run counts its steps at once.
  Player p(bytes);
  steps = 0;
  while (p.at_ < p.bytes_.size() && !p.damaged_) {
    p.Advance();
    steps = p.step_ + p.repeat_ + p.gap_;
    p.step_ = steps;
    p.repeat_ = 0;
    p.gap_ = 0;
  }
  return !p.damaged_;
}
