#include "platform/core/files.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tw {

// A regular file in one read of the size it has (a scene and its templates are read at every
// load); anything else (a pipe, a folder, a file that changed meanwhile) streamed as before.
bool ReadTextFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::error_code error;
  if (std::filesystem::is_regular_file(path, error)) {
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > 0) {
      out.resize(static_cast<size_t>(size));
      if (in.read(out.data(), static_cast<std::streamsize>(size)) &&
          in.peek() == std::char_traits<char>::eof())
        return true;
      in.clear();
      in.seekg(0);
    }
  }
  std::stringstream text;
  text << in.rdbuf();
  out = text.str();
  return true;
}

bool WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  return static_cast<bool>(out);
}

}  // namespace tw
