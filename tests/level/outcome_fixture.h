/*
 * Builds a canvas of inactive dialogs, a panel of labels and a Gameplay object with a TimeerScript
 * and a GameCompleteScript, and wires the second to all the others by pointer. Statics are reset
 * and the mode and level stored before either component exists. A test then drives the outcome and
 * reads back dialogs, label texts and preferences. Lookups go by path below Canvas, so a name
 * passed to a helper must match the one given at creation.
 */
#pragma once
// A level's outcome behaviour on a code-built scene: every dialog and label it drives, and the
// countdown it reads the flight time from.

#include <functional>
#include <string>

#include "level/air_craft_working.h"
#include "level/game_complete_script.h"
#include "level/timeer_script.h"
#include "platform/core/engine_host.h"
#include "state/constants.h"
#include "state/progress_keys.h"

struct OutcomeFixture {
  // `before` runs first, for a scene the level is to be built into.
  OutcomeFixture(int mode, int levelno, const std::function<void(tw::EngineHost&)>& before = {}) {
    if (before) before(engine);
    // These statics keep their values from one test to the next in the same process, so each
    // fixture clears them.
    Constants::gameOver = false;
    Constants::starttime = false;
    AirCraftWorking::TotalLevelCash = 0;
    prefs().SetInt(keys::kMode, mode);
    prefs().SetInt(keys::kLevelNo, levelno);
    tw::GameObject& canvas = engine.CreateObject("Canvas");
    // The dialogs are created before Dialog looks them up below, and inactive, so one that shows
    // later was opened by the code under test.
    for (const char* name : {"LevelComplete", "LevelFail", "TimeUp", "RateUs", "Crashed",
                             "Congrats", "ClassicUnlocked"})
      engine.CreateObject(name, &canvas).SetActive(false);
    // The panel has to exist before the first Label call, which creates its text object as a child
    // of it.
    panel = &engine.CreateObject("Panel", &canvas);
    tw::GameObject& gameplay = engine.CreateObject("Gameplay");
    timer = &gameplay.AddComponent<TimeerScript>();
    timer->SetEnabled(false);  // counted by hand where a test needs it
    outcome = &gameplay.AddComponent<GameCompleteScript>();
    outcome->LevelCompDialog = Dialog("LevelComplete");
    outcome->LevelFailDialog = Dialog("LevelFail");
    outcome->TimeUpDialog = Dialog("TimeUp");
    outcome->RateUsDialoge = Dialog("RateUs");
    outcome->CrashedDialoge = Dialog("Crashed");
    outcome->CongratsDialoge = Dialog("Congrats");
    outcome->ClassicModeUnlocked = Dialog("ClassicUnlocked");
    outcome->totalCash = &Label("TotalCash");
    outcome->levelCash = &Label("LevelCash");
    outcome->Rank = &Label("Rank");
    outcome->congratsText = &Label("CongratsRank");
    outcome->flightTime = &Label("FlightTime");
    outcome->planeUiControls = panel;
    outcome->totalRanks = {"Cadet", "Pilot", "Flight Officer", "Captain", "Major", "Ace"};
    outcome->timer = timer;
  }

  tw::Prefs& prefs() { return engine.GetPrefs(); }
  int Pref(const std::string& key) { return prefs().GetInt(key); }
  tw::GameObject* Dialog(const char* name) { return engine.Find(std::string("Canvas/") + name); }
  bool Showing(const char* name) { return Dialog(name)->ActiveSelf(); }
  // Creates a new object at each call, so it is called once per name; Text reads the label back.
  tw::Text& Label(const char* name) {
    return engine.CreateObject(name, panel).AddComponent<tw::Text>();
  }
  std::string Text(const char* name) {
    return engine.Find(std::string("Canvas/Panel/") + name)->GetComponent<tw::Text>()->text;
  }

  tw::EngineHost engine;
  // These pointers refer to objects inside the engine and are valid only while it lives.
  tw::GameObject* panel;
  TimeerScript* timer;
  GameCompleteScript* outcome;
};
