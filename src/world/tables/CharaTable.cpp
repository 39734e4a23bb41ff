/*
 * Owns the character table g_CharaTable and carries out what happens to its records: creation,
 * naming, relations, moves, return of items, deletion and the saved image. A new unit starts in
 * InitUnitFromTemplate; the rolling steps then change its template copy and its own fields, and
 * AddCharaFromUnit copies a finished unit into a slot. Sex 1 lasts only until RollSexAndPortrait
 * turns it into 2 or 3, so a step that tests for 1 gives different results before and after it.
 * Lookups by id find nothing when the table is not allocated or the id is out of range.
 */
#include "world/tables/CharaTable.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "world/state/StoryQueries.h"
#include "edition/Edition.h"
#include "world/state/SeenBits.h"
#include "world/items/ItemContainers.h"
#include "world/gen/ScenarioServices.h"
#include "world/records/GameHeader.h"
#include "world/tables/GameTables.h"
#include "world/state/Party.h"
#include "world/records/UnitImage.h"
#include "world/state/Unit.h"
#include "world/common/GameRandom.h"
#include "world/common/RandomName.h"

CharaTable g_CharaTable;

namespace {

bool ValidId(int id) { return g_CharaTable.records != nullptr && id >= 0 && id < CharaCount; }

bool IsOneOf(int v, std::initializer_list<int> list) {
  for (int x : list)
    if (v == x) return true;
  return false;
}

// Clearing the whole field and copying at most NameSize - 1 bytes leaves a terminated name with no
// remains of a longer one behind it.
void CopyName(char* dst, const char* src) {
  std::memset(dst, 0, NameSize);
  std::strncpy(dst, src, NameSize - 1);
}

// Portraits by template number: {template, female first, female second,
// other first, other second}; 0 where the template keeps its portrait, a
// single value where no draw is made.
struct PortraitRule {
  int templateNumber;
  int female[2];
  int other[2];
};

#if defined(ORV_EDITION_DELUXE)
// Row 213, for example, gives sex 3 portrait 2 or 317 and the others 1 or 316, while row 276
// leaves sex 3 with the portrait of its template.
const PortraitRule kPortraitRules[] = {
    {213, {2, 317}, {1, 316}}, {256, {256, 334}, {318, 0}}, {276, {0, 0}, {319, 0}},
    {277, {0, 0}, {320, 0}},   {278, {0, 0}, {321, 0}},     {32, {32, 333}, {31, 332}},
    {7, {3, 337}, {3, 337}},   {83, {8, 331}, {8, 331}},    {88, {10, 336}, {10, 336}},
    {123, {4, 327}, {4, 327}}, {124, {35, 335}, {35, 335}}, {142, {50, 339}, {50, 339}},
    {149, {9, 338}, {9, 338}}, {151, {62, 330}, {62, 330}}, {190, {47, 326}, {47, 326}},
    {254, {254, 341}, {254, 341}}, {259, {259, 340}, {259, 340}}, {271, {271, 329}, {271, 329}},
    {283, {283, 328}, {283, 328}},
};
#else
// Unlike the other table, rows 276-278 name a portrait for sex 3 here, so it is written rather
// than kept.
const PortraitRule kPortraitRules[] = {
    {213, {2, 317}, {1, 316}}, {256, {256, 0}, {318, 0}}, {276, {276, 0}, {319, 0}},
    {277, {277, 0}, {320, 0}}, {278, {278, 0}, {321, 0}},
};
#endif

// The standard edition gives this template its alternative portrait only
// when an existing character's portrait is chosen again.
constexpr int kRechosenOnlyTemplate = 32;

// Indexed by template number minus 324, so the order is the mapping. The repeated name serves 325
// and 330 and must stay in both places.
const char* const kSpeciesNames[10] = {"アルセイド", "エルフ",   "シャーマン", "ドリアード", "ピクシー",
                                       "グラム",     "エルフ",   "ドワーフ",   "ラナンシー", "ワルキューレ"};

const char* const kDefaultTemplateName = "ダーナ・オシー";

// CountCharasAt remembers its criteria and a cursor for NextCharaAt.
struct CharaQuery {
  // A state or subState of 0 matches any value; town and partyStatus are compared even when they
  // are 0.
  int town = 0, partyStatus = 0, state = 0, subState = 0;
  // The next id to look at; CharaCount means the walk is over.
  int cursor = 0;
} g_query;

// placeIndex is a town number only under placeKind 3, the kind AssignHomeTown writes, so both are
// tested together.
bool MatchesQuery(const CharaRecord& c) {
  return c.partyStatus == g_query.partyStatus && (g_query.state == 0 || c.state == g_query.state) &&
         (g_query.subState == 0 || c.subState == g_query.subState) && c.placeKind == 3 &&
         c.placeIndex == g_query.town;
}

// How `from` feels about `to` at the start. The rival test comes first, so a rival gets 60 even
// where the sexes would give 110. The result is one-sided: the other direction has its own rival
// and may be 100.
int RelationRule(const UnitRecord& from, const UnitRecord& to) {
  if (UnitRival(from) == UnitTemplateNumber(to)) return 60;
  return ((UnitSex(from) == 3) != (UnitSex(to) == 3)) ? 110 : 100;
}

// Characters in state 0 or 5 are passed over when relations are set up, both as the one who feels
// and as the one felt about.
bool Listed(int state) { return state != 0 && state != 5; }

// Gives an item back to a town; -1 (an empty slot) gives nothing.
void ReturnItem(std::int32_t serial) {
  if (serial != -1) ReturnItemToPool(serial);
}

}  // namespace

// Drops any table already there, so pointers into it die here. The new records are zeroed, and
// serials restart so that the first one given is 1. Answers 0, with no table, when memory runs
// out.
int AllocCharaTable() {
  delete[] g_CharaTable.records;
  g_CharaTable.records = new (std::nothrow) CharaRecord[CharaCount]();
  g_CharaTable.nextSerial = 0;
  if (g_CharaTable.records == nullptr) {
    g_CharaTable.byteSize = 0;
    return 0;
  }
  g_CharaTable.byteSize = CharaArraySize;
  for (int i = 0; i < CharaCount; ++i) g_CharaTable.records[i].state = CharaEmpty;
  return 1;
}

// The null pointer makes ValidId refuse every id afterwards, and lets this be called again without
// harm.
void FreeCharaTable() {
  delete[] g_CharaTable.records;
  g_CharaTable.records = nullptr;
  g_CharaTable.byteSize = 0;
}

// The pointer leads into the table itself: changes through it are changes to the record, and it is
// valid only until the table is allocated anew or freed.
CharaRecord* GetCharaRecord(int id) { return ValidId(id) ? &g_CharaTable.records[id] : nullptr; }
TacticsBlock* GetCharaBlock(int id) { return ValidId(id) ? &g_CharaTable.records[id].tactics : nullptr; }
UnitRecord* GetCharaUnit(int id) { return ValidId(id) ? &g_CharaTable.records[id].unit : nullptr; }
// The caller picks `missing`, so that it can tell an absent record from a real state.
int CharaState(int id, int missing) { return ValidId(id) ? g_CharaTable.records[id].state : missing; }
int CharaSubState(int id, int missing) { return ValidId(id) ? g_CharaTable.records[id].subState : missing; }
bool CharaStateIs(int id, int state, int sub) {
  return ValidId(id) && g_CharaTable.records[id].state == state && g_CharaTable.records[id].subState == sub;
}

// Serials only grow: a table loaded with the largest one keeps giving it
// rather than wrapping to 0 (the mark of a free record) or below.
std::int32_t NextUnitSerial() {
  if (g_CharaTable.nextSerial < INT32_MAX) ++g_CharaTable.nextSerial;
  return g_CharaTable.nextSerial;
}

// With `keep` set only the template part is loaded again; serial, items, name and age stay.
// Without it the unit is wiped and takes a new serial. Answers `keep` unchanged.
int InitUnitFromTemplate(UnitRecord* unit, int templateNumber, int keep) {
  if (!keep) {
    std::memset(unit, 0, sizeof *unit);
    unit->serial = NextUnitSerial();
  }
  // A template number outside the table makes a unit of an empty template.
  const std::uint8_t* t = GetCharaTemplateBytes(templateNumber);
  if (t != nullptr) std::memcpy(unit->templ, t, CharaTemplateSize);
  else std::memset(unit->templ, 0, CharaTemplateSize);
  char* name = reinterpret_cast<char*>(unit->templ + tpl::Name);
  // The name came in as raw template bytes, so its end is forced before anything reads it as a
  // string.
  name[NameSize - 1] = '\0';
  if (name[0] == '\0') CopyName(name, kDefaultTemplateName);
  if (!keep) {
    // The wipe left zeros, but an empty slot is marked by -1; a 0 would be handed back as an item
    // by ReturnItem.
    for (int i = 0; i < 5; ++i) unit->equip[i] = -1;
    for (int i = 0; i < 8; ++i) unit->slot16[i] = -1;
    for (int i = 0; i < 8; ++i) unit->slot32[i] = -1;
  }
  return keep;
}

// The first item is certain, the second and third are drawn one by one. For sex 1 outside the
// listed templates the limit is 90 - 20 = 70, a 30 in 100 chance; for another sex it is 80 - 20 =
// 60, a 40 in 100 chance. Listed templates get 10 less in either case.
void SetStartingItems(UnitRecord* unit) {
  const std::uint16_t first = TplU16(*unit, tpl::StartItems);
  if (first != 0xffff) unit->slot16[0] = first;
  const int b = IsOneOf(UnitTemplateNumber(*unit), {213, 247, 248, 268, 352, 353}) ? 10 : 20;
  const int limit = (UnitSex(*unit) == 1 ? 90 : 80) - b;
  // An empty second or third item draws nothing: only an item is checked.
  for (int k = 1; k <= 2; ++k) {
    const std::uint16_t item = TplU16(*unit, tpl::StartItems + 2 * k);
    if (item != 0xffff && Random() % 100 >= limit) unit->slot16[k] = item;
  }
}

// Sex 1 is settled here: 30 in 100 become 3, the rest 2. Any other value passes through without a
// draw.
int RollVariantByte(int sex) {
  if (sex != 1) return sex;
  return Random() % 100 < 30 ? 3 : 2;
}

int RollHalfUnlessSet(int sex) {
  if (sex == 1) return 1;
  return Random() % 100 > 49 ? 1 : 0;
}

void RollSexAndPortrait(UnitRecord* unit, int existing) {
  // The new sex is stored first because the portrait pair below is chosen by it.
  SetTplByte(*unit, tpl::Sex, static_cast<std::uint8_t>(RollVariantByte(UnitSex(*unit))));
  const int number = UnitTemplateNumber(*unit);
  if (IsStandard && existing && number == kRechosenOnlyTemplate) {
    // An existing character of this template chooses again without a draw.
    SetTplU16(*unit, tpl::Portrait, static_cast<std::uint16_t>(UnitSex(*unit) == 3 ? 32 : 31));
    return;
  }
  for (const PortraitRule& rule : kPortraitRules) {
    if (rule.templateNumber != number) continue;
    const int* pair = UnitSex(*unit) == 3 ? rule.female : rule.other;
    int portrait = pair[0];
    // Only a pair with a second value costs a draw: an odd number takes the first portrait, an
    // even one the second.
    if (pair[1] != 0) portrait = (Random() % 2) != 0 ? pair[0] : pair[1];
    if (portrait != 0) SetTplU16(*unit, tpl::Portrait, static_cast<std::uint16_t>(portrait));
    break;
  }
}

// A kept unit with a random name holds on to it. Otherwise the template's name goes in first,
// since a random name of pattern 0 is appended to it.
void NameNewUnit(UnitRecord* unit, int keep) {
  const bool randomName = TplByte(*unit, tpl::RandomNameFlag) == 1;
  char* templateName = reinterpret_cast<char*>(unit->templ + tpl::Name);
  if (keep && randomName) return;
  CopyName(unit->name, templateName);
  const int number = UnitTemplateNumber(*unit);
  // Must follow the copy above: the unit keeps the template's personal name, and only the template
  // copy is then overwritten with the species.
  if (IsDeluxe && number >= 324 && number <= 333) CopyName(templateName, kSpeciesNames[number - 324]);
  if (randomName) GiveUniqueRandomName(unit, NoChara);
}

// Bit 0x40 wins over 0x20 when both are set. The ranges are 40-79, 15-19 and otherwise 18-37.
int RandomAge(int personality) {
  if (personality & 0x40) return 40 + Random() % 40;
  if (personality & 0x20) return 15 + Random() % 5;
  return 18 + Random() % 20;
}

void SetAgeAndBirthday(UnitRecord* unit) {
  const int age = RandomAge(TplByte(*unit, tpl::Personality));
  unit->startAge = static_cast<std::uint8_t>(age);
  unit->age = static_cast<std::uint8_t>(age);
  // Sex 1 gives a known age without a draw; for any other sex it is known half the time.
  unit->ageKnown = static_cast<std::uint8_t>(RollHalfUnlessSet(UnitSex(*unit)));
  unit->morale = 100;
  unit->birthday = RandomBirthday();
}

std::uint32_t ClockUnitsPerYear() {
  return static_cast<std::uint32_t>(g_GameHeader.daysPerMonth) * g_GameHeader.monthsPerYear *
         static_cast<std::uint32_t>(g_GameHeader.unitsPerDay);
}

// Puts a clock value together from a high and a low 16-bit part. With a year of 518400 units,
// 518400 / 65536 is 7 and 59648 remain, so the parts are 0-7 and 0-59648 and the largest result is
// exactly 518400. The two draws are separate statements so that their order is fixed.
std::uint32_t RandomBirthday() {
  const std::uint32_t year = ClockUnitsPerYear();
  const std::uint32_t r1 = static_cast<std::uint32_t>(Random());
  const std::uint32_t r2 = static_cast<std::uint32_t>(Random());
  return (r1 % (year / 65536 + 1)) * 65536 + r2 % ((year % 65536) + 1);
}

// Builds a name in a buffer of NameSize bytes, counting in two-byte characters. Pattern 0 answers
// only the characters it appended, the others the length of the whole name; 0 means nothing was
// written. The style draw for sex 1 comes before the draws of the pattern.
int GiveRandomName(int pattern, char* buffer, int sex) {
  int style = 0;
  if (sex == 3) style = 1;
  else if (sex == 1) style = Random() % 100 < 30 ? 1 : 0;
  switch (pattern) {
    case 0: {
      buffer[NameSize - 1] = '\0';
      const int h = static_cast<int>(std::strlen(buffer)) / 2;
      // A name of 8 characters or more leaves no room for a separator and a further character.
      // With h = 3 the separator is the fourth character and 5 random ones follow, 9 in all.
      if (h + 1 >= 9) return 0;
      std::memset(buffer + 2 * h, 0, static_cast<std::size_t>(NameSize - 2 * h));
      std::memcpy(buffer + 2 * h, "　", 2);
      RandomName(buffer + 2 * (h + 1), style, 8 - h);
      return 8 - h;
    }
    case 1: {
      std::memset(buffer, 0, NameSize);
      const int n = Random() % 4 + 3;
      RandomName(buffer, style, n);
      return n;
    }
    case 2: {
      std::memset(buffer, 0, NameSize);
      const int a = Random() % 3 + 2;
      RandomName(buffer, 0, a);
      std::memcpy(buffer + 2 * a, "・", 2);
      // Makes the whole 7 or 8 characters long whatever the first part is: a = 3 gives b = 3 or 4,
      // plus one for the dot.
      const int b = Random() % 2 + 6 - a;
      RandomName(buffer + 2 * (a + 1), style, b);
      return a + 1 + b;
    }
    case 3: {
      std::memset(buffer, 0, NameSize);
      const int a = Random() % 2 + 2;
      RandomName(buffer, 0, a);
      std::memcpy(buffer + 2 * a, "・", 2);
      const int b = Random() % 2 + 4 - a;
      RandomName(buffer + 2 * (a + 1), style, b);
      std::memcpy(buffer + 2 * (a + 1 + b), "・", 2);
      // a + b is 4 or 5, so with the two dots 2 or 1 characters remain for the third part and the
      // whole is 8.
      const int rest = 8 - (a + 1 + b + 1);
      if (rest > 0) RandomName(buffer + 2 * (a + b + 2), style, rest);
      return 8;
    }
    default:
      return 0;
  }
}

void GiveUniqueRandomName(UnitRecord* unit, int ownId) {
  const int number = UnitTemplateNumber(*unit);
  // Drawn once, so a retry after a clash keeps the same pattern.
  const int pattern = IsOneOf(number, {213, 268, 352, 353}) ? Random() % 3 + 1 : 0;
  // Pattern 0 appends to the name it is given; a retry starts again from
  // that name, and a name too long to append to is kept as it is.
  char original[NameSize];
  std::memcpy(original, unit->name, NameSize);
  for (;;) {
    if (pattern == 0) std::memcpy(unit->name, original, NameSize);
    if (GiveRandomName(pattern, unit->name, UnitSex(*unit)) == 0) return;
    bool clash = false;
    for (int id = 0; id < CharaCount && g_CharaTable.records != nullptr; ++id) {
      if (id == ownId) continue;
      const UnitRecord& other = g_CharaTable.records[id].unit;
      // The unit may itself lie in the table, so it is also recognised by address; otherwise it
      // would clash with its own name for ever.
      if (&other == unit || other.name[0] == '\0') continue;
      if (std::strncmp(other.name, unit->name, NameSize) == 0) {
        clash = true;
        break;
      }
    }
    if (!clash) return;
  }
}

// Only ids 2-6 have a title, chosen by id - 2. The sex must be settled before this, as it decides
// the style of the name.
void GiveFamilyName(int id, char* buffer) {
  static const char* const kTitles[5] = {"王", "王妃", "姫", "姫", "王妃"};
  CharaRecord* c = GetCharaRecord(id);
  if (c == nullptr || id < 2 || id > 6) return;
  const int style = UnitSex(c->unit) == 3 ? 1 : 0;
  // The name of 5 must begin with another character than that of 4, and 6 with another than 3. The
  // comparison reads the stored name, so 4 and 3 have to be named first.
  const CharaRecord* other = id == 5 ? GetCharaRecord(4) : (id == 6 ? GetCharaRecord(3) : nullptr);
  for (;;) {
    std::memset(buffer, 0, NameSize);
    const int n = Random() % 4 + 3;
    RandomName(buffer, style, n);
    if (other == nullptr || std::memcmp(buffer, other->unit.name, 2) != 0) {
      std::strcat(buffer, kTitles[id - 2]);
      return;
    }
  }
}

// A town holds up to five of the characters 2-31; those in state 1, 5 or 7 take no place. Without
// a table there is no room anywhere.
int TownHasRoom(int town) {
  if (g_CharaTable.records == nullptr) return 0;
  int count = 0;
  for (int id = 2; id <= 31 && id < CharaCount; ++id) {
    const CharaRecord& c = g_CharaTable.records[id];
    if (c.state == 1 || c.state == 5 || c.state == 7) continue;
    if (c.placeIndex == town) ++count;
  }
  return count < 5 ? 1 : 0;
}

// With no towns, or with all of them full, the record keeps the place it had.
void AssignHomeTown(int id) {
  CharaRecord* c = GetCharaRecord(id);
  const int towns = ScenarioTownCount();
  if (c == nullptr || towns <= 0) return;
  // Only draw when some town has room, so the draw always ends.
  bool anyRoom = false;
  for (int t = 0; t < towns && !anyRoom; ++t) anyRoom = TownHasRoom(t) != 0;
  if (!anyRoom) return;
  int town;
  do {
    town = Random() % towns;
  } while (!TownHasRoom(town));
  c->placeKind = 3;
  c->placeIndex = static_cast<std::uint8_t>(town);
}

// Fills the row of this unit's feelings; entries for unlisted characters are left as they are. A
// unit already in the table also gets an entry for itself, which InitRelationsToward sets back to
// 0.
void InitRelationsOf(UnitRecord* unit) {
  for (int i = 0; i < CharaCount && g_CharaTable.records != nullptr; ++i) {
    const CharaRecord& other = g_CharaTable.records[i];
    if (!Listed(other.state)) continue;
    unit->relation[i] = static_cast<std::uint8_t>(RelationRule(*unit, other.unit));
  }
}

// The other half of InitRelationsOf: fills the column of what the listed characters feel about
// `id`. Answers 0 when `id` has no listed record.
int InitRelationsToward(int id) {
  CharaRecord* n = GetCharaRecord(id);
  if (n == nullptr || !Listed(n->state)) return 0;
  n->unit.relation[id] = 0;
  for (int j = 0; j < CharaCount; ++j) {
    CharaRecord& other = g_CharaTable.records[j];
    if (j == id || !Listed(other.state)) continue;
    other.unit.relation[id] = static_cast<std::uint8_t>(RelationRule(other.unit, n->unit));
  }
  return 1;
}

// Goes through empty records as well, so that nobody's old feeling passes to the next holder of
// this id.
void ClearRelationsToward(int id) {
  if (!ValidId(id)) return;
  for (int j = 0; j < CharaCount; ++j) g_CharaTable.records[j].unit.relation[id] = 0;
}

int GetRelation(int a, int b) {
  const UnitRecord* u = GetCharaUnit(a);
  if (u == nullptr || b < 0 || b >= CharaCount) return 0;
  return u->relation[b];
}

void AddRelation(int a, int b, int n) {
  UnitRecord* u = GetCharaUnit(a);
  if (u == nullptr || b < 0 || b >= CharaCount) return;
  // Worked out as an int and clamped before the byte is stored: 190 + 100 becomes 200, where a
  // plain cast of 290 would leave 34.
  int v = u->relation[b] + n;
  v = v < 0 ? 0 : (v > 200 ? 200 : v);
  u->relation[b] = static_cast<std::uint8_t>(v);
}

void AdjustCharaMorale(int a, int n) {
  UnitRecord* u = GetCharaUnit(a);
  if (u == nullptr) return;
  int v = u->morale + n;
  // Morale has a floor of 10, unlike a relation, which can drop to 0.
  v = v < 10 ? 10 : (v > 200 ? 200 : v);
  u->morale = static_cast<std::uint8_t>(v);
}

// In the conditional case the feeling towards character 0 decides: from 150 everything is kept,
// from 50 to 149 everything is kept half the time, and below 50 the items go. Each slot is set to
// -1 once its item is returned, so a second call returns nothing twice.
void StripCharaItems(int id, int conditional) {
  CharaRecord* c = GetCharaRecord(id);
  if (c == nullptr) return;
  UnitRecord& u = c->unit;
  if (conditional) {
    const int liking = u.relation[0];
    if (liking >= 150) return;
    if (liking >= 50 && Random() % 100 < 50) return;
  }
  const bool keepWeapon = IsOneOf(UnitTemplateNumber(u), {243, 244, 245});
  for (int s = 0; s < 5; ++s) {
    if (s == 0 && keepWeapon) continue;
    // The remembered weapon is forgotten only when a weapon is really taken from the slot.
    if (s == 0 && u.equip[0] != -1) u.rememberedWeapon = -1;
    ReturnItem(u.equip[s]);
    u.equip[s] = -1;
  }
  // Starts at 3 because slots 0-2, the ones SetStartingItems fills, stay with the character.
  for (int s = 3; s < 8; ++s) {
    ReturnItem(u.slot16[s]);
    u.slot16[s] = -1;
  }
  for (int s = 0; s < 8; ++s) {
    ReturnItem(u.slot32[s]);
    u.slot32[s] = -1;
  }
}

// Looks only at ids 31 down to 24. A record with serial 0 is free; failing that, the one with the
// oldest stamp is offered, still filled, so the caller has to clear it. Answers NoChara when every
// candidate is reserved or has a party slot.
int FindFreeCharaSlot() {
  if (g_CharaTable.records == nullptr) return NoChara;
  const int lastFree = CharaCount - 1 < 31 ? CharaCount - 1 : 31;
  for (int id = lastFree; id >= 24; --id)
    if (g_CharaTable.records[id].unit.serial == 0) return id;
  int reserved = NoChara;
  if (g_GameHeader.specialQuestKind == 1 && g_GameHeader.specialQuestFinished == 0)
    reserved = SpecialQuestReservedChara();
  int best = NoChara;
  for (int id = lastFree; id >= 24; --id) {
    const CharaRecord& c = g_CharaTable.records[id];
    if (id == reserved || FindPartySlot(id) != 0xffff) continue;
    if (best == NoChara || c.timeStamp < g_CharaTable.records[best].timeStamp) {
      // On equal stamps the higher id stays, unless the lower one is in state 1, 5 or 7: with 31
      // and 30 level and 30 in state 5, 30 is taken.
      best = id;
    } else if (c.timeStamp == g_CharaTable.records[best].timeStamp &&
               (c.state == 1 || c.state == 5 || c.state == 7)) {
      best = id;
    }
  }
  return best;
}

// The items go back before the wipe, which would lose their serials. The wipe also zeroes the
// unit's serial, the mark FindFreeCharaSlot searches for.
void DeleteChara(int id) {
  CharaRecord* c = GetCharaRecord(id);
  if (c == nullptr) return;
  ClearRelationsToward(id);
  StripCharaItems(id, 0);
  std::memset(c, 0, sizeof *c);
}

// Sets the listed fields and the unit but does not clear the record first, so others, such as
// `freed`, keep what an earlier holder left. What the rest feel about the newcomer is not set
// here; InitRelationsToward does that.
void AddCharaFromUnit(int id, const UnitRecord* unit) {
  CharaRecord* c = GetCharaRecord(id);
  if (c == nullptr || unit == nullptr) return;
  c->castRole = 6;
  c->partyStatus = 0;
  c->parent = 255;
  c->state = CharaPresent;
  c->subState = CharaPresent;
  c->timeStamp = g_GameHeader.clock;
  c->lettersUnreachable = 0;
  AssignHomeTown(id);
  c->tactics = {2, id, 4, 4};
  std::memcpy(&c->unit, unit, sizeof c->unit);
  // The copied unit may carry a value at this index, and nobody has a relation to himself.
  c->unit.relation[id] = 0;
}

void ClearCharaStamp(int id) {
  CharaRecord* c = GetCharaRecord(id);
  if (c == nullptr) return;
  c->timeStamp = 0;
  // Any kind but 3 takes the character out of the town queries.
  c->placeKind = 255;
}

void StampCharaAndHome(int id) {
  CharaRecord* c = GetCharaRecord(id);
  if (c == nullptr) return;
  c->timeStamp = g_GameHeader.clock;
  AssignHomeTown(id);
}

namespace {
// Shared by both SetCharaAway functions, which differ only in the letters mark. The mark is set or
// left alone here, not cleared.
void SendAway(int id, int flag, int placeKind, int placeIndex, int floor, int value1, int value2, bool markUnreachable) {
  CharaRecord* c = GetCharaRecord(id);
  if (c == nullptr) return;
  c->state = CharaAway;
  c->subState = flag ? 12 : 11;
  c->timeStamp = g_GameHeader.clock;
  c->placeKind = static_cast<std::uint8_t>(placeKind);
  c->placeIndex = static_cast<std::uint8_t>(placeIndex);
  c->floor = static_cast<std::uint8_t>(floor);
  c->placeValue1 = value1;
  c->placeValue2 = value2;
  if (markUnreachable) c->lettersUnreachable = 1;
  // Runs while the character still holds the items; the strip below empties those slots.
  SpecialQuestTakeBackItem(id);
  StripCharaItems(id, 0);
}
}  // namespace

void SetCharaAway(int id, int flag, int placeKind, int placeIndex, int floor, int value1, int value2) {
  SendAway(id, flag, placeKind, placeIndex, floor, value1, value2, true);
}

void SetCharaAway2(int id, int flag, int placeKind, int placeIndex, int floor, int value1, int value2) {
  SendAway(id, flag, placeKind, placeIndex, floor, value1, value2, false);
}

// Place and subState stay as they were; only the state and its stamp change.
void SetCharaGone(int id, int strip) {
  CharaRecord* c = GetCharaRecord(id);
  if (c == nullptr) return;
  c->state = CharaGone;
  c->timeStamp = g_GameHeader.clock;
  if (strip) StripCharaItems(id, 0);
}

// Acts only when state and subState are both 3; otherwise a call changes nothing.
void PromoteCharaState(int id) {
  CharaRecord* c = GetCharaRecord(id);
  if (c == nullptr || c->state != 3 || c->subState != 3) return;
  c->state = CharaPresent;
  c->subState = CharaPresent;
  SetTplU16(c->unit, tpl::Portrait, c->truePortrait);
  std::memcpy(c->unit.name, c->birthName, NameSize);
  c->unit.ageKnown = 1;
  // Comes after the true portrait is restored, so that this portrait is the one marked.
  MarkCharacterSeen(UnitTemplateNumber(c->unit), UnitPortrait(c->unit));
}

void ReleaseCharaState(int id) {
  CharaRecord* c = GetCharaRecord(id);
  if (c == nullptr || c->state != 2 || c->subState != 2) return;
  // subState stays 2 here, while FreeCaptiveChara starts from the same condition and sets both to
  // CharaPresent.
  c->state = CharaAway;
  c->freed = 1;
  MarkCharacterSeen(UnitTemplateNumber(c->unit), UnitPortrait(c->unit));
}

void FreeCaptiveChara(int id) {
  CharaRecord* c = GetCharaRecord(id);
  if (c == nullptr || c->state != 2 || c->subState != 2) return;
  c->state = CharaPresent;
  c->subState = CharaPresent;
  c->freed = 1;
  MarkCharacterSeen(UnitTemplateNumber(c->unit), UnitPortrait(c->unit));
}

int IsCharaInState(int id, int state) {
  const CharaRecord* c = GetCharaRecord(id);
  return c != nullptr && c->state == state ? 1 : 0;
}

int IsCharaInSubState(int id, int subState) {
  const CharaRecord* c = GetCharaRecord(id);
  return c != nullptr && c->subState == subState ? 1 : 0;
}

// Starts a walk that NextCharaAt continues. There is a single stored query, so another count made
// in the middle of a walk replaces it.
int CountCharasAt(int town, int partyStatus, int state, int subState) {
  // With the cursor at the end, a count of 0 makes NextCharaAt stop at once.
  g_query = CharaQuery{town, partyStatus, state, subState, CharaCount};
  int count = 0;
  for (int id = 0; id < CharaCount && g_CharaTable.records != nullptr; ++id) {
    if (!MatchesQuery(g_CharaTable.records[id])) continue;
    if (count == 0) g_query.cursor = id;
    ++count;
  }
  return count;
}

// Each record is tested again when it is reached, so one changed since the count may drop out or
// come in. On 0 `outId` is left untouched.
int NextCharaAt(int* outId) {
  for (int id = g_query.cursor; id < CharaCount && g_CharaTable.records != nullptr; ++id) {
    if (!MatchesQuery(g_CharaTable.records[id])) continue;
    *outId = id;
    g_query.cursor = id + 1;
    return 1;
  }
  g_query.cursor = CharaCount;
  return 0;
}

// Characters 4 and 5 show their current name only with portrait 30 or 315 respectively, and their
// birth name with any other.
const char* GetCharaDisplayName(int id) {
  const CharaRecord* c = GetCharaRecord(id);
  if (c == nullptr) return "";
  if (id == 4) return UnitPortrait(c->unit) == 30 ? c->unit.name : c->birthName;
  if (id == 5) return UnitPortrait(c->unit) == 315 ? c->unit.name : c->birthName;
  return c->unit.name;
}

// The image is the serial counter, the table size and then the rows from byte 8; without a table
// the rows are zeros.
void WriteCharaTableImage(std::uint8_t* out) {
  std::memcpy(out, &g_CharaTable.nextSerial, 4);
  std::memcpy(out + 4, &g_CharaTable.byteSize, 4);
  if (g_CharaTable.records != nullptr)
    WriteUnitRowImage(g_CharaTable.records, sizeof(CharaRecord), offsetof(CharaRecord, unit), CharaCount, out + 8);
  else std::memset(out + 8, 0, CharaArraySize);
}

int ReadCharaTableImage(const std::uint8_t* in) {
  std::int32_t serial, size;
  std::memcpy(&serial, in, 4);
  std::memcpy(&size, in + 4, 4);
  // Checked before anything is changed, so a refused image leaves the present table as it was.
  if (size != CharaArraySize) return 0;
  if (g_CharaTable.records == nullptr && !AllocCharaTable()) return 0;
  // Has to follow the allocation, which sets the counter back to 0.
  g_CharaTable.nextSerial = serial;
  g_CharaTable.byteSize = size;
  ReadUnitRowImage(in + 8, sizeof(CharaRecord), offsetof(CharaRecord, unit), CharaCount, g_CharaTable.records);
  return 1;
}
