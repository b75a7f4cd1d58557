#include "platform/ui/ui_focus.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <limits>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/action_controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/ui.h"

namespace tw {

namespace {

// The outermost widget above `object`, or null for a widget loose on the screen.
GameObject* LayerOf(const GameObject& object) {
  GameObject* layer = nullptr;
  for (GameObject* p = object.Parent(); p; p = p->Parent())
    if (IsWidget(*p)) layer = p;
  return layer;
}

bool OnScreen(const UiItem& item, glm::vec2 windowPixels) {
  return item.max.x > item.min.x && item.max.y > item.min.y && item.max.x > 0.0f &&
         item.max.y > 0.0f && item.min.x < windowPixels.x && item.min.y < windowPixels.y;
}

bool CanTakeFocus(const UiItem& item, glm::vec2 windowPixels) {
  const Button* button = item.object->GetComponent<Button>();
  return button && button->interactable && OnScreen(item, windowPixels);
}

bool WorkedByActions(const GameObject& object) {
  const auto* button = object.GetComponent<ActionButton>();
  const auto* slider = object.GetComponent<ActionSlider>();
  return (button && button->IsRunning()) || (slider && slider->IsRunning());
}

glm::vec2 Centre(const UiItem& item) {
  return 0.5f * (item.min + item.max);
}

// From `a`'s edges to `b`'s on each axis, signed; 0 where they overlap.
glm::vec2 Gap(const UiItem& a, const UiItem& b) {
  return glm::max(b.min - a.max, glm::vec2(0.0f)) + glm::min(b.max - a.min, glm::vec2(0.0f));
}

}  // namespace

void UiFocus::Update(const std::vector<UiItem>& items, glm::vec2 windowPixels, bool gameTimeRuns,
                     double now) {
  // Subtrees are drawn whole, one after the other, so the last reachable button inside a
  // dialog names the topmost dialog.
  GameObject* front = nullptr;
  bool flightControls = false;
  for (const UiItem& item : items) {
    if (CanTakeFocus(item, windowPixels))
      if (GameObject* layer = LayerOf(*item.object)) front = layer;
    flightControls = flightControls || WorkedByActions(*item.object);
  }
  flying_ = gameTimeRuns && flightControls;
  reachable_.clear();
  for (const UiItem& item : items)
    if (CanTakeFocus(item, windowPixels) && LayerOf(*item.object) == front)
      reachable_.push_back(item);
  now_ = now;
  if (front_.get() != front) {
    front_ = front;
    frontSince_ = now;
    if (front) focused_ = FocusOnArrival();
  }
  if (FocusedIndex() < 0) focused_ = nullptr;
  if (!focused_ && !front) focused_ = DefaultButton();  // a menu starts on its main button
}

void UiFocus::Apply(FocusCommand command) {
  if (command == FocusCommand::Release) return Release();
  if (reachable_.empty()) return;
  if (FocusedIndex() < 0) {
    GameObject* preferred = DefaultButton();
    focused_ = preferred ? preferred : reachable_.front().object;
    shown_ = true;
    return;
  }
  // A focus not yet drawn is shown by the first key; a press key presses it as well.
  if (!shown_) {
    shown_ = true;
    if (command != FocusCommand::Press) return;
  }
  switch (command) {
    case FocusCommand::Next:
      return MoveInOrder(1);
    case FocusCommand::Previous:
      return MoveInOrder(-1);
    case FocusCommand::Up:
      return MoveToward({0.0f, -1.0f});
    case FocusCommand::Down:
      return MoveToward({0.0f, 1.0f});
    case FocusCommand::Left:
      return MoveToward({-1.0f, 0.0f});
    case FocusCommand::Right:
      return MoveToward({1.0f, 0.0f});
    case FocusCommand::Press:
      return Press();
    case FocusCommand::Release:
      return;
  }
}

void UiFocus::Clear() {
  shown_ = false;
  focused_ = FocusOnArrival();
}

bool UiFocus::TakesPointerPress(const GameObject& button, double pressedAt) const {
  return !front_ || LayerOf(button) != front_.get() || pressedAt > frontSince_;
}

void UiFocus::MoveInOrder(int step) {
  const int count = static_cast<int>(reachable_.size());
  focused_ = reachable_[static_cast<size_t>((FocusedIndex() + step + count) % count)].object;
}

// The nearest button that way (screen pixels, y down), measured between the rectangles' edges
// so that buttons of a row or a column line up however wide they are: a button lies in the
// direction where the gap to it is larger, by the centres when the rectangles overlap. Ties go
// to the nearer centre, then to the first drawn. None there: the nearest one on that side at all
// (a menu's big button above a row it does not line up with), favouring those less far across.
// None on that side either: the focus stays.
void UiFocus::MoveToward(glm::vec2 direction) {
  const UiItem& from = reachable_[static_cast<size_t>(FocusedIndex())];
  const glm::vec2 across(-direction.y, direction.x);
  constexpr float kNone = std::numeric_limits<float>::max();
  std::pair best(kNone, kNone);
  float bestAside = kNone;
  GameObject* aside = nullptr;
  for (const UiItem& item : reachable_) {
    const glm::vec2 centres = Centre(item) - Centre(from);
    const glm::vec2 gap = Gap(from, item);
    const glm::vec2 d = gap == glm::vec2(0.0f) ? centres : gap;
    const float ahead = glm::dot(d, direction);
    if (ahead <= 0.0f) continue;
    if (ahead < std::abs(glm::dot(d, across))) {
      const float score = glm::dot(centres, direction) + 2.0f * std::abs(glm::dot(centres, across));
      if (glm::dot(centres, direction) > 0.0f && score < bestAside) {
        bestAside = score;
        aside = item.object;
      }
      continue;
    }
    const std::pair score(std::abs(gap.x) + std::abs(gap.y), glm::length(centres));
    if (score < best) {
      best = score;
      focused_ = item.object;
    }
  }
  if (best.first == kNone && aside) focused_ = aside;
}

void UiFocus::Press() {
  if (pressed_ && pressed_->ActiveInHierarchy()) return;  // a second press key while one is held
  if (front_) {
    const Dialog* dialog = FrontDialog();
    const double delay = dialog ? dialog->keyDelay : Dialog::kDefaultKeyDelay;
    if (now_ < frontSince_ + delay) {  // not yet: the dialog has only just come up
      Log("ui: a press came before " + front_->Path() + " took keys");
      return;
    }
  }
  pressed_ = focused_;
  // Said in the log, so that a test driving a real window knows when to let go.
  Log("ui: pressed " + focused_->Path());
  focused_->GetComponent<Button>()->Press();
}

// As with the mouse, a button that hid itself when pressed gets no release.
void UiFocus::Release() {
  GameObject* pressed = pressed_.get();
  pressed_ = nullptr;
  if (!pressed || !pressed->ActiveInHierarchy()) return;
  Button* button = pressed->GetComponent<Button>();
  if (!button) return;
  Log("ui: released " + pressed->Path());
  button->Release();
}

const Dialog* UiFocus::FrontDialog() const {
  if (!front_ || reachable_.empty()) return nullptr;
  const GameObject* dialog = DialogOf(*reachable_.front().object);
  return dialog ? dialog->GetComponent<Dialog>() : nullptr;
}

GameObject* UiFocus::DefaultButton() const {
  if (!front_) {
    for (const UiItem& item : reachable_)
      if (item.object->GetComponent<Button>()->focusFirst) return item.object;
    return nullptr;
  }
  if (const Dialog* dialog = FrontDialog(); dialog && dialog->defaultButton)
    for (const UiItem& item : reachable_)
      if (item.object == &dialog->defaultButton->Object()) return item.object;
  return reachable_.empty() ? nullptr : reachable_.front().object;
}

GameObject* UiFocus::FocusOnArrival() const {
  const Dialog* dialog = FrontDialog();
  return dialog && dialog->leavesChoiceOpen ? nullptr : DefaultButton();
}

int UiFocus::FocusedIndex() const {
  const GameObject* focused = focused_.get();
  if (!focused) return -1;
  for (size_t i = 0; i < reachable_.size(); ++i)
    if (reachable_[i].object == focused) return static_cast<int>(i);
  return -1;
}

}  // namespace tw
