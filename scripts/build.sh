#!/usr/bin/env bash
# Installs the packages, builds both programs, the tools and the tests
# (Release, folder "build"), and writes the sample game folders.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)"
./build/bin/orv-sample-data --edition deluxe --out game/deluxe
./build/bin/orv-sample-data --edition standard --out game/standard
