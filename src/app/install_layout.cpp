/*
 * Finds the data folder and the window module from the running executable's own location, falling
 * back to build-time paths when that is unknown or nothing is installed there.
 */
#include "app/install_layout.h"

#include <filesystem>

#include "app/window_loop.h"  // kWindowModule

namespace fs = std::filesystem;

namespace {

// The error_code overload makes an unreadable path count as absent instead of throwing.
bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

// Empty when it cannot be told.
std::string ExecutableFolder() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string() : self.parent_path().string();
}

}  // namespace

std::string GameDataFolder(const std::string& given) {
  if (!given.empty()) return given;
  const std::string exe = ExecutableFolder();
  if (!exe.empty()) {
    const fs::path installed = fs::path(exe) / TILTWING_DATA_FROM_EXE;
    // build.json must be present, so a bare folder is not taken for data. Normalising turns
    // PREFIX/bin/../share/tiltwing into PREFIX/share/tiltwing.
    if (Exists(installed / "build.json")) return installed.lexically_normal().string();
  }
  return TILTWING_ASSETS_DIR;
}

std::string WindowModulePath() {
  const std::string exe = ExecutableFolder();
  if (exe.empty()) return kWindowModule;  // the loader's own search
  const fs::path beside = fs::path(exe) / kWindowModule;
  const fs::path installed = fs::path(exe) / TILTWING_MODULE_FROM_EXE / kWindowModule;
  if (!Exists(beside) && Exists(installed)) return installed.lexically_normal().string();
  return beside.string();
}
