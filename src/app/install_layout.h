#pragma once
// Where the game's files are, found from the executable itself, so that an installed copy runs
// from wherever its prefix is. Installed, the executable is PREFIX/bin/tiltwing, its data
// PREFIX/share/tiltwing and the window module PREFIX/lib/tiltwing/tiltwing_window.so (the
// relative paths come from the build's install directories); in the build tree the module lies
// next to the executable and the data is the source tree's assets/.

#include <string>

// The folder of the running executable; empty when it cannot be told.
std::string ExecutableFolder();

// The game data folder: `given` (--assets) when there is one, else the data installed beside
// the executable, else the source tree the executable was built from.
std::string GameDataFolder(const std::string& given);

// The window module: the one next to the executable (the build tree), else the installed one;
// when neither is there, the first, for the error to name.
std::string WindowModulePath();
