#!/usr/bin/env bash
# Set-up, build and run on Debian 12.
#   ./build.sh run            install what is missing, build, start the game on ./data
#   ./build.sh test [preset]  install what is missing, build, run every test (preset: release, debug, asan)
#   ./build.sh bench          install what is missing, build the release benchmarks, run them all
#                             (under the tests' display rules) and print every RATIO line at the end
set -euo pipefail
cd "$(dirname "$0")"

RUN_PACKAGES=(cmake ninja-build g++ pkg-config libsdl2-dev libglew-dev nlohmann-json3-dev libstb-dev
  libgl1-mesa-dev libgl1-mesa-dri libmpg123-dev)
TEST_PACKAGES=(xvfb xauth googletest libgtest-dev libbenchmark-dev libglm-dev libbox2d-dev libxtst-dev fonts-dejavu-core)

install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

start_display() {
  [ -n "${DISPLAY:-}" ] && return 0
  local n=99
  while [ -e "/tmp/.X${n}-lock" ]; do n=$((n + 1)); done
  Xvfb ":${n}" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  trap 'kill $XVFB_PID 2>/dev/null || true' EXIT
  export DISPLAY=":${n}"
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${n}" ] && return 0
    sleep 0.1
  done
  echo "Xvfb did not start" >&2
  return 1
}

mode="${1:-run}"
case "$mode" in
  run)
    install_missing "${RUN_PACKAGES[@]}"
    cmake --preset release -DZEL_BUILD_TESTS=OFF -DZEL_BUILD_BENCH=OFF >/dev/null
    cmake --build --preset release --target brambleway
    exec ./build/release/brambleway
    ;;
  test)
    preset="${2:-release}"
    install_missing "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    cmake --preset "$preset" -DZEL_BUILD_TESTS=ON >/dev/null
    cmake --build --preset "$preset"
    start_display
    export LIBGL_ALWAYS_SOFTWARE=1
    ctest --preset "$preset"
    ;;
  bench)
    install_missing "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    cmake --preset release -DZEL_BUILD_BENCH=ON >/dev/null
    benches=()
    for src in bench/*.cpp; do
      name="$(basename "$src" .cpp)"
      benches+=("bench_${name}")
    done
    cmake --build --preset release --target "${benches[@]}"
    start_display
    export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
    log="build/release/bench/last-run.txt"
    : >"$log"
    for b in "${benches[@]}"; do
      echo "== $b" | tee -a "$log"
      "./build/release/bench/$b" 2>&1 | tee -a "$log"
    done
    echo
    echo "== RATIO lines of every benchmark"
    grep '^RATIO ' "$log" || true
    ;;
  *)
    echo "usage: $0 run | test [release|debug|asan] | bench" >&2
    exit 2
    ;;
esac
