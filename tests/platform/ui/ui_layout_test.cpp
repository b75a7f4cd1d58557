#include "platform/ui/ui_layout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine_host.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/below_banner.h"
#include "platform/ui/instruments.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_rect.h"

namespace {

using tw::GameObject;
using tw::UiItem;

GameObject& AddWidget(tw::Engine& engine, const char* name, glm::vec2 anchor, glm::vec2 size,
                      glm::vec2 position, GameObject* parent = nullptr) {
  GameObject& o = engine.CreateObject(name, parent);
  auto& rect = o.AddComponent<tw::UiRect>();
  rect.anchor = anchor;
  rect.size = size;
  o.GetTransform().SetLocalPosition({position, 0.0f});
  o.AddComponent<tw::Image>();
  return o;
}

const UiItem* ItemOf(const std::vector<UiItem>& items, const GameObject& o) {
  for (const UiItem& i : items)
    if (i.object == &o) return &i;
  return nullptr;
}

// A corner-anchored panel keeps its corner at every window shape; sizes scale with the window's
// height or width, whichever leaves the 1280 x 720 layout whole.
TEST(UiLayout, AnchorsFollowTheWindowCornersAndSizesScale) {
  struct Case {
    glm::vec2 window;
    glm::vec2 min, max;  // of a 200 x 100 panel anchored top left, 20 units in from both edges
    glm::vec2 rightMin;  // of a 100 x 300 slider anchored bottom right, 40 units in
  };
  const Case cases[] = {
      {{1280, 720}, {20, 20}, {220, 120}, {1140, 380}},
      {{2560, 1440}, {40, 40}, {440, 240}, {2280, 760}},
      {{1920, 720}, {20, 20}, {220, 120}, {1780, 380}},  // wider: the right side moves out
      {{640, 720}, {10, 10}, {110, 60}, {570, 550}},     // narrower: width decides the scale
  };
  tw::EngineHost engine;
  GameObject& panel = AddWidget(engine, "Panel", {0, 1}, {200, 100}, {120, -70});
  GameObject& slider = AddWidget(engine, "Slider", {1, 0}, {100, 300}, {-90, 190});
  for (const Case& c : cases) {
    std::vector<UiItem> items;
    tw::LayoutUi(engine, c.window, items);
    ASSERT_EQ(items.size(), 2u);
    const UiItem* p = ItemOf(items, panel);
    const UiItem* s = ItemOf(items, slider);
    EXPECT_NEAR(p->min.x, c.min.x, 0.01) << c.window.x << "x" << c.window.y;
    EXPECT_NEAR(p->min.y, c.min.y, 0.01) << c.window.x << "x" << c.window.y;
    EXPECT_NEAR(p->max.x, c.max.x, 0.01) << c.window.x << "x" << c.window.y;
    EXPECT_NEAR(p->max.y, c.max.y, 0.01) << c.window.x << "x" << c.window.y;
    EXPECT_NEAR(s->min.x, c.rightMin.x, 0.01) << c.window.x << "x" << c.window.y;
    EXPECT_NEAR(s->min.y, c.rightMin.y, 0.01) << c.window.x << "x" << c.window.y;
  }
}

// Children sit relative to their parent's rectangle; without a UiRect a widget fills its parent
// (a button's label); a scaled parent (press feedback) shrinks everything below it about its
// centre; inactive widgets and what is below them are not laid out.
TEST(UiLayout, ChildrenFollowTheirParentScaleAndActiveFlag) {
  tw::EngineHost engine;
  GameObject& dialog = AddWidget(engine, "Dialog", {0.5f, 0.5f}, {400, 300}, {0, 0});
  GameObject& button = AddWidget(engine, "Button", {0.5f, 0.0f}, {200, 60}, {0, 50}, &dialog);
  GameObject& label = engine.CreateObject("Label", &button);
  label.AddComponent<tw::Text>().text = "OK";
  GameObject& hidden = AddWidget(engine, "Hidden", {0.5f, 0.5f}, {10, 10}, {0, 0}, &dialog);
  AddWidget(engine, "BelowHidden", {0.5f, 0.5f}, {10, 10}, {0, 0}, &hidden);
  hidden.SetActive(false);

  std::vector<UiItem> items;
  tw::LayoutUi(engine, {1280, 720}, items);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].object, &dialog);  // hierarchy order: parents draw first
  const UiItem* b = ItemOf(items, button);
  // The dialog spans y 210..510 on screen; the button's centre is 50 above its bottom edge.
  EXPECT_NEAR(b->min.x, 540, 0.01);
  EXPECT_NEAR(b->max.x, 740, 0.01);
  EXPECT_NEAR(b->min.y, 430, 0.01);
  EXPECT_NEAR(b->max.y, 490, 0.01);
  const UiItem* l = ItemOf(items, label);
  EXPECT_EQ(l->min, b->min);
  EXPECT_EQ(l->max, b->max);

  button.GetTransform().SetLocalScale(glm::vec3(0.8f));
  tw::LayoutUi(engine, {1280, 720}, items);
  b = ItemOf(items, button);
  EXPECT_NEAR(b->min.x, 560, 0.01);
  EXPECT_NEAR(b->max.x, 720, 0.01);
  EXPECT_NEAR(b->min.y, 436, 0.01);
  EXPECT_NEAR(b->max.y, 484, 0.01);
  EXPECT_NEAR(ItemOf(items, label)->scale, 0.8f, 1e-6);  // text shrinks with it
}

}  // namespace

// A marker sits where the camera sees its point; off screen it is held inside the edge on the
// point's side and says which way to look, behind the camera too.
TEST(UiLayout, WorldMarkerPinsToItsPointOrHoldsAtTheEdgeTowardsIt) {
  struct Case {
    const char* name;
    glm::vec3 point;
    glm::vec2 centre;    // window pixels, y down; negative: only `pointing` is checked
    glm::vec2 pointing;  // x right, y down
  };
  const Case cases[] = {
      {"ahead", {0, 0, 100}, {640, 360}, {0, 0}},
      {"ahead and up", {0, 10, 100}, {640, 360 - 360 * 0.1f / std::tan(0.5236f)}, {0, 0}},
      {"far left", {-1000, 0, 10}, {48, 360}, {-1, 0}},
      {"right", {1000, 0, 10}, {1232, 360}, {1, 0}},
      {"above", {0, 1000, 10}, {640, 48}, {0, -1}},
      {"behind, right", {30, 0, -100}, {1232, 360}, {1, 0}},
      {"straight behind", {0, 0, -100}, {640, 672}, {0, 1}},
  };
  tw::EngineHost engine;
  GameObject& eye = engine.CreateObject("Eye");
  eye.AddComponent<tw::Camera>();  // at the origin looking along +z, 60 degrees high
  GameObject& marker = engine.CreateObject("Marker");
  marker.AddComponent<tw::UiRect>().size = {96, 96};
  auto& pin = marker.AddComponent<tw::WorldMarker>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pin.point = c.point;
    std::vector<UiItem> items;
    tw::LayoutUi(engine, {1280, 720}, items);
    const UiItem* m = ItemOf(items, marker);
    ASSERT_TRUE(m);
    const glm::vec2 centre = 0.5f * (m->min + m->max);
    EXPECT_NEAR(centre.x, c.centre.x, 0.5);
    EXPECT_NEAR(centre.y, c.centre.y, 0.5);
    EXPECT_NEAR(m->pointing.x, c.pointing.x, 1e-3);
    EXPECT_NEAR(m->pointing.y, c.pointing.y, 1e-3);
  }
}

namespace {

// A camera at the origin looking along +z, 60 degrees high, over a 1280 x 720 canvas. Each test
// adds its panels, then the marker (after them, so drawn over them): a 60-unit box with a
// distance label hung 18 below it.
class MarkerLayout : public ::testing::Test {
 protected:
  void SetUp() override { engine.CreateObject("Eye").AddComponent<tw::Camera>(); }
  void AddMarker() {
    marker = &engine.CreateObject("Marker");
    marker->AddComponent<tw::UiRect>().size = {60, 60};
    pin = &marker->AddComponent<tw::WorldMarker>();
    GameObject& label = engine.CreateObject("Distance", marker);
    label.GetTransform().SetLocalPosition({0, -18, 0});
    auto& rect = label.AddComponent<tw::UiRect>();
    rect.anchor = {0.5f, 0};
    rect.size = {120, 34};
    label.AddComponent<tw::Text>().text = "925 m";
  }
  // The marker's rectangle as laid out, and its distance label's.
  std::pair<UiItem, UiItem> Layout() {
    items.clear();
    tw::LayoutUi(engine, {1280, 720}, items);
    return {*ItemOf(items, *marker), *ItemOf(items, *marker->Child(0))};
  }
  static glm::vec2 Centre(const UiItem& i) { return 0.5f * (i.min + i.max); }
  tw::EngineHost engine;
  GameObject* marker = nullptr;
  tw::WorldMarker* pin = nullptr;
  std::vector<UiItem> items;
};

// With a shape the bracket frames it as the camera sees it, a little wider; far off it keeps a
// size that still reads. The label hangs under the bracket.
TEST_F(MarkerLayout, TheBracketFramesTheShape) {
  AddMarker();
  const float perUnit = 360.0f / std::tan(glm::radians(30.0f));  // pixels per unit across at 1
  // A ring 12 across and 1 deep, facing the camera: its near face is what shows largest.
  pin->shape = glm::mat3(6.0f, 0, 0, 0, 6.0f, 0, 0, 0, 0.5f);
  const struct {
    float z;
    float side;  // pixels
  } cases[] = {{100, 12.0f / 99.5f * perUnit + 12}, {2000, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.z);
    pin->point = {0, 0, c.z};
    const auto [box, label] = Layout();
    EXPECT_NEAR(Centre(box).x, 640, 0.5);
    EXPECT_NEAR(Centre(box).y, 360, 0.5);
    EXPECT_NEAR(box.max.x - box.min.x, c.side, 0.5);
    EXPECT_NEAR(box.max.y - box.min.y, c.side, 0.5);
    EXPECT_NEAR(Centre(label).y, box.max.y + 18, 0.5);
  }
}

bool Apart(const UiItem& a, const UiItem& b, float gap) {
  return a.max.x + gap <= b.min.x + 0.5f || a.min.x >= b.max.x + gap - 0.5f ||
         a.max.y + gap <= b.min.y + 0.5f || a.min.y >= b.max.y + gap - 0.5f;
}

bool OnScreen(const UiItem& a) {
  return a.min.x >= -0.5f && a.min.y >= -0.5f && a.max.x <= 1280.5f && a.max.y <= 720.5f;
}

// Off screen the arrow goes out from the centre towards the point as far as it and its label fit:
// on the screen, its centre 48 in from the edge, and 8 clear of every panel drawn before it. A
// little further out it would not.
TEST_F(MarkerLayout, AnEdgeArrowRunsAlongTheEdgeOfThePictureThePanelsLeave) {
  AddWidget(engine, "LeftPanel", {0, 0}, {100, 300}, {50, 150});  // low down the left edge
  AddWidget(engine, "Corner", {1, 1}, {300, 200}, {-150, -100});  // over the top right
  // A clear image along the bottom shows nothing: the arrow need not keep clear of it.
  AddWidget(engine, "Clear", {0.5f, 0}, {400, 100}, {0, 50}).GetComponent<tw::Image>()->color.a = 0;
  AddMarker();
  const std::vector<const GameObject*> panels = {engine.Find("LeftPanel"), engine.Find("Corner")};
  const glm::vec3 points[] = {
      {-1000, 100, 10},   // left, above the left panel
      {-1000, -400, 10},  // left and down, into the left panel
      {0, -1000, 10},     // down: the label too stays on the screen
      {1000, 560, 10},    // up and right, into the corner panel
      {300, 1000, 10},    // up
  };
  for (const glm::vec3& point : points) {
    SCOPED_TRACE(point.x + point.y);
    pin->point = point;
    const auto [box, label] = Layout();
    ASSERT_NE(box.pointing, glm::vec2(0.0f));
    auto fits = [&](glm::vec2 shift) {
      UiItem b = box, l = label;
      for (UiItem* part : {&b, &l}) part->min += shift, part->max += shift;
      const glm::vec2 c = Centre(b);
      if (c.x < 47.5f || c.x > 1232.5f || c.y < 47.5f || c.y > 672.5f) return false;
      if (!OnScreen(b) || !OnScreen(l)) return false;
      for (const GameObject* panel : panels)
        for (const UiItem* part : {&b, &l})
          if (!Apart(*part, *ItemOf(items, *panel), 8.0f)) return false;
      return true;
    };
    EXPECT_TRUE(fits({0, 0}));
    EXPECT_FALSE(fits(2.0f * box.pointing));
  }
}

// A goal behind: the arrow stands at the left or right of the picture, pointing that way,
// wherever the camera would put the point.
TEST_F(MarkerLayout, TurnHoldsTheArrowAtThatSide) {
  AddMarker();
  for (const int turn : {-1, 1}) {
    SCOPED_TRACE(turn);
    pin->turn = turn;
    pin->point = {0, 0, 100};  // straight ahead: the turn wins
    const auto [box, label] = Layout();
    EXPECT_NEAR(Centre(box).x, turn < 0 ? 60 : 1220, 0.5);  // its label is 120 wide
    EXPECT_NEAR(Centre(box).y, 360, 0.5);
    EXPECT_EQ(box.pointing, glm::vec2(static_cast<float>(turn), 0.0f));
  }
}

}  // namespace

// A menu under BelowBanner lays out in the screen less the banner's strip along the top: a title
// at the top comes down below the strip, one at the bottom keeps its place, and the layout
// shrinks to fit the height that is left instead of running off the bottom.
TEST(UiLayout, BelowBannerKeepsTheBannerStripFree) {
  struct Case {
    glm::vec2 window;
    float titleTop, titleWidth, buttonBottom;  // pixels
  };
  const Case cases[] = {
      {{1280, 720}, 65.22f, 922.22f, 710.78f},  // 664 of 720 units left: 0.922 of the size
      {{800, 480}, 41.18f, 618.06f, 473.82f},   // taller in units: 712 of 768 left, 0.989
  };
  tw::EngineHost engine;
  GameObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<tw::BelowBanner>();
  GameObject& title = AddWidget(engine, "Title", {0.5f, 1}, {1000, 90}, {0, -55}, &canvas);
  GameObject& button = AddWidget(engine, "Button", {0.5f, 0}, {200, 60}, {0, 40}, &canvas);
  for (const Case& c : cases) {
    std::vector<UiItem> items;
    tw::LayoutUi(engine, c.window, items);
    const UiItem* t = ItemOf(items, title);
    const UiItem* b = ItemOf(items, button);
    ASSERT_TRUE(t && b);
    EXPECT_NEAR(t->min.y, c.titleTop, 0.02) << c.window.x;
    EXPECT_NEAR(t->max.x - t->min.x, c.titleWidth, 0.02) << c.window.x;
    EXPECT_NEAR(b->max.y, c.buttonBottom, 0.02) << c.window.x;
  }
}
