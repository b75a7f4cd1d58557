# Two entry points: `make play` and `make test`. Both install what is missing first.
# `make package` builds the Debian package.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: setup play test bench format package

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

# build/package/tiltwing_VERSION_amd64.deb: the release build, with its icons, man page and
# desktop files (see packaging/).
package: setup
	cmake --preset package
	cmake --build --preset package -j $(JOBS) --target package

bench: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target tiltwing_bench tiltwing
	./build/release/bench/tiltwing_bench
	sh bench/frame_bench.sh build/release/tiltwing
	sh bench/novice_bench.sh build/release/tiltwing
	python3 bench/goals.py build/release/tiltwing

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')
