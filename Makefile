# The two commands of the README. Both set up the machine (Debian packages), configure and build.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build/release

.PHONY: play test build setup fuzz fuzz-long bench debug-test levels soak soak-debug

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

# Every fuzz target over a fixed number of runs from a fixed seed (so CI repeats what was checked here),
# each within a time bound: the physics layer (random strokes and paths), and the content loaders (scene
# and template files, Tiled maps, input scripts) seeded with the shipped files.
# `FUZZ_SECONDS=600 make fuzz-long` explores freely, FUZZ_WORKERS at once per target.
FUZZ_TARGETS := physics scene tiled script
FUZZ_RUNS_physics := 20000
FUZZ_RUNS_scene := 3000
FUZZ_RUNS_tiled := 3000
FUZZ_RUNS_script := 50000
FUZZ_SEEDS_physics := fuzz/corpus/physics
FUZZ_SEEDS_scene := fuzz/corpus/scene assets/Scenes assets/Prefabs
FUZZ_SEEDS_tiled := fuzz/corpus/tiled assets/ViduReRivar tests/content/assets/Levels
FUZZ_SEEDS_script := fuzz/corpus/script assets/Scripts tests/levels/vrr
FUZZ_WORKERS ?= 2

fuzz: setup
	@cmake --preset fuzz > /dev/null
	@cmake --build build/fuzz -j $(JOBS) --target $(addsuffix _fuzz,$(FUZZ_TARGETS))
	@set -e; for t in $(FUZZ_TARGETS); do \
		rm -rf build/fuzz/corpus/$$t && mkdir -p build/fuzz/corpus/$$t; \
		echo "== $${t}_fuzz"; \
		case $$t in physics) runs=$(FUZZ_RUNS_physics); seeds="$(FUZZ_SEEDS_physics)";; \
			scene) runs=$(FUZZ_RUNS_scene); seeds="$(FUZZ_SEEDS_scene)";; \
			tiled) runs=$(FUZZ_RUNS_tiled); seeds="$(FUZZ_SEEDS_tiled)";; \
			script) runs=$(FUZZ_RUNS_script); seeds="$(FUZZ_SEEDS_script)";; esac; \
		if build/fuzz/fuzz/$${t}_fuzz -seed=1 -runs=$$runs -max_total_time=60 -print_final_stats=1 \
			build/fuzz/corpus/$$t $$seeds > build/fuzz/$$t.log 2>&1; then \
			grep -E "^(stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)|#[0-9]+[[:space:]]+DONE)" build/fuzz/$$t.log; \
		else tail -n 40 build/fuzz/$$t.log; exit 1; fi; \
	done

bench: build
	@for b in $(BUILD)/bench/*/*_bench; do echo "== $$b"; $$b; done

# The level report: every level's solution under five seeds, stars, ink, and the share of random strokes
# that win, and the cross-play of the solutions; a markdown table and a contact sheet in build/levels
# (tools/levels/levels.py --help).
levels: build
	@python3 tools/levels/levels.py --jobs $(JOBS) report $(LEVELS_ARGS)

# The long session: the levels with solutions played one after another through the loading screen,
# 10,000 loads, the resident memory printed along the way; soak-debug plays 500 under the sanitizers.
soak: build
	@$(BUILD)/bench/soak/soak 10000

soak-debug: setup
	@cmake --preset debug > /dev/null
	@cmake --build build/debug -j $(JOBS) --target soak
	@build/debug/bench/soak/soak 500

fuzz-long: setup
	@cmake --preset fuzz > /dev/null
	@cmake --build build/fuzz -j $(JOBS) --target $(addsuffix _fuzz,$(FUZZ_TARGETS))
	@for t in $(FUZZ_TARGETS); do mkdir -p build/fuzz/corpus/$$t; done
	@build/fuzz/fuzz/physics_fuzz -max_total_time=$${FUZZ_SECONDS:-600} -workers=$(FUZZ_WORKERS) -jobs=$(FUZZ_WORKERS) build/fuzz/corpus/physics $(FUZZ_SEEDS_physics)
	@build/fuzz/fuzz/scene_fuzz -max_total_time=$${FUZZ_SECONDS:-600} -workers=$(FUZZ_WORKERS) -jobs=$(FUZZ_WORKERS) build/fuzz/corpus/scene $(FUZZ_SEEDS_scene)
	@build/fuzz/fuzz/tiled_fuzz -max_total_time=$${FUZZ_SECONDS:-600} -workers=$(FUZZ_WORKERS) -jobs=$(FUZZ_WORKERS) build/fuzz/corpus/tiled $(FUZZ_SEEDS_tiled)
	@build/fuzz/fuzz/script_fuzz -max_total_time=$${FUZZ_SECONDS:-600} -workers=$(FUZZ_WORKERS) -jobs=$(FUZZ_WORKERS) build/fuzz/corpus/script $(FUZZ_SEEDS_script)
