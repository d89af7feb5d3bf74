# Quick start: `make run` plays the game, `make test` runs every test.
# Both install the Debian packages that are missing first (as root, or with sudo).

BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

PACKAGES := cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools \
            qt6-translations-l10n libgl-dev fonts-dejavu-core \
            desktop-file-utils appstream dpkg-dev file \
            libgtest-dev libbenchmark-dev xvfb xauth \
            libqt6svg6 xdotool wmctrl matchbox-window-manager \
            openbox python3-xlib

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps configure build run test bench package clean

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed$$' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing missing packages:" $$missing; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/window/tictactoe

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD_DIR)/bench/bench_computer
	QT_QPA_PLATFORM=offscreen ./$(BUILD_DIR)/bench/bench_paint
	QT_QPA_PLATFORM=offscreen ./$(BUILD_DIR)/bench/bench_startup
	QT_QPA_PLATFORM=offscreen ./$(BUILD_DIR)/bench/bench_series_window

package: build
	cd $(BUILD_DIR) && cpack -G DEB

clean:
	rm -rf $(BUILD_DIR)
