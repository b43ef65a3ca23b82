#!/usr/bin/env bash
# Installs what is missing, builds and starts Relaywright.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-deps.sh
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRW_BUILD_TESTS=OFF
exec build/bin/relaywright "$@"
