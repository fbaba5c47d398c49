#!/usr/bin/env bash
# Builds and runs the fuzz targets of fuzz/ (libFuzzer, clang, address and
# undefined-behaviour sanitizers) in build-fuzz/.
#   tools/fuzz.sh build              configure and build every target
#   tools/fuzz.sh TARGET SECONDS     build, then fuzz TARGET for SECONDS
#   tools/fuzz.sh seeds              run every target once over its seeds in
#                                    tests/data/fuzz/ and check the known
#                                    outcomes of the named ones (CI runs this)
# Fuzzing builds optimised code in build-fuzz/; the seed run, which only
# needs every seed read once, builds unoptimised code in build-fuzz-seeds/,
# which takes half the time to compile.  New inputs go to
# build-fuzz/corpus/TARGET/ (kept between runs); findings (crash-*, leak-*,
# timeout-*, oom-*) to build-fuzz/findings/TARGET/.  Run a finding again with
# build-fuzz/fuzz/TARGET_fuzzer FILE.  A finding, once mended, becomes a
# seed or a unit test.  QUARN_JOBS sets the build parallelism (default:
# every core).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${QUARN_JOBS:-$(nproc)}"

usage() {
  awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "${BASH_SOURCE[0]}" >&2
  exit 2
}
(($# >= 1)) || usage

# configure_and_build FOLDER OPTIMISATION
configure_and_build() {
  local build="$1" optimisation="$2"
  local launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S "$here" -B "$build" -G Ninja -DQUARN_FUZZ=ON \
      -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$optimisation" "${launcher[@]}" >/dev/null
  fi
  cmake --build "$build" --target fuzz -j "$jobs"
}
build="$here/build-fuzz"

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$here/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1"

case "$1" in
build)
  configure_and_build "$build" -O1
  ;;
seeds)
  configure_and_build "$here/build-fuzz-seeds" -O0
  ctest --test-dir "$here/build-fuzz-seeds" -j "$jobs" --output-on-failure
  ;;
*)
  (($# == 2)) || usage
  target="$1"
  seconds="$2"
  [[ -d "$here/tests/data/fuzz/$target" ]] || { echo "No fuzz target $target" >&2; exit 2; }
  configure_and_build "$build" -O1
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  mkdir -p "$corpus" "$findings"
  # New inputs are written to the first folder only: the seeds stay as they are.
  exec "$build/fuzz/${target}_fuzzer" "$corpus" "$here/tests/data/fuzz/$target" \
    -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/"
  ;;
esac
