/*
 * Turns SDL's event queue and polled device state into the engine's input for each frame. Poll
 * drains the queue through Handle, which passes each event to the UI and the gamepads before
 * acting on it, and only then samples held actions and tilt, so both reflect the newest events.
 * Keys that steer the flight and also move the UI focus have a single owner at a time, decided by
 * the focus, and both the event path and the polled path ask for it. coveredByAd_ is refreshed
 * early in each Poll and holds for the rest of it.
 */
#include "platform/input/backend/window_input.h"

#include <cstdlib>

#include "platform/ads/ad_networks.h"
#include "platform/core/engine.h"
#include "platform/core/focus.h"
#include "platform/input/backend/action_bindings.h"
#include "platform/render/backend/window.h"
#include "platform/ui/backend/ui_renderer.h"

namespace tw {

namespace {

SDL_GameControllerButton ToButton(Uint8 button) {
  return static_cast<SDL_GameControllerButton>(button);
}

// Whatever is not Press or Release counts as a move, so a command added to the enum would repeat
// with a held key.
bool IsMove(FocusCommand command) {
  return command != FocusCommand::Press && command != FocusCommand::Release;
}

// A stick pushed this far (of 32767) is the player taking the gamepad, not a worn stick's drift.
constexpr int kStickTaken = 16000;

}  // namespace

void WindowInput::Poll(Engine& engine, double seconds) {
  if (device_ == Device::None) PlayingWith(engine, Device::Keyboard);  // a desktop's first guess
  coveredByAd_ = engine.Ads().FullScreenShowing();
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(engine, event);
  UpdateHeld(engine);
  // Under an ad the sources are empty but Update still runs, so a key tilt eases back to level, 30
  // degrees at 90 per second taking a third of a second, and does not freeze.
  engine.Input().SetAcceleration(
      accelerometer_.Update(coveredByAd_ ? TiltSources{} : Tilt(), seconds));
}

bool WindowInput::TakeScreenshotRequest() {
  const bool wanted = screenshot_;
  screenshot_ = false;
  return wanted;
}

void WindowInput::Handle(Engine& engine, const SDL_Event& event) {
  ui_.ProcessEvent(event);
  gamepads_.HandleEvent(event);
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      SendApplicationFocus(engine, false);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      SendApplicationFocus(engine, true);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SendApplicationFocus(engine, false);
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SendApplicationFocus(engine, true);
      break;
    // A tap on the screen (SDL_FINGERDOWN) names the on-screen controls; a desktop's mouse does
    // not: the keyboard beside it is what flies, so the keys stay named.
    case SDL_FINGERDOWN:
      PlayingWith(engine, Device::Screen);
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (std::abs(event.caxis.value) > kStickTaken) PlayingWith(engine, Device::Gamepad);
      break;
    case SDL_KEYDOWN:
      PlayingWith(engine, Device::Keyboard);
      if (FocusKeyDown(event.key)) break;
      if (const ActionBinding* b = ActionForKey(event.key.keysym.scancode); b && !event.key.repeat)
        PressAction(engine, static_cast<int>(b->action));
      break;
    case SDL_KEYUP:
      // Release is queued without asking who owns the key, so a press the UI has begun still ends
      // if the flight takes the key back before it comes up.
      if (const FocusBinding* f = FocusForKey(event.key.keysym.scancode, true);
          f && f->command == FocusCommand::Press)
        ui_.QueueFocus(FocusCommand::Release);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      PlayingWith(engine, Device::Gamepad);
      if (FocusButtonDown(event.cbutton.button)) break;
      if (const ActionBinding* b = ActionForButton(ToButton(event.cbutton.button)))
        PressAction(engine, static_cast<int>(b->action));
      break;
    case SDL_CONTROLLERBUTTONUP:
      if (const FocusBinding* f = FocusForButton(ToButton(event.cbutton.button));
          f && f->command == FocusCommand::Press)
        ui_.QueueFocus(FocusCommand::Release);
      break;
    default:
      break;
  }
}

// A held key repeats moves, never presses. True when the focus took the key.
bool WindowInput::FocusKeyDown(const SDL_KeyboardEvent& key) {
  const SDL_Scancode code = key.keysym.scancode;
  const FocusBinding* f = FocusForKey(code, (key.keysym.mod & KMOD_SHIFT) != 0);
  if (!f || TakenByFlight(code)) return false;
  if (!key.repeat || IsMove(f->command)) ui_.QueueFocus(f->command);
  return true;
}

bool WindowInput::FocusButtonDown(Uint8 button) {
  const SDL_GameControllerButton b = ToButton(button);
  const FocusBinding* f = FocusForButton(b);
  if (!f || TakenByFlight(b)) return false;
  ui_.QueueFocus(f->command);
  return true;
}

bool WindowInput::TakenByFlight(SDL_Scancode key) const {
  // This and TakenByUi test the same flag in opposite senses, so a shared key is never claimed by
  // both.
  return IsFlightKey(key) && !ui_.Focus().TakesFlightKeys();
}

bool WindowInput::TakenByFlight(SDL_GameControllerButton button) const {
  return IsFlightButton(button) && !ui_.Focus().TakesFlightKeys();
}

// The focus keys the flight shares, while the buttons have them.
bool WindowInput::TakenByUi(SDL_Scancode key) const {
  return ui_.Focus().TakesFlightKeys() && FocusForKey(key, true);
}

bool WindowInput::TakenByUi(SDL_GameControllerButton button) const {
  return ui_.Focus().TakesFlightKeys() && FocusForButton(button);
}

// The actions that act once per press; the others count while held (UpdateHeld).
void WindowInput::PressAction(Engine& engine, int action) {
  switch (static_cast<Action>(action)) {
    case Action::Back:
      // Back is the one action here that reaches the game, so it alone is held off by an ad; the
      // others belong to the window and still work.
      if (!coveredByAd_) engine.Input().PressBack();
      break;
    case Action::Help:
      help_ = !help_;
      break;
    case Action::Fullscreen:
      window_.ToggleFullscreen();
      break;
    case Action::Screenshot:
      screenshot_ = true;
      break;
    default:
      break;
  }
}

void WindowInput::PlayingWith(Engine& engine, Device device) {
  if (device == device_) return;
  device_ = device;
  for (const ActionBinding& b : ActionBindings())
    engine.Input().SetControlName(b.action, device == Device::Keyboard  ? FirstKeyName(b)
                                            : device == Device::Gamepad ? FirstButtonName(b)
                                                                        : std::string());
  if (device == Device::Keyboard)
    engine.Input().SetTiltNames("the arrow keys", NoseUpKeyName());
  else if (device == Device::Gamepad)
    engine.Input().SetTiltNames("the left stick", "the left stick");
  else
    engine.Input().SetTiltNames("", "");
}

void WindowInput::UpdateHeld(Engine& engine) {
  int count = 0;
  const Uint8* keys = SDL_GetKeyboardState(&count);
  for (const ActionBinding& b : ActionBindings()) {
    bool held = false;
    // The count bounds the index into SDL's array, and TakenByUi keeps a key that is moving the
    // focus from also holding an action.
    for (SDL_Scancode k : b.keys)
      held = held || (k != SDL_SCANCODE_UNKNOWN && k < count && keys[k] && !TakenByUi(k));
    for (SDL_GameControllerButton button : b.buttons)
      held = held || (gamepads_.ButtonHeld(button) && !TakenByUi(button));
    // A key or button counts as fully pressed; only without one does the analog trigger decide.
    // Each bound action is written on every call, so a released one falls back to 0.
    const float amount = held ? 1.0f : gamepads_.Trigger(b.trigger);
    engine.Input().SetActionAmount(b.action, coveredByAd_ ? 0.0f : amount);
  }
}

float WindowInput::KeyAxis(std::span<const SDL_Scancode> minus,
                           std::span<const SDL_Scancode> plus) const {
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  auto down = [&](std::span<const SDL_Scancode> any) {
    for (SDL_Scancode k : any)
      if (k != SDL_SCANCODE_UNKNOWN && keys[k] && !TakenByUi(k)) return true;
    return false;
  };
  // Opposite keys held together cancel out, 1 - 1 = 0, and two keys for the same side still count
  // as 1.
  return static_cast<float>(down(plus) - down(minus));
}

TiltSources WindowInput::Tilt() const {
  const TiltKeys& t = TiltKeyBindings();
  TiltSources in;
  in.keyRoll = KeyAxis(t.rollLeft, t.rollRight);
  in.keyPitch = KeyAxis(t.pitchDown, t.pitchUp);
  int x = 0, y = 0, w = 0, h = 0;
  const Uint32 buttons = SDL_GetMouseState(&x, &y);
  SDL_GetWindowSize(window_.Handle(), &w, &h);
  // While the right button is not steering, the pointer values stay unset instead of 0: a set
  // value, even a centred one, switches off the turn assist in VirtualAccelerometer. With w =
  // 1280, x = 960 gives (1920 - 1280) / 1280 = 0.5, half of the full tilt to the right; y counts
  // down from the top, so its sign is turned. The size checks prevent a division by zero.
  if ((buttons & SDL_BUTTON(SDL_BUTTON_RIGHT)) && w > 0 && h > 0 && !ui_.PointerOnWidget()) {
    in.pointerRoll = (2.0f * static_cast<float>(x) - static_cast<float>(w)) / static_cast<float>(w);
    in.pointerPitch =
        (static_cast<float>(h) - 2.0f * static_cast<float>(y)) / static_cast<float>(h);
  }
  const glm::vec2 stick = gamepads_.LeftStick();
  in.stickRoll = stick.x;
  in.stickPitch = stick.y;
  in.sensor = gamepads_.Accelerometer();
  return in;
}

}  // namespace tw
