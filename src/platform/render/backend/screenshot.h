#pragma once
// PNGs of what was just drawn, read from the current framebuffer before it is presented.

#include <string>

namespace tw {

bool SaveScreenshot(const std::string& file, int width, int height);
// "tiltwing-20261223-024512.png", in the working folder.
std::string TimestampedScreenshotName();

}  // namespace tw
