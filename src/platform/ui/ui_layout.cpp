#include "platform/ui/ui_layout.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/ads/banner_strip.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/below_banner.h"
#include "platform/ui/dialog.h"
#include "platform/ui/instruments.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_rect.h"

namespace tw {

bool IsWidget(const GameObject& object) {
  return object.GetComponent<Text>() || object.GetComponent<Image>() ||
         object.GetComponent<Slider>() || object.GetComponent<Button>() ||
         object.GetComponent<WorldMarker>() || object.GetComponent<Horizon>();
}

namespace {

// A rectangle in reference units, y up, with the scale its children inherit.
struct Frame {
  glm::vec2 centre;
  glm::vec2 size;
  glm::vec2 scale;
  glm::vec2 pointing{0.0f};  // y up here
};

// Reference units, y up.
struct Box {
  glm::vec2 min, max;
};

constexpr float kPanelGap = 8.0f;    // between an edge arrow (with its labels) and a panel
constexpr float kBracketPad = 6.0f;  // between a shape and the bracket round it
constexpr float kNearDepth = 1e-3f;  // closer than this to the camera's plane counts as behind

Frame Place(const GameObject& object, const Frame& parent, const Camera* camera,
            const UiCanvas& canvas, const std::vector<UiItem>& under);

// The view's half widths at a distance of 1, across and up, on a canvas of `size`.
glm::vec2 ViewTangent(const Camera& camera, glm::vec2 size) {
  const float tanY = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  return {tanY * size.x / size.y, tanY};
}

// Where the camera sees `world` on a canvas of `size`, y up; false behind the camera.
bool Project(const Camera& camera, glm::vec2 size, const glm::vec3& world, glm::vec2& at) {
  const glm::vec3 p = camera.ToViewSpace(world);
  if (p.z <= kNearDepth) return false;
  at = 0.5f * size + glm::vec2(p.x, p.y) / (p.z * ViewTangent(camera, size)) * 0.5f * size;
  return true;
}

// The screen box of the marker's shape, padded and never under `minFrame` a side; false when
// some of it lies behind the camera.
bool ShapeOnScreen(const WorldMarker& marker, const Camera& camera, glm::vec2 size, Box& out) {
  glm::vec2 low(1e30f), high(-1e30f);
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 sign(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                         corner & 4 ? 1.0f : -1.0f);
    glm::vec2 at;
    if (!Project(camera, size, marker.point + marker.shape * sign, at)) return false;
    low = glm::min(low, at);
    high = glm::max(high, at);
  }
  const glm::vec2 centre = 0.5f * (low + high);
  const glm::vec2 half =
      glm::max(0.5f * (high - low) + kBracketPad, glm::vec2(0.5f * marker.minFrame));
  out = {centre - half, centre + half};
  return true;
}

// Widgets that put something on the screen: an empty label or a clear image does not.
bool Shows(const GameObject& object) {
  if (object.GetComponent<Slider>() || object.GetComponent<Button>() ||
      object.GetComponent<Horizon>() || object.GetComponent<WorldMarker>())
    return true;
  if (const Image* image = object.GetComponent<Image>();
      image && image->color.a > 0.0f && image->fillAmount > 0.0f)
    return true;
  const Text* text = object.GetComponent<Text>();
  return text && !text->text.empty();
}

// The marker and its children, around the marker's centre.
Box Footprint(const GameObject& object, const Frame& f, const UiCanvas& canvas) {
  Box box{-0.5f * f.size, 0.5f * f.size};
  const Frame around{glm::vec2(0.0f), f.size, f.scale};
  for (size_t i = 0; i < object.ChildCount(); ++i) {
    const GameObject& child = *object.Child(i);
    if (!child.ActiveInHierarchy() || !IsWidget(child)) continue;
    const Frame c = Place(child, around, nullptr, canvas, {});
    box.min = glm::min(box.min, c.centre - 0.5f * glm::abs(c.size));
    box.max = glm::max(box.max, c.centre + 0.5f * glm::abs(c.size));
  }
  return box;
}

// How far from `from` along `d` the footprint goes before it meets `obstacle`; a negative
// answer when it does not, or when it already overlaps it at the start.
float Meets(glm::vec2 from, glm::vec2 d, const Box& footprint, const Box& obstacle) {
  const glm::vec2 low = obstacle.min - footprint.max - kPanelGap;
  const glm::vec2 high = obstacle.max - footprint.min + kPanelGap;
  float enter = -1e30f, leave = 1e30f;
  for (int axis = 0; axis < 2; ++axis) {
    if (std::abs(d[axis]) < 1e-6f) {
      if (from[axis] <= low[axis] || from[axis] >= high[axis]) return -1.0f;
      continue;
    }
    const float a = (low[axis] - from[axis]) / d[axis], b = (high[axis] - from[axis]) / d[axis];
    enter = std::max(enter, std::min(a, b));
    leave = std::min(leave, std::max(a, b));
  }
  return enter <= leave && enter > 0.0f ? enter : -1.0f;
}

// Out from the screen's centre along `d` as far as the marker fits: its centre `edgeInset` inside
// the edge, all of it on the screen, and short of every widget drawn before it.
glm::vec2 AlongFreeEdge(const WorldMarker& marker, glm::vec2 d, const Box& footprint,
                        const UiCanvas& canvas, const std::vector<UiItem>& under) {
  const glm::vec2 half = 0.5f * canvas.size;
  float reach = 1e30f;
  for (int axis = 0; axis < 2; ++axis) {
    if (std::abs(d[axis]) < 1e-6f) continue;
    const float out = d[axis] > 0.0f ? footprint.max[axis] : -footprint.min[axis];
    reach = std::min(reach, (half[axis] - std::max(marker.edgeInset, out)) / std::abs(d[axis]));
  }
  const float k = canvas.pixelsPerUnit;
  for (const UiItem& item : under) {
    if (!Shows(*item.object)) continue;
    const Box panel{{item.min.x / k, canvas.size.y - item.max.y / k},
                    {item.max.x / k, canvas.size.y - item.min.y / k}};
    if (const float t = Meets(half, d, footprint, panel); t >= 0.0f) reach = std::min(reach, t);
  }
  return half + d * std::max(reach, 0.0f);
}

// On screen: on its point, framing its shape. Off it, or behind: an arrow towards it.
void PinToWorld(const GameObject& object, const WorldMarker& marker, const Camera& camera,
                const UiCanvas& canvas, const std::vector<UiItem>& under, Frame& f) {
  const glm::vec2 size = canvas.size, half = 0.5f * size;
  glm::vec2 d(static_cast<float>(marker.turn), 0.0f);
  if (marker.turn == 0) {
    glm::vec2 at;
    if (Project(camera, size, marker.point, at) &&
        glm::all(glm::lessThanEqual(glm::abs(at - half), half - marker.edgeInset))) {
      f.centre = at;
      Box shape;
      if (marker.shape != glm::mat3(0.0f) && ShapeOnScreen(marker, camera, size, shape)) {
        f.centre = 0.5f * (shape.min + shape.max);
        f.size = shape.max - shape.min;
      }
      return;
    }
    // Behind the camera the view-space x and y still say which side the point lies.
    const glm::vec3 p = camera.ToViewSpace(marker.point);
    d = glm::vec2(p.x, p.y) / ViewTangent(camera, size);
    if (glm::length(d) < 1e-6f) d = {0.0f, -1.0f};  // straight behind: point down
    d = glm::normalize(d);
  }
  f.centre = AlongFreeEdge(marker, d, Footprint(object, f, canvas), canvas, under);
  f.pointing = d;
}

// The parent's rectangle less the banner's strip along its top, the reference layout scaled to
// fit what is left.
Frame BelowBannerStrip(const Frame& parent) {
  const glm::vec2 size(parent.size.x, std::max(parent.size.y - kBannerHeight, 1.0f));
  const float fit = std::min(size.x / kReferenceWidth, size.y / kReferenceHeight);
  return {parent.centre - glm::vec2(0.0f, 0.5f * kBannerHeight), size, parent.scale * fit};
}

Frame Place(const GameObject& object, const Frame& parent, const Camera* camera,
            const UiCanvas& canvas, const std::vector<UiItem>& under) {
  const Transform& t = object.GetTransform();
  const glm::vec2 offset = glm::vec2(t.LocalPosition()) * parent.scale;
  const glm::vec2 ownScale(t.LocalScale());
  Frame f{parent.centre + offset, parent.size * ownScale, parent.scale * ownScale};
  if (const UiRect* rect = object.GetComponent<UiRect>()) {
    const glm::vec2 anchorPoint = parent.centre + (rect->anchor - 0.5f) * parent.size;
    f.centre = anchorPoint + offset;
    for (int axis = 0; axis < 2; ++axis)
      if (rect->size[axis] > 0.0f) f.size[axis] = rect->size[axis] * f.scale[axis];
  }
  if (const WorldMarker* marker = object.GetComponent<WorldMarker>(); marker && camera)
    PinToWorld(object, *marker, *camera, canvas, under, f);
  return f;
}

// `object`, active and placed at `f`, and everything active below it.
void Visit(const GameObject& object, Frame f, const UiCanvas& canvas, const Camera* camera,
           std::vector<UiItem>& out) {
  if (IsWidget(object)) {
    const float k = canvas.pixelsPerUnit;
    const glm::vec2 low = f.centre - 0.5f * glm::abs(f.size);
    const glm::vec2 high = f.centre + 0.5f * glm::abs(f.size);
    out.push_back({const_cast<GameObject*>(&object),
                   {low.x * k, (canvas.size.y - high.y) * k},
                   {high.x * k, (canvas.size.y - low.y) * k},
                   k * std::abs(f.scale.y),
                   {f.pointing.x, -f.pointing.y}});
  }
  f.pointing = glm::vec2(0.0f);
  const DialogTurns& dialogs = object.GetEngine().Dialogs();
  for (size_t i = 0; i < object.ChildCount(); ++i) {
    const GameObject& child = *object.Child(i);
    if (child.ActiveInHierarchy() && !GivesWay(child, dialogs))
      Visit(child, Place(child, f, camera, canvas, out), canvas, camera, out);
  }
}

}  // namespace

UiCanvas CanvasFor(glm::vec2 pixels) {
  UiCanvas c;
  // A window without area keeps the default canvas, since the scale below would be zero and then
  // divide.
  if (pixels.x <= 0.0f || pixels.y <= 0.0f) return c;
  // The smaller ratio lets the whole reference area fit; the other axis gains extra units.
  c.pixelsPerUnit = std::min(pixels.x / kReferenceWidth, pixels.y / kReferenceHeight);
  c.size = pixels / c.pixelsPerUnit;
  return c;
}

void LayoutUi(const Engine& engine, glm::vec2 windowPixels, std::vector<UiItem>& out) {
  out.clear();
  const UiCanvas canvas = CanvasFor(windowPixels);
  const Frame screen{canvas.size * 0.5f, canvas.size, glm::vec2(1.0f)};
  const Camera* camera = FindViewCamera(engine);
  for (size_t i = 0; i < engine.RootCount(); ++i) {
    const GameObject& root = *engine.Root(i);
    if (!root.ActiveInHierarchy() || GivesWay(root, engine.Dialogs())) continue;
    // Only roots are asked: the layout runs every frame over every object.
    const Frame f = root.GetComponent<BelowBanner>() ? BelowBannerStrip(screen)
                                                     : Place(root, screen, camera, canvas, out);
    Visit(root, f, canvas, camera, out);
  }
}

}  // namespace tw
