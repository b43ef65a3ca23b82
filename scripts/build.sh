#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh <dir> [cmake options...]
# Every tree is configured as a plain `cmake -S . -B <dir>` is: no compiler
# launcher, so the sources compile in unity batches on precompiled headers
# (RW_UNITY, RW_PCH), as on a fresh machine and in CI. A developer who wants
# ccache passes -DCMAKE_CXX_COMPILER_LAUNCHER=ccache (both then default off).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/phase.sh
dir="$1"; shift
configure() { cmake -S . -B "$dir" -G Ninja "$@" >/dev/null; }
phase configure configure "$@"
phase build cmake --build "$dir"
