#pragma once
// Casts a soft round shadow straight down onto the ground: a disc of `radius` metres under the
// object, fading out as it climbs. The aircraft carry one; it is the best cue to height when
// landing.

#include "platform/core/type_registry.h"

namespace tw {

class Shadow : public Component {
 public:
  static void Declare(TypeBuilder<Shadow>& t) { t.Field("radius", &Shadow::radius, {0.0, 1000.0}); }
  float radius = 4.0f;
};

}  // namespace tw
