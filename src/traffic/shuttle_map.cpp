/*
 * Feeds the minimap from the scene. Start stores the road areas once, while Update clears and
 * rebuilds the dots every frame, so lights and bays show their current state without any change
 * tracking. The bus is passed separately as a position and heading.
 */
#include "traffic/shuttle_map.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/mesh.h"
#include "traffic/shuttle_shift.h"

namespace {

glm::vec2 Ground(const glm::vec3& p) {
  return {p.x, p.z};
}

// The colour of the lamp a signal head shows: children 0 to 2 are red, yellow and green.
bool Lit(const tw::GameObject& head, size_t lamp) {
  const tw::GameObject* light = head.Child(lamp);
  return light && light->ActiveSelf();
}

// Indexed by lamp number, so the order must match the head's children: red, yellow, green.
const glm::vec4 kLamps[] = {
    {1.0f, 0.15f, 0.1f, 1.0f}, {1.0f, 0.8f, 0.1f, 1.0f}, {0.2f, 0.95f, 0.35f, 1.0f}};

}  // namespace

void ShuttleMap::Declare(tw::TypeBuilder<ShuttleMap>& t) {
  t.Field("map", &ShuttleMap::map)
      .Field("roads", &ShuttleMap::roads)
      .Field("junctions", &ShuttleMap::junctions)
      .Field("shift", &ShuttleMap::shift)
      .Field("bus", &ShuttleMap::bus)
      .Field("roadColor", &ShuttleMap::roadColor)
      .Field("bayColor", &ShuttleMap::bayColor)
      .Field("servedColor", &ShuttleMap::servedColor)
      .Field("exitColor", &ShuttleMap::exitColor);
}

// The roads stand still: drawn from their boxes once.
void ShuttleMap::Start() {
  if (!map || !roads) return;
  map->areas.clear();
  for (size_t i = 0; i < roads->ChildCount(); ++i) {
    const tw::Mesh* mesh = roads->Child(i)->GetComponent<tw::Mesh>();
    if (!mesh) continue;
    glm::vec3 centre;
    glm::mat3 half;
    mesh->WorldBox(centre, half);
    // Columns 0 and 2 of the half-extents are the box's two sideways axes; laid on the ground they
    // keep a turned road turned. Its height is left out.
    map->areas.push_back({Ground(centre), Ground(half[0]), Ground(half[2]), roadColor});
  }
}

void ShuttleMap::Update() {
  if (!map) return;
  map->dots.clear();
  AddLights();
  AddPlaces();
  map->showVehicle = bus != nullptr;
  if (bus) {
    map->vehicle = Ground(bus->GetTransform().Position());
    map->vehicleHeading = tw::HeadingDegrees(bus->GetTransform().Rotation());
  }
}

// The first bay in list order that has not boarded is the next one. With the first of three bays
// served, the sizes are 4.5, 6 and 4.5 and the exit gets 4; once all have boarded, the exit grows
// to 6.
void ShuttleMap::AddPlaces() {
  if (!shift) return;
  bool nextFound = false;
  for (const tw::Ref<tw::GameObject>& bay : shift->bays) {
    if (!bay) continue;
    const bool served = BayBoarded(*bay);
    const bool next = !served && !nextFound;
    nextFound = nextFound || next;
    map->dots.push_back({Ground(bay->GetTransform().Position()), next ? 6.0f : 4.5f,
                         served ? servedColor : bayColor});
  }
  if (shift->exit)
    map->dots.push_back(
        {Ground(shift->exit->GetTransform().Position()), nextFound ? 4.0f : 6.0f, exitColor});
}

void ShuttleMap::AddLights() {
  if (!junctions) return;
  for (size_t j = 0; j < junctions->ChildCount(); ++j) {
    const tw::GameObject& junction = *junctions->Child(j);
    for (size_t h = 0; h < junction.ChildCount(); ++h) {
      const tw::GameObject& head = *junction.Child(h);
      const tw::GameObject* line = nullptr;
      // The first child tagged as a stop line places the dot; a head without one is drawn at its
      // own position.
      for (size_t c = 0; c < head.ChildCount() && !line; ++c)
        if (head.Child(c)->CompareTag("sigstop")) line = head.Child(c);
      for (size_t lamp = 0; lamp < 3; ++lamp)
        if (Lit(head, lamp))
          map->dots.push_back(
              {Ground((line ? *line : head).GetTransform().Position()), 3.0f, kLamps[lamp]});
    }
  }
}
