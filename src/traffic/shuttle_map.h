#pragma once
// The shuttle's map in a corner of the screen, drawn from the scene's own objects: the roads (the
// boxes under `roads`), the bays of the shift (grey once they have boarded, the next one larger),
// the terminal exit, every signal head of the junctions at its stop line in the colour it shows,
// and the bus. A changed layout needs no change here.

#include "platform/core/type_registry.h"
#include "platform/ui/instruments.h"

class ShuttleShift;

class ShuttleMap : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<ShuttleMap>& t);

  tw::Ref<tw::MiniMap> map;
  tw::Ref<tw::GameObject> roads;
  tw::Ref<tw::GameObject> junctions;
  tw::Ref<ShuttleShift> shift;
  tw::Ref<tw::GameObject> bus;
  glm::vec4 roadColor{0.55f, 0.57f, 0.6f, 1.0f};
  glm::vec4 bayColor{1.0f, 0.85f, 0.1f, 1.0f};
  glm::vec4 servedColor{0.45f, 0.45f, 0.45f, 1.0f};
  glm::vec4 exitColor{0.25f, 0.85f, 0.4f, 1.0f};

  void Start() override;
  void Update() override;

 private:
  void AddPlaces();
  void AddLights();
};
