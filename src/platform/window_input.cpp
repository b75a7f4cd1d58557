/*
 * Drains SDL's event queue, then samples the held controls once per poll. Events drive what
 * happens once, such as quitting, a focus change or an action's press. Held actions and the
 * acceleration are read from device state after the queue is empty, so they reflect the events
 * just handled. The window's own requests stay as flags here until the caller reads them.
 */
#include "platform/window_input.h"

#include "platform/action_bindings.h"
#include "platform/engine.h"
#include "platform/focus.h"
#include "platform/ui_renderer.h"
#include "platform/window.h"

namespace tw {

namespace {

const ActionBinding* ForKey(SDL_Scancode key) {
  // The first binding in table order wins if two share a key.
  for (const ActionBinding& b : ActionBindings())
    for (SDL_Scancode k : b.keys)
      if (k == key && k != SDL_SCANCODE_UNKNOWN) return &b;
  return nullptr;
}

const ActionBinding* ForButton(Uint8 button) {
  for (const ActionBinding& b : ActionBindings())
    for (SDL_GameControllerButton k : b.buttons)
      if (k == button && k != SDL_CONTROLLER_BUTTON_INVALID) return &b;
  return nullptr;
}

float KeyAxis(const Uint8* keys, SDL_Scancode minus1, SDL_Scancode minus2, SDL_Scancode plus1,
              SDL_Scancode plus2) {
  // Opposite keys cancel: left and right together give 1 - 1 = 0. Two keys for the same side still
  // count as 1.
  return static_cast<float>((keys[plus1] || keys[plus2]) - (keys[minus1] || keys[minus2]));
}

}  // namespace

void WindowInput::Poll(Engine& engine, double seconds) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(engine, event);
  UpdateHeld(engine);
  engine.Input().SetAcceleration(accelerometer_.Update(Tilt(), seconds));
}

bool WindowInput::TakeScreenshotRequest() {
  // Reading clears the flag, so two presses between calls give a single true.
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
    case SDL_KEYDOWN:
      // Key repeats are dropped, or holding the key would toggle help or fullscreen again and
      // again.
      if (const ActionBinding* b = ForKey(event.key.keysym.scancode); b && !event.key.repeat)
        PressAction(engine, static_cast<int>(b->action));
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      if (const ActionBinding* b = ForButton(event.cbutton.button))
        PressAction(engine, static_cast<int>(b->action));
      break;
    default:
      break;
  }
}

// The actions that act once per press; the others count while held (UpdateHeld).
void WindowInput::PressAction(Engine& engine, int action) {
  switch (static_cast<Action>(action)) {
    case Action::Back:
      engine.Input().PressBack();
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

void WindowInput::UpdateHeld(Engine& engine) {
  int count = 0;
  const Uint8* keys = SDL_GetKeyboardState(&count);
  // Each binding is written on every poll, held or not, so letting go clears its action.
  for (const ActionBinding& b : ActionBindings()) {
    bool held = false;
    // The bound on k keeps the index inside the array SDL returned.
    for (SDL_Scancode k : b.keys)
      held = held || (k != SDL_SCANCODE_UNKNOWN && k < count && keys[k]);
    for (SDL_GameControllerButton button : b.buttons) held = held || gamepads_.ButtonHeld(button);
    engine.Input().SetActionHeld(b.action, held);
  }
}

TiltSources WindowInput::Tilt() const {
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  TiltSources in;
  in.keyRoll = KeyAxis(keys, SDL_SCANCODE_LEFT, SDL_SCANCODE_A, SDL_SCANCODE_RIGHT, SDL_SCANCODE_D);
  in.keyPitch = KeyAxis(keys, SDL_SCANCODE_DOWN, SDL_SCANCODE_S, SDL_SCANCODE_UP, SDL_SCANCODE_W);
  int x = 0, y = 0, w = 0, h = 0;
  const Uint32 buttons = SDL_GetMouseState(&x, &y);
  SDL_GetWindowSize(window_.Handle(), &w, &h);
  // The pointer tilts only while the right button is down and off the widgets. The size checks
  // prevent a division by zero.
  if ((buttons & SDL_BUTTON(SDL_BUTTON_RIGHT)) && w > 0 && h > 0 && !ui_.PointerOnWidget()) {
    // Maps the window to -1..1 on both axes, with pitch positive towards the top: in 1280 x 720,
    // the point (960, 180) gives roll 0.5 and pitch 0.5.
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
