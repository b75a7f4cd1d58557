/*
 * Shows the game in an SDL window, or draws it offscreen when headless. With a visible window the
 * engine calls DrawAndPoll at the end of each frame, which draws the world and then the UI,
 * presents, waits if frames are paced, and reads input for the next frame. Headless runs install
 * no such hook, and drawing happens only through Screenshot and StepFrame. The executable enters
 * through TiltwingOpenWindow and uses the object as a GameWindow, which must be destroyed while
 * the engine still exists.
 */
#include "app/window_loop.h"  // the interface the executable sees

#include <algorithm>
#include <thread>
#include <type_traits>

#include "platform/core/engine_host.h"
#include "platform/core/log.h"
#include "platform/input/backend/window_input.h"
#include "platform/render/backend/renderer.h"
#include "platform/render/backend/screenshot.h"
#include "platform/render/backend/window.h"
#include "platform/ui/backend/ui_renderer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Frames per second for free play when vsync does not set the pace.
constexpr double kUnsyncedFrameRate = 120.0;

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// The window on SDL: what GameWindow promises.
class SdlGameWindow final : public GameWindow {
 public:
  static std::unique_ptr<SdlGameWindow> Open(tw::EngineHost& engine, const Options& options,
                                             std::string& error, Clock::time_point programStart);
  ~SdlGameWindow() override;

  void PlayUntilClosed(std::function<void(double)> frame) override;
  bool Screenshot(const std::string& file) override;
  void StepFrame(bool waitUntilDrawn) override;
  void WaitUntilDrawn() override;
  void DrawableSize(int& width, int& height) const override;
  int DrawCallsLastFrame() const override;
  Clock::time_point FirstFrameAt() const override { return firstFrameAt_; }
  double FirstFrameMs() const override { return firstFrameMs_; }
  void WhenFirstFramePresented(std::function<void()> then) override {
    afterFirstFrame_ = std::move(then);
  }

 private:
  // Declared in the order they are built, since the later ones are made from the earlier ones.
  struct Parts {
    std::unique_ptr<tw::Window> window;
    std::unique_ptr<tw::Renderer> renderer;
    std::unique_ptr<tw::UiRenderer> ui;
    std::unique_ptr<tw::WindowInput> input;
  };
  SdlGameWindow(tw::EngineHost& engine, const Options& options, Clock::time_point programStart);
  void DrawAndPoll();  // the engine's frame-end hook
  void Draw(int width, int height);
  void Present();

  tw::EngineHost& engine_;
  std::unique_ptr<Parts> parts_;
  bool paced_ = false;
  bool uncapped_ = false;               // scripts and --frames keep to --fps in a visible window
  int shotWidth_ = 0, shotHeight_ = 0;  // Screenshot's size; 0: the frame's
  double frameSeconds_;
  Clock::time_point programStart_;
  // lastPoll_ must stay declared before nextFrameDue_, because the constructor initialises the
  // second from the first.
  Clock::time_point lastPoll_, nextFrameDue_;
  Clock::time_point firstFrameAt_;
  // Negative until the first Draw, which uses it as its "not yet measured" mark.
  double firstFrameMs_ = -1.0;  // from the program's start
  bool firstFramePresented_ = false;
  std::function<void()> afterFirstFrame_;
};

}  // namespace

// C linkage keeps the symbol's name unmangled and the attribute exports it, so it can be looked up
// by name in the module. The caller owns the returned object. Null means failure.
extern "C" __attribute__((visibility("default"))) GameWindow* TiltwingOpenWindow(
    tw::EngineHost& engine, const Options& options, std::string& error,
    Clock::time_point programStart) {
  return SdlGameWindow::Open(engine, options, error, programStart).release();
}
// A lookup by name checks no types, so a signature that drifts from the declared pointer type is
// stopped here at compile time.
static_assert(std::is_same_v<decltype(&TiltwingOpenWindow), OpenWindowFunction>);

std::unique_ptr<SdlGameWindow> SdlGameWindow::Open(tw::EngineHost& engine, const Options& options,
                                                   std::string& error,
                                                   Clock::time_point programStart) {
  tw::WindowSettings settings;
  settings.offscreen = options.headless;
  settings.width = options.width;
  settings.height = options.height;
  // A benchmark asks for no vsync, as waiting for the display would hide what a frame costs.
  settings.vsync = options.benchFrames == 0;
  settings.api = options.gles ? tw::GlApi::Es : tw::GlApi::Auto;
  auto window = tw::Window::Open(settings, error);
  // Nothing has been hooked into the engine yet, so there is nothing to undo.
  if (!window) return nullptr;
  std::unique_ptr<SdlGameWindow> game(new SdlGameWindow(engine, options, programStart));
  Parts& p = *game->parts_;
  p.window = std::move(window);
  // The window comes first because it supplies the GL context and the GLSL version that the
  // renderers need.
  p.renderer = std::make_unique<tw::Renderer>(p.window->GlslVersion());
  p.renderer->SetRenderScale(options.renderScale);
  p.ui = std::make_unique<tw::UiRenderer>(p.window->Handle(), p.window->GlContext(),
                                          p.window->GlslVersion());
  p.input = std::make_unique<tw::WindowInput>(*p.window, *p.ui);
  // The hook holds a plain pointer. That works because the object stays at one heap address when
  // its unique_ptr is moved or released, and the destructor clears the hook.
  if (!options.headless) engine.SetFrameEndHook([w = game.get()] { w->DrawAndPoll(); });
  return game;
}

SdlGameWindow::SdlGameWindow(tw::EngineHost& engine, const Options& options,
                             Clock::time_point programStart)
    : engine_(engine),
      parts_(std::make_unique<Parts>()),
      paced_(!options.headless),
      uncapped_(options.uncapped),
      shotWidth_(options.shotWidth),
      shotHeight_(options.shotHeight),
      frameSeconds_(1.0 / options.fps),
      programStart_(programStart),
      lastPoll_(Clock::now()),
      nextFrameDue_(lastPoll_) {}

SdlGameWindow::~SdlGameWindow() {
  // First of all, so the engine cannot call into an object that is being taken apart.
  engine_.SetFrameEndHook(nullptr);
  // GL objects go before their context, the context with the window.
  parts_->input.reset();
  parts_->ui.reset();
  parts_->renderer.reset();
  parts_->window.reset();
}

void SdlGameWindow::Draw(int width, int height) {
  // The world goes first so that the UI lies on top of it.
  parts_->renderer->Draw(engine_, width, height);
  parts_->ui->Draw(engine_, parts_->input->HelpShown());
  if (firstFrameMs_ < 0.0) {
    firstFrameAt_ = Clock::now();
    firstFrameMs_ = Seconds(firstFrameAt_ - programStart_) * 1000.0;
  }
}

// The first frame on screen is logged once: tests in a window wait for this line.
void SdlGameWindow::Present() {
  parts_->window->Present();
  if (firstFramePresented_) return;
  // Set before the steps below, so they run once only.
  firstFramePresented_ = true;
  tw::Log("window: first frame drawn " + std::to_string(static_cast<int>(firstFrameMs_)) +
          " ms after start");
  parts_->window->OpenControllers();
  // exchange empties the member before the call, so whatever the callback captured is freed once
  // it returns. It must be handed over before the first frame is presented, or it is not called.
  if (afterFirstFrame_) std::exchange(afterFirstFrame_, nullptr)();
}

void SdlGameWindow::DrawAndPoll() {
  int width = 0, height = 0;
  parts_->window->DrawableSize(width, height);
  Draw(width, height);
  // Taken between Draw and Present, because a back buffer's contents are undefined after a swap.
  // The --screenshot-size setting is not applied here.
  if (parts_->input->TakeScreenshotRequest())
    tw::SaveScreenshot(tw::TimestampedScreenshotName(), width, height);
  Present();
  if (paced_) {
    // Scripted frames keep to their own rate, so what the window shows runs in real time.
    nextFrameDue_ = std::max(nextFrameDue_ + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(frameSeconds_)),
                             Clock::now() - std::chrono::milliseconds(100));
    // Returns at once when the due time has passed. At 60 fps the due time moves 16.7 ms a frame,
    // and it is never left more than 100 ms behind: after a 500 ms stall about six quick frames
    // catch up, not thirty.
    std::this_thread::sleep_until(nextFrameDue_);
  }
  const Clock::time_point now = Clock::now();
  // Input gets the measured time since the last poll, including any sleep above.
  parts_->input->Poll(engine_, Seconds(now - lastPoll_));
  lastPoll_ = now;
}

// `frame` is expected to run one engine frame. Drawing and input polling then happen in
// DrawAndPoll, and without them the window's quit request would not be seen.
void SdlGameWindow::PlayUntilClosed(std::function<void(double)> frame) {
  // Vsync paces free play; without it (Xvfb, some drivers) frames are held to a fixed rate.
  paced_ = !parts_->window->HasVsync() && !uncapped_;
  frameSeconds_ = 1.0 / kUnsyncedFrameRate;
  // Restarted so that time spent before free play is not owed as late frames.
  nextFrameDue_ = Clock::now();
  const Clock::time_point start = Clock::now();
  Clock::time_point last = start;
  long frames = 0;
  while (!parts_->input->QuitRequested() && !engine_.QuitRequested()) {
    const Clock::time_point now = Clock::now();
    // A stall (a dragged window, a debugger) counts as a quarter second, not as a jump.
    frame(std::min(Seconds(now - last), 0.25));
    last = now;
    ++frames;
  }
  const double seconds = Seconds(Clock::now() - start);
  tw::Log("window: closed after " + std::to_string(frames) + " frames in " +
          std::to_string(static_cast<int>(seconds)) + " s (" +
          std::to_string(static_cast<int>(frames / std::max(seconds, 1e-3))) + " per second)");
}

// Draws the current state again without presenting it or advancing the game, so it also works
// headless, where no frame has been drawn yet.
bool SdlGameWindow::Screenshot(const std::string& file) {
  int width = 0, height = 0;
  parts_->window->DrawableSize(width, height);
  Draw(width, height);
  tw::ScreenshotFormat format{shotWidth_, shotHeight_, parts_->renderer->SkyWasTransparent()};
  return tw::SaveScreenshot(file, width, height, format);
}

void SdlGameWindow::StepFrame(bool waitUntilDrawn) {
  // The hook stays off afterwards, so from here on frames are drawn only by further steps or a
  // screenshot.
  engine_.SetFrameEndHook(nullptr);  // drawn here instead, never paced
  int width = 0, height = 0;
  parts_->window->DrawableSize(width, height);
  engine_.Frame(frameSeconds_);
  Draw(width, height);
  Present();
  if (waitUntilDrawn) parts_->window->WaitUntilDrawn();
  // Passes the fixed frame time, not a measured one, so input advances in step with the engine.
  parts_->input->Poll(engine_, frameSeconds_);
}

void SdlGameWindow::WaitUntilDrawn() {
  parts_->window->WaitUntilDrawn();
}

void SdlGameWindow::DrawableSize(int& width, int& height) const {
  parts_->window->DrawableSize(width, height);
}

int SdlGameWindow::DrawCallsLastFrame() const {
  return parts_->renderer->DrawCallsLastFrame();
}
