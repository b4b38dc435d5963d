#!/usr/bin/env bash
# Panelwright build script.
#   ./build.sh run [args...]   build, then start the program with the given arguments
#   ./build.sh test [ctest args...]  build, then compile each source and header of ours alone
#                              (syntax only), so that a missing include fails; run the whole test
#                              suite; then the same in a second tree built with AddressSanitizer and
#                              UBSan (SANITIZE_BUILD_DIR, default build-asan); fails when any step fails
#   ./build.sh bench           build, then run the benchmarks: the window's in a real window too
#                              (bench/real_window.sh), and each window line alone once more, the
#                              window's in rounds (PW_BENCH_ROUNDS, default 3; some 5 to 7 minutes each)
#   ./build.sh format          lay out every source as .clang-format says (the tests check it)
# BUILD_DIR chooses the build folder (default: build).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${BUILD_DIR:-$here/build}"
sanitize_build="${SANITIZE_BUILD_DIR:-$here/build-asan}"
cmd="${1:-}"
[ $# -gt 0 ] && shift

packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
          libgtest-dev googletest libbenchmark-dev libfreetype-dev libfontconfig-dev
          clang libclang-rt-14-dev fonts-dejavu-core fonts-liberation2 fonts-wine fp-compiler
          wamerican clang-format gcc-avr avr-libc binutils-avr xvfb openbox x11-utils libqt6gui6)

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
        cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPW_WERROR=ON
    fi
    cmake --build "$build" -j "$(nproc)"
}

# configure_tree <dir> <cmake flags...>: configures the tree when it has none yet, and afresh when
# its flags differ from those it was last configured with (kept in a stamp inside it), so that an
# existing tree follows a change of flags here. Its objects stay; ccache serves what did not change.
configure_tree() {
    local dir="$1"
    shift
    local stamp="$dir/pw-configure-flags" flags
    flags="$(printf '%s\n' "$@")"
    if [ -f "$dir/build.ninja" ] && [ "$(cat "$stamp" 2>/dev/null)" = "$flags" ]; then
        return 0
    fi
    local fresh=()
    [ -f "$dir/CMakeCache.txt" ] && fresh=(--fresh)
    cmake "${fresh[@]}" -S "$here" -B "$dir" -G Ninja "$@" || return 1
    printf '%s\n' "$flags" >"$stamp"
}

# Each source and header of ours compiled alone, with the flags of the normal tree's program that
# compiles it but without its batches and precompiled header, which would hide a missing include.
# Syntax only, side by side on every core; it needs the built tree (moc output, compile commands).
include_check() {
    local start=$SECONDS status=0
    echo "== Each source and header alone"
    cmake -DSOURCE_DIR="$here" -DBUILD_DIR="$build" -DJOBS="$(nproc)" -P "$here/tests/includes/CheckIncludes.cmake" \
        || status=1
    echo "== Include check took $((SECONDS - start)) s"
    return $status
}

# The test suite once more, every program built with AddressSanitizer and UBSan; the first error a
# sanitizer reports ends that test with a failure. -O1 keeps the instrumented tests quick enough.
# The tree is built in batches with precompiled headers like the normal one (include_check finds
# what those hide); its precompiled headers are its own, built with the sanitizer flags.
sanitizer_tests() {
    local start=$SECONDS
    echo "== Sanitizer tree ($sanitize_build)"
    configure_tree "$sanitize_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPW_SANITIZE=ON \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
        || return 1
    cmake --build "$sanitize_build" -j "$(nproc)" || return 1
    echo "== Sanitizer tree built in $((SECONDS - start)) s"
    local status=0
    (cd "$sanitize_build" &&
        ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
        UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}" \
        ctest --output-on-failure -j "$(nproc)" "$@") || status=1
    echo "== Sanitizer tree took $((SECONDS - start)) s"
    return $status
}

case "$cmd" in
    run)
        build_tree
        exec "$build/src/shell/panelwright" "$@"
        ;;
    test)
        start=$SECONDS
        build_tree
        echo "== Normal tree built in $((SECONDS - start)) s"
        status=0
        include_check || status=1
        # The ordinary tree first, so that its result shows early.
        start=$SECONDS
        (cd "$build" && ctest --output-on-failure -j "$(nproc)" "$@") || status=1
        echo "== Normal tree tested in $((SECONDS - start)) s"
        sanitizer_tests "$@" || status=1
        [ $status -eq 0 ] && echo "== All tests passed in both trees" || echo "== Tests failed" >&2
        exit $status
        ;;
    bench)
        # Each benchmark is repeated (PW_BENCH_REPETITIONS, default 5); the table after the runs
        # gives min and median against each budget.
        build_tree
        status=0
        results="$build/bench/results"
        rm -rf "$results" && mkdir -p "$results/alone"
        reps="--benchmark_repetitions=${PW_BENCH_REPETITIONS:-5}"
        window="$build/bench/bench_window"
        for b in "$build"/bench/bench_*; do
            [ -f "$b" ] && [ -x "$b" ] && [ "$b" != "$window" ] || continue
            echo "== $(basename "$b")"
            "$b" "$reps" --benchmark_out="$results/$(basename "$b").json" --benchmark_out_format=json "$@" || status=1
        done
        # The window's table in its order, offscreen and in a real window (X server, window manager,
        # xcb), the same program, each line taking turns with itself run alone in a window of its own
        # (bench/BenchPairs.h): the table fails a line whose figure after the others differs from
        # its figure alone. The two sides take turns repetition by repetition on one core, X servers
        # included: this machine's cores differ in speed, and a core's speed drifts over minutes,
        # more than the check allows. The core is PW_BENCH_CPU, or the one of those this script may
        # use that ran a fixed piece of work fastest just before.
        cpu="${PW_BENCH_CPU:-}"
        if [ -z "$cpu" ]; then
            best=""
            for part in $(taskset -pc $$ | sed 's/.*: //; s/,/ /g'); do
                for c in $(seq "${part%-*}" "${part#*-}"); do
                    start=$(date +%s%N)
                    taskset -c "$c" bash -c 'for ((i = 0; i < 200000; i++)); do :; done'
                    took=$(($(date +%s%N) - start))
                    if [ -z "$best" ] || [ "$took" -lt "$best" ]; then best=$took cpu=$c; fi
                done
            done
        fi
        echo "== the window's table runs on core $cpu"
        pin=(taskset -c "$cpu")
        # in_order <round> <alone first: 0 or 1> <arguments...>
        in_order() {
            local round="$1" first="$2"
            shift 2
            echo "== bench_window, round $round"
            PW_BENCH_ALONE_OUT="$results/alone/round$round-offscreen-" PW_BENCH_ALONE_FIRST="$first" \
                "${pin[@]}" "$window" "$reps" --benchmark_out="$results/round$round-bench_window.json" \
                --benchmark_out_format=json "$@" || status=1
            echo "== bench_window in a real window, round $round"
            PW_BENCH_ALONE_OUT="$results/alone/round$round-real-" PW_BENCH_ALONE_FIRST="$first" \
                PW_BENCH_ALONE_RUNNER="$here/bench/real_window.sh" "${pin[@]}" "$here/bench/real_window.sh" \
                "$window" "$reps" --benchmark_out="$results/round$round-bench_real_window.json" \
                --benchmark_out_format=json "$@" || status=1
        }
        # Rounds (PW_BENCH_ROUNDS, default 3) take turns on which side of each pair comes first; the
        # table compares the median ratio of the pairs of all rounds (see bench/budget_table.cpp).
        for round in $(seq "${PW_BENCH_ROUNDS:-3}"); do
            in_order "$round" $(((round + 1) % 2)) "$@"
        done
        echo "== $(ls "$results/alone" | wc -l) results of lines alone"
        "$build/bench/budget_table" "$results"/*.json --alone "$results"/alone/*.json || status=1
        exit $status
        ;;
    format)
        install_missing
        exec sh "$here/tests/format/CheckFormat.sh" "$here" --fix
        ;;
    *)
        echo "usage: ./build.sh run [args...] | test [ctest args...] | bench | format" >&2
        exit 2
        ;;
esac
