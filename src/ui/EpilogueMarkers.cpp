#include "ui/EpilogueMarkers.h"

#include <string_view>

#include "world/state/EpilogueTables.h"
#include "ui/common/Cp932Text.h"
#include "world/records/CharaRecord.h"
#include "world/tables/CharaTable.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/common/GameRandom.h"

namespace {

constexpr int kTravelInRegion = 1;   // a character's place kind: a site of the world
constexpr int kSharedTownFlag = 0x02;
constexpr int kRareTownFlag = 0x40;

// The standard edition always has ten towns; the deluxe one reads the count
// from the scenario.
int TownTotal() {
  if constexpr (IsStandard) return 10;
  return g_ScenarioHeader.townCount;
}

// r mod (count - 1): the last entry is never drawn. Counts of 1 or less leave
// nothing to choose from but the first entry.
int DrawBelowLast(int count) {
  const int r = Random();
  return count > 1 ? r % (count - 1) : 0;
}

std::string Field(const char* text, std::size_t size) { return std::string(FieldText(text, size)); }

std::string UnitName(int id) {
  const UnitRecord* unit = GetCharaUnit(id);
  return unit != nullptr ? Field(unit->name, NameSize) : std::string();
}

// A character out of disguise is named by its birth name.
std::string TrueName(int id) {
  const CharaRecord* chara = GetCharaRecord(id);
  if (chara != nullptr && IsCharaInSubState(id, 3)) return Field(chara->birthName, NameSize);
  return UnitName(id);
}

std::string TownName(int index) {
  if (index < 0 || index >= static_cast<int>(g_ScenarioHeader.towns.size())) return {};
  return Field(g_ScenarioHeader.towns[static_cast<std::size_t>(index)].name, sizeof(TownRecord::name));
}

std::string DungeonName(int index) {
  if (index < 0 || index >= static_cast<int>(g_ScenarioHeader.dungeons.size())) return {};
  return Field(g_ScenarioHeader.dungeons[static_cast<std::size_t>(index)].name, sizeof(DungeonRecord::name));
}

std::string RegionNameOfBlock(int block) {
  if (block < 0 || block >= static_cast<int>(g_World.blocks.size())) return {};
  const int name = g_World.blocks[static_cast<std::size_t>(block)].nameIndex;
  if (name < 0 || name >= RegionNameCount) return {};
  return Field(g_World.regionNames[name], RegionNameSize);
}

int RandomTown() { return DrawBelowLast(TownTotal()); }

// A random one of the towns carrying `flag`, in town order; -1 when none does
// (the draw is made all the same, so later draws do not shift).
int RandomFlaggedTown(int flag) {
  const int r = Random();
  int count = 0;
  for (const TownRecord& t : g_ScenarioHeader.towns) count += (t.facilityBits & flag) != 0;
  if (count == 0) return -1;
  int pick = r % count;
  for (std::size_t i = 0; i < g_ScenarioHeader.towns.size(); ++i) {
    if ((g_ScenarioHeader.towns[i].facilityBits & flag) == 0) continue;
    if (pick-- == 0) return static_cast<int>(i);
  }
  return -1;
}

bool IsChara(int id) { return id >= 0 && id < CharaCount; }

// The hero, and a character whose partner comes before it, live in the town
// their partner's sentence chose (chosen now when it has none yet).
int RememberedTown(int chara) {
  const int link = g_Epilogue.partnerOf[chara];
  int town;
  if ((chara == 0 || (link != 0 && link <= chara)) && IsChara(link)) {
    if (g_Epilogue.townOf[link] == EpilogueNone) g_Epilogue.townOf[link] = static_cast<std::uint8_t>(RandomTown());
    town = g_Epilogue.townOf[link];
  } else {
    town = RandomTown();
  }
  g_Epilogue.townOf[chara] = static_cast<std::uint8_t>(town);
  return town;
}

std::string LinkedName(int link) { return IsChara(link) ? UnitName(link) : std::string(); }

// Circled digits ① to ⑪ as their second byte (the first is 0x87).
constexpr unsigned char kCircled = 0x87;
int CircledDigit(std::string_view ch) {
  if (ch.size() != 2 || static_cast<unsigned char>(ch[0]) != kCircled) return 0;
  const int n = static_cast<unsigned char>(ch[1]) - 0x3f;
  return n >= 1 && n <= 20 ? n : 0;
}

}  // namespace

void FillEpilogueMarkers(std::string& text, int chara) {
  if (!IsChara(chara)) return;
  const CharaRecord* record = GetCharaRecord(chara);
  const int travelKind = record != nullptr ? record->placeKind : -1;
  const int travelPlace = record != nullptr ? record->placeIndex : -1;
  const std::string_view in(text);
  std::string out;
  out.reserve(text.size() + 64);
  for (std::size_t at = 0; at < in.size();) {
    const std::size_t n = Cp932CharLength(in, at);
    const std::string_view ch = in.substr(at, n);
    const std::string_view next = at + n < in.size() ? in.substr(at + n, Cp932CharLength(in, at + n)) : std::string_view();
    const int digit = CircledDigit(next);
    // A symbol with its digit is one marker: both characters are consumed.
    if ((ch == "★" && (digit == 6 || digit == 7 || digit == 9)) || ((ch == "☆" || ch == "◎") && digit == 6)) {
      if (ch == "★" && digit == 6) out += TownName(RememberedTown(chara));
      else if (ch == "☆") out += TownName(RandomFlaggedTown(kSharedTownFlag));
      else if (ch == "◎") out += TownName(RandomFlaggedTown(kRareTownFlag));
      else if (digit == 7) out += travelKind == kTravelInRegion ? RegionNameOfBlock(travelPlace) : DungeonName(travelPlace);
      else out += DungeonName(travelPlace);
      at += n + next.size();
      continue;
    }
    switch (CircledDigit(ch)) {
      case 1: out += UnitName(0); break;
      case 2: out += TrueName(4); break;
      case 3: out += TrueName(5); break;
      case 4: out += UnitName(1); break;
      case 5: out += Field(g_ScenarioHeader.castleName, sizeof g_ScenarioHeader.castleName); break;
      case 6: out += TownName(RandomTown()); break;
      case 7:
        if (travelKind == kTravelInRegion) out += RegionNameOfBlock(DrawBelowLast(g_World.blockCount));
        else out += DungeonName(DrawBelowLast(g_ScenarioHeader.dungeonCount));
        break;
      case 8: out += LinkedName(g_Epilogue.partnerOf[chara]); break;
      case 9: out += DungeonName(DrawBelowLast(g_ScenarioHeader.dungeonCount)); break;
      case 10: out += DungeonName(TownTotal() - 1); break;
      case 11: out += LinkedName(g_Epilogue.belovedOf[chara]); break;
      default: out.append(ch); break;
    }
    at += n;
  }
  text = std::move(out);
}
