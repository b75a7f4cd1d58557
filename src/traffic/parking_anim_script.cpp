#include "traffic/parking_anim_script.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

void ParkingAnimScript::Start() {
  for (int i = 0; i < 3; ++i)
    if (!tw::ChildOrDataError(&Object(), i, "an arrow of the bay sign")) return;
  StartRoutine(animate());
}

tw::Routine ParkingAnimScript::animate() {
  constexpr int kDarkArrow[] = {0, 1, 2, 1};
  // Each step is timed from the one before, not from the frame it ran in, so the sign keeps its
  // 2 s period however the frames fall.
  double due = GetTime().time;
  for (;;) {
    for (int dark : kDarkArrow) {
      for (size_t i = 0; i < 3; ++i)
        if (tw::GameObject* arrow = Object().Child(i))
          arrow->SetActive(static_cast<int>(i) != dark);
      due += kStepSeconds;
      co_await tw::WaitSeconds{due - GetTime().time};
    }
  }
}
