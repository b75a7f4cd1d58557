#pragma once
// Where a banner sits on the screen: the strip the window draws it in, and that the menus lay
// out below (BelowBanner, ui_layout.h). A banner is kBannerHeight reference units high at the
// edge its position names; AdMob's smart banner spans the screen's width, the others are
// kBannerWidth units wide.

#include <glm/vec2.hpp>
#include <string>

#include "platform/ads/ad_types.h"

namespace tw {

inline constexpr float kBannerHeight = 56.0f;
inline constexpr float kBannerWidth = 728.0f;

struct ScreenRect {
  glm::vec2 min{0.0f};  // window pixels, top left origin, y down
  glm::vec2 max{0.0f};
};

// The strip of `network`'s banner at `position` ("top", "bottom left", "top centre", "centre",
// ...) on a window of `display` pixels with `pixelsPerUnit` pixels per reference unit.
ScreenRect BannerStrip(AdNetwork network, const std::string& position, glm::vec2 display,
                       float pixelsPerUnit);

}  // namespace tw
