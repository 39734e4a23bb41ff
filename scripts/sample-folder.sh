#!/usr/bin/env bash
# Writes the sample game folder of an edition (game/<edition>) with the
# built orv-sample-data, only when the writer, its sources or the tile
# package its pictures are drawn from changed since the folder was last
# written: a stamp of their content lies beside it.
#   scripts/sample-folder.sh deluxe|standard [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
edition="$1"
build="${2:-build}"
writer="$build/bin/orv-sample-data"
folder="game/$edition"
stamp="game/.$edition.stamp"
want=$( { sha256sum "$writer"; find tools/sample-data -type f -print0 | sort -z | xargs -0 sha256sum;
          dpkg-query -W crawl-tiles-data 2>/dev/null || true; } | sha256sum | cut -d' ' -f1)
if [ -d "$folder" ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
  exit 0
fi
echo "Writing the $edition sample game folder ($folder)"
rm -rf "$folder" "$stamp"
mkdir -p game
"$writer" --edition "$edition" --out "$folder"
echo "$want" > "$stamp"
