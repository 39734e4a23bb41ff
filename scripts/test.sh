#!/usr/bin/env bash
# Runs the whole test suite of a build folder (default: build).
set -euo pipefail
build="${1:-build}"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
