#include "platform/render/backend/screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <ctime>
#include <vector>

#include "platform/core/log.h"

namespace tw {

bool SaveScreenshot(const std::string& file, int width, int height) {
  if (width <= 0 || height <= 0) return false;
  // RGBA is the one format OpenGL ES must read back, so both APIs read it.
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // The frame is opaque whatever the framebuffer's alpha says: keep RGB, packed in place.
  for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i)
    for (size_t c = 0; c < 3; ++c) pixels[i * 3 + c] = pixels[i * 4 + c];
  // OpenGL's rows start at the bottom; PNG's at the top.
  stbi_flip_vertically_on_write(1);
  if (!stbi_write_png(file.c_str(), width, height, 3, pixels.data(), width * 3)) {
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
