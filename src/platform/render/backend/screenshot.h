#pragma once
// PNGs of what was just drawn, read from the current framebuffer before it is presented.

#include <string>

namespace tw {

struct ScreenshotFormat {
  int width = 0, height = 0;  // the picture scaled to this size (smoothly); 0: as drawn
  bool alpha = false;         // keep the framebuffer's alpha, else the picture is opaque
};

// The framebuffer is `width` x `height`.
bool SaveScreenshot(const std::string& file, int width, int height,
                    const ScreenshotFormat& format = {});
// "tiltwing-20261223-024512.png", in the working folder.
std::string TimestampedScreenshotName();

}  // namespace tw
