#pragma once
// Every allocation of the benchmark program is counted (allocation_counter.cpp replaces the
// program's operator new), so that a benchmark can read off how many a frame or a step makes.

long AllocationsSoFar();
