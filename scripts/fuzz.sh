#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them.
#   fuzz.sh short              every target: its seeds and regression inputs, then a fixed
#                              number of mutations from a fixed seed, so one commit gets one
#                              verdict (the test command runs this)
#   fuzz.sh one NAME           the same run for one target: how a failure of `short` is replayed
#   fuzz.sh long [RUNS] [NAME...]
#                              exploration from a random seed, RUNS inputs a target (default
#                              1000000), growing the corpus kept in build-fuzz/found/NAME
# Seeds: fuzz/corpus/NAME and the target's sample files below. Regression inputs:
# fuzz/regressions/NAME, inputs that once failed, each fixed before it was committed there.
# A failing input is left in build-fuzz/artifacts/ and the script says how to rerun it.
set -euo pipefail
cd "$(dirname "$0")/.."

# Mutations each target runs in `short`, chosen to take 5 to 20 seconds each here.
short_runs() {
  case "$1" in
    replay) echo 2000 ;;
    manifest) echo 100000 ;;
    formstream | formtext) echo 150000 ;;
    *) echo 300000 ;;
  esac
}

# Files that seed a target besides its corpus folder.
extra_seeds() {
  case "$1" in
    replay) ls tools/replay/sample.replay tests/game/replay/*/script.replay ;;
    manifest) echo assets/form.txt ;;
  esac
}

usage() {
  echo "usage: fuzz.sh short | one NAME | long [RUNS] [NAME...]" >&2
  exit 2
}

mode=${1:-short}
[ $# -gt 0 ] && shift
long_runs=1000000
names=()
case "$mode" in
  short) ;;
  one) [ $# -eq 1 ] || usage; names=("${1%_fuzzer}") ;;
  long)
    if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then long_runs=$1; shift; fi
    for n in "$@"; do names+=("${n%_fuzzer}"); done
    ;;
  *) usage ;;
esac
if [ ${#names[@]} -eq 0 ]; then
  for src in fuzz/*_fuzzer.cpp; do
    n=$(basename "$src" .cpp)
    names+=("${n%_fuzzer}")
  done
fi
for n in "${names[@]}"; do
  [ -f "fuzz/${n}_fuzzer.cpp" ] || { echo "fuzz.sh: no fuzz target $n" >&2; exit 2; }
done

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZB_BUILD_FUZZ=ON -DZB_BUILD_TESTS=OFF -DZB_BUILD_BENCH=OFF -DZB_BUILD_HOST=OFF >/dev/null
targets=()
for n in "${names[@]}"; do targets+=("${n}_fuzzer"); done
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"
mkdir -p build-fuzz/artifacts

# Without address randomisation a run is the same from one start to the next.
norandom=(setarch "$(uname -m)" -R)
"${norandom[@]}" true 2>/dev/null || norandom=()

for n in "${names[@]}"; do
  # Every seed and regression input, named in a fixed order.
  list=build-fuzz/$n.seeds
  { find "fuzz/corpus/$n" "fuzz/regressions/$n" -type f 2>/dev/null || true; extra_seeds "$n"; } |
    LC_ALL=C sort | paste -sd, >"$list"
  args=(-rss_limit_mb=2048 -timeout=60 -print_final_stats=1
        -artifact_prefix="build-fuzz/artifacts/$n-")
  [ -s "$list" ] && args+=(-seed_inputs=@"$list")
  found=()
  if [ "$mode" = long ]; then
    mkdir -p "build-fuzz/found/$n"
    args+=(-seed=0 -runs="$long_runs")
    found=("build-fuzz/found/$n")
    echo "== $n: $long_runs inputs from a random seed"
  else
    args+=(-seed=1 -runs="$(short_runs "$n")")
    echo "== $n: seeds, regression inputs and mutations from seed 1, $(short_runs "$n") inputs in all"
  fi
  log=build-fuzz/$n-$mode.log
  started=$(date +%s)
  if ! "${norandom[@]}" "build-fuzz/fuzz/${n}_fuzzer" "${args[@]}" "${found[@]}" 2>"$log"; then
    tail -40 "$log"
    artifact=$(grep -o "build-fuzz/artifacts/$n-[a-z-]*[0-9a-f]*" "$log" | tail -1 || true)
    echo "fuzz.sh: $n failed." >&2
    [ -n "$artifact" ] && echo "  the input: $artifact; alone: build-fuzz/fuzz/${n}_fuzzer $artifact" >&2
    [ "$mode" = long ] || echo "  the same run again: scripts/fuzz.sh one $n" >&2
    exit 1
  fi
  echo "   $(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -Eo '[0-9]+$') inputs" \
       "in $(($(date +%s) - started)) s, peak $(grep -Eo 'stat::peak_rss_mb: *[0-9]+' "$log" |
       grep -Eo '[0-9]+$') MB; $(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | grep -Eo 'cov: [0-9]+ ft: [0-9]+')"
done
