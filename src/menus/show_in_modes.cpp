/*
 * Looks the stored mode up in the list once, at creation; an empty list switches the object off
 * whatever the mode.
 */
#include "menus/show_in_modes.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "state/progress_keys.h"

void ShowInModes::Declare(tw::TypeBuilder<ShowInModes>& t) {
  t.Field("modes", &ShowInModes::modes, {0.0, 3.0});
}

void ShowInModes::OnCreate() {
  const int mode = GetEngine().GetPrefs().GetInt(keys::kMode);
  if (std::find(modes.begin(), modes.end(), mode) == modes.end()) Object().SetActive(false);
}
