#include "platform/core/scene_manager.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine_host.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"

namespace tw {

// {"name": ..., "file": ...}: both required texts.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SceneEntry, name, file)

bool SceneManager::LoadBuildList(const std::string& assetsDir) {
  const std::string file = assetsDir + "/build.json";
  nlohmann::json data;
  std::string error;
  if (!ReadJsonFile(file, data, error)) {
    LogError(error);
    return false;
  }
  try {
    SetBuildList(data.at("scenes").get<std::vector<SceneEntry>>(), assetsDir);
  } catch (const nlohmann::json::exception& e) {
    // With JSON_DIAGNOSTICS the message carries the path of the bad value: "(/scenes/2/name)".
    LogError(file +
             ": expected {\"scenes\": [{\"name\": TEXT, \"file\": TEXT}, ...]}: " + e.what());
    return false;
  }
  return true;
}

void SceneManager::SetBuildList(std::vector<SceneEntry> scenes, std::string assetsDir) {
  scenes_ = std::move(scenes);
  assetsDir_ = std::move(assetsDir);
}

int SceneManager::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool SceneManager::LoadScene(std::string_view name) {
  int index = IndexOf(name);
  if (index < 0) {
    LogError("LoadScene: no scene named \"" + std::string(name) + "\" in the build list");
    return false;
  }
  pending_ = index;
  return true;
}

bool SceneManager::LoadScene(int index) {
  if (index < 0 || index >= static_cast<int>(scenes_.size())) {
    LogError("LoadScene: no scene at build index " + std::to_string(index) +
             " (the build list has " + std::to_string(scenes_.size()) + ")");
    return false;
  }
  pending_ = index;
  return true;
}

std::string SceneManager::ActiveName() const {
  return active_ >= 0 ? scenes_[active_].name : std::string();
}

bool SceneManager::LoadNow(EngineHost& engine, int index) {
  if (index < 0 || index >= static_cast<int>(scenes_.size())) {
    LogError("no scene at build index " + std::to_string(index));
    return false;
  }
  const SceneEntry& scene = scenes_[index];
  LoadResult result =
      StageSceneFile(engine, assetsDir_ + "/" + scene.file, assetsDir_ + "/templates");
  if (!result.ok) {
    for (const std::string& e : result.errors) LogError(e);
    LogError("scene \"" + scene.name + "\" was not loaded");
    return false;
  }
  active_ = index;
  engine.CommitStaged();
  return true;
}

void SceneManager::ApplyPending(EngineHost& engine) {
  if (pending_ < 0) return;
  int index = pending_;
  pending_ = -1;
  LoadNow(engine, index);
}

}  // namespace tw
