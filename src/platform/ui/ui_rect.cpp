/*
 * Registers the anchor without bounds and the size with 0 and 1e5.
 */
#include "platform/ui/ui_rect.h"

namespace tw {

void UiRect::Declare(TypeBuilder<UiRect>& t) {
  t.Field("anchor", &UiRect::anchor).Field("size", &UiRect::size, {0.0f, 1e5f});
}

}  // namespace tw
