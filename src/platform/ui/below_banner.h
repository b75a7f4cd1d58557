#pragma once
// Keeps a menu clear of the ad banner: the widgets under this object lay out in the screen less
// the banner's strip along the top (banner_strip.h), with the 1280 x 720 reference layout scaled
// to fit what is left, as the whole layout is fitted to a window. The strip is kept free whether
// a banner shows or not: banners come and go as they load, and a menu that moved with them would
// jump under the player's finger. Only a root object's counts (a menu's canvas); its own position
// and UiRect are not used.

#include "platform/core/type_registry.h"

namespace tw {

class BelowBanner : public Component {
 public:
  static void Declare(TypeBuilder<BelowBanner>&) {}
};

}  // namespace tw
