/*
 * Writes each text into the hint label at the same index whenever the component is enabled, after
 * logging any difference in length.
 */
#include "level/lesson_hints.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"

void LessonHints::Declare(tw::TypeBuilder<LessonHints>& t) {
  t.Field("hints", &LessonHints::hints).Field("texts", &LessonHints::texts);
}

void LessonHints::OnEnable() {
  if (hints.size() != texts.size())
    tw::LogError("data error: " + Object().Path() + ": LessonHints has " +
                 std::to_string(hints.size()) + " hints and " + std::to_string(texts.size()) +
                 " texts; the unmatched ones are left out");
  // With 3 hints and 2 texts, the third label keeps its words.
  for (size_t i = 0; i < hints.size() && i < texts.size(); ++i)
    if (hints[i]) hints[i]->text = texts[i];
}
