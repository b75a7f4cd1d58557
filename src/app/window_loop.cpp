/*
 * Shows the running engine in a window or draws it offscreen, and measures what frames cost.
 * GameWindow::Open sets up the window, its renderers and input, and in a visible window hooks
 * DrawAndPoll to the end of the engine's frames. PlayUntilClosed relies on that hook for drawing
 * and input, so it has to come before Bench, which removes the hook and times frames of its own.
 * The helpers at the top read CPU time, process age and peak memory from Linux.
 */
#include "app/window_loop.h"

#include <unistd.h>
#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/backend/window_input.h"
#include "platform/render/backend/renderer.h"
#include "platform/render/backend/screenshot.h"
#include "platform/render/backend/window.h"
#include "platform/ui/backend/ui_renderer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kUnsyncedFrameRate = 120.0;

// Taken while the program starts up, so first-frame times count from (nearly) exec.
const Clock::time_point kProgramStart = Clock::now();

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Counts the CPU time of the whole process, so work done on a raster thread is included and the
// figure can exceed the wall time.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Seconds since the kernel started this process (to 10 ms), exec and dynamic loading included.
double ProcessAgeSeconds() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  size_t close = text.rfind(')');  // the command name may hold spaces
  if (close == std::string::npos) return -1.0;
  // Skipping ") " puts the stream at field 3, so the loop drops fields 3 to 21 and the read after
  // it yields field 22.
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  for (int i = 3; i < 22 && fields >> field;) ++i;  // field 22 is the start time
  double startTicks = 0.0, uptime = 0.0;
  if (!(fields >> startTicks)) return -1.0;
  std::ifstream("/proc/uptime") >> uptime;
  // Both times count from boot, the start time in clock ticks: with 100 ticks a second, an uptime
  // of 500.00 and a start at 49950 give 0.5 s.
  return uptime - startTicks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Looks through the status file word by word for the peak resident size, which the kernel gives in
// kB; -1 means it was not found.
long PeakMemoryKb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = -1;
  while (status >> key)
    if (key == "VmHWM:" && status >> value) return value;
  return -1;
}

// Sorts its own copy, so the caller's samples keep their order, and picks the nearest sample
// without interpolating. With 100 samples p99 gives 0.99 * 99 + 0.5 = 98.51, so index 98; with 10
// samples it is index 9, the largest.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

}  // namespace

struct GameWindow::Parts {
  std::unique_ptr<tw::Window> window;
  std::unique_ptr<tw::Renderer> renderer;
  std::unique_ptr<tw::UiRenderer> ui;
  std::unique_ptr<tw::WindowInput> input;
};

// A headless run still needs a GL context when it has to draw, for a screenshot or a bench.
bool WantsWindow(const Options& options) {
  return !options.headless || !options.screenshot.empty() || options.benchFrames > 0;
}

std::unique_ptr<GameWindow> GameWindow::Open(tw::Engine& engine, const Options& options,
                                             std::string& error) {
  tw::WindowSettings settings;
  settings.offscreen = options.headless;
  // A bench has to measure the cost of frames, so vsync must not hold them to the display's rate.
  settings.vsync = options.benchFrames == 0;
  settings.api = options.gles ? tw::GlApi::Es : tw::GlApi::Auto;
  auto window = tw::Window::Open(settings, error);
  if (!window) return nullptr;
  std::unique_ptr<GameWindow> game(new GameWindow(engine, options));
  Parts& p = *game->parts_;
  p.window = std::move(window);
  p.renderer = std::make_unique<tw::Renderer>(p.window->GlslVersion());
  p.renderer->SetRenderScale(options.renderScale);
  p.ui = std::make_unique<tw::UiRenderer>(p.window->Handle(), p.window->GlContext(),
                                          p.window->GlslVersion());
  p.input = std::make_unique<tw::WindowInput>(*p.window, *p.ui);
  if (!options.headless) engine.SetFrameEndHook([w = game.get()] { w->DrawAndPoll(); });
  return game;
}

GameWindow::GameWindow(tw::Engine& engine, const Options& options)
    : engine_(engine),
      parts_(std::make_unique<Parts>()),
      paced_(!options.headless),
      uncapped_(options.uncapped),
      frameSeconds_(1.0 / options.fps),
      lastPoll_(Clock::now()),
      nextFrameDue_(lastPoll_) {}

GameWindow::~GameWindow() {
  // Taken away first, because the hook's lambda holds a plain pointer to this object.
  engine_.SetFrameEndHook(nullptr);
  // GL objects go before their context, the context with the window.
  parts_->input.reset();
  parts_->ui.reset();
  parts_->renderer.reset();
  parts_->window.reset();
}

void GameWindow::Draw(int width, int height) {
  parts_->renderer->Draw(engine_, width, height);
  parts_->ui->Draw(engine_, parts_->input->HelpShown());
  if (firstFrameMs_ < 0.0) {
    firstFrameMs_ = Seconds(Clock::now() - kProgramStart) * 1000.0;
    // Process age also covers exec and dynamic loading, which come before kProgramStart is set.
    firstFrameProcessAgeMs_ = ProcessAgeSeconds() * 1000.0;
    tw::Log("window: first frame drawn " + std::to_string(static_cast<int>(firstFrameMs_)) +
            " ms after start");
  }
}

void GameWindow::DrawAndPoll() {
  int width = 0, height = 0;
  parts_->window->DrawableSize(width, height);
  Draw(width, height);
  if (parts_->input->TakeScreenshotRequest())
    tw::SaveScreenshot(tw::TimestampedScreenshotName(), width, height);
  parts_->window->Present();
  // A due time already past makes sleep_until return at once, so late frames catch up. The 100 ms
  // limit bounds that: at 120 fps, to about 12 frames after a long stall.
  if (paced_) {
    // Scripted frames keep to their own rate, so what the window shows runs in real time.
    nextFrameDue_ = std::max(nextFrameDue_ + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(frameSeconds_)),
                             Clock::now() - std::chrono::milliseconds(100));
    std::this_thread::sleep_until(nextFrameDue_);
  }
  const Clock::time_point now = Clock::now();
  parts_->input->Poll(engine_, Seconds(now - lastPoll_));
  lastPoll_ = now;
}

void GameWindow::PlayUntilClosed() {
  // Vsync paces free play; without it (Xvfb, some drivers) frames are held to a fixed rate.
  paced_ = !parts_->window->HasVsync() && !uncapped_;
  frameSeconds_ = 1.0 / kUnsyncedFrameRate;
  nextFrameDue_ = Clock::now();
  const Clock::time_point start = Clock::now();
  Clock::time_point last = start;
  long frames = 0;
  while (!parts_->input->QuitRequested() && !engine_.QuitRequested()) {
    const Clock::time_point now = Clock::now();
    // A stall (a dragged window, a debugger) counts as a quarter second, not as a jump.
    engine_.Frame(std::min(Seconds(now - last), 0.25));
    last = now;
    ++frames;
  }
  const double seconds = Seconds(Clock::now() - start);
  tw::Log("window: closed after " + std::to_string(frames) + " frames in " +
          std::to_string(static_cast<int>(seconds)) + " s (" +
          std::to_string(static_cast<int>(frames / std::max(seconds, 1e-3))) + " per second)");
}

bool GameWindow::Screenshot(const std::string& file) {
  int width = 0, height = 0;
  parts_->window->DrawableSize(width, height);
  Draw(width, height);
  return tw::SaveScreenshot(file, width, height);
}

// Needs at least one frame, since the totals are divided by `frames`; ParseOptions refuses less
// for --bench-frames. The first pass times frames one by one, and the second plays on from where
// it stopped and takes an average over the whole run.
void GameWindow::Bench(long frames, std::ostream& out) {
  // In a visible window the hook would draw and present inside engine_.Frame as well, so a frame
  // would be paid for twice.
  engine_.SetFrameEndHook(nullptr);
  paced_ = false;
  int width = 0, height = 0;
  parts_->window->DrawableSize(width, height);
  // One frame as play runs it; `waitUntilDrawn` holds it until Mesa has finished drawing it.
  auto frame = [&](bool waitUntilDrawn) {
    engine_.Frame(frameSeconds_);
    Draw(width, height);
    parts_->window->Present();
    if (waitUntilDrawn) parts_->window->WaitUntilDrawn();
    parts_->input->Poll(engine_, frameSeconds_);
  };
  std::vector<double> cpu, wall;
  for (long i = 0; i < frames; ++i) {
    const double cpu0 = ProcessCpuSeconds();
    const Clock::time_point wall0 = Clock::now();
    // Waiting brings the drawing itself into this frame's figures instead of a later one's.
    frame(true);
    cpu.push_back((ProcessCpuSeconds() - cpu0) * 1000.0);
    wall.push_back(Seconds(Clock::now() - wall0) * 1000.0);
  }
  // The same frames again as play runs them, without waiting for each to be drawn: the game's
  // thread and Mesa's raster thread then overlap, which is the frame rate a player gets.
  const double cpuStart = ProcessCpuSeconds();
  const Clock::time_point wallStart = Clock::now();
  for (long i = 0; i < frames; ++i) frame(false);
  // Frames still in flight are waited for before the clock is read; 300 frames in 2.4 s then give
  // 8 ms a frame, or 125 per second.
  parts_->window->WaitUntilDrawn();
  const double pipelinedWallMs = Seconds(Clock::now() - wallStart) * 1000.0 / frames;
  const double pipelinedCpuMs = (ProcessCpuSeconds() - cpuStart) * 1000.0 / frames;
  out << "bench: " << frames << " frames at " << width << "x" << height << "\n"
      << "bench: cpu ms per frame: median " << Percentile(cpu, 0.5) << ", p99 "
      << Percentile(cpu, 0.99) << "\n"
      << "bench: wall ms per frame: median " << Percentile(wall, 0.5) << ", p99 "
      << Percentile(wall, 0.99) << "\n"
      << "bench: frames as played (not waited for one by one): " << pipelinedWallMs
      << " wall ms per frame (" << 1000.0 / pipelinedWallMs << " per second), " << pipelinedCpuMs
      << " cpu ms per frame\n"
      << "bench: first frame drawn " << firstFrameMs_ << " ms after start (process age "
      << firstFrameProcessAgeMs_ << " ms, to 10 ms)\n"
      << "bench: draw calls per frame: " << parts_->renderer->DrawCallsLastFrame() << "\n"
      << "bench: peak memory (VmHWM): " << PeakMemoryKb() / 1024.0 << " MB\n";
}
