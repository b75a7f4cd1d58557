#pragma once
// A recorded flight as a play script (docs/play-scripts.md): comments saying what it was, the
// recording itself in lines of printable text, and the commands that fly it again and check that
// it came out the same. `tiltwing --headless --script FILE` flies it; `tiltwing --replay FILE`
// shows it in a window. A bug report is then one file that shows the exact flight.

#include <string>
#include <string_view>

#include "state/recording.h"

std::string ReplayScript(const Recording& flight);
// The flight a replay script holds (its `recording` lines); false with the reason.
bool ReadReplayScript(const std::string& file, Recording& flight, std::string& error);

// Bytes as printable text, four characters for three bytes (base64), and back: false for text
// that is not that.
std::string ToPrintable(std::string_view bytes);
bool FromPrintable(std::string_view text, std::string& bytes);
