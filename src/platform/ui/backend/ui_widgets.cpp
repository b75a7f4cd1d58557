#include "platform/ui/backend/ui_widgets.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/ads/ad_networks.h"
#include "platform/ads/banner_strip.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/instruments.h"
#include "platform/ui/ui.h"

namespace tw {

namespace {

const ImU32 kFocusRingColor = IM_COL32(255, 255, 255, 255);
const ImU32 kFocusRimColor = IM_COL32(15, 20, 30, 230);

// `dim` scales the colour but not the alpha. Above 1 it brightens, and the conversion caps each
// channel: 0.9 * 1.3 = 1.17 is stored as 255.
ImU32 ToColor(const glm::vec4& c, float dim = 1.0f) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r * dim, c.g * dim, c.b * dim, c.a));
}

ImVec2 V(glm::vec2 v) {
  return ImVec2(v.x, v.y);
}

// How far the widget's object is turned about its own z axis, anticlockwise in degrees: a spinning
// star on a dialog turns its image.
float TurnDegrees(const GameObject* object) {
  if (!object) return 0.0f;
  const glm::vec3 x = object->GetTransform().LocalRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
  return glm::degrees(std::atan2(x.y, x.x));
}

// What a widget's drawer knows besides its component.
struct WidgetLook {
  ImDrawList& draw;
  ImFont* font;
  const UiItem& item;
  float dim;    // a button's shade: greyed out, pressed, focused or under the pointer
  bool rimmed;  // held, or under the pointer
  bool held;
};

// The image's rectangle filled from the left to `fill`, turned about its centre.
void DrawImage(const Image& image, const WidgetLook& look) {
  ImDrawList& draw = look.draw;
  const UiItem& item = look.item;
  const float dim = look.dim;
  const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
  if (fill <= 0.0f || image.color.a <= 0.0f) return;
  const glm::vec2 centre = 0.5f * (item.min + item.max);
  const glm::vec2 right(item.min.x + (item.max.x - item.min.x) * fill, item.max.y);
  glm::vec2 corners[4] = {item.min, {right.x, item.min.y}, right, {item.min.x, item.max.y}};
  // Screen y points down, so a positive (counter-clockwise) angle turns by -angle here.
  const float a = glm::radians(-(image.rotation + TurnDegrees(item.object)));
  const float c = std::cos(a), s = std::sin(a);
  for (glm::vec2& p : corners) {
    const glm::vec2 d = p - centre;
    p = centre + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
  }
  draw.AddQuadFilled(V(corners[0]), V(corners[1]), V(corners[2]), V(corners[3]),
                     ToColor(image.color, dim));
}

void DrawText(const Text& text, const WidgetLook& look) {
  ImDrawList& draw = look.draw;
  ImFont* font = look.font;
  const UiItem& item = look.item;
  if (text.text.empty()) return;
  const float size = text.size * item.scale;
  const float width = std::max(item.max.x - item.min.x, size);
  const char* begin = text.text.c_str();
  const char* end = begin + text.text.size();
  ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, width, begin, end);
  const glm::vec2 centre = 0.5f * (item.min + item.max);
  ImVec2 at(centre.x - extent.x * 0.5f, centre.y - extent.y * 0.5f);
  draw.AddText(font, size, at, ToColor(text.color), begin, end, width);
}

const ImU32 kOutline = IM_COL32(10, 14, 20, 220);

// On screen: four corner brackets round the point. At the edge: an arrow towards it. Both have a
// dark outline, so they read against sky and ground alike.
void DrawWorldMarker(const WorldMarker& marker, const WidgetLook& look) {
  ImDrawList& draw = look.draw;
  const UiItem& item = look.item;
  const ImU32 color = ToColor(marker.color);
  const float k = item.scale;
  const glm::vec2 centre = 0.5f * (item.min + item.max);
  if (item.pointing != glm::vec2(0.0f)) {
    const glm::vec2 d = item.pointing, side(-d.y, d.x);
    const float length = 44.0f * k, width = 16.0f * k;
    // A notched head, so that which end is the tip reads at a glance.
    const glm::vec2 tip = centre + d * (0.5f * length), back = centre - d * (0.5f * length);
    const ImVec2 head[4] = {V(tip), V(back + side * width), V(back + d * (0.3f * length)),
                            V(back - side * width)};
    draw.AddTriangleFilled(head[0], head[1], head[2], color);
    draw.AddTriangleFilled(head[0], head[2], head[3], color);
    draw.AddPolyline(head, 4, kOutline, ImDrawFlags_Closed, 3.0f * k);
    return;
  }
  const glm::vec2 half = 0.5f * (item.max - item.min);
  const float arm = 0.35f * std::min(half.x, half.y);
  for (int corner = 0; corner < 4; ++corner) {
    const glm::vec2 sign(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f);
    const glm::vec2 at = centre + sign * half;
    const ImVec2 points[3] = {V(at - glm::vec2(sign.x * arm, 0.0f)), V(at),
                              V(at - glm::vec2(0.0f, sign.y * arm))};
    draw.AddPolyline(points, 3, kOutline, 0, 7.0f * k);
    draw.AddPolyline(points, 3, color, 0, 4.0f * k);
  }
}

// The ground is the part of the dial below the horizon line: the circle cut by a half-plane,
// which stays convex.
void DrawHorizon(const Horizon& horizon, const WidgetLook& look) {
  ImDrawList& draw = look.draw;
  const UiItem& item = look.item;
  constexpr int kSegments = 48;
  const glm::vec2 centre = 0.5f * (item.min + item.max);
  const float radius = 0.5f * std::min(item.max.x - item.min.x, item.max.y - item.min.y);
  const float k = item.scale;
  const float bank = glm::radians(horizon.bank);
  const glm::vec2 up(-std::sin(bank), -std::cos(bank));  // the world's up on screen, y down
  const float range = std::max(horizon.pitchRange, 1.0f);
  const float shift = std::clamp(horizon.pitch / range, -1.0f, 1.0f) * radius;
  const glm::vec2 lineCentre = centre - up * shift;
  auto height = [&](glm::vec2 p) { return glm::dot(p - lineCentre, up); };

  draw.AddCircleFilled(V(centre), radius, ToColor(horizon.skyColor), kSegments);
  ImVec2 ground[kSegments * 2];
  int count = 0;
  for (int i = 0; i < kSegments; ++i) {
    const float a0 = 6.2831853f * i / kSegments, a1 = 6.2831853f * (i + 1) / kSegments;
    const glm::vec2 p0 = centre + radius * glm::vec2(std::cos(a0), std::sin(a0));
    const glm::vec2 p1 = centre + radius * glm::vec2(std::cos(a1), std::sin(a1));
    const float h0 = height(p0), h1 = height(p1);
    if (h0 <= 0.0f) ground[count++] = V(p0);
    if ((h0 <= 0.0f) != (h1 <= 0.0f)) ground[count++] = V(p0 + (p1 - p0) * (h0 / (h0 - h1)));
  }
  if (count >= 3) draw.AddConvexPolyFilled(ground, count, ToColor(horizon.groundColor));
  // The horizon line, and the fixed aircraft: wings and a centre dot.
  const glm::vec2 along(-up.y, up.x);
  const float reach = std::sqrt(std::max(0.0f, radius * radius - shift * shift));
  draw.AddLine(V(lineCentre - along * reach), V(lineCentre + along * reach),
               IM_COL32(255, 255, 255, 230), 2.0f * k);
  const ImU32 symbol = IM_COL32(255, 210, 40, 255);
  const float wing = 0.45f * radius;
  draw.AddLine(V(centre - glm::vec2(wing, 0.0f)), V(centre - glm::vec2(0.3f * wing, 0.0f)), symbol,
               4.0f * k);
  draw.AddLine(V(centre + glm::vec2(0.3f * wing, 0.0f)), V(centre + glm::vec2(wing, 0.0f)), symbol,
               4.0f * k);
  draw.AddCircleFilled(V(centre), 3.5f * k, symbol);
  draw.AddCircle(V(centre), radius, kOutline, kSegments, 3.0f * k);
}

// Seen from above, north up, inside the widget's rectangle and cut off at its edges.
void DrawMiniMap(const MiniMap& map, const WidgetLook& look) {
  ImDrawList& draw = look.draw;
  const UiItem& item = look.item;
  const glm::vec2 middle = 0.5f * (item.min + item.max);
  const float perUnit = (item.max.x - item.min.x) / std::max(map.span, 1.0f);
  // Screen y points down, world +z (north) up.
  auto at = [&](glm::vec2 world) {
    const glm::vec2 d = (world - map.centre) * perUnit;
    return V(middle + glm::vec2(d.x, -d.y));
  };
  draw.PushClipRect(V(item.min), V(item.max), true);
  for (const MiniMap::Area& a : map.areas)
    draw.AddQuadFilled(at(a.centre - a.halfX - a.halfZ), at(a.centre + a.halfX - a.halfZ),
                       at(a.centre + a.halfX + a.halfZ), at(a.centre - a.halfX + a.halfZ),
                       ToColor(a.color));
  const float k = item.scale;
  for (const MiniMap::Dot& dot : map.dots) {
    draw.AddCircleFilled(at(dot.at), (dot.radius + 1.5f) * k, kOutline);
    draw.AddCircleFilled(at(dot.at), dot.radius * k, ToColor(dot.color));
  }
  if (map.showVehicle) {
    const float h = glm::radians(map.vehicleHeading);
    const glm::vec2 nose(std::sin(h), -std::cos(h)), side(-nose.y, nose.x);
    const glm::vec2 c(at(map.vehicle).x, at(map.vehicle).y);
    const float length = 9.0f * k, width = 6.0f * k;
    const ImVec2 arrow[3] = {V(c + nose * length), V(c - nose * (0.6f * length) + side * width),
                             V(c - nose * (0.6f * length) - side * width)};
    draw.AddTriangleFilled(arrow[0], arrow[1], arrow[2], ToColor(map.vehicleColor));
    draw.AddPolyline(arrow, 3, kOutline, ImDrawFlags_Closed, 2.0f * k);
  }
  draw.PopClipRect();
}

// A held button gets a bright inner rim, big enough to see round a fingertip; one under the
// mouse a thin one.
void DrawTouchRim(const Button& button, const WidgetLook& look) {
  if (!button.interactable || !look.rimmed) return;
  ImDrawList& draw = look.draw;
  const UiItem& item = look.item;
  const bool held = look.held;
  const float k = item.scale, width = (held ? 4.0f : 2.0f) * k;
  const glm::vec2 inset(0.5f * width);
  draw.AddRect(V(item.min + inset), V(item.max - inset),
               held ? IM_COL32(255, 255, 255, 200) : IM_COL32(255, 255, 255, 120), 4.0f * k, 0,
               width);
}

// A square counts as horizontal. DrawSlider and DragSlider both ask here, so the drawing and the
// drag agree on the axis.
bool Vertical(const UiItem& item) {
  return item.max.y - item.min.y > item.max.x - item.min.x;
}

// Where along the slider its value sits, 0 at the bottom (or left) end, 1 at the top (right).
float SliderFraction(const Slider& slider) {
  const float range = slider.maxValue - slider.minValue;
  // An empty or reversed range has no fraction to compute and puts the knob at the low end.
  return range > 0.0f ? (slider.Value() - slider.minValue) / range : 0.0f;
}

void DrawSlider(const Slider& slider, const WidgetLook& look) {
  ImDrawList& draw = look.draw;
  const UiItem& item = look.item;
  const float t = SliderFraction(slider);
  const float round = 6.0f * item.scale;
  draw.AddRectFilled(V(item.min), V(item.max), IM_COL32(20, 24, 30, 170), round);
  glm::vec2 lo = item.min, hi = item.max, knobLo, knobHi;
  const float knob = 18.0f * item.scale;
  if (Vertical(item)) {
    const float y = item.max.y - t * (item.max.y - item.min.y);
    lo.y = y;
    knobLo = {item.min.x, std::max(item.min.y, y - knob * 0.5f)};
    knobHi = {item.max.x, std::min(item.max.y, y + knob * 0.5f)};
  } else {
    const float x = item.min.x + t * (item.max.x - item.min.x);
    hi.x = x;
    knobLo = {std::max(item.min.x, x - knob * 0.5f), item.min.y};
    knobHi = {std::min(item.max.x, x + knob * 0.5f), item.max.y};
  }
  draw.AddRectFilled(V(lo), V(hi), IM_COL32(60, 170, 90, 200), round);
  draw.AddRectFilled(V(knobLo), V(knobHi), IM_COL32(235, 235, 235, 255), round);
}

// Draws the object's `C` with `Draw`, if it has one.
template <class C, void (*Draw)(const C&, const WidgetLook&)>
void DrawIfThere(const GameObject& object, const WidgetLook& look) {
  if (const C* component = object.GetComponent<C>()) Draw(*component, look);
}

// The widgets' drawers, in the order they paint over one another: a widget of a new kind is a
// drawing function above and one row here.
using WidgetDrawer = void (*)(const GameObject&, const WidgetLook&);
constexpr WidgetDrawer kWidgetDrawers[] = {
    DrawIfThere<Image, DrawImage>,
    DrawIfThere<Button, DrawTouchRim>,
    DrawIfThere<Horizon, DrawHorizon>,
    DrawIfThere<MiniMap, DrawMiniMap>,
    DrawIfThere<WorldMarker, DrawWorldMarker>,
    DrawIfThere<Slider, DrawSlider>,
    DrawIfThere<Text, DrawText>,
};

void HelpRow(const HelpLine& line) {
  ImGui::TableNextRow();
  ImGui::TableNextColumn();
  ImGui::TextUnformatted(line.what.c_str());
  ImGui::TableNextColumn();
  ImGui::TextUnformatted(line.keys.c_str());
  ImGui::TableNextColumn();
  ImGui::TextUnformatted(line.buttons.c_str());
}

// The reverse of DrawSlider: the pointer's place along the track becomes the value, so a click
// away from the knob makes it jump there. On a track from y = 100 to 300, a pointer at 150 gives t
// = 0.75. A pointer past either end holds the slider at that end.
void DragSlider(const UiItem& item, Slider& slider) {
  const ImVec2 mouse = ImGui::GetIO().MousePos;
  float t = Vertical(item) ? (item.max.y - mouse.y) / std::max(1.0f, item.max.y - item.min.y)
                           : (mouse.x - item.min.x) / std::max(1.0f, item.max.x - item.min.x);
  t = std::clamp(t, 0.0f, 1.0f);
  slider.SetValue(slider.minValue + t * (slider.maxValue - slider.minValue));
}

}  // namespace

void UiWidgets::Run(Engine& engine, bool showHelp, double now) {
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  const bool coveredByAd = engine.Ads().FullScreenShowing();
  if (coveredByAd) {
    // The keys that would press a button press the ad's close button instead.
    for (FocusCommand command : focusQueue_)
      if (command == FocusCommand::Press && engine.Ads().CloseButtonShown())
        engine.Ads().CloseFullScreen(false);
    focusQueue_.clear();
    heldButton_ = nullptr;
  }
  ApplyFocusQueue(engine, now);

  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(display);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::Begin("##widgets", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav);
  DrawWidgets();
  buttonReleased_ = false;
  if (coveredByAd)
    pointerOnWidget_ = true;
  else
    Interact();
  DrawAds(engine);
  // Said in the log like the presses: a click on no button, behind a dialog's panel, under a
  // full-screen ad, or on a button not taking it yet, has reached the game and done nothing.
  if (ImGui::IsMouseReleased(ImGuiMouseButton_Left) && !buttonReleased_)
    Log("ui: a click reached no button");
  ImGui::End();
  ImGui::PopStyleVar(2);
  if (showHelp) DrawHelp();
  // Below a banner along the top, so that neither hides the other.
  const float top = DrawNotice(engine.GetPrefs().SaveProblem(), TopBannerBottom(engine));
  DrawNotice(engine.Notice(), top);
}

void UiWidgets::Layout(Engine& engine, double now) {
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  LayoutUi(engine, {display.x, display.y}, items_);
  // Under a full-screen ad nothing of the game is reachable; the dialog it covered comes up anew.
  static const std::vector<UiItem> kNothing;
  focus_.Update(engine.Ads().FullScreenShowing() ? kNothing : items_, {display.x, display.y},
                engine.GetTime().timeScale > 0.0, now);
}

// A press may open or close a dialog: each key acts on the widgets as the one before left them.
void UiWidgets::ApplyFocusQueue(Engine& engine, double now) {
  for (FocusCommand command : focusQueue_) {
    Layout(engine, now);
    focus_.Apply(command);
  }
  focusQueue_.clear();
  Layout(engine, now);
}

void UiWidgets::DrawWidgets() {
  ImDrawList& draw = *ImGui::GetWindowDrawList();
  for (const UiItem& item : items_) {
    const GameObject& object = *item.object;
    const Button* button = object.GetComponent<Button>();
    const bool held = heldButton_ == &object || focus_.HeldDown(object);
    const bool hovered = !held && hoveredButton_ == &object;
    const bool focused = focus_.Shown() && focus_.Focused() == &object;
    const float dim = !button                 ? 1.0f
                      : !button->interactable ? 0.5f
                      : held                  ? 0.7f
                      : focused               ? 1.3f
                      : hovered               ? 1.15f
                                              : 1.0f;
    const WidgetLook look{draw, font_, item, dim, held || hovered, held};
    for (WidgetDrawer drawer : kWidgetDrawers) drawer(object, look);
  }
  DrawFocusRing(draw);
}

// Over everything, so that nothing drawn later hides where the focus is: a white ring with a dark
// rim, plain on any colour of button and background.
void UiWidgets::DrawFocusRing(ImDrawList& draw) {
  if (!focus_.Shown()) return;
  for (const UiItem& item : focus_.Reachable()) {
    if (item.object != focus_.Focused()) continue;
    const float k = item.scale, round = 6.0f * k;
    const glm::vec2 ring(5.0f * k), rim(8.0f * k);
    draw.AddRect(V(item.min - rim), V(item.max + rim), kFocusRimColor, round, 0, 2.0f * k);
    draw.AddRect(V(item.min - ring), V(item.max + ring), kFocusRingColor, round, 0, 4.0f * k);
  }
}

// Topmost first, so that the widget drawn last is the one the pointer reaches.
void UiWidgets::Interact() {
  pointerOnWidget_ = false;
  const void* held = nullptr;
  const void* hovered = nullptr;
  bool pointerOnWidgetBefore = false;
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    GameObject& object = *it->object;
    Button* button = object.GetComponent<Button>();
    Slider* slider = object.GetComponent<Slider>();
    if (!button && !slider && !object.GetComponent<Image>()) continue;
    const glm::vec2 size = glm::max(it->max - it->min, glm::vec2(1.0f));
    ImGui::SetCursorScreenPos(V(it->min));
    ImGui::PushID(&object);
    ImGui::InvisibleButton("##w", V(size));
    ImGui::PopID();
    const bool activated = ImGui::IsItemActivated(), deactivated = ImGui::IsItemDeactivated();
    if (ImGui::IsItemHovered() || ImGui::IsItemActive()) pointerOnWidget_ = true;
    if (ImGui::IsItemActive() && button) held = &object;
    // Only the topmost widget under the pointer: the one a click would reach.
    if (ImGui::IsItemHovered() && button && !hovered && !pointerOnWidgetBefore) hovered = &object;
    pointerOnWidgetBefore = pointerOnWidgetBefore || ImGui::IsItemHovered();
    // A binding may switch widgets off or change the scene: widgets below re-check.
    if (!object.ActiveInHierarchy()) continue;
    if (button && activated)
      refusedButton_ = focus_.TakesPointerPress(object, pointerDownAt_) ? nullptr : &object;
    const bool refused = refusedButton_ == &object;
    // Said in the log, as the keys' presses are (ui_focus.h).
    if (button && activated && !refused) {
      Log("ui: pressed " + object.Path());
      button->Press();
    }
    if (button && deactivated && !refused) {
      Log("ui: released " + object.Path());
      buttonReleased_ = true;
      button->Release();
    }
    if (deactivated && refused) refusedButton_ = nullptr;
    if (slider && ImGui::IsItemActive()) DragSlider(*it, *slider);
    if (slider && deactivated) slider->LetGo();
  }
  heldButton_ = held;
  hoveredButton_ = hovered;
}

namespace {

ImU32 NetworkColor(AdNetwork network) {
  switch (network) {
    case AdNetwork::Admob:
      return IM_COL32(52, 168, 83, 255);
    case AdNetwork::Audience:
      return IM_COL32(66, 103, 178, 255);
    case AdNetwork::Vexel:
      return IM_COL32(150, 60, 170, 255);
    case AdNetwork::AppLovin:
      return IM_COL32(20, 140, 200, 255);
    case AdNetwork::Chartboost:
      break;
  }
  // Reached by the case that breaks out of the switch, and by any value outside the enum.
  return IM_COL32(220, 120, 30, 255);
}

// Centred on `centre`, `size` pixels high.
void CentredText(ImDrawList& draw, ImFont* font, float size, glm::vec2 centre, const char* text) {
  const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text);
  draw.AddText(font, size, ImVec2(centre.x - extent.x * 0.5f, centre.y - extent.y * 0.5f),
               IM_COL32(255, 255, 255, 255), text);
}

// Calls `f(network, strip)` for every banner on screen, in the window's pixels.
template <class F>
void ForEachBanner(Engine& engine, F&& f) {
  const ImVec2 d = ImGui::GetIO().DisplaySize;
  const glm::vec2 display(d.x, d.y);
  const float k = CanvasFor(display).pixelsPerUnit;
  for (int n = 0; n < kAdNetworkCount; ++n) {
    const AdNetwork network = static_cast<AdNetwork>(n);
    const BannerOnScreen& banner = engine.Ads().Banner(network);
    if (banner.shown) f(network, BannerStrip(network, banner.position, display, k));
  }
}

}  // namespace

void UiWidgets::DrawAds(Engine& engine) {
  ImDrawList& draw = *ImGui::GetWindowDrawList();
  DrawBanners(engine, draw);
  // Asked again here, not taken from Run, so an ad that a button has just opened or a key has just
  // closed is treated as it now stands.
  if (engine.Ads().FullScreenShowing()) DrawFullScreenAd(engine, draw);
}

float UiWidgets::TopBannerBottom(Engine& engine) const {
  float bottom = 0.0f;
  ForEachBanner(engine, [&](AdNetwork, const ScreenRect& strip) {
    if (strip.min.y <= 0.0f) bottom = std::max(bottom, strip.max.y);
  });
  return bottom;
}

void UiWidgets::DrawBanners(Engine& engine, ImDrawList& draw) {
  const ImVec2 d = ImGui::GetIO().DisplaySize;
  const float k = CanvasFor(glm::vec2(d.x, d.y)).pixelsPerUnit;
  ForEachBanner(engine, [&](AdNetwork network, const ScreenRect& strip) {
    draw.AddRectFilled(V(strip.min), V(strip.max), NetworkColor(network));
    char text[64];
    std::snprintf(text, sizeof text, "%s  -  Test ad", AdNetworkTitle(network));
    CentredText(draw, font_, 26.0f * k, 0.5f * (strip.min + strip.max), text);
  });
}

void UiWidgets::DrawFullScreenAd(Engine& engine, ImDrawList& draw) {
  AdNetworks& ads = engine.Ads();
  const FullScreenAd& ad = *ads.FullScreen();
  const ImVec2 d = ImGui::GetIO().DisplaySize;
  const glm::vec2 display(d.x, d.y);
  const float k = CanvasFor(display).pixelsPerUnit;
  draw.AddRectFilled(ImVec2(0, 0), d, IM_COL32(12, 14, 20, 250));
  const glm::vec2 centre = 0.5f * display;
  const glm::vec2 half(420.0f * k, 200.0f * k);
  draw.AddRectFilled(V(centre - half), V(centre + half), NetworkColor(ad.network), 12.0f * k);
  char text[96];
  std::snprintf(text, sizeof text, "%s  -  Test ad", AdNetworkTitle(ad.network));
  CentredText(draw, font_, 56.0f * k, centre - glm::vec2(0, 60.0f * k), text);
  const double left = ad.endsAt - ads.Now();
  if (ad.kind == AdKind::Rewarded && left > 0)
    std::snprintf(text, sizeof text, "Rewarded video: reward in %d s",
                  static_cast<int>(std::ceil(left)));
  else
    std::snprintf(text, sizeof text, "%s",
                  ad.kind == AdKind::Rewarded ? "Rewarded video: done" : "Interstitial");
  CentredText(draw, font_, 32.0f * k, centre + glm::vec2(0, 40.0f * k), text);
  if (!ads.CloseButtonShown()) return;
  const glm::vec2 size(180.0f * k, 64.0f * k);
  const glm::vec2 min(display.x - size.x - 24.0f * k, 24.0f * k);
  draw.AddRectFilled(V(min), V(min + size), IM_COL32(235, 235, 235, 255), 8.0f * k);
  const ImVec2 extent = font_->CalcTextSizeA(30.0f * k, FLT_MAX, 0.0f, "Close");
  const glm::vec2 c = min + 0.5f * size;
  draw.AddText(font_, 30.0f * k, ImVec2(c.x - extent.x * 0.5f, c.y - extent.y * 0.5f),
               IM_COL32(20, 20, 20, 255), "Close");
  ImGui::SetCursorScreenPos(V(min));
  ImGui::InvisibleButton("##adclose", V(size));
  if (ImGui::IsItemDeactivated() && ImGui::IsItemHovered()) {
    Log("ui: released the full-screen ad's close button");
    buttonReleased_ = true;
    ads.CloseFullScreen(false);
  }
}

float UiWidgets::DrawNotice(std::string_view text, float top) {
  if (text.empty()) return top;
  // Drawn straight into the foreground: visible from the first frame, over every dialog, and
  // never taking a press from the buttons under it.
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  ImFont* font = ImGui::GetFont();
  const float size = font->FontSize * 0.35f * std::max(1.0f, display.y / kReferenceHeight);
  const float wrap = display.x * 0.8f;
  const char* end = text.data() + text.size();
  const ImVec2 textSize = font->CalcTextSizeA(size, FLT_MAX, wrap, text.data(), end);
  const float pad = size * 0.5f;
  const ImVec2 min(display.x * 0.5f - textSize.x * 0.5f - pad, top + pad);
  const ImVec2 max(min.x + textSize.x + 2.0f * pad, min.y + textSize.y + 2.0f * pad);
  ImDrawList& draw = *ImGui::GetForegroundDrawList();
  draw.AddRectFilled(min, max, IM_COL32(20, 20, 20, 220), pad);
  draw.AddText(font, size, ImVec2(min.x + pad, min.y + pad), IM_COL32(255, 215, 110, 255),
               text.data(), end, wrap);
  return max.y;
}

void UiWidgets::DrawHelp() {
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y * 0.5f), ImGuiCond_Always,
                          ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowBgAlpha(0.88f);
  ImGui::Begin("Controls (F1 closes)", nullptr,
               ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove);
  ImGui::SetWindowFontScale(0.4f * std::max(1.0f, display.y / kReferenceHeight));
  if (ImGui::BeginTable("bindings", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV)) {
    ImGui::TableSetupColumn("action");
    ImGui::TableSetupColumn("keys");
    ImGui::TableSetupColumn("gamepad");
    ImGui::TableHeadersRow();
    for (const HelpLine& line : help_.flight) HelpRow(line);
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextDisabled("menus and dialogs");
    for (const HelpLine& line : help_.menus) HelpRow(line);
    ImGui::EndTable();
  }
  ImGui::Separator();
  ImGui::TextUnformatted("Tilt: W A S D or the arrow keys, the right mouse button held and moved,");
  ImGui::TextUnformatted("a gamepad's left stick, or a gamepad's own motion sensor.");
  ImGui::TextUnformatted("The arrows, Space, the D-pad and A work the buttons of menus");
  ImGui::TextUnformatted("and dialogs, and fly while a flight is under way. Tab, Shift+Tab");
  ImGui::TextUnformatted("and Return always work the buttons.");
  ImGui::End();
}

}  // namespace tw
