/*
 * Converts a UTF-8 text to UTF-16 once, then a routine hands it one code unit at a time to
 * `Append`, which encodes it back to UTF-8 on the label. The routine and `Append` share the
 * position and the held surrogate half, so `StartTyping` resets both before it starts a new
 * routine.
 */
#include "presentation/text_typing.h"

namespace {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // U+00E9 gives 0xC0 | 0x03 = 0xC3, then 0x80 | 0x29 = 0xA9.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

// Malformed bytes become U+FFFD, so scene text can never stop the typing.
std::u16string Utf16FromUtf8(const std::string& s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot start a
    // character, such as a stray continuation byte.
    int extra = b < 0x80           ? 0
                : (b >> 5) == 0x6  ? 1
                : (b >> 4) == 0xE  ? 2
                : (b >> 3) == 0x1E ? 3
                                   : -1;
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool ok = extra >= 0;
    for (int k = 1; ok && k <= extra; ++k) {
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) {
        ok = false;
        break;
      }
      c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    if (!ok || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out += u'\uFFFD';
      // Skips just the one bad byte, so what follows a broken sequence is still read: C3 41 gives
      // U+FFFD and then "A".
      ++i;
      continue;
    }
    i += static_cast<size_t>(extra) + 1;
    if (c < 0x10000) {
      out += static_cast<char16_t>(c);
    } else {
      // U+1F600 leaves 0xF600: the top ten bits 0x3D give 0xD83D, the low ten 0x200 give 0xDE00.
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
  }
  return out;
}

void TextTyping::Declare(tw::TypeBuilder<TextTyping>& t) {
  t.Field("text", &TextTyping::text)
      .Field("textSpeed", &TextTyping::textSpeed)
      .Operation("StartTyping", &TextTyping::StartTyping);
}

void TextTyping::StartTyping(const std::string& s) {
  // The old routine must go first: it reads and advances the same `count`.
  StopAllRoutines();
  line = Utf16FromUtf8(s);
  // A new text is typed from its own first character, not from where the last one ended.
  count = 0;
  pendingHigh_ = 0;
  typing_ = true;
  StartRoutine(startType(line));
}

tw::Routine TextTyping::startType(std::u16string s) {
  for (;;) {
    co_await tw::WaitSeconds{textSpeed};
    // Tested after the wait, so `Typing()` stays true for one more `textSpeed` after the last
    // unit, and an empty text also takes one wait.
    if (count >= static_cast<int>(s.size())) break;
    Append(s[static_cast<size_t>(count)]);
    ++count;
  }
  typing_ = false;
}

void TextTyping::Append(char16_t unit) {
  // A high surrogate is half a character and has no UTF-8 form of its own, so it is held until the
  // next unit arrives.
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    pendingHigh_ = unit;
    return;
  }
  char32_t c = unit;
  if (unit >= 0xDC00 && unit <= 0xDFFF && pendingHigh_)
    c = 0x10000 + ((static_cast<char32_t>(pendingHigh_) - 0xD800) << 10) + (unit - 0xDC00);
  pendingHigh_ = 0;
  if (text) AppendUtf8(text->text, c);
}
