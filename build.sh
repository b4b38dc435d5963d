#!/usr/bin/env bash
# Panelwright build script.
#   ./build.sh run [args...]   build, then start the program with the given arguments
#   ./build.sh test [ctest args...]  build, then run the whole test suite
#   ./build.sh bench           build, then run the benchmarks
# BUILD_DIR chooses the build folder (default: build).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${BUILD_DIR:-$here/build}"
cmd="${1:-}"
[ $# -gt 0 ] && shift

packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
          libgtest-dev googletest libbenchmark-dev libfreetype-dev libfontconfig-dev
          clang libclang-rt-14-dev fonts-dejavu-core fonts-liberation2 fonts-wine fp-compiler)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -ne 0 ] && sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
    fi
}

build_tree() {
    install_missing
    if [ ! -f "$build/build.ninja" ]; then
        cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
    cmake --build "$build" -j "$(nproc)"
}

case "$cmd" in
    run)
        build_tree
        exec "$build/src/shell/panelwright" "$@"
        ;;
    test)
        build_tree
        cd "$build"
        exec ctest --output-on-failure -j "$(nproc)" "$@"
        ;;
    bench)
        # Each benchmark is repeated (PW_BENCH_REPETITIONS, default 5); the table after the runs
        # gives min and median against each budget.
        build_tree
        status=0
        results="$build/bench/results"
        rm -rf "$results" && mkdir -p "$results"
        for b in "$build"/bench/bench_*; do
            [ -f "$b" ] && [ -x "$b" ] || continue
            echo "== $(basename "$b")"
            "$b" --benchmark_repetitions="${PW_BENCH_REPETITIONS:-5}" \
                 --benchmark_out="$results/$(basename "$b").json" --benchmark_out_format=json "$@" || status=1
        done
        "$build/bench/budget_table" "$results"/*.json || status=1
        exit $status
        ;;
    *)
        echo "usage: ./build.sh run [args...] | test [ctest args...] | bench" >&2
        exit 2
        ;;
esac
