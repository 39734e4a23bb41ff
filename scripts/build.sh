#!/usr/bin/env bash
# Installs the packages, builds both programs, the tools, the tests and the
# benchmarks (Release, folder "build"), and writes the sample game folders
# when their writer or sources changed.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)"
./scripts/sample-folder.sh deluxe
./scripts/sample-folder.sh standard
