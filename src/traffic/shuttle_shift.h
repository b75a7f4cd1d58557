#pragma once
// The shuttle's shift: it starts frozen behind the objective dialog and types the objective;
// once every bay's passengers have boarded and the last boarding has let the bus go, it shows the
// "Shift complete" dialog with the cash earned in this scene, takes the driving controls away
// and freezes the game behind the dialog 3 s later.

#include <string>
#include <vector>

#include "platform/core/type_registry.h"
#include "platform/ui/ui.h"

class TextTyping;

class ShuttleShift : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<ShuttleShift>& t);

  static constexpr double kFreezeAfterSeconds = 3.0;

  std::vector<tw::Ref<tw::GameObject>> bays;  // each with its "passenger" group
  tw::Ref<tw::GameObject> resultDialog;
  tw::Ref<tw::Text> cashEarned;
  tw::Ref<tw::Text> cashtext;  // the stored cash, shown from the start
  tw::Ref<tw::GameObject> controls;
  tw::Ref<TextTyping> objective;
  std::string objectiveText;

  bool Complete() const { return complete_; }

  void Start() override;
  void Update() override;

 private:
  bool AllBoarded() const;

  int cashAtStart_ = 0;
  bool complete_ = false;
};

// Whether every passenger waiting at `bay` has boarded (or it never had any).
bool BayBoarded(const tw::GameObject& bay);
