#!/usr/bin/env bash
# fuzz/run.sh [TARGET] [SECONDS]   builds the fuzz targets with clang and runs one of them,
# or every one in turn sharing the time (default 60 s). Targets: net (the wire codec), fen,
# settings, record (game records), book_record, opening_book, pgn, xqf.
set -euo pipefail
cd "$(dirname "$0")/.."
all=(net fen settings record book_record opening_book pgn xqf)
targets=("${all[@]}")
seconds=60
for arg in "$@"; do
    if [[ "$arg" =~ ^[0-9]+$ ]]; then
        seconds="$arg"
    elif [[ " ${all[*]} " == *" $arg "* ]]; then
        targets=("$arg")
    else
        echo "usage: fuzz/run.sh [$(IFS="|"; echo "${all[*]}")] [SECONDS]" >&2
        exit 2
    fi
done
scripts/install-deps.sh fuzz/packages.txt
cmake -S fuzz -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/fuzz
mkdir -p build/fuzz/artifacts
status=0
share=$((seconds / ${#targets[@]}))
[ "$share" -ge 1 ] || share=1
for target in "${targets[@]}"; do
    echo "== ${target}_fuzz for ${share} s"
    options=(-max_total_time="$share" -max_len=4096 -print_final_stats=1
        -artifact_prefix="build/fuzz/artifacts/$target-")
    [ -f "fuzz/$target.dict" ] && options+=(-dict="fuzz/$target.dict")
    corpora=("build/fuzz/corpus/$target")
    [ -d "fuzz/seeds/$target" ] && corpora+=("fuzz/seeds/$target")
    mkdir -p "build/fuzz/corpus/$target"
    # A target that fails does not stop the others; the exit status tells.
    build/fuzz/"${target}_fuzz" "${options[@]}" "${corpora[@]}" || status=$?
done
exit "$status"
