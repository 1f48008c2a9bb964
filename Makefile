# make run   installs what is missing, builds and starts the program
# make test  installs what is missing, builds and runs every test
# make windows       cross-builds for 64-bit Windows: build-windows/affinep-VERSION-win64.zip
#                    and its installer, affinep-VERSION-win64-setup.exe
# make test-windows  cross-builds the tests too and runs them under Wine
# make web           builds the browser version: the folder build-web/ of static files
# make serve-web     serves build-web/ on 127.0.0.1 (PORT, 8000 by default) and prints the address
# make test-web      builds what it needs and runs the unit tests under node and the page in Chromium
BUILD   ?= build
WINBUILD ?= build-windows
WEBTREE ?= build-wasm
WEBSITE ?= build-web
PORT    ?= 8000
ASAN    ?= build-asan
JOBS    ?= $(shell nproc)
GEN     = -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps build run test bench soak fuzz clean windows test-windows windows-configure
.PHONY: web web-configure serve-web test-web

all: build

deps:
	@tools/install-deps

build: deps
	@cmake -S . -B $(BUILD) $(GEN) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/affinep

# Every test runs twice: in the normal build, then in a second tree built
# with AddressSanitizer and UndefinedBehaviorSanitizer. There LeakSanitizer
# judges the program's own memory: tests/lsan.supp lists, with reasons, what
# it finds inside system libraries.
test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DAFFINEP_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN) -j $(JOBS)
	@cd $(ASAN) && LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DAFFINEP_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS) --target affinep_bench_all
	@bench/run-bench build-bench

# make soak  the random event sequences at length: SEQUENCES × EVENTS from SEED,
#            on the offscreen platform, or with PLATFORM=xcb in an Xvfb of their own
SEQUENCES ?= 10000
EVENTS    ?= 1000
SEED      ?= 1
PLATFORM  ?= offscreen
SOAK_RUN   = $(if $(filter xcb,$(PLATFORM)),tests/run-in-xvfb,env QT_QPA_PLATFORM=offscreen)
soak: build
	@XDG_RUNTIME_DIR=$(CURDIR)/$(BUILD)/xdg-runtime \
	  AFFINEP_SEQUENCES=$(SEQUENCES) AFFINEP_EVENTS=$(EVENTS) AFFINEP_SEED=$(SEED) QTEST_FUNCTION_TIMEOUT=2000000000 \
	  $(SOAK_RUN) $(BUILD)/tests/forms/tst_random -silent 2>&1 | grep --line-buffered -v propagateSizeHints

# make fuzz  the number reader, the lesson reader and the container reader under
#            libFuzzer, FUZZ_SECONDS each, on copies of their corpora
FUZZ_SECONDS ?= 600
fuzz: build
	@for t in number_reader lesson_reader container_reader; do test -x $(BUILD)/tests/fuzz/fuzz_$$t || \
	  { echo "make fuzz: no fuzz target was built; it needs clang++ (tools/install-deps installs it)" >&2; exit 1; }; done
	@mkdir -p $(BUILD)/fuzz-corpus $(BUILD)/fuzz-lesson-corpus $(BUILD)/fuzz-container-corpus
	@cp -n tests/fuzz/corpus/* $(BUILD)/fuzz-corpus/; cp -n tests/fuzz/lesson-corpus/* $(BUILD)/fuzz-lesson-corpus/
	@cp -n tests/fuzz/container-corpus/* $(BUILD)/fuzz-container-corpus/
	@$(BUILD)/tests/fuzz/fuzz_number_reader -max_total_time=$(FUZZ_SECONDS) -max_len=128 \
	  -print_final_stats=1 $(BUILD)/fuzz-corpus
	@$(BUILD)/tests/fuzz/fuzz_lesson_reader -max_total_time=$(FUZZ_SECONDS) -max_len=4096 \
	  -dict=tests/fuzz/lesson.dict -print_final_stats=1 $(BUILD)/fuzz-lesson-corpus
	@$(BUILD)/tests/fuzz/fuzz_container_reader -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -rss_limit_mb=1024 \
	  -dict=tests/fuzz/container.dict -print_final_stats=1 $(BUILD)/fuzz-container-corpus

clean:
	rm -rf $(BUILD) $(ASAN) build-bench $(WINBUILD) $(WEBTREE) $(WEBSITE)

# The first time, tools/build-qt-cross builds Qt for Windows into a cache
# outside the tree (about 90 CPU-minutes); afterwards it only names it.
windows-configure:
	@tools/install-deps windows
	@qt=$$(JOBS=$(JOBS) tools/build-qt-cross windows) && \
	  cmake -S . -B $(WINBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_TOOLCHAIN_FILE=$$qt/lib/cmake/Qt6/qt.toolchain.cmake >/dev/null

windows: windows-configure
	@cmake --build $(WINBUILD) -j $(JOBS) --target windows_zip windows_installer

test-windows: windows-configure build
	@cmake --build $(WINBUILD) -j $(JOBS)
	@cmake --build $(WINBUILD) -j $(JOBS) --target windows_zip windows_installer
	@tests/windows/test-windows $(WINBUILD) $(BUILD) $(JOBS)

# The first time, tools/build-qt-cross builds Qt for WebAssembly into the
# same cache (about 40 minutes at four jobs); afterwards it only names it.
# The CMake tree is $(WEBTREE); the page's folder, all that is served, $(WEBSITE).
WEBENV = eval "$$(tools/build-qt-cross web --env)"
web-configure:
	@tools/install-deps web
	@JOBS=$(JOBS) tools/build-qt-cross web >/dev/null
	@qt=$$(tools/build-qt-cross web) && $(WEBENV) && \
	  cmake -S . -B $(WEBTREE) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_TOOLCHAIN_FILE=$$qt/lib/cmake/Qt6/qt.toolchain.cmake \
	    -DAFFINEP_WEB_SITE=$(CURDIR)/$(WEBSITE) >/dev/null

web: web-configure
	@$(WEBENV) && cmake --build $(WEBTREE) -j $(JOBS) --target web

serve-web: web
	@echo "The page: http://127.0.0.1:$(PORT)/ (Ctrl+C ends the server)"
	@cd $(WEBSITE) && exec /usr/bin/python3 -m http.server --bind 127.0.0.1 $(PORT)

test-web: web build
	@$(WEBENV) && cmake --build $(WEBTREE) -j $(JOBS)
	@cd $(WEBTREE) && ctest --output-on-failure -j $(JOBS)
	@tests/web/test-web $(WEBSITE) $(BUILD)

# make package  builds, then leaves $(BUILD)/affinep_<version>-1_<arch>.deb
.PHONY: package
package: build
	@rm -f $(BUILD)/affinep_*.deb
	@cd $(BUILD) && cpack -G DEB
	@ls $(BUILD)/affinep_*.deb
