#!/usr/bin/env bash
# Sets everything up and starts the deluxe edition in the sample game folder.
# ORV_EDITION=standard starts the standard edition; ORV_WINDOWED=1 plays in a
# window instead of full screen. Builds only the programs and the sample
# writer, and writes the sample folder only when it is missing or out of date.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-deps.sh
edition="${ORV_EDITION:-deluxe}"
program=OrvDeluxe
[ "$edition" = standard ] && program=OrvStandard
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build -j "$(nproc)" --target "$program" orv-sample-data
./scripts/sample-folder.sh "$edition"
# A sample earlier game, so that the scenario making offers its companions.
[ -d game/earlier/save ] || ./build/bin/orv-sample-data --earlier-game game/earlier
export ORV_LEGACY_DIR="${ORV_LEGACY_DIR:-$PWD/game/earlier}"
cd "game/$edition"
exec "../../build/bin/$program"
