#pragma once
// Small helpers shared by the tests.

#include <string>
#include <vector>

#include "platform/core/engine_host.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"

// Collects debug-log lines for the life of the object, and keeps stderr quiet meanwhile.
class LogCapture {
 public:
  LogCapture() {
    tw::LogToStderr(false);
    id_ = tw::AddLogSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  ~LogCapture() {
    tw::RemoveLogSink(id_);
    tw::LogToStderr(true);
  }
  bool Contains(const std::string& text) const {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;

 private:
  int id_;
};

// Runs `seconds` of real time at 60 frames per second.
inline void RunSeconds(tw::EngineHost& engine, double seconds) {
  long frames = static_cast<long>(seconds * 60.0 + 0.5);
  for (long i = 0; i < frames; ++i) engine.Frame(1.0 / 60.0);
}

// Flat ground of mesh collider, `half` metres each way from (0, `height`, 0): wheels stand on it
// and rays meet it.
inline tw::GameObject& FlatGround(tw::EngineHost& engine, float half, float height = 0.0f) {
  tw::GameObject& ground = engine.CreateObject("ground");
  ground.SetActive(false);
  auto& g = ground.AddComponent<tw::Collider>();
  g.shape = tw::ColliderShape::Mesh;
  g.vertices = {
      {-half, height, -half}, {half, height, -half}, {half, height, half}, {-half, height, half}};
  g.triangles = {0, 2, 1, 0, 3, 2};
  ground.SetActive(true);
  return ground;
}
