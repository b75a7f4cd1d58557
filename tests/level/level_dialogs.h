#pragma once
// A level's canvas (panel and dialogs), its Gameplay object (control panel and outcome) and the
// sound board, built from the shipped templates the way a level scene builds them, with the
// Challenge countdown attached but switched off: a test counts it by hand or switches it on.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/game_types.h"
#include "controls/game_control.h"
#include "level/air_craft_working.h"
#include "level/game_complete_script.h"
#include "level/timeer_script.h"
#include "platform/core/engine_host.h"
#include "platform/core/scene_loader.h"
#include "platform/ui/ui.h"
#include "state/constants.h"
#include "state/progress_keys.h"

struct LevelDialogs {
  // `before` runs first, for a scene the level is to be built into.
  LevelDialogs(int mode, int levelno, const std::function<void(tw::EngineHost&)>& before = {}) {
    RegisterGameTypes();
    if (before) before(engine);
    Constants::gameOver = false;
    Constants::starttime = false;
    AirCraftWorking::TotalLevelCash = 0;
    prefs().SetInt(keys::kMode, mode);
    prefs().SetInt(keys::kLevelNo, levelno);
    const tw::LoadResult loaded = tw::StageScene(engine, nlohmann::json::parse(kScene),
                                                 "level_dialogs", TILTWING_ASSETS_DIR "/templates");
    for (const std::string& error : loaded.errors) ADD_FAILURE() << error;
    for (const auto& root : engine.Staged())
      if (auto* countdown = root->GetComponent<TimeerScript>()) countdown->SetEnabled(false);
    engine.CommitStaged();
    panel = engine.Find("Canvas/Panel");
    gameplay = engine.Find("Gameplay");
    timer = gameplay->GetComponent<TimeerScript>();
    outcome = gameplay->GetComponent<GameCompleteScript>();
    control = gameplay->GetComponent<GameControl>();
  }

  tw::Prefs& prefs() { return engine.GetPrefs(); }
  int Pref(const std::string& key) { return prefs().GetInt(key); }
  // `path` below the canvas: "PauseDialog", "Panel/Steer".
  tw::GameObject* Dialog(const std::string& path) { return engine.Find("Canvas/" + path); }
  bool Showing(const std::string& path) { return Dialog(path)->ActiveSelf(); }
  std::string Text(const std::string& path) { return Dialog(path)->GetComponent<tw::Text>()->text; }

  // A level scene's own objects, as challenge_level.json has them, and the camera and the lessons
  // the canvas's buttons work (idle here).
  static constexpr const char* kScene = R"({"objects": [
    {"template": "sound_board"},
    {"template": "level_gameplay",
     "set": {".": {"GameCompleteScript": {"timer": "."}}},
     "components": [{"type": "TimeerScript", "time": "Canvas/Panel/Timer",
                     "controls": "Canvas/Panel", "levelMin": [3], "levelSec": [0]}]},
    {"template": "level_canvas"},
    {"name": "Main Camera", "components": [{"type": "FollowCamera"}]},
    {"name": "Levels", "children": [
      {"name": "Training", "active": false, "components": [{"type": "LevelManager"}]}]}]})";

  tw::EngineHost engine;
  tw::GameObject* panel;
  tw::GameObject* gameplay;
  TimeerScript* timer;
  GameCompleteScript* outcome;
  GameControl* control;
};
