#!/usr/bin/env bash
# Sets up and builds QUARN, then starts it.  Arguments go to quarn (a project path).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/tools/setup.sh"
exec "$here/build/bin/quarn" "$@"
