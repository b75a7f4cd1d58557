# Two entry points: `make play` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: setup play test bench format

setup:
	@bash tools/setup.sh

play: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	./build/release/tiltwing $(ARGS)

# Every test (unit tests and play scripts) under AddressSanitizer and UndefinedBehaviorSanitizer.
test: setup
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target tiltwing_bench tiltwing
	./build/release/bench/tiltwing_bench
	sh bench/frame_bench.sh build/release/tiltwing
	sh bench/novice_bench.sh build/release/tiltwing
	python3 bench/goals.py build/release/tiltwing

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')
