#pragma once
// Types a text into a label one character at a time, `textSpeed` seconds of game time before
// each, after whatever the label already shows. Characters are the text's 16-bit code units; a
// character outside the basic plane appears whole when its second half is typed.

#include <string>

#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui.h"

class TextTyping : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<TextTyping>& t);

  tw::Ref<tw::Text> text;
  float textSpeed = 0.0f;

  // Starts typing `s` from its first character; a typing under way is dropped.
  void StartTyping(const std::string& s);
  bool Typing() const { return typing_; }

 private:
  tw::Routine startType(std::u16string s);
  void Append(char16_t unit);

  std::u16string line;
  int count = 0;
  char16_t pendingHigh_ = 0;
  bool typing_ = false;
};

std::u16string Utf16FromUtf8(const std::string& s);
