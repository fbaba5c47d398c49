#!/usr/bin/env bash
# Sets up and builds QUARN, then runs every test.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/tools/setup.sh"
# The benchmarks are not tests, but they must keep compiling with the code.
cmake --build "$here/build" --target bench -j "$(nproc)"
# Every fuzz target is built and reads each of its seeds once.
"$here/tools/fuzz.sh" seeds
cd "$here/build"
export QT_QPA_PLATFORM=offscreen
ctest -j "$(nproc)" --output-on-failure --timeout 600
