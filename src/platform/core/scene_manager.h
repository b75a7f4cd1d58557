#pragma once
// The build list of scenes and scene loading. A load asked for during a frame is applied at the
// end of that frame; the new scene replaces every object except those marked to survive loads.

#include <string>
#include <string_view>
#include <vector>

namespace tw {

class EngineHost;

struct SceneEntry {
  std::string name;
  std::string file;  // relative to the assets folder
};

class SceneManager {
 public:
  // Reads "<assets>/build.json". False on errors, which are logged.
  bool LoadBuildList(const std::string& assetsDir);
  void SetBuildList(std::vector<SceneEntry> scenes, std::string assetsDir);
  const std::vector<SceneEntry>& BuildList() const { return scenes_; }
  const std::string& AssetsDir() const { return assetsDir_; }
  int IndexOf(std::string_view name) const;  // -1 when unknown

  // Requests a load at the end of the frame. An unknown name or index is logged and loads nothing.
  bool LoadScene(std::string_view name);
  bool LoadScene(int index);
  bool HasPendingLoad() const { return pending_ >= 0; }

  int ActiveIndex() const { return active_; }  // -1 before the first load
  std::string ActiveName() const;

  // Loads now; false when the scene's data has errors (logged), leaving the current scene.
  bool LoadNow(EngineHost& engine, int index);
  void ApplyPending(EngineHost& engine);

 private:
  std::vector<SceneEntry> scenes_;
  std::string assetsDir_;
  int active_ = -1;
  int pending_ = -1;
};

}  // namespace tw
