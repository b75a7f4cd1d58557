#pragma once
// What every command file's handlers return, named once for all of them.

#include "play/play_script.h"

using Result = ScriptRunner::Result;
inline constexpr Result kPassed = ScriptRunner::kPassed;
