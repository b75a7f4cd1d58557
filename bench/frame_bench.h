#pragma once
// What `tiltwing --bench-frames N` measures (bench/frame_bench.sh runs it): N frames drawn one by
// one and waited for, then N more as play runs them, printed with the first-frame time, the draw
// calls and the process's peak memory. The executable hands it to RunGame.

#include <ostream>

class GameWindow;

void RunFrameBench(GameWindow& window, long frames, std::ostream& out);
