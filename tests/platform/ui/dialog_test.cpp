#include "platform/ui/dialog.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/dialog_turns.h"
#include "platform/core/engine_host.h"
#include "platform/ui/ui_focus.h"
#include "platform/ui/ui_layout.h"
#include "test_support.h"
#include "ui_widgets_fixture.h"

namespace {

using tw::GameObject;

// Steps on named dialogs, one word each: "A" opens A, "^P" opens P on top, "-A" closes A, "!A"
// answers A by leaving the scene, "forget" forgets the answers. Then the dialog in front and
// whether a scene load waits.
struct TurnCase {
  const char* name;
  const char* steps;
  const char* front;  // "" for none
  bool holdsLoad;
};

TEST(DialogTurns, OneDialogAtATimeAndLeavingWaitsForThoseBehind) {
  const TurnCase cases[] = {
      {"none open", "", "", false},
      {"the first to open is in front", "A B C", "A", false},
      {"the next one's turn when it closes", "A B C -A", "B", false},
      {"opened on top covers what is up", "A B ^P", "P", false},
      {"what it covered is back when it closes", "A B ^P -P", "A", false},
      {"the latest opened on top is in front", "A ^P ^S", "S", false},
      {"a dialog opened after one on top still waits for it", "^P A", "P", false},
      {"answered with another behind: it steps aside and the load waits", "A B !A", "B", true},
      {"the load goes once those behind have closed", "A B C !A -B -C", "", false},
      {"answered with none behind: nothing waits", "A !A", "", false},
      {"leaving from on top does not wait for what it covers", "A ^P !P", "A", false},
      {"a waiting dialog answered (by a script): none opened after it", "A B !B", "A", false},
      {"the answers forgotten: the dialog is back", "A B !A forget", "A", false},
  };
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.name);
    tw::EngineHost engine;
    tw::DialogTurns turns;
    std::map<std::string, GameObject*> dialogs;
    auto named = [&](const std::string& name) -> GameObject& {
      GameObject*& o = dialogs[name];
      if (!o) o = &engine.CreateObject(name);
      return *o;
    };
    std::istringstream steps(c.steps);
    for (std::string step; steps >> step;) {
      if (step == "forget")
        turns.ForgetAnswers();
      else if (step[0] == '^')
        turns.Open(named(step.substr(1)), true);
      else if (step[0] == '-')
        turns.Close(named(step.substr(1)));
      else if (step[0] == '!')
        turns.AnsweredByLeaving(named(step.substr(1)));
      else
        turns.Open(named(step), false);
    }
    const GameObject* front = turns.Front();
    EXPECT_EQ(front ? front->Name() : "", c.front);
    EXPECT_EQ(turns.HoldsLoad(), c.holdsLoad);
  }
}

constexpr glm::vec2 kWindow{1280.0f, 720.0f};

// A level's screen: a hint with a button of its own, a HUD button, and two dialogs on the same
// spot, each a panel with a button, the result opening before the prompt.
struct Screen {
  tw::EngineHost engine;
  GameObject& canvas = engine.CreateObject("Canvas");
  GameObject& hint = AddRect(engine, "Hint", {640, 650}, {700, 100}, &canvas);
  tw::Button& gotIt = AddButton(engine, "GotIt", {640, 650}, &hint);
  tw::Button& pause = AddButton(engine, "Pause", {1200, 650}, &canvas);
  GameObject& result = Dialog("Result");
  GameObject& prompt = Dialog("Prompt");

  Screen() {
    hint.AddComponent<tw::Hint>();
    result.SetActive(false);
    prompt.SetActive(false);
  }
  GameObject& Dialog(const char* name) {
    GameObject& panel = AddRect(engine, name, {640, 360}, {700, 400}, &canvas);
    panel.AddComponent<tw::Image>();
    panel.AddComponent<tw::Dialog>();
    AddButton(engine, (std::string(name) + "Ok").c_str(), {350, 100}, &panel);
    return panel;
  }
  std::vector<std::string> LaidOutButtons() {
    std::vector<tw::UiItem> items;
    tw::LayoutUi(engine, kWindow, items);
    std::vector<std::string> names;
    for (const tw::UiItem& item : items)
      if (item.object->GetComponent<tw::Button>()) names.push_back(item.object->Name());
    return names;
  }
  std::vector<std::string> Reachable() {
    std::vector<tw::UiItem> items;
    tw::LayoutUi(engine, kWindow, items);
    tw::UiFocus focus;
    focus.Update(items, kWindow, false, 0.0);
    std::vector<std::string> names;
    for (const tw::UiItem& item : focus.Reachable()) names.push_back(item.object->Name());
    return names;
  }
};

using Names = std::vector<std::string>;

// What is not laid out is neither drawn nor reached: the pointer and the focus keys both work on
// the layout.
TEST(Dialogs, OnlyTheOneInFrontIsLaidOutAndHintsGiveWayToIt) {
  Screen s;
  EXPECT_EQ(s.LaidOutButtons(), (Names{"GotIt", "Pause"}));
  s.result.SetActive(true);
  s.prompt.SetActive(true);
  EXPECT_EQ(s.LaidOutButtons(), (Names{"Pause", "ResultOk"}));
  EXPECT_EQ(s.Reachable(), (Names{"ResultOk"}));
  EXPECT_TRUE(s.hint.ActiveInHierarchy());
  EXPECT_FALSE(tw::ShownToPlayer(s.gotIt.Object()));
  EXPECT_FALSE(tw::ShownToPlayer(*s.prompt.Find("PromptOk")));
  s.result.SetActive(false);
  EXPECT_EQ(s.Reachable(), (Names{"PromptOk"}));
  s.prompt.SetActive(false);
  EXPECT_EQ(s.LaidOutButtons(), (Names{"GotIt", "Pause"}));
  EXPECT_TRUE(tw::ShownToPlayer(s.gotIt.Object()));
}

// A dialog inside another is part of it: it takes no turn of its own and shows with it.
TEST(Dialogs, ADialogInsideAnotherShowsWithIt) {
  Screen s;
  GameObject& inner = AddRect(s.engine, "Inner", {0, 0}, {100, 100}, &s.result);
  inner.AddComponent<tw::Dialog>();
  AddButton(s.engine, "InnerOk", {50, 50}, &inner);
  s.result.SetActive(true);
  EXPECT_EQ(s.engine.Dialogs().Front(), &s.result);
  EXPECT_TRUE(tw::ShownToPlayer(*inner.Find("InnerOk")));
}

// Asks for a scene load, as a result dialog's next-level button does.
class SceneLeaver : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<SceneLeaver>& t) {
    t.Operation("Leave", &SceneLeaver::Leave);
  }
  void Leave() { GetEngine().Scenes().LoadScene("Next"); }
};

TEST(Dialogs, ALoadAskedFromTheDialogInFrontWaitsForThoseBehindIt) {
  LogCapture log;  // the scene to load has no file: its load fails, and the scene stays
  tw::TypeRegistry::Global().Register<SceneLeaver>("SceneLeaver");
  const tw::ComponentType* type = tw::TypeRegistry::Global().Find("SceneLeaver");
  Screen s;
  s.engine.Scenes().SetBuildList({{"Next", "no_such_scene.json"}}, "/nonexistent");
  auto& leaver = s.canvas.AddComponent<SceneLeaver>();
  tw::Button& next = *s.result.Find("ResultOk")->GetComponent<tw::Button>();
  next.press.push_back(
      tw::Binding{&leaver.Object(), type, type->FindOperation("Leave"), std::monostate{}, "Leave"});
  s.result.SetActive(true);
  s.prompt.SetActive(true);
  next.Press();
  const double gameTime = s.engine.GetTime().time;
  for (int i = 0; i < 3; ++i) s.engine.Frame(1.0 / 60);
  EXPECT_TRUE(s.engine.Scenes().HasPendingLoad());
  EXPECT_EQ(s.engine.GetTime().time, gameTime);  // the scene being left stands still meanwhile
  EXPECT_EQ(s.Reachable(), (Names{"PromptOk"}));
  s.prompt.SetActive(false);
  s.engine.Frame(1.0 / 60);
  EXPECT_FALSE(s.engine.Scenes().HasPendingLoad());
  EXPECT_TRUE(log.Contains("scene \"Next\" was not loaded"));
  // The load failed and the scene stays: the result it answered is on screen again.
  EXPECT_EQ(s.Reachable(), (Names{"ResultOk"}));
}

}  // namespace
