/*
 * Writes whole amounts with a comma between each group of three digits.
 */
#include "menus/cash_text.h"

std::string GroupedDigits(int value) {
  // Widened first, since negating the lowest int would overflow.
  std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return value < 0 ? "-" + digits : digits;
}
