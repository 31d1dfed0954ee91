# The two commands of the README. Both set up the machine (Debian packages), configure and build; `play`
# builds only the game, `test` everything the tests need too.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build/release
PREFIX ?= /usr/local
MAKEFLAGS += --no-print-directory

.PHONY: play test build build-all setup dev-setup install package package-test icons fuzz fuzz-long bench \
	debug-test levels soak soak-debug tiled web web-build web-test web-bench

setup:
	@scripts/setup.sh

dev-setup:
	@scripts/setup.sh dev

build: setup
	@scripts/build.sh release $(JOBS) pawline

build-all: dev-setup
	@scripts/build.sh release $(JOBS)

play: build
	@$(BUILD)/src/app/pawline $(ARGS)

# A test that fails is run once more before it counts: the window tests drive a real X display at the
# machine's pace, and a machine busy with other work can make one miss a frame it waits for.
test: build-all
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --repeat until-pass:2

# The game installed under PREFIX as a desktop game: bin/pawline, its content and fonts in share/pawline,
# the menu entry, icons, AppStream metadata, the man page and the licences (stripped).
install: setup
	@scripts/build.sh release $(JOBS) pawline icons
	@cmake --install $(BUILD) --prefix "$(PREFIX)" --strip > $(BUILD)/install.log
	@echo "install: the game is in $(PREFIX)/bin/pawline"

icons: setup
	@scripts/build.sh release $(JOBS) icons
	@echo "icons: $(BUILD)/icons/hicolor"

# The Debian package in build/release/packages, and a check that it installs and its game runs.
package: dev-setup
	@scripts/build.sh release $(JOBS) pawline icons
	@cd $(BUILD) && cpack -G DEB > packages.log 2>&1 || { cat packages.log; exit 1; }
	@ls $(BUILD)/packages/*.deb

package-test: package
	@scripts/package_test.sh $(BUILD)/packages

# Tests again under AddressSanitizer and UndefinedBehaviorSanitizer (leaks that system libraries keep to
# the end, fontconfig's cache, are left out by tests/lsan.supp).
debug-test: dev-setup
	@scripts/build.sh debug $(JOBS)
	@LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp ctest --test-dir build/debug --output-on-failure -j $(JOBS)

# Every fuzz target over a fixed number of runs from a fixed seed (so CI repeats what was checked here),
# each within a time bound: the physics layer (random strokes and paths), and the content loaders (scene
# and template files, Tiled maps, input scripts) seeded with the shipped files.
# `FUZZ_SECONDS=600 make fuzz-long` explores freely, FUZZ_WORKERS at once per target.
FUZZ_TARGETS := physics scene tiled script
FUZZ_RUNS_physics := 20000
FUZZ_RUNS_scene := 3000
FUZZ_RUNS_tiled := 3000
FUZZ_RUNS_script := 10000
FUZZ_SEEDS_physics := fuzz/corpus/physics
FUZZ_SEEDS_scene := fuzz/corpus/scene assets/Scenes assets/Prefabs
FUZZ_SEEDS_tiled := fuzz/corpus/tiled assets/ViduReRivar tests/content/assets/Levels
FUZZ_SEEDS_script := fuzz/corpus/script assets/Scripts tests/levels/vrr
FUZZ_WORKERS ?= 2

fuzz: dev-setup
	@scripts/build.sh fuzz $(JOBS) $(addsuffix _fuzz,$(FUZZ_TARGETS))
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

bench: build-all
	@for b in $(BUILD)/bench/*/*_bench; do echo "== $$b"; $$b; done

# The level report: every level's solution under five seeds, stars, ink, and the share of random strokes
# that win, and the cross-play of the solutions; a markdown table and a contact sheet in build/levels
# (tools/levels/levels.py --help).
levels: build-all
	@python3 tools/levels/levels.py check
	@python3 tools/levels/levels.py --jobs $(JOBS) report $(LEVELS_ARGS)

# The long session: the levels with solutions played one after another through the loading screen,
# 10,000 loads, the resident memory printed along the way; soak-debug plays 500 under the sanitizers.
soak: build-all
	@$(BUILD)/bench/soak/soak 10000

soak-debug: dev-setup
	@scripts/build.sh debug $(JOBS) soak
	@build/debug/bench/soak/soak 500

fuzz-long: dev-setup
	@scripts/build.sh fuzz $(JOBS) $(addsuffix _fuzz,$(FUZZ_TARGETS))
	@for t in $(FUZZ_TARGETS); do mkdir -p build/fuzz/corpus/$$t; done
	@build/fuzz/fuzz/physics_fuzz -max_total_time=$${FUZZ_SECONDS:-600} -workers=$(FUZZ_WORKERS) -jobs=$(FUZZ_WORKERS) build/fuzz/corpus/physics $(FUZZ_SEEDS_physics)
	@build/fuzz/fuzz/scene_fuzz -max_total_time=$${FUZZ_SECONDS:-600} -workers=$(FUZZ_WORKERS) -jobs=$(FUZZ_WORKERS) build/fuzz/corpus/scene $(FUZZ_SEEDS_scene)
	@build/fuzz/fuzz/tiled_fuzz -max_total_time=$${FUZZ_SECONDS:-600} -workers=$(FUZZ_WORKERS) -jobs=$(FUZZ_WORKERS) build/fuzz/corpus/tiled $(FUZZ_SEEDS_tiled)
	@build/fuzz/fuzz/script_fuzz -max_total_time=$${FUZZ_SECONDS:-600} -workers=$(FUZZ_WORKERS) -jobs=$(FUZZ_WORKERS) build/fuzz/corpus/script $(FUZZ_SEEDS_script)

# The Tiled tileset of the game's sprites and the object templates (.tx) the maps place their objects from,
# drawn by the game itself into assets/Tiled (kept in the repository; run again when a template's look changes).
tiled: build
	@SDL_AUDIODRIVER=dummy build/release/src/app/pawline --export-tiled assets/Tiled

# The browser build (build/web: index.html, pawline.js, pawline.wasm, pawline.data). scripts/web-setup.sh
# installs emscripten, chromium and the npm test driver and builds the libraries from Debian's sources once
# (kept in build/web-deps). make web serves the page on 127.0.0.1 (WEB_ARGS="--port 9000"); make web-test
# plays it in headless Chromium (screenshots in build/web-test); make web-bench measures it.
WEB_BUILD := build/web-cmake
WEB_JOBS ?= $(shell n=$(JOBS); [ $$n -gt 4 ] && n=4; echo $$n)

web-build:
	@scripts/web-setup.sh
	@eval "$$(scripts/web-setup.sh --env)" && \
		{ [ -f $(WEB_BUILD)/CMakeCache.txt ] || emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
			-DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/web-toolchain.cmake > /dev/null; } && \
		cmake --build $(WEB_BUILD) -j $(WEB_JOBS)

web: web-build
	@node web/serve.mjs $(WEB_ARGS)

web-test: web-build
	@cd web && node tests/run.mjs

web-bench: web-build build
	@cd web && node tests/bench.mjs
