#include "platform/ui/backend/ui_widgets.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>

#include "platform/core/engine_host.h"
#include "platform/ui/dialog.h"
#include "platform/ui/ui_layout.h"
#include "ui_widgets_fixture.h"

namespace {

using tw::GameObject;

// Dear ImGui with no window and no GL: a built font atlas is all NewFrame needs, and Render only
// fills draw lists.
struct HeadlessImGui {
  HeadlessImGui() : context(ImGui::CreateContext()) {
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1280, 720);
    io.DeltaTime = 1.0f / 60.0f;
    font = io.Fonts->AddFontDefault();
    unsigned char* pixels;
    int width, height;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  }
  ~HeadlessImGui() { ImGui::DestroyContext(context); }
  ImGuiContext* context;
  ImFont* font;
};

// The window's UI frame with the pointer placed by hand.
struct Pointer : HeadlessImGui {
  tw::EngineHost engine;
  tw::UiWidgets widgets{font};
  GameObject& canvas = engine.CreateObject("Canvas");
  bool warm = false;
  double now = 10.0;  // seconds, a frame's worth more each frame

  // One UI frame with the pointer at `at` (screen pixels), its button `down`. A press comes
  // between frames, as the window reads its events after drawing one.
  void Frame(glm::vec2 at, bool down) {
    // ImGui finds the window under the pointer among the last frame's: the first one is idle.
    if (!warm) {
      warm = true;
      Frame({-1, -1}, false);
    }
    ImGuiIO& io = ImGui::GetIO();
    if (down && !io.MouseDown[0]) widgets.PointerDown(now - 0.005);
    io.MousePos = ImVec2(at.x, at.y);
    io.MouseDown[0] = down;
    ImGui::NewFrame();
    widgets.Run(engine, false, now);
    ImGui::Render();
    now += 1.0 / 60.0;
  }
  glm::vec2 On(const GameObject& object) {
    std::vector<tw::UiItem> items;
    tw::LayoutUi(engine, {1280, 720}, items);
    for (const tw::UiItem& item : items)
      if (item.object == &object) return 0.5f * (item.min + item.max);
    ADD_FAILURE() << object.Name() << " is not laid out";
    return {};
  }
  // A click: pressed on one frame, released on the next.
  void Click(glm::vec2 at) {
    Frame(at, true);
    Frame(at, false);
  }
};

PressCounter& CountPresses(tw::Button& button) {
  PressCounter& counter = AddCounter(button.Object());
  button.press.push_back(Bind(button.Object(), "Down"));
  button.release.push_back(Bind(button.Object(), "Up"));
  return counter;
}

TEST(UiPointer, PressesOnTheDownFrameAndReleasesOnTheUpFrame) {
  Pointer p;
  tw::Button& button = AddButton(p.engine, "Ok", {640, 360}, &p.canvas);
  PressCounter& count = CountPresses(button);
  const glm::vec2 at = p.On(button.Object());
  p.Frame(at, false);
  EXPECT_TRUE(p.widgets.PointerOnWidget());
  EXPECT_EQ(count.downs, 0);
  p.Frame(at, true);
  EXPECT_EQ(count.downs, 1);
  p.Frame(at, true);  // held
  EXPECT_EQ(count.downs, 1);
  EXPECT_EQ(count.ups, 0);
  p.Frame(at, false);
  EXPECT_EQ(count.ups, 1);
  p.Click({10, 10});  // on no widget
  EXPECT_FALSE(p.widgets.PointerOnWidget());
  EXPECT_EQ(count.downs, 1);
}

TEST(UiPointer, TheTopmostWidgetTakesItAndADialogsPanelShieldsWhatLiesUnder) {
  for (const char* over : {"button", "panel", "hidden panel"}) {
    SCOPED_TRACE(over);
    Pointer p;
    PressCounter& under = CountPresses(AddButton(p.engine, "Under", {640, 360}, &p.canvas));
    PressCounter* top = nullptr;
    if (std::string(over) == "button")
      top = &CountPresses(AddButton(p.engine, "Over", {640, 360}, &p.canvas));
    else
      AddPanel(p.engine, "Dialog", &p.canvas).SetActive(std::string(over) == "panel");
    p.Click(p.On(*p.canvas.Find("Under")));
    EXPECT_TRUE(p.widgets.PointerOnWidget());
    EXPECT_EQ(under.downs, std::string(over) == "hidden panel" ? 1 : 0);
    if (top) {
      EXPECT_EQ(top->downs, 1);
    }
  }
}

TEST(UiPointer, APressThatClosesItsDialogDoesNotReachTheButtonUnder) {
  Pointer p;
  PressCounter& under = CountPresses(AddButton(p.engine, "Under", {640, 360}, &p.canvas));
  GameObject& dialog = AddPanel(p.engine, "Dialog", &p.canvas);
  tw::Button& close = AddButton(p.engine, "Close", {640, 360}, &dialog);
  close.press.push_back(Hide(dialog));
  p.Click(p.On(close.Object()));
  EXPECT_FALSE(dialog.ActiveSelf());
  EXPECT_EQ(under.downs, 0);
  p.Click(p.On(*p.canvas.Find("Under")));
  EXPECT_EQ(under.downs, 1);
}

// The dialog drawn last is waiting its turn behind the one that opened first: the pointer
// reaches the one in front, through the spot where the waiting one would lie over it.
TEST(UiPointer, ADialogWaitingItsTurnTakesNoPress) {
  Pointer p;
  PressCounter* counts[2];
  for (int i = 0; i < 2; ++i) {
    GameObject& dialog = AddPanel(p.engine, i == 0 ? "First" : "Second", &p.canvas);
    dialog.AddComponent<tw::Dialog>();
    counts[i] = &CountPresses(AddButton(p.engine, "Ok", {640, 360}, &dialog));
  }
  p.Click({640, 360});
  EXPECT_EQ(counts[0]->downs, 1);
  EXPECT_EQ(counts[1]->downs, 0);
}

TEST(UiPointer, DraggingASliderFollowsThePointerAlongIt) {
  Pointer p;
  GameObject& o = AddRect(p.engine, "Throttle", {640, 360}, {400, 40}, &p.canvas);
  auto& slider = o.AddComponent<tw::Slider>();
  slider.minValue = -1.0f;
  slider.maxValue = 1.0f;
  const glm::vec2 mid = p.On(o);
  p.Frame(mid + glm::vec2(-100, 0), true);  // a quarter of the way along
  EXPECT_NEAR(slider.Value(), -0.5f, 0.01f);
  p.Frame(mid + glm::vec2(100, 30), true);  // off the slider, still held
  EXPECT_NEAR(slider.Value(), 0.5f, 0.01f);
  p.Frame(mid + glm::vec2(400, 0), true);  // past its end
  EXPECT_EQ(slider.Value(), 1.0f);
  p.Frame(mid, false);
  p.Frame(mid + glm::vec2(-150, 0), false);  // moved with the button up
  EXPECT_EQ(slider.Value(), 1.0f);
}

// The throttle lever clicks into hold when a finger lets go of it near its middle, and stays
// where it was let go further out.
TEST(UiPointer, ALeverLetGoNearItsNotchClicksIntoIt) {
  for (float letGoAt : {0.1f, -0.1f, 0.3f}) {
    SCOPED_TRACE(letGoAt);
    Pointer p;
    GameObject& o = AddRect(p.engine, "Throttle", {640, 360}, {40, 400}, &p.canvas);
    auto& slider = o.AddComponent<tw::Slider>();
    slider.minValue = -1.0f;
    slider.snapWithin = 0.15f;
    const glm::vec2 at = p.On(o) - glm::vec2(0, letGoAt * 200.0f);  // screen y runs down
    p.Frame(at, true);
    EXPECT_NEAR(slider.Value(), letGoAt, 0.01f);
    p.Frame(at, false);
    EXPECT_NEAR(slider.Value(), std::abs(letGoAt) <= 0.15f ? 0.0f : letGoAt, 0.01f);
  }
}

// A click that began before a dialog came up (during a scene load) does not press its button,
// nor release it; the next click does.
TEST(UiPointer, APressThatBeganBeforeItsDialogCameUpPressesNothing) {
  Pointer p;
  GameObject& dialog = AddPanel(p.engine, "Objective", &p.canvas);
  PressCounter& ok = CountPresses(AddButton(p.engine, "Ok", {640, 360}, &dialog));
  const glm::vec2 at = p.On(*p.canvas.Find("Objective/Ok"));
  dialog.SetActive(false);
  p.Frame(at, false);
  p.widgets.PointerDown(p.now);  // the press is read; the scene loads; then the dialog is up
  dialog.SetActive(true);
  ImGui::GetIO().MouseDown[0] = true;
  p.Frame(at, true);
  p.Frame(at, false);
  EXPECT_EQ(ok.downs, 0);
  EXPECT_EQ(ok.ups, 0);
  p.Click(at);
  EXPECT_EQ(ok.downs, 1);
  EXPECT_EQ(ok.ups, 1);
}

}  // namespace
