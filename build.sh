#!/usr/bin/env bash
# ./build.sh test   install what is missing, build with sanitizers, run every test and fuzzer
# ./build.sh run    build and start Quilma (./build.sh run vexalor [file]: start Vexalor)
# ./build.sh build  build the release tree only
# ./build.sh tree   configure the test tree only (build/test), to build single targets
# ./build.sh bench  build the benchmarks (optimised, no sanitizers) and run each
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD

PACKAGES=(cmake ninja-build g++ ccache pkg-config
          qt6-base-dev qt6-svg-dev libqscintilla2-qt6-dev
          libclang-14-dev libclang-cpp14 llvm-14-dev clang-14 libclang-rt-14-dev lld-14
          libsqlite3-dev libgtest-dev libgmock-dev
          fonts-liberation desktop-file-utils)

install_packages() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
    else
        echo "Missing packages. Run:"
        echo "  sudo apt-get install -y ${missing[*]}"
        exit 1
    fi
}

job_count() { nproc; }

# One compiler cache for every checkout of the machine: paths below the
# checkout are hashed relative to it, and the debug information names them
# relative too, so a clone in another folder finds what this one compiled.
export CCACHE_BASEDIR=$ROOT
export CCACHE_NOHASHDIR=true
PATH_MAP="-ffile-prefix-map=$ROOT/= -fdebug-prefix-map=$ROOT=."

configure() { # folder, extra cmake args...
    local dir=$1; shift
    cmake -S "$ROOT" -B "$dir" -G Ninja \
        -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
        -DCMAKE_C_FLAGS="$PATH_MAP" -DCMAKE_CXX_FLAGS="$PATH_MAP" "$@" >/dev/null
}

# The test tree: clang with AddressSanitizer and UndefinedBehaviorSanitizer,
# optimised a little with line tables only. It also builds the fuzz targets
# over the same objects, so one compilation serves the tests and the fuzzers.
# Each target's sources are compiled a few files to a unit (QLM_BATCH).
TEST_TREE=build/test
configure_test_tree() {
    configure "$TEST_TREE" -DCMAKE_BUILD_TYPE=Debug -DQLM_SANITIZE=ON \
        -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
        -DCMAKE_C_FLAGS_DEBUG="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" \
        -DQLM_BATCH=ON "${LLD_FLAGS[@]}"
}
# lld links the large instrumented programs about three times as fast as ld.
LLD_FLAGS=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld-14 -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld-14
           -DCMAKE_MODULE_LINKER_FLAGS=-fuse-ld=lld-14)

# Stage times, printed when the script ends (also when it fails).
STAGES=()
stage() { # name, command...
    local name=$1 start=$SECONDS; shift
    "$@"
    STAGES+=("$(printf '%-34s %4d s' "$name" $((SECONDS - start)))")
}
print_stages() {
    [ ${#STAGES[@]} -eq 0 ] && return 0
    echo "Stage times:"
    printf '  %s\n' "${STAGES[@]}"
    print_cache_use
}

# The compiler cache's hits and misses since the script started.
cache_counts() { # prints "hits misses"
    command -v ccache >/dev/null || { echo "0 0"; return; }
    ccache --print-stats 2>/dev/null | awk '
        $1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { hits += $2 }
        $1 == "cache_miss" { misses += $2 }
        END { print hits + 0, misses + 0 }'
}
CACHE_AT_START=$(cache_counts)
print_cache_use() {
    local hits misses
    read -r hits misses <<<"$(cache_counts)"
    read -r h0 m0 <<<"$CACHE_AT_START"
    hits=$((hits - h0)); misses=$((misses - m0))
    [ $((hits + misses)) -eq 0 ] && return 0
    echo "Compiler cache: $hits hits, $misses misses ($((100 * hits / (hits + misses)))% hit)"
}
trap print_stages EXIT

run_fuzzers() {
    local dir=$TEST_TREE seconds=${QLM_FUZZ_SECONDS:-20} slots
    slots=$(job_count)
    local line name corpus failed=0
    local -a names=()
    while IFS= read -r line; do
        [ -z "$line" ] && continue
        name=${line%%|*}; corpus=${line#*|}
        local work="$dir/corpus/$name"; mkdir -p "$work"
        echo "fuzzing $name for ${seconds}s"
        # Each fuzzer runs on one core; as many run at once as there are cores.
        while [ "$(jobs -rp | wc -l)" -ge "$slots" ]; do wait -n || true; done
        rm -f "$dir/$name.failed"
        ( "$dir/$(cd "$dir" && find . -name "$name" -type f -perm -u+x | head -n1)" \
            -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 \
            "$work" ${corpus:+"$corpus"} </dev/null >"$dir/$name.log" 2>&1 \
            || touch "$dir/$name.failed" ) &
        names+=("$name")
    done < "$dir/fuzzers.txt"
    wait
    for name in "${names[@]}"; do
        if [ -e "$dir/$name.failed" ]; then
            tail -n 40 "$dir/$name.log"; echo "fuzzer $name found a fault"; failed=1
        fi
    done
    return $failed
}

case "${1:-}" in
test)
    stage "install packages" install_packages
    stage "configure and build the test tree" \
        eval 'configure_test_tree && cmake --build "$TEST_TREE" -j "$(job_count)"'
    stage "run the fuzzers" run_fuzzers
    stage "run the tests" eval '(cd "$TEST_TREE" && ctest --output-on-failure -j "$(job_count)")'
    ;;
tree)
    install_packages
    configure_test_tree
    ;;
build)
    install_packages
    configure build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQLM_TESTS=OFF
    cmake --build build/release -j "$(job_count)"
    ;;
run)
    install_packages
    configure build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQLM_TESTS=OFF
    if [ "${2:-}" = vexalor ]; then
        # ./build.sh run vexalor [file]: the analyser, beside its tool libraries.
        cmake --build build/release -j "$(job_count)" --target Vexalor
        exec build/release/vexalor/Vexalor "${@:3}"
    fi
    cmake --build build/release -j "$(job_count)"
    # The components the programs create, registered from the build tree.
    mapfile -t components < build/release/components.txt
    build/release/tools/qlm_register_components "${components[@]}"
    if [ ! -x build/release/quilma/Quilma ]; then
        echo "Quilma cannot start yet: its application shell is not built."
        exit 1
    fi
    exec build/release/quilma/Quilma "${@:2}"
    ;;
bench)
    install_packages
    configure build/bench -DCMAKE_BUILD_TYPE=Release -DQLM_SANITIZE=OFF -DQLM_TESTS=OFF -DQLM_BENCH=ON
    cmake --build build/bench -j "$(job_count)" --target qlm_benchmarks
    failed=0
    while IFS= read -r program; do
        [ -z "$program" ] && continue
        "$program" || { echo "benchmark $(basename "$program") missed its bound"; failed=1; }
    done < build/bench/benchmarks.txt
    exit $failed
    ;;
*)
    echo "usage: ./build.sh test|run|build|bench|tree"; exit 2 ;;
esac
