#pragma once

#include <string>

namespace tw {

// The whole file as text; false when it cannot be opened.
bool ReadTextFile(const std::string& path, std::string& out);
// Writes `text` as the whole file; false when it cannot be written.
bool WriteTextFile(const std::string& path, const std::string& text);

}  // namespace tw
