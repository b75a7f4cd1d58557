/*
 * Works out a banner's rectangle in window pixels by scaling its size and then searching the
 * position text for edge words, with the centre as the fallback on both axes.
 */
#include "platform/ads/banner_strip.h"

#include <algorithm>

namespace tw {

ScreenRect BannerStrip(AdNetwork network, const std::string& position, glm::vec2 display,
                       float pixelsPerUnit) {
  const float k = pixelsPerUnit;
  const bool fullWidth = network == AdNetwork::Admob;
  const glm::vec2 size(fullWidth ? display.x : std::min(display.x, kBannerWidth * k),
                       kBannerHeight * k);
  // "bottom" wins over "top". On a 1280 by 720 window at scale 1, "bottom left" gives x 0, y 664,
  // and plain "top" gives x 276, y 0.
  const bool bottom = position.find("bottom") != std::string::npos;
  const bool top = !bottom && (position.find("top") != std::string::npos || position == "custom");
  const float x = position.find("left") != std::string::npos    ? 0.0f
                  : position.find("right") != std::string::npos ? display.x - size.x
                                                                : (display.x - size.x) * 0.5f;
  const float y = top ? 0.0f : bottom ? display.y - size.y : (display.y - size.y) * 0.5f;
  return {{x, y}, glm::vec2(x, y) + size};
}

}  // namespace tw
