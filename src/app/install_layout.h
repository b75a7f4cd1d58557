#pragma once
// Where the game's files are, found from the executable itself, so that an installed copy runs
// from wherever its prefix is. Installed, the executable is PREFIX/bin/tiltwing (the package's
// /usr/games/tiltwing), its data PREFIX/share/tiltwing and the window module
// PREFIX/LIBDIR/tiltwing/tiltwing_window.so: the relative paths come from the build's install
// directories. In the build tree the module lies next to the executable and the data is the
// source tree's assets/.

#include <string>

// The game data folder: `given` (--assets) when there is one, else the data installed beside
// the executable, else the source tree the executable was built from.
std::string GameDataFolder(const std::string& given);

// The window module: the one next to the executable (the build tree), else the installed one;
// when neither is there, the first, for the error to name.
std::string WindowModulePath();
