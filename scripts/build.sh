#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh <dir> [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/phase.sh
dir="$1"; shift
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
launcher=()
# No launcher when ccache is switched off (CCACHE_DISABLE=1, as on a cold CI
# machine): the tree then builds the tests on precompiled headers (RW_PCH).
if command -v ccache >/dev/null && [ -z "${CCACHE_DISABLE:-}" ]; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
configure() { cmake -S . -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null; }
phase configure configure "$@"
phase build cmake --build "$dir"
