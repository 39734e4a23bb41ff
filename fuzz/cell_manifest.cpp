// The cell manifest, and the edition tables derived from it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "CellManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CellManifest manifest;
  std::string error;
  // A refused text ends the run here; the checks below hold only for an accepted manifest.
  if (!ParseCellManifest(text, "fuzz", manifest, error)) return 0;
  // Every cell taken lies inside its bitmap.
  for (const ManifestCell& c : manifest.cells) {
    // A negative index turns into a huge size_t, so at() throws for it as for one past the end.
    const ManifestBitmap& b = manifest.bitmaps.at(static_cast<std::size_t>(c.bitmap));
    // right and bottom are exclusive: 0 to 32 fits a bitmap 32 wide.
    if (c.left < 0 || c.top < 0 || c.right > b.width || c.bottom > b.height || c.left >= c.right || c.top >= c.bottom)
      __builtin_trap();
  }
  for (const bool deluxe : {true, false}) {
    const EditionCellTables tables = DeriveEditionTables(manifest, deluxe);
    // Rows index the derived bitmap list, not the manifest's.
    for (const EditionCellRow& row : tables.cells)
      if (row.bitmap < 0 || static_cast<std::size_t>(row.bitmap) >= tables.bitmaps.size()) __builtin_trap();
  }
  return 0;
}
