#pragma once
// How amounts of cash read in the menus.

#include <string>

// 5000 reads "5,000".
std::string GroupedDigits(int value);
