# The two commands of the README. Both set up the machine (Debian packages), configure and build.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build/release

.PHONY: play test build setup fuzz fuzz-long bench debug-test levels

setup:
	@scripts/setup.sh

build: setup
	@cmake --preset release > /dev/null
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@$(BUILD)/src/app/pawline $(ARGS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
debug-test: setup
	@cmake --preset debug > /dev/null
	@cmake --build build/debug -j $(JOBS)
	@ctest --test-dir build/debug --output-on-failure -j $(JOBS)

# The physics fuzz target over a fixed number of runs from a fixed seed (so CI repeats what was checked
# here), within a time bound; `FUZZ_SECONDS=600 make fuzz-long` explores freely.
fuzz: setup
	@cmake --preset fuzz > /dev/null
	@cmake --build build/fuzz -j $(JOBS) --target physics_fuzz
	@rm -rf build/fuzz/corpus && mkdir -p build/fuzz/corpus
	@build/fuzz/fuzz/physics_fuzz -seed=1 -runs=5000 -max_total_time=120 build/fuzz/corpus fuzz/corpus/physics

bench: build
	@for b in $(BUILD)/bench/*/*_bench; do echo "== $$b"; $$b; done

fuzz-long: setup
	@cmake --preset fuzz > /dev/null
	@cmake --build build/fuzz -j $(JOBS) --target physics_fuzz
	@mkdir -p build/fuzz/corpus
	@build/fuzz/fuzz/physics_fuzz -max_total_time=$${FUZZ_SECONDS:-600} build/fuzz/corpus fuzz/corpus/physics

# The level report: every level's solution under five seeds, stars, ink, and the share of random strokes
# that win; a markdown table and a contact sheet in build/levels (tools/levels/levels.py --help).
levels: build
	@python3 tools/levels/levels.py --jobs $(JOBS) report $(LEVELS_ARGS)
