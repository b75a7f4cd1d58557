#include "frame_bench.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/window_loop.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// User and system time of every thread of the process (Mesa's raster threads too).
double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

// The maximum resident set, in MB (Linux counts ru_maxrss in kilobytes).
double PeakMemoryMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Seconds since the kernel started this process (to 10 ms), exec and dynamic loading included.
double ProcessAgeSeconds() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  size_t close = text.rfind(')');  // the command name may hold spaces
  if (close == std::string::npos) return -1.0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  for (int i = 3; i < 22 && fields >> field;) ++i;  // field 22 is the start time
  double startTicks = 0.0, uptime = 0.0;
  if (!(fields >> startTicks)) return -1.0;
  std::ifstream("/proc/uptime") >> uptime;
  return uptime - startTicks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

}  // namespace

void RunFrameBench(GameWindow& window, long frames, std::ostream& out) {
  int width = 0, height = 0;
  window.DrawableSize(width, height);
  std::vector<double> cpu, wall;
  for (long i = 0; i < frames; ++i) {
    const double cpu0 = ProcessCpuSeconds();
    const Clock::time_point wall0 = Clock::now();
    window.StepFrame(true);
    cpu.push_back((ProcessCpuSeconds() - cpu0) * 1000.0);
    wall.push_back(Seconds(Clock::now() - wall0) * 1000.0);
  }
  // As a window under software rendering plays: there the swap waits for the frame's pixels.
  const double peakMb = PeakMemoryMb();
  // The same frames again as play runs them, without waiting for each to be drawn: the game's
  // thread and Mesa's raster thread then overlap, which is the frame rate a player gets.
  const double cpuStart = ProcessCpuSeconds();
  const Clock::time_point wallStart = Clock::now();
  for (long i = 0; i < frames; ++i) window.StepFrame(false);
  window.WaitUntilDrawn();
  const double pipelinedWallMs = Seconds(Clock::now() - wallStart) * 1000.0 / frames;
  const double pipelinedCpuMs = (ProcessCpuSeconds() - cpuStart) * 1000.0 / frames;
  // The process's age when the first frame was drawn (here or before): its age now less the time
  // since.
  const double firstFrameProcessAgeMs =
      (ProcessAgeSeconds() - Seconds(Clock::now() - window.FirstFrameAt())) * 1000.0;
  out << "bench: " << frames << " frames at " << width << "x" << height << "\n"
      << "bench: cpu ms per frame: median " << Percentile(cpu, 0.5) << ", p99 "
      << Percentile(cpu, 0.99) << "\n"
      << "bench: wall ms per frame: median " << Percentile(wall, 0.5) << ", p99 "
      << Percentile(wall, 0.99) << "\n"
      << "bench: frames as played (not waited for one by one): " << pipelinedWallMs
      << " wall ms per frame (" << 1000.0 / pipelinedWallMs << " per second), " << pipelinedCpuMs
      << " cpu ms per frame\n"
      << "bench: first frame drawn " << window.FirstFrameMs() << " ms after start (process age "
      << firstFrameProcessAgeMs << " ms, to 10 ms)\n"
      << "bench: draw calls per frame: " << window.DrawCallsLastFrame() << "\n"
      << "bench: peak memory (maximum resident set): " << peakMb << " MB; " << PeakMemoryMb()
      << " MB with frames in flight\n";
}
