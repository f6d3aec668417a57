# The two commands of the README. Both install what is missing, build, and clean up after.
#   make demo   roam one user's settings between two computers on a SQLite file
#   make test   build normal and sanitizer builds and run the whole suite on SQLite and PostgreSQL
#   make stress kill -9 at 1,000 random moments of downloads and uploads
#   make package the Debian packages of the libraries, their headers and the tools
#   make doc     the API reference of the public headers, in build/doc/html/index.html

JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQZ_WERROR=ON

.PHONY: demo test deps build build-asan bench stress fuzz clean format package doc

deps:
	@bash scripts/deps.sh

build: deps
	cmake -S . -B build $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)

build-asan: deps
	cmake -S . -B build-asan $(CMAKE_FLAGS) -DQZ_SANITIZE=ON -DQZ_BUILD_BENCH=OFF
	cmake --build build-asan -j $(JOBS)

demo: build
	@bash scripts/demo.sh build

test: build build-asan
	@bash scripts/run-tests.sh build build-asan

bench: build
	@bash scripts/run-bench.sh build

# kill -9 at 1,000 random moments of downloads and uploads (KILLS=N for another count).
stress: build
	@bash tests/kill9.sh build/bin/qzsettings $(or $(KILLS),1000)

# The Debian packages, made from `build` (configured and built first when it is not there)
# into build/packages.
package: deps
	@[ -f build/CMakeCache.txt ] || cmake -S . -B build $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)
	cd build && cpack --config CPackConfig.cmake -B packages
	@echo "Debian packages:" && ls -1 "$$PWD"/build/packages/*.deb

# The API reference, made by Doxygen from the headers' comments into build/doc/html (the build
# folder is configured first when it is not there; nothing is compiled).
doc: deps
	@[ -f build/CMakeCache.txt ] || cmake -S . -B build $(CMAKE_FLAGS)
	cmake --build build --target doc
	@echo "API reference: $$PWD/build/doc/html/index.html"

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

# Each fuzz target for FUZZ_SECONDS (60 by default), with clang's libFuzzer and the sanitizers,
# starting from its corpus under fuzz/corpus; prints executions and findings.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQZ_SANITIZE=ON \
	  -DQZ_FUZZ=ON -DQZ_BUILD_TESTS=OFF -DQZ_BUILD_BENCH=OFF
	cmake --build build-fuzz -j $(JOBS) --target fuzz_GbkRoundTrip fuzz_StatementFormat fuzz_CodeNumberOrder fuzz_CommandLineParse fuzz_PatternSearch
	@bash scripts/run-fuzz.sh build-fuzz $(or $(FUZZ_SECONDS),60)

clean:
	rm -rf build build-asan build-fuzz
