#!/usr/bin/env bash
# Whether the work tree's "中级" searches exactly as a git revision's did: the
# fixed-depth bench built from both (plain g++ -O2, no CMake) and run on the
# same positions; the node counts, moves and scores must agree line by line.
# usage: bench/engine/multipv_nodes.sh [REVISION [DEPTH]]   (default HEAD, 7)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
revision=${1:-HEAD}
depth=${2:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/old" "$work/new"
git -C "$root" archive "$revision" src/game src/engine | tar -x -C "$work/old"
cp -r "$root/src" "$work/new/"
sources="src/game/*.cpp src/engine/*.cpp"
for tree in old new; do
    (cd "$work/$tree" &&
        g++ -std=c++20 -O2 -pthread -Isrc \
            -DQARVEL_BENCH_POSITIONS="\"$root/bench/engine/positions.fen\"" \
            "$root/bench/engine/fixed_depth_nodes.cpp" $sources -o bench) &
done
wait
"$work/old/bench" --depth "$depth" >"$work/old.txt"
"$work/new/bench" --depth "$depth" >"$work/new.txt"
paste "$work/old.txt" "$work/new.txt" | awk '{ printf "%-40s | %s\n", $1" "$2" "$3" "$4, $5" "$6" "$7" "$8 }'
if cmp -s "$work/old.txt" "$work/new.txt"; then
    echo "same nodes, moves and scores at depth $depth"
else
    echo "DIFFERENT from $revision at depth $depth"
    exit 1
fi
