#include "platform/render/backend/screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>

#include <ctime>
#include <vector>

#include "platform/core/log.h"

namespace tw {

bool SaveScreenshot(const std::string& file, int width, int height,
                    const ScreenshotFormat& format) {
  if (width <= 0 || height <= 0) return false;
  // RGBA is the one format OpenGL ES must read back, so both APIs read it.
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  const int channels = format.alpha ? 4 : 3;
  // Unless asked, the frame is opaque whatever the framebuffer's alpha says (the UI's blending
  // leaves it below 1): keep RGB, packed in place.
  if (!format.alpha)
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i)
      for (size_t c = 0; c < 3; ++c) pixels[i * 3 + c] = pixels[i * 4 + c];
  if (format.width > 0 && (format.width != width || format.height != height)) {
    std::vector<unsigned char> scaled(static_cast<size_t>(format.width) * format.height * channels);
    // In linear light, weighting colour by coverage, so a shrunk edge blends as it would on screen.
    if (!stbir_resize_uint8_srgb(pixels.data(), width, height, 0, scaled.data(), format.width,
                                 format.height, 0, channels,
                                 format.alpha ? 3 : STBIR_ALPHA_CHANNEL_NONE, 0)) {
      LogError("cannot scale the screenshot " + file);
      return false;
    }
    pixels = std::move(scaled);
    width = format.width;
    height = format.height;
  }
  // OpenGL's rows start at the bottom; PNG's at the top.
  stbi_flip_vertically_on_write(1);
  if (!stbi_write_png(file.c_str(), width, height, channels, pixels.data(), width * channels)) {
    LogError("cannot write the screenshot " + file);
    return false;
  }
  Log("screenshot: " + file);
  return true;
}

std::string TimestampedScreenshotName() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char name[64];
  std::strftime(name, sizeof name, "tiltwing-%Y%m%d-%H%M%S.png", &local);
  return name;
}

}  // namespace tw
