#include "platform/ui/ui_layout.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_rect.h"

namespace tw {

bool IsWidget(const GameObject& object) {
  return object.GetComponent<Text>() || object.GetComponent<Image>() ||
         object.GetComponent<Slider>() || object.GetComponent<Button>();
}

namespace {

// A rectangle in reference units, y up, with the scale its children inherit.
struct Frame {
  glm::vec2 centre;
  glm::vec2 size;
  glm::vec2 scale;
};

Frame Place(const GameObject& object, const Frame& parent) {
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
  return f;
}

void Visit(const GameObject& object, const Frame& parent, const UiCanvas& canvas,
           std::vector<UiItem>& out) {
  if (!object.ActiveInHierarchy()) return;
  const Frame f = Place(object, parent);
  if (IsWidget(object)) {
    const float k = canvas.pixelsPerUnit;
    const glm::vec2 low = f.centre - 0.5f * glm::abs(f.size);
    const glm::vec2 high = f.centre + 0.5f * glm::abs(f.size);
    out.push_back({const_cast<GameObject*>(&object),
                   {low.x * k, (canvas.size.y - high.y) * k},
                   {high.x * k, (canvas.size.y - low.y) * k},
                   k * std::abs(f.scale.y)});
  }
  for (size_t i = 0; i < object.ChildCount(); ++i) Visit(*object.Child(i), f, canvas, out);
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
  for (size_t i = 0; i < engine.RootCount(); ++i) Visit(*engine.Root(i), screen, canvas, out);
}

}  // namespace tw
