#pragma once
// Scene data (JSON) to scene objects. See docs/scene-data.md for the format.
//
// A scene is built into the engine's staging area: objects first, then every field (so fields
// may point forward), with all errors collected. On success the caller commits the staged scene;
// on any error nothing is left behind and each error names the file, the object path and the
// field.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tw {

class EngineHost;

struct LoadResult {
  bool ok = false;
  std::vector<std::string> errors;  // "assets/scenes/level.json: Canvas/Counter: Text.size: ..."
};

// Builds the scene in `file` (a path) into engine.Staged(); templates come from `templatesDir`.
LoadResult StageSceneFile(EngineHost& engine, const std::string& file,
                          const std::string& templatesDir);
// The same for data already in memory; `source` names it in errors.
LoadResult StageScene(EngineHost& engine, const nlohmann::json& scene, const std::string& source,
                      const std::string& templatesDir);

// Reads a JSON file; on failure returns false with "FILE: parse error at line L, column C: ...".
bool ReadJsonFile(const std::string& file, nlohmann::json& out, std::string& error);

}  // namespace tw
