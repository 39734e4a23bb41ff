/*
 * Replaces marker characters in CP932 text and reads names out of the character, town and dungeon
 * records. The lookups by number turn a missing record into an empty string, so their result can
 * be used as a marker's word without a check.
 */
#include "town/frame/TextMarkers.h"

#include "ui/common/Cp932Text.h"
#include "world/records/DungeonRecord.h"
#include "world/records/TownRecord.h"
#include "world/state/PlaceQueries.h"
#include "world/records/CharaRecord.h"
#include "world/tables/CharaTable.h"

std::string FillMarkers(std::string_view text, std::initializer_list<MarkerWord> words) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t n = Cp932CharLength(text, at);
    const std::string_view ch = text.substr(at, n);
    const MarkerWord* hit = nullptr;
    // The search runs to the end of the list, so when a marker is listed twice the later word
    // wins. Whole characters are compared, so the second byte of a two-byte character is not taken
    // for a marker.
    for (const MarkerWord& w : words)
      if (w.first == ch) hit = &w;
    if (hit != nullptr) out += hit->second;
    else out.append(ch);
    at += n;
  }
  return out;
}

std::string NameOf(const char* field, std::size_t size) { return std::string(FieldText(field, size)); }

std::string CharaNameOf(int id) {
  const UnitRecord* unit = GetCharaUnit(id);
  return unit != nullptr ? NameOf(unit->name, NameSize) : std::string();
}

std::string TownNameOf(int t) {
  const TownRecord* r = TownRecordAt(t);
  return r != nullptr ? NameOf(r->name, sizeof r->name) : std::string();
}

std::string DungeonNameOf(int d) {
  const DungeonRecord* r = DungeonRecordAt(d);
  return r != nullptr ? NameOf(r->name, sizeof r->name) : std::string();
}
