# Front door: every target installs what is missing, configures once and
# builds incrementally in one build directory per preset.
PRESET ?= dev
BUILD_DIR := build/$(PRESET)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PACKAGES ?= build

FUZZ_SECONDS ?= 60

.PHONY: all deps configure build test run bench bench-peers bench-user screenshot grafo package windows windows-test fuzz format format-check tidy clean

all: build

deps:
	@tools/install-deps $(PACKAGES)

configure: deps
	@test -f $(BUILD_DIR)/CMakeCache.txt || cmake --preset $(PRESET)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The tests include one in a real X window, which needs the screenshot tools.
test: PACKAGES = build screenshot
test: build
	ctest --preset $(PRESET) -j $(JOBS)

run: build
	$(BUILD_DIR)/app/tarvex

# Pictures of the real windows for the README and docs/, taken under Xvfb.
screenshot: build
	@tools/install-deps screenshot
	tools/screenshot $(BUILD_DIR)/app/tarvex docs

# The build's targets and how they link (CMake's graphviz), drawn into
# docs/objetivos.png for the architecture's page.
grafo:
	@tools/install-deps build docs
	cmake -S . -B build/grafo -DBUILD_TESTING=OFF -DTARVEX_BENCH=OFF --graphviz=build/grafo/tarvex.dot >/dev/null
	dot -Tpng build/grafo/tarvex.dot -o docs/objetivos.png

# The Debian package of both programs, from this build: tarvex_1.0_amd64.deb.
package: PACKAGES = build package
package: build
	cd $(BUILD_DIR) && cpack -G DEB

# Tarvex for Windows, cross-built here with mingw-w64 and a Qt built once from
# Debian's source: build/windows/tarvex-1.0-windows-x64.zip.
windows:
	tools/windows

# The same, then its suites under wine, beside this machine's build, which
# the Windows tool must agree with byte for byte.
windows-test: build
	tools/windows test

bench: build
	$(BUILD_DIR)/bench/cipher_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
	$(BUILD_DIR)/bench/cli_bench
	$(BUILD_DIR)/bench/lote_bench
	$(BUILD_DIR)/bench/texto_bench
	$(BUILD_DIR)/bench/window_bench

# The open beside vim (in xterm) and glogg, in a real X window, on the
# files `make bench` made.
bench-peers: build
	@tools/install-deps screenshot peers
	tools/pares $(BUILD_DIR)

# The open and the run from a fresh start, as a user meets them, timed
# from outside the program in a real X window, on the files `make bench`
# made.
bench-user: build
	@tools/install-deps screenshot
	bash -c '. tools/ventana-real.sh && ventana_empezar && \
	  tools/como-usuario $(BUILD_DIR) $$(ls /tmp/tarvex-bench-128MiB.txt \
	    /tmp/tarvex-bench-1024MiB.txt 2>/dev/null); r=$$?; ventana_terminar; exit $$r'

# Each fuzz target for FUZZ_SECONDS, in a clang build of its own.
fuzz:
	@tools/install-deps build fuzz
	@test -f build/fuzz/CMakeCache.txt || cmake --preset fuzz
	cmake --build build/fuzz -j $(JOBS)
	tools/fuzz build/fuzz $(FUZZ_SECONDS)

format:
	git ls-files --cached --others --exclude-standard '*.cpp' '*.h' | xargs -r clang-format -i

format-check:
	git ls-files --cached --others --exclude-standard '*.cpp' '*.h' | xargs -r clang-format --dry-run -Werror

# The naming rule (.clang-tidy) over every unit of the programs, as built.
tidy: build
	run-clang-tidy -p $(BUILD_DIR) -quiet -j $(JOBS) '^(?!.*/(tests|build)/).*/(app|cipher|cli|core|forms|lote|memo|rtl|simd|trabajo|vcl)/[^/]+\.cpp$$'

clean:
	rm -rf build
