#pragma once

#include <string>

namespace tw {

// The whole file as text; false when it cannot be opened.
bool ReadTextFile(const std::string& path, std::string& out);

}  // namespace tw
