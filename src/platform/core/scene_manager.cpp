/*
 * Turns load requests into scenes committed to the engine. A request checks its name or index
 * against the build list and records just the index; ApplyPending later takes that index and has
 * LoadNow stage the scene's file, then commit it if staging succeeded. The active and pending
 * indices are positions in the same list, with -1 for none.
 */
#include "platform/core/scene_manager.h"

#include "platform/core/engine_host.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"

namespace tw {

bool SceneManager::LoadBuildList(const std::string& assetsDir) {
  const std::string file = assetsDir + "/build.json";
  nlohmann::json data;
  std::string error;
  if (!ReadJsonFile(file, data, error)) {
    LogError(error);
    return false;
  }
  if (!data.is_object() || !data.contains("scenes") || !data["scenes"].is_array()) {
    LogError(file + ": expected {\"scenes\": [{\"name\": ..., \"file\": ...}, ...]}");
    return false;
  }
  // Collected in a local, so a bad entry leaves the build list as it was.
  std::vector<SceneEntry> scenes;
  for (const auto& s : data["scenes"]) {
    if (!s.is_object() || !s.contains("name") || !s.contains("file") || !s["name"].is_string() ||
        !s["file"].is_string()) {
      // Entries before this one were all added, so the size is this entry's zero-based position: a
      // bad third entry is reported as scene 2.
      LogError(file + ": scene " + std::to_string(scenes.size()) +
               " needs a \"name\" and a \"file\" text");
      return false;
    }
    scenes.push_back({s["name"].get<std::string>(), s["file"].get<std::string>()});
  }
  SetBuildList(std::move(scenes), assetsDir);
  return true;
}

void SceneManager::SetBuildList(std::vector<SceneEntry> scenes, std::string assetsDir) {
  scenes_ = std::move(scenes);
  assetsDir_ = std::move(assetsDir);
}

int SceneManager::IndexOf(std::string_view name) const {
  // The first match wins, so a later entry with the same name can be reached by index only.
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
  // A second request before ApplyPending replaces the first; requests do not queue.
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
  // Set before the commit, so code that asks for the active scene while CommitStaged runs gets the
  // new one.
  active_ = index;
  engine.CommitStaged();
  return true;
}

void SceneManager::ApplyPending(EngineHost& engine) {
  if (pending_ < 0) return;
  int index = pending_;
  // Cleared before loading: a request made during LoadNow stays for the next ApplyPending, and a
  // load that fails is not tried again.
  pending_ = -1;
  LoadNow(engine, index);
}

}  // namespace tw
