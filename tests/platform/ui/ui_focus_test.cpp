#include "platform/ui/ui_focus.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine_host.h"
#include "platform/core/game_object.h"
#include "platform/input/action_controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_rect.h"
#include "ui_widgets_fixture.h"

namespace {

using tw::FocusCommand;
using tw::GameObject;

constexpr glm::vec2 kWindow{1280.0f, 720.0f};

// The UI as the window lays it out each frame.
struct Screen {
  tw::EngineHost engine;
  tw::UiFocus focus;
  GameObject& canvas = engine.CreateObject("Canvas");
  double now = 100.0;  // seconds

  void Update() {
    std::vector<tw::UiItem> items;
    tw::LayoutUi(engine, kWindow, items);
    focus.Update(items, kWindow, engine.GetTime().timeScale > 0.0, now);
  }
  // A key a second after the last: well after any dialog came up.
  void Apply(FocusCommand command) {
    now += 1.0;
    ApplyNow(command);
  }
  void ApplyNow(FocusCommand command) {
    Update();
    focus.Apply(command);
    Update();
  }
  std::vector<std::string> Reachable() {
    Update();
    std::vector<std::string> names;
    for (const tw::UiItem& item : focus.Reachable()) names.push_back(item.object->Name());
    return names;
  }
  std::string Focused() const {
    return focus.Focused() ? focus.Focused()->Name() : std::string("(none)");
  }
  GameObject& Find(const char* path) const { return *canvas.Find(path); }
};

using Names = std::vector<std::string>;

// A HUD of loose buttons, a pause dialog and a result dialog drawn over it: the keys reach the
// topmost dialog that has buttons to offer, else the loose buttons.
TEST(UiFocus, ReachesTheButtonsOfTheTopmostDialogOnly) {
  struct Case {
    const char* name;
    void (*change)(Screen&);
    Names reachable;
  };
  const Case cases[] = {
      {"the loose buttons, neither dialog open",
       [](Screen& s) {
         s.Find("Pause").SetActive(false);
         s.Find("Result").SetActive(false);
       },
       {"Horn", "Menu"}},
      {"switched off, hidden and off-screen buttons are left out",
       [](Screen& s) {
         s.Find("Pause").SetActive(false);
         s.Find("Result").SetActive(false);
         s.Find("Horn").GetComponent<tw::Button>()->interactable = false;
         s.Find("Menu").SetActive(false);
         s.Find("Far").GetTransform().SetLocalPosition({1180, 360, 0});  // back on screen
       },
       {"Far"}},
      {"the pause dialog over the HUD",
       [](Screen& s) { s.Find("Result").SetActive(false); },
       {"Resume", "Restart", "Quit"}},
      {"the result dialog drawn after the pause dialog", [](Screen&) {}, {"Next", "Again"}},
      {"a dialog with nothing to press does not hold the keys",
       [](Screen& s) {
         s.Find("Result/Buttons/Next").GetComponent<tw::Button>()->interactable = false;
         s.Find("Result/Buttons/Again").SetActive(false);
       },
       {"Resume", "Restart", "Quit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s;
    AddButton(s.engine, "Horn", {150, 60}, &s.canvas);
    AddButton(s.engine, "Far", {1500, 360}, &s.canvas);  // beyond the right edge
    AddButton(s.engine, "Menu", {1130, 660}, &s.canvas);
    GameObject& pause = AddPanel(s.engine, "Pause", &s.canvas);
    AddButton(s.engine, "Resume", {640, 460}, &pause);
    AddButton(s.engine, "Restart", {640, 360}, &pause);
    AddButton(s.engine, "Quit", {640, 260}, &pause);
    GameObject& result = AddPanel(s.engine, "Result", &s.canvas);
    // Below a plain object inside the panel: still the result dialog's.
    GameObject& row = s.engine.CreateObject("Buttons", &result);
    AddButton(s.engine, "Next", {540, 200}, &row);
    AddButton(s.engine, "Again", {740, 200}, &row);
    c.change(s);
    EXPECT_EQ(s.Reachable(), c.reachable);
  }
}

// The first key focuses the first button and does nothing else; Tab and Shift+Tab go round in
// draw order.
TEST(UiFocus, NextAndPreviousGoRoundInDrawOrder) {
  struct Case {
    std::vector<FocusCommand> commands;
    const char* focused;
  };
  using enum FocusCommand;
  const Case cases[] = {
      {{}, "(none)"},
      {{Next}, "A"},
      {{Previous}, "A"},
      {{Press}, "A"},
      {{Right}, "A"},
      {{Next, Next}, "B"},
      {{Next, Next, Next, Next}, "A"},
      {{Next, Previous}, "C"},
      {{Next, Previous, Previous}, "B"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE("case " + std::to_string(i));
    Screen s;
    tw::Button& a = AddButton(s.engine, "A", {640, 500}, &s.canvas);
    AddButton(s.engine, "B", {640, 400}, &s.canvas);
    AddButton(s.engine, "C", {640, 300}, &s.canvas);
    PressCounter& counter = AddCounter(s.canvas);
    a.press = {Bind(s.canvas, "Down")};
    for (FocusCommand command : c.commands) s.Apply(command);
    EXPECT_EQ(s.Focused(), c.focused);
    EXPECT_EQ(counter.downs, 0);
  }
}

// A menu of a column, a row and a corner button (reference units, y up):
//        Play
//        Garage
//   Easy  Hard
//                         Back
TEST(UiFocus, ArrowsGoToTheNearestButtonThatWay) {
  struct Case {
    const char* from;
    FocusCommand move;
    const char* to;
  };
  using enum FocusCommand;
  const Case cases[] = {
      {"Play", Down, "Garage"}, {"Garage", Down, "Easy"},  // both below: the first drawn
      {"Garage", Up, "Play"},   {"Play", Up, "Play"},      // nothing above: it stays
      {"Easy", Right, "Hard"},  // not Garage: it overlaps Easy's column, so it is above
      {"Hard", Left, "Easy"},   {"Easy", Left, "Easy"},
      {"Hard", Right, "Back"},  // further below than to the right, but the only one that side
      {"Hard", Down, "Back"},   {"Back", Up, "Hard"},
      {"Back", Left, "Easy"},   {"Hard", Up, "Garage"},
      {"Play", Right, "Back"},  // as from a menu's big button to a row it does not line up with
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    Screen s;
    AddButton(s.engine, "Play", {640, 560}, &s.canvas);
    AddButton(s.engine, "Garage", {640, 470}, &s.canvas);
    AddButton(s.engine, "Easy", {530, 380}, &s.canvas);
    AddButton(s.engine, "Hard", {750, 380}, &s.canvas);
    AddButton(s.engine, "Back", {1130, 80}, &s.canvas);
    s.Apply(Next);
    while (s.Focused() != c.from) s.Apply(Next);
    s.Apply(c.move);
    EXPECT_EQ(s.Focused(), c.to);
  }
}

// A menu starts on its main button: one press of Return takes the player on, also after the
// pointer was used. Without a marked button nothing is focused until a key is used.
TEST(UiFocus, AScreenStartsOnTheButtonMarkedToBeFocusedFirst) {
  for (const bool marked : {true, false}) {
    SCOPED_TRACE(marked ? "marked" : "none marked");
    Screen s;
    AddButton(s.engine, "MoreGames", {225, 56}, &s.canvas);
    tw::Button& play = AddButton(s.engine, "Play", {640, 185}, &s.canvas);
    PressCounter& counter = AddCounter(s.canvas);
    play.press = {Bind(s.canvas, "Down")};
    play.focusFirst = marked;
    s.Update();
    EXPECT_EQ(s.Focused(), marked ? "Play" : "(none)");
    s.focus.Clear();  // a click elsewhere
    s.Apply(FocusCommand::Press);
    EXPECT_EQ(counter.downs, marked ? 1 : 0);
  }
}

// Enter down presses, Enter up releases, as a mouse click does; a second press key while one is
// held does not press again.
TEST(UiFocus, PressAndReleaseRunTheButtonsBindings) {
  Screen s;
  tw::Button& ok = AddButton(s.engine, "Ok", {640, 360}, &s.canvas);
  PressCounter& counter = AddCounter(s.canvas);
  ok.press = {Bind(s.canvas, "Down")};
  ok.release = {Bind(s.canvas, "Up")};

  s.Apply(FocusCommand::Release);  // a key up with nothing held
  s.Apply(FocusCommand::Press);    // focuses only
  EXPECT_EQ(counter.downs, 0);
  s.Apply(FocusCommand::Press);
  EXPECT_EQ(counter.downs, 1);
  EXPECT_TRUE(s.focus.HeldDown(ok.Object()));
  s.Apply(FocusCommand::Press);
  EXPECT_EQ(counter.downs, 1);
  s.Apply(FocusCommand::Release);
  EXPECT_EQ(counter.ups, 1);
  EXPECT_FALSE(s.focus.HeldDown(ok.Object()));
  s.Apply(FocusCommand::Release);
  EXPECT_EQ(counter.ups, 1);
}

// The focus goes when its button can no longer be reached, and the next key starts from the
// first button again. A dialog's OK that hides the dialog gets no release, as with the mouse;
// a mouse click clears the focus but a held key still releases its button.
TEST(UiFocus, FocusDropsWhenItsButtonCannotBeReached) {
  Screen s;
  AddButton(s.engine, "Horn", {150, 60}, &s.canvas);
  tw::Button& menu = AddButton(s.engine, "Menu", {1130, 660}, &s.canvas);
  GameObject& dialog = AddPanel(s.engine, "Dialog", &s.canvas);
  tw::Button& ok = AddButton(s.engine, "Ok", {640, 360}, &dialog);
  PressCounter& counter = AddCounter(s.canvas);
  ok.press = {Hide(dialog), Bind(s.canvas, "Down")};
  ok.release = {Bind(s.canvas, "Up")};
  menu.press = {Bind(s.canvas, "Down")};
  menu.release = {Bind(s.canvas, "Up")};

  s.Apply(FocusCommand::Next);
  ASSERT_EQ(s.Focused(), "Ok");
  s.Apply(FocusCommand::Press);
  s.Apply(FocusCommand::Release);
  EXPECT_EQ(counter.downs, 1);
  EXPECT_EQ(counter.ups, 0);
  EXPECT_EQ(s.Focused(), "(none)");
  s.Apply(FocusCommand::Next);
  EXPECT_EQ(s.Focused(), "Horn");

  s.Apply(FocusCommand::Next);
  menu.interactable = false;
  s.Update();
  EXPECT_EQ(s.Focused(), "(none)");
  menu.interactable = true;

  s.Apply(FocusCommand::Previous);
  s.Apply(FocusCommand::Previous);
  ASSERT_EQ(s.Focused(), "Menu");
  dialog.SetActive(true);  // a dialog opens over it, focused on its button
  s.Update();
  EXPECT_EQ(s.Focused(), "Ok");
  dialog.SetActive(false);

  s.Apply(FocusCommand::Previous);
  s.Apply(FocusCommand::Previous);
  ASSERT_EQ(s.Focused(), "Menu");
  s.Apply(FocusCommand::Press);
  s.focus.Clear();
  s.Apply(FocusCommand::Release);
  EXPECT_EQ(s.Focused(), "(none)");
  EXPECT_EQ(counter.downs, 2);
  EXPECT_EQ(counter.ups, 1);
}

// The flight's keys (arrows, Space, the D-pad, A) work the buttons in menus and in dialogs that
// freeze the game, and stay with the flight while it is under way, however the HUD is laid out.
// In flight no focus ring is drawn over the HUD's loose buttons either.
TEST(UiFocus, TakesTheFlightKeysUnlessAFlightIsUnderWay) {
  struct Case {
    const char* name;
    bool hudShown, leverWorkedByKeys, hudPanelShown, pauseShown;
    double timeScale;
    bool takesFlightKeys, ringShown;
  };
  const Case cases[] = {
      {"a menu: buttons, no flight controls", true, false, false, false, 1.0, true, true},
      {"flying: the throttle lever is worked by keys", true, true, false, false, 1.0, false, false},
      {"flying, with a panel of HUD buttons over the lever", true, true, true, false, 1.0, false,
       true},
      {"paused: the dialog freezes the game", true, true, false, true, 0.0, true, true},
      {"a result dialog before the game freezes", true, true, false, true, 1.0, false, true},
      {"no buttons at all", false, false, false, false, 0.0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s;
    s.engine.GetTime().timeScale = c.timeScale;
    GameObject& hud = s.engine.CreateObject("HUD", &s.canvas);
    AddButton(s.engine, "PauseButton", {1200, 660}, &hud);
    GameObject& lever = AddRect(s.engine, "Lever", {1200, 200}, {64, 300}, &hud);
    lever.AddComponent<tw::Slider>();
    if (c.leverWorkedByKeys) lever.AddComponent<tw::ActionSlider>().up = "throttleUp";
    GameObject& panel = AddRect(s.engine, "HornPanel", {640, 80}, {600, 120}, &hud);
    panel.AddComponent<tw::Image>();
    AddButton(s.engine, "Horn", {300, 60}, &panel);
    panel.SetActive(c.hudPanelShown);
    hud.SetActive(c.hudShown);
    GameObject& pause = AddPanel(s.engine, "Pause", &s.canvas);
    AddButton(s.engine, "Resume", {640, 360}, &pause);
    pause.SetActive(c.pauseShown);
    s.Update();
    EXPECT_EQ(s.focus.TakesFlightKeys(), c.takesFlightKeys);
    s.Apply(FocusCommand::Next);  // a key shows the focus where one may be drawn
    EXPECT_EQ(s.focus.Shown(), c.ringShown);
  }
}

// A pause dialog over a HUD button; each button counts its own presses on its own object.
struct PauseScreen : Screen {
  GameObject& dialog = AddPanel(engine, "Pause", &canvas);

  PauseScreen() {
    AddButton(engine, "PauseButton", {1200, 660}, &canvas);
    const std::pair<const char*, float> column[] = {
        {"Settings", 460.0f}, {"Resume", 360.0f}, {"Quit", 260.0f}};
    for (const auto& [name, y] : column) {
      tw::Button& b = AddButton(engine, name, {640, y}, &dialog);
      b.press = {Bind(b.Object(), "Down")};
      AddCounter(b.Object());
    }
    dialog.SetActive(false);
  }
  int Presses(const std::string& name) {
    return Find(("Pause/" + name).c_str()).GetComponent<PressCounter>()->downs;
  }
};

// A dialog opens with its default button focused (the one its Dialog names, else its first):
// one press answers it, also after a click, when the focus is not drawn until a key is used. The
// focus comes back to the default each time the dialog opens.
TEST(UiFocus, ADialogOpensOnItsDefaultButtonAndOnePressAnswersIt) {
  struct Case {
    const char* name;
    bool namesADefault;
    bool clickedBefore;
    const char* answered;
  };
  const Case cases[] = {
      {"its default", true, false, "Resume"},
      {"no default named: its first button", false, false, "Settings"},
      {"after a click", true, true, "Resume"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PauseScreen s;
    if (c.namesADefault)
      s.dialog.AddComponent<tw::Dialog>().defaultButton =
          s.Find("Pause/Resume").GetComponent<tw::Button>();
    s.Apply(FocusCommand::Next);  // the keyboard is in use: the HUD button shows the focus
    if (c.clickedBefore) s.focus.Clear();
    s.dialog.SetActive(true);
    s.Update();
    EXPECT_EQ(s.Focused(), c.answered);
    EXPECT_EQ(s.focus.Shown(), !c.clickedBefore);
    s.Apply(FocusCommand::Press);
    EXPECT_EQ(s.Presses(c.answered), 1);
    s.Apply(FocusCommand::Release);

    s.Apply(FocusCommand::Down);  // moved away, then the dialog closes and opens again
    s.dialog.SetActive(false);
    s.Update();
    s.dialog.SetActive(true);
    s.Update();
    EXPECT_EQ(s.Focused(), c.answered);
  }
}

// A question whose answer must be the player's own (the ads' consent) comes up with nothing
// focused: a key held or mashed from before answers nothing, the first key shows the focus on the
// first button, and only the press after that answers.
TEST(UiFocus, ADialogLeavingTheChoiceOpenFocusesNothingUntilAKeyIsUsed) {
  PauseScreen s;
  s.dialog.AddComponent<tw::Dialog>().leavesChoiceOpen = true;
  s.dialog.SetActive(true);
  s.Update();
  EXPECT_EQ(s.Focused(), "(none)");
  s.Apply(FocusCommand::Press);
  s.Apply(FocusCommand::Release);
  EXPECT_EQ(s.Presses("Settings"), 0);
  EXPECT_EQ(s.Focused(), "Settings");
  s.Apply(FocusCommand::Press);
  EXPECT_EQ(s.Presses("Settings"), 1);
}

// A press key answers a dialog only once the dialog has been at the front for its key delay
// (0.25 s unless its Dialog says otherwise; an objective asks 1 s): keys pressed while a level
// loaded, or twice for the dialog before, do not answer it unseen. The pointer is not held to the
// delay: only a press that began before the dialog came up is refused.
TEST(UiFocus, KeysAnswerADialogOnlyAfterItsKeyDelay) {
  struct Case {
    const char* name;
    float keyDelay;  // negative: no Dialog component
    double pressedAfter;
    bool answered;
  };
  const Case cases[] = {
      {"in the frame it comes up (keys mashed during a load)", 1.0f, 0.0, false},
      {"within its delay", 1.0f, 0.9, false},
      {"after its delay", 1.0f, 1.0, true},
      {"the default delay: too soon", -1.0f, 0.2, false},
      {"the default delay: in time", -1.0f, 0.3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PauseScreen s;
    if (c.keyDelay >= 0.0f) s.dialog.AddComponent<tw::Dialog>().keyDelay = c.keyDelay;
    s.dialog.SetActive(true);
    s.Update();
    s.now += c.pressedAfter;
    s.ApplyNow(FocusCommand::Press);
    EXPECT_EQ(s.Focused(), "Settings");
    EXPECT_EQ(s.Presses("Settings"), c.answered ? 1 : 0);
  }

  PauseScreen s;
  s.dialog.SetActive(true);
  s.Update();
  const tw::GameObject& resume = s.Find("Pause/Resume");
  EXPECT_FALSE(s.focus.TakesPointerPress(resume, s.now - 0.5));  // pressed during the load
  EXPECT_FALSE(s.focus.TakesPointerPress(resume, s.now));
  EXPECT_TRUE(s.focus.TakesPointerPress(resume, s.now + 0.01));
  EXPECT_TRUE(s.focus.TakesPointerPress(s.Find("PauseButton"), s.now - 0.5));  // not the dialog's
}

}  // namespace
