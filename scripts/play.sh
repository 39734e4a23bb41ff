#!/usr/bin/env bash
# Sets everything up and starts the deluxe edition in the sample game folder.
# ORV_EDITION=standard starts the standard edition; ORV_WINDOWED=1 plays in a
# window instead of full screen.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
edition="${ORV_EDITION:-deluxe}"
program=OrvDeluxe
[ "$edition" = standard ] && program=OrvStandard
cd "game/$edition"
exec "../../build/bin/$program"
