/*
 * Registers the world-showing widgets' fields by name, some with a range of values.
 */
#include "platform/ui/instruments.h"

namespace tw {

void WorldMarker::Declare(TypeBuilder<WorldMarker>& t) {
  // `shape` and `turn` are not declared here: they keep their defaults, a plain point and no turn,
  // until code sets them.
  t.Field("point", &WorldMarker::point)
      .Field("color", &WorldMarker::color)
      .Field("edgeInset", &WorldMarker::edgeInset, {0.0, 640.0})
      .Field("minFrame", &WorldMarker::minFrame, {0.0f, 10000.0f});
}

void Horizon::Declare(TypeBuilder<Horizon>& t) {
  t.Field("bank", &Horizon::bank)
      .Field("pitch", &Horizon::pitch)
      .Field("pitchRange", &Horizon::pitchRange, {1.0, 180.0})
      .Field("skyColor", &Horizon::skyColor)
      .Field("groundColor", &Horizon::groundColor);
}

void MiniMap::Declare(TypeBuilder<MiniMap>& t) {
  t.Field("centre", &MiniMap::centre)
      .Field("span", &MiniMap::span, {1.0f, 1e6f})
      .Field("vehicleColor", &MiniMap::vehicleColor);
}

}  // namespace tw
