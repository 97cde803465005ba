# The README's commands: `make` installs what is missing, builds and converts
# the bundled sample; `make test` builds and runs every test; `make install`
# installs the programs and the Python package under PREFIX.
BUILD ?= build
JOBS ?= 2
SAN_BUILD ?= build-sanitize
PREFIX ?= /usr/local
# The Python package is built for Debian's interpreter, where Debian's NumPy,
# pandas and Dask are (another python3 may come first on PATH).
PYTHON ?= /usr/bin/python3

.PHONY: all deps test-deps build sample test test-sanitize clean install

all: build sample

deps:
	@sh tools/install-deps.sh

# What only the tests need: pytest and the modules the Python tests use, and
# the independent readers the tests check the outputs with: ImageJ (headless
# under Xvfb) and tifffile for the stacks, Pillow for the pictures of `zdl maps`.
test-deps:
	@sh tools/install-deps.sh python3-pytest python3-pandas python3-dask python3-distributed python3-tifffile imagej xvfb xauth python3-numpy python3-pil

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DPython3_EXECUTABLE=$(PYTHON)
	cmake --build $(BUILD) -j$(JOBS)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# Converts a copy of the bundled sample measurement.
sample:
	@mkdir -p $(BUILD)/sample
	cp examples/leaf.xzdl $(BUILD)/sample/leaf.xzdl
	./$(BUILD)/zdl2tiff $(BUILD)/sample/leaf.xzdl
	@echo "TIFF written: $(BUILD)/sample/leaf.tif"

test: test-deps build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

test-sanitize: deps test-deps
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZDL_SANITIZE=ON
	cmake --build $(SAN_BUILD) -j$(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(SAN_BUILD) --output-on-failure -j$(JOBS)

clean:
	rm -rf $(BUILD) $(SAN_BUILD)

.PHONY: bench
bench: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j$(JOBS) --target benches
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2 || exit 1; done
	python3 bench/e2e.py --build $(BUILD)
	python3 bench/convert_e2e.py --build $(BUILD)
	python3 bench/maps_e2e.py --build $(BUILD)

# The Windows program, cross-built with mingw-w64 and tested under wine.
.PHONY: windows test-windows fuzz
windows:
	bash tools/windows.sh build

test-windows:
	bash tools/windows.sh test

# Every fuzz target for FUZZ_SECONDS seconds from its seed corpus.
FUZZ_SECONDS ?= 60
fuzz:
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash tools/fuzz.sh
