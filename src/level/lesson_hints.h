#pragma once
// A lesson's own words for the Training hints: when its lesson is switched on, it writes each of
// `texts` into the hint label of the same place in `hints`, so the hints speak of what the
// lesson has (the take-off ring, the poles, the rings) rather than of another lesson's course.

#include <string>
#include <vector>

#include "platform/core/type_registry.h"
#include "platform/ui/ui.h"

class LessonHints : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<LessonHints>& t);

  std::vector<tw::Ref<tw::Text>> hints;
  std::vector<std::string> texts;

  void OnEnable() override;
};
