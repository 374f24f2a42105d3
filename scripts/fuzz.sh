#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each on its seed corpus.
#   fuzz.sh short        every target for 20 seconds (CI)
#   fuzz.sh long [SECS]  every target for SECS seconds (default 600)
#   fuzz.sh one NAME [SECS]  one target
# New inputs the fuzzer finds go to a scratch directory, not into the seeds;
# a crash leaves its input in build-fuzz/artifacts/ and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-short}
secs=20
only=""
case "$mode" in
  short) ;;
  long) secs=${2:-600} ;;
  one) only=${2:?target name}; secs=${3:-600} ;;
  *) echo "usage: fuzz.sh short | long [SECS] | one NAME [SECS]" >&2; exit 2 ;;
esac

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZB_BUILD_FUZZ=ON -DZB_BUILD_TESTS=OFF -DZB_BUILD_BENCH=OFF -DZB_BUILD_HOST=OFF >/dev/null
targets=()
for src in fuzz/*_fuzzer.cpp; do
  name=$(basename "$src" .cpp)
  [ -n "$only" ] && [ "$name" != "$only" ] && [ "$name" != "${only}_fuzzer" ] && continue
  targets+=("$name")
done
[ ${#targets[@]} -gt 0 ] || { echo "fuzz.sh: no fuzz targets"; exit 0; }
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"

mkdir -p build-fuzz/artifacts
for name in "${targets[@]}"; do
  seeds=fuzz/corpus/${name%_fuzzer}
  scratch=$(mktemp -d)
  echo "== $name for ${secs}s"
  args=(-max_total_time="$secs" -rss_limit_mb=1024 -timeout=10 -print_final_stats=1
        -artifact_prefix=build-fuzz/artifacts/"$name"- "$scratch")
  [ -d "$seeds" ] && args+=("$seeds")
  if ! build-fuzz/fuzz/"$name" "${args[@]}" 2>build-fuzz/"$name".log; then
    tail -40 build-fuzz/"$name".log
    rm -rf "$scratch"
    echo "fuzz.sh: $name failed; input saved under build-fuzz/artifacts/" >&2
    exit 1
  fi
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" build-fuzz/"$name".log | tr '\n' ' '
  echo
  rm -rf "$scratch"
done
