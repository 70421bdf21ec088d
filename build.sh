#!/usr/bin/env bash
# ./build.sh test   install what is missing, build with sanitizers, run every test and fuzzer
# ./build.sh run    build and start Quilma (./build.sh run vexalor [file]: start Vexalor)
# ./build.sh build  build the release tree only
# ./build.sh bench  build the benchmarks (optimised, no sanitizers) and run each
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD

PACKAGES=(cmake ninja-build g++ ccache pkg-config
          qt6-base-dev qt6-svg-dev libqscintilla2-qt6-dev
          libclang-14-dev clang-14 libclang-rt-14-dev
          libsqlite3-dev zlib1g-dev libgtest-dev libgmock-dev
          fonts-liberation)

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

configure() { # folder, extra cmake args...
    local dir=$1; shift
    cmake -S "$ROOT" -B "$dir" -G Ninja \
        -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@" >/dev/null
}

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
}
trap print_stages EXIT

build_fuzzers() {
    local dir=build/fuzz
    configure "$dir" -DQLM_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
    # Only the fuzz targets and what they link.
    local targets=()
    mapfile -t targets < <(cut -d'|' -f1 "$dir/fuzzers.txt" | grep -v '^$')
    cmake --build "$dir" -j "$(job_count)" --target "${targets[@]}"
}

run_fuzzers() {
    local dir=build/fuzz seconds=${QLM_FUZZ_SECONDS:-20} slots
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
    # CI builds from an empty cache on two cores: line tables are all a
    # sanitizer report needs, and they compile a fifth faster than full
    # debug information.
    lean=()
    [ "${CI:-}" = true ] && lean=(-DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1)
    stage "configure and build the test tree" \
        eval 'configure build/test -DCMAKE_BUILD_TYPE=Debug -DQLM_SANITIZE=ON "${lean[@]}" &&
              cmake --build build/test -j "$(job_count)"'
    stage "build the fuzz targets" build_fuzzers
    stage "run the fuzzers" run_fuzzers
    stage "run the tests" eval '(cd build/test && ctest --output-on-failure -j "$(job_count)")'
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
    echo "usage: ./build.sh test|run|build|bench"; exit 2 ;;
esac
