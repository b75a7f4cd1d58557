#pragma once
// Runs the game: the engine, the progress store and the first scene, then frames.

#include <ostream>

#include "app/options.h"

class GameWindow;

// What --bench-frames runs once the other frames are done (bench/frame_bench.h).
using FrameBench = void (*)(GameWindow& window, long frames, std::ostream& out);

// Exit status: 0 success, 1 a play-script expectation failed, 2 usage or data errors.
int RunGame(const Options& options, FrameBench bench);

// Every component type scene data may name, with its fields and bindable operations.
void PrintComponentTypes(std::ostream& out);
