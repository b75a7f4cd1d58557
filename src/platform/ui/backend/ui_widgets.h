#pragma once
// The widgets' pass of a UI frame, inside an ImGui frame someone else opens and closes: draws the
// active widgets in hierarchy order and turns the pointer into Button::Press / Release and
// Slider::SetValue. The topmost widget under the pointer takes it; images take it too, so a
// dialog's panel shields what lies under it. Touch arrives as mouse events (SDL's default). The
// focus keys (ui_focus.h) run here too, at the same point of the frame as the pointer; the
// focused button is drawn outlined and brighter. A pointer press that began before the dialog
// under it came up presses nothing. It needs no window: tests run it on an ImGui context of
// their own.

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/ui_focus.h"
#include "platform/ui/ui_layout.h"

struct ImDrawList;
struct ImFont;

namespace tw {

class Engine;

// One line of the controls overlay (F1): what it does, its keys, its gamepad buttons.
struct HelpLine {
  std::string what;
  std::string keys;
  std::string buttons;
};
// The overlay's two tables, flying and the menus' keys; the window's input gives them.
struct HelpLines {
  std::vector<HelpLine> flight;
  std::vector<HelpLine> menus;
};

class UiWidgets {
 public:
  explicit UiWidgets(ImFont* font) : font_(font) {}

  // Between ImGui::NewFrame and ImGui::Render; `now` in seconds, on the clock of PointerDown.
  void Run(Engine& engine, bool showHelp, double now);
  bool PointerOnWidget() const { return pointerOnWidget_; }
  void QueueFocus(FocusCommand command) { focusQueue_.push_back(command); }
  const UiFocus& Focus() const { return focus_; }
  void SetHelp(HelpLines lines) { help_ = std::move(lines); }
  // A click or a touch began at `at` seconds: it hides the focus ring.
  void PointerDown(double at) {
    pointerDownAt_ = at;
    focus_.Clear();
  }

 private:
  void Layout(Engine& engine, double now);
  void ApplyFocusQueue(Engine& engine, double now);
  void DrawWidgets();
  void DrawFocusRing(ImDrawList& draw);
  void Interact();
  void DrawHelp();
  // An engine message for the player, from `top` down; returns where it ends.
  float DrawNotice(std::string_view text, float top);
  // The bottom of the banners along the top of the screen, 0 with none there.
  float TopBannerBottom(Engine& engine) const;
  // The ad networks' banners and full-screen ad, over the game. While a full-screen ad shows,
  // it alone takes the pointer and the focus keys: its close button, once that is up.
  void DrawAds(Engine& engine);
  void DrawBanners(Engine& engine, ImDrawList& draw);
  void DrawFullScreenAd(Engine& engine, ImDrawList& draw);

  ImFont* font_;
  HelpLines help_;
  std::vector<UiItem> items_;
  UiFocus focus_;
  std::vector<FocusCommand> focusQueue_;
  const void* heldButton_ = nullptr;
  const void* refusedButton_ = nullptr;  // pressed before its dialog came up: no release either
  double pointerDownAt_ = 0.0;
  const void* hoveredButton_ = nullptr;
  bool pointerOnWidget_ = false;
  bool buttonReleased_ = false;  // this frame, by the pointer
};

}  // namespace tw
