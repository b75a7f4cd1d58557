#include "platform/ui/control_words.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"

namespace tw {

void ControlWords::Declare(TypeBuilder<ControlWords>& t) {
  t.Field("withKeys", &ControlWords::withKeys);
}

void ControlWords::Update() {
  Text* text = Object().GetComponent<Text>();
  if (!text) return;
  if (text->text != shown_) own_ = text->text;  // the scene or the game wrote it since
  const DeviceInput& input = GetEngine().Input();
  // Described again only when a name or the words change, not every frame.
  if (!describedOnce_ || input.NamesVersion() != namesVersion_ || describedFrom_ != withKeys) {
    described_ = input.Describe(withKeys);
    describedFrom_ = withKeys;
    namesVersion_ = input.NamesVersion();
    describedOnce_ = true;
  }
  const std::string& wanted = described_.empty() ? own_ : described_;
  if (text->text != wanted) text->text = wanted;
  shown_ = text->text;
}

}  // namespace tw
