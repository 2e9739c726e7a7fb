#!/usr/bin/env bash
# fuzz/run.sh [SECONDS]   builds the fuzz target with clang and runs it (default 60 s)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh fuzz/packages.txt
cmake -S fuzz -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/fuzz
mkdir -p build/fuzz/corpus/net
exec build/fuzz/net_fuzz -max_total_time="${1:-60}" -dict=fuzz/net.dict -max_len=4096 \
    -print_final_stats=1 build/fuzz/corpus/net
