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

// Where the view camera sees the marker's point on a canvas of `size`; a point off the screen is
// held `edgeInset` inside the edge, on the line from the centre towards it.
void PinToWorld(const WorldMarker& marker, const Camera& camera, glm::vec2 size, Frame& f) {
  const glm::vec3 p = camera.ToViewSpace(marker.point);
  const float tanY = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  const glm::vec2 tangent(tanY * size.x / size.y, tanY);
  const glm::vec2 half = 0.5f * size;
  if (p.z > 1e-3f) {
    const glm::vec2 ndc = glm::vec2(p.x, p.y) / (p.z * tangent);
    const glm::vec2 at = half + ndc * half;
    if (glm::all(glm::lessThanEqual(glm::abs(ndc * half), half - marker.edgeInset))) {
      f.centre = at;
      return;
    }
  }
  // Behind the camera the view-space x and y still say which side the point lies.
  glm::vec2 d = glm::vec2(p.x, p.y) / tangent;
  if (glm::length(d) < 1e-6f) d = {0.0f, -1.0f};  // straight behind: point down, "turn round"
  d = glm::normalize(d);
  const glm::vec2 room = glm::max(half - marker.edgeInset, glm::vec2(1.0f));
  const float reach = std::min(std::abs(d.x) > 1e-6f ? room.x / std::abs(d.x) : 1e9f,
                               std::abs(d.y) > 1e-6f ? room.y / std::abs(d.y) : 1e9f);
  f.centre = half + d * reach;
  f.pointing = d;
}

// The parent's rectangle less the banner's strip along its top, the reference layout scaled to
// fit what is left.
Frame BelowBannerStrip(const Frame& parent) {
  const glm::vec2 size(parent.size.x, std::max(parent.size.y - kBannerHeight, 1.0f));
  const float fit = std::min(size.x / kReferenceWidth, size.y / kReferenceHeight);
  return {parent.centre - glm::vec2(0.0f, 0.5f * kBannerHeight), size, parent.scale * fit};
}

Frame Place(const GameObject& object, const Frame& parent, const Camera* camera, glm::vec2 canvas) {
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
    PinToWorld(*marker, *camera, canvas, f);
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
      Visit(child, Place(child, f, camera, canvas.size), canvas, camera, out);
  }
}

}  // namespace

UiCanvas CanvasFor(glm::vec2 pixels) {
  UiCanvas c;
  if (pixels.x <= 0.0f || pixels.y <= 0.0f) return c;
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
                                                     : Place(root, screen, camera, canvas.size);
    Visit(root, f, canvas, camera, out);
  }
}

}  // namespace tw
