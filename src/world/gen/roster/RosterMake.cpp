// Making the roster's characters: the hero, the adversary, the fixed
// companion, the royal family, the cast, the species companions and the
// imported companions, in that order.

#include <cstring>
#include <string_view>

#include "world/records/GameHeader.h"
#include "world/records/ScenarioSlot.h"
#include "ui/common/Cp932Text.h"
#include "world/common/GameRandom.h"
#include "world/gen/NewGame.h"
#include "world/gen/roster/RosterInternal.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTemplate.h"
#include "world/tables/GameTables.h"
#include "world/gen/roster/RosterCompanions.h"

namespace roster {

namespace {

// Home kinds and the place kind each gives.
inline constexpr int HomeDungeon = 7;
inline constexpr int HomeTown = 9;

// homeKind is either HomeDungeon, HomeTown or the number of a site kind; PlaceByHomeKind turns it
// into the place fields, and PickCastTemplate tests kinds 3, 4 and 5 against the world's header.
struct CastEntry {
  int templateNumber;
  int homeKind;
};

// Indexes 0-30 are drawn; 31 is the common template.
const CastEntry kCastTable[32] = {
    {7, 1},    {25, 1},   {27, 0},   {32, 0},   {35, 6},   {54, 7},   {83, 0},   {88, 1},
    {109, 3},  {119, 6},  {123, 1},  {124, 7},  {125, 3},  {129, 2},  {132, 7},  {149, 0},
    {164, 6},  {197, 3},  {206, 7},  {255, 3},  {256, 9},  {257, 9},  {258, 9},  {261, 2},
    {265, 9},  {266, 9},  {275, 4},  {276, 9},  {278, 9},  {281, 9},  {283, 0},  {213, 9},
};
inline constexpr int kDrawnCastEntries = 31;
// Lies just past the drawn range, so Random() % 31 cannot reach it; PickCastTemplate returns it
// from its own even-odds branch.
inline constexpr int kCommonCastIndex = 31;

struct SpeciesEntry {
  int templateNumber;
  const char* speciesName;
  int homeKind;
};
const SpeciesEntry kSpecies[6] = {
    {324, "アルセイド", 1}, {325, "エルフ", 0},   {326, "シャーマン", 0},
    {327, "ドリアード", 1}, {328, "ピクシー", 0}, {329, "グラム", 9},
};

// aliasSex replaces the template's sex when the member lives under an alias. The table is indexed
// by id - RosterKing, so its order must follow the record order.
struct FamilyEntry {
  int templateNumber;
  std::uint8_t aliasSex;
};
// Records 2-6.
const FamilyEntry kFamily[5] = {{240, 2}, {241, 3}, {238, 3}, {239, 3}, {242, 3}};
inline constexpr std::uint16_t SecondPrincessPortrait = 315;

// Templates whose personality is drawn per character, and those that make
// up the pair of both sexes the cast needs.
bool DrawsPersonality(int t) { return t == 213 || t == 247 || t == 248 || t == 268 || t == 352 || t == 353; }
// A subset of DrawsPersonality: 247 and 248 have drawn personalities but do not count towards the
// pair of sexes.
bool IsCommonKind(int t) { return t == 213 || t == 268 || t == 352 || t == 353; }

// Zeroes the field, then copies as many whole characters as fit in size - 1 bytes, so a terminator
// remains. With size 6 and three two-byte characters, n goes 2, 4, then 4 + 2 > 5 stops it and 4
// bytes are copied. The text must not lie in the field itself, since the field is cleared first.
void CopyText(char* field, std::size_t size, std::string_view text) {
  std::memset(field, 0, size);
  std::size_t n = 0;
  while (n < text.size()) {
    // Stepping by character rather than by byte keeps the cut from leaving half of a two-byte
    // character.
    const std::size_t len = Cp932CharLength(text, n);
    if (n + len > size - 1) break;
    n += len;
  }
  std::memcpy(field, text.data(), n);
}

char* TemplateName(UnitRecord& u) { return reinterpret_cast<char*>(u.templ + tpl::Name); }
bool HasRandomName(const UnitRecord& u) { return TplByte(u, tpl::RandomNameFlag) == 1; }
void CopyTemplateName(UnitRecord& u) { CopyText(u.name, NameSize, FieldText(TemplateName(u), NameSize)); }

void SetFormation(CharaRecord& c) {
  c.tactics.stance = 2;
  c.tactics.column = 4;
  c.tactics.row = 4;
}

// The level byte is remembered and set to 0, then the unit is raised to it.
void RaiseToRememberedLevel(int mode, UnitRecord& u) {
  // Read before the byte is cleared, or the target level would be 0.
  const int level = UnitLevel(u);
  SetUnitLevelByte(u, 0);
  SetUnitLevel(mode, &u, level, 1);
}

// Finish (mode m, role c, status s).
void Finish(int id, int mode, std::uint8_t role, std::uint8_t status) {
  CharaRecord& c = Rec(id);
  UnitRecord& u = c.unit;
  // Experience and stats are worked out while the level byte still holds the target level.
  // RaiseToRememberedLevel clears that byte, so it comes last.
  u.nextExperience = ExpForLevel(UnitLevel(u));
  SetStatsForLevel(&u, mode);
  c.castRole = role;
  c.partyStatus = status;
  c.parent = 255;
  c.state = CharaPresent;
  c.subState = CharaPresent;
  SetFormation(c);
  RaiseToRememberedLevel(mode, u);
}

// A level already given by the template is kept. Callers run this before anything that reads the
// level, such as ExpForLevel.
void LevelNearLeaderWhenZero(UnitRecord& u) {
  if (UnitLevel(u) == 0) SetUnitLevelByte(u, RandomLevelNearLeader());
}

// Age, age flag, birthday and morale of a cast member or companion.
void AgeAndBirthday(UnitRecord& u) {
  // The age depends on the personality byte, so SetPersonalityBits has to run before this
  // function.
  const int age = RandomAge(TplByte(u, tpl::Personality));
  u.startAge = static_cast<std::uint8_t>(age);
  u.age = static_cast<std::uint8_t>(age);
  u.ageKnown = static_cast<std::uint8_t>(RollHalfUnlessSet(UnitSex(u)));
  u.birthday = RandomBirthday();
  u.morale = 100;
}

void PlaceByHomeKind(CharaRecord& c, int homeKind) {
  // Kind 7 gives a dungeon, 9 a town and any other number a site. Index 255 means no particular
  // place yet; for town dwellers the placement pass looks for that value.
  c.placeKind = homeKind == HomeDungeon ? CharaPlaceDungeon : (homeKind == HomeTown ? CharaPlaceTown : CharaPlaceSite);
  c.placeIndex = 255;
  c.floor = static_cast<std::uint8_t>(homeKind);
  c.siteKind2 = static_cast<std::uint8_t>(homeKind);
}

// The adversary and the fixed companion: steps 2-5 of the adversary.
void MakeAgelessFromTemplate(UnitRecord& u, int templateNumber) {
  InitUnitFromTemplate(&u, templateNumber, 0);
  CopyTemplateName(u);
  // The template's name is already in place, so a unit without the random-name flag simply keeps
  // it.
  if (HasRandomName(u)) GiveRandomName(0, u.name, UnitSex(u));
  u.startAge = 250;
  u.age = 250;
  u.ageKnown = 0;
  // All bits set, where the other makers store a drawn birthday or a fixed one.
  u.birthday = 0xffffffffu;
  u.morale = 100;
  u.status = 0;
  u.nextExperience = ExpForLevel(UnitLevel(u));
  for (int k = 0; k < 3; ++k) {
    // Three 16-bit entries at byte offsets 0, 2 and 4. 0xffff marks an empty entry, and the slot
    // then keeps what InitUnitFromTemplate left there.
    const std::uint16_t item = TplU16(u, tpl::StartItems + 2 * k);
    if (item != 0xffff) u.slot16[k] = item;
  }
}

// Sets the same role and state fields as Finish but leaves stats and level to the callers, which
// handle them in different ways.
void SetAdversaryLike(CharaRecord& c, std::uint8_t role) {
  c.castRole = role;
  c.partyStatus = 2;
  c.parent = 255;
  c.state = CharaPresent;
  c.subState = CharaPresent;
  SetFormation(c);
}

// The running scenario's slot names the hero; a slot without a name (as in
// a scenario made outside the menus) gives the hero the default one.
std::string_view SlotHeroName() {
  const int slot = g_GameHeader.slotNumber;
  // The slot test comes first because the number is used as an array index right after it.
  if (IsSummarySlot(slot) && g_ScenarioSlots[slot].heroName[0] != '\0')
    return FieldText(g_ScenarioSlots[slot].heroName, sizeof g_ScenarioSlots[slot].heroName);
  return RosterDefaultHeroName();
}

void MakeHero() {
  CharaRecord& c = Rec(RosterHero);
  UnitRecord& u = c.unit;
  InitUnitFromTemplate(&u, HeroTemplate, 0);
  CopyText(u.name, NameSize, SlotHeroName());
  // The first growth byte gains 4 or 5 and the next seven gain 0 or 1 each, so a first byte of 10
  // becomes 14 or 15.
  u.templ[tpl::Growth] = static_cast<std::uint8_t>(u.templ[tpl::Growth] + 4 + Random() % 2);
  for (int k = 1; k < 8; ++k) u.templ[tpl::Growth + k] = static_cast<std::uint8_t>(u.templ[tpl::Growth + k] + Random() % 2);
  // Finish reads this level for the experience, the stats and the final raise, so it must be set
  // before that call.
  SetUnitLevelByte(u, 1);
  // Gives an age from 18 to 22.
  const int age = 18 + Random() % 5;
  u.startAge = static_cast<std::uint8_t>(age);
  u.age = static_cast<std::uint8_t>(age);
  u.birthday = RandomBirthday();
  u.morale = 100;
  u.ageKnown = 1;
  SetTplByte(u, tpl::Personality, 0x96);
  SetTplByte(u, tpl::Personality2, 3);
  SetStartingItems(&u);
  Finish(RosterHero, 1, RoleHero, 1);
}

int PickAdversaryTemplate() {
  SkipRandom(18);
  // The chosen number is not returned any further; MakeRoyalFamily reads it back from the
  // adversary's record.
  return FirstAdversaryTemplate + Random() % AdversaryTemplateCount;
}

void MakeAdversary() {
  CharaRecord& c = Rec(RosterAdversary);
  UnitRecord& u = c.unit;
  MakeAgelessFromTemplate(u, PickAdversaryTemplate());
  SetStatsForLevel(&u, 2);
  SetAdversaryLike(c, RoleAdversary);
  RaiseToRememberedLevel(2, u);
}

void MakeFixedCompanion() {
  // The draw still advances the random sequence; without it the draws that follow would come out
  // differently.
  Random();  // drawn and thrown away
  CharaRecord& c = Rec(RosterFixedCompanion);
  UnitRecord& u = c.unit;
  MakeAgelessFromTemplate(u, FixedCompanionTemplate);
  // The stats are set at level 1 and the unit is then raised from 1 to the template's level,
  // whereas RaiseToRememberedLevel starts from 0.
  const int level = UnitLevel(u);
  SetUnitLevelByte(u, 1);
  SetStatsForLevel(&u, 2);
  SetAdversaryLike(c, RoleFixedCompanion);
  SetUnitLevel(2, &u, level, 1);
}

// Templates with a fixed personality return before any draw. The others use nine draws: seven for
// the first byte, where 0x40 is not among the bits, and two for the second.
void SetPersonalityBits(int id) {
  UnitRecord& u = Rec(id).unit;
  if (!DrawsPersonality(UnitTemplateNumber(u))) return;
  static constexpr struct {
    int odds;
    std::uint8_t bit;
  } kFirst[] = {{20, 0x01}, {70, 0x02}, {50, 0x04}, {40, 0x08}, {70, 0x10}, {50, 0x20}, {30, 0x80}};
  std::uint8_t bits = 0;
  for (const auto& b : kFirst)
    if (Chance(b.odds)) bits |= b.bit;
  SetTplByte(u, tpl::Personality, bits);
  std::uint8_t second = 0;
  if (Chance(60)) second |= 0x01;
  if (Chance(50)) second |= 0x02;
  SetTplByte(u, tpl::Personality2, second);
}

// Does not go through Finish, because that would overwrite the drawn fate with CharaPresent. The
// fate, the age and any alias sex must already be set.
void FinishFamilyMember(int n) {
  CharaRecord& c = Rec(n);
  UnitRecord& u = c.unit;
  SkipRandom(n % 18);
  // Without a generated name the member keeps its template's.
  CopyTemplateName(u);
  if (HasRandomName(u)) {
    // Under an alias the visible name is a random one and the family name goes to birthName;
    // otherwise the family name becomes the visible name.
    if (c.subState == CharaAlias) {
      const int pattern = Random() % 3 + 1;
      GiveRandomName(pattern, u.name, UnitSex(u));
      GiveFamilyName(n, c.birthName);
    } else {
      GiveFamilyName(n, u.name);
    }
  }
  SetPersonalityBits(n);
  // Added after SetPersonalityBits, which may replace the whole byte and so lose the bit.
  if (n == RosterKing) SetTplByte(u, tpl::Personality, TplByte(u, tpl::Personality) | 0x20);
  // From the first princess on, the flag is set in 30 of 100 cases. Members before her have it for
  // certain when their sex is 1, without a draw, and otherwise at even odds.
  if (n >= RosterFirstPrincess) u.ageKnown = Random() % 100 >= 70 ? 1 : 0;
  else u.ageKnown = UnitSex(u) == 1 ? 1 : (Random() % 100 >= 50 ? 1 : 0);
  u.birthday = ClockUnitsPerYear();
  u.morale = 100;
  LevelNearLeaderWhenZero(u);
  u.nextExperience = ExpForLevel(UnitLevel(u));
  SetStartingItems(&u);
  SetStatsForLevel(&u, 1);
  c.castRole = RoleFamily;
  c.partyStatus = 0;
  SetFormation(c);
  RaiseToRememberedLevel(1, u);
}

void MakeRoyalFamily() {
  const int adversary = UnitTemplateNumber(Rec(RosterAdversary).unit);
  // The odds and fates depend on the adversary's template, so MakeAdversary must have run.
  SetFamilyOdds(adversary);
  DrawFamilyFates(adversary);
  SetFamilyFateFlags();
  for (int id = RosterKing; id <= RosterSecondQueen; ++id) {
    CharaRecord& c = Rec(id);
    UnitRecord& u = c.unit;
    const FamilyEntry& f = kFamily[id - RosterKing];
    InitUnitFromTemplate(&u, f.templateNumber, 0);
    // Comes before truePortrait is saved, so an aliased second princess keeps 315 as her true
    // portrait.
    if (id == RosterSecondPrincess) SetTplU16(u, tpl::Portrait, SecondPrincessPortrait);
    if (c.subState != CharaAlias) continue;
    c.truePortrait = UnitPortrait(u);
    SetTplByte(u, tpl::Sex, f.aliasSex);
    std::uint16_t portrait;
    // Only this branch draws, choosing 1 or 316 at even odds; the other portraits are fixed by the
    // record.
    if (f.aliasSex == 2) portrait = Random() % 2 != 0 ? 1 : 316;
    else portrait = id == RosterSecondPrincess ? 317 : 2;
    SetTplU16(u, tpl::Portrait, portrait);
    c.siteKind2 = HomeTown;
  }
  SetFamilyAges();
  for (int id = RosterKing; id <= RosterSecondQueen; ++id) FinishFamilyMember(id);
}

// Picks the cast entry of record j.
int PickCastTemplate(int j) {
  SkipRandom(j % 18);
  if (Random() % 100 >= 50) {
    // Makes this branch cost two draws, as many as the table branch uses when its first index is
    // available.
    Random();  // drawn and thrown away
    return kCommonCastIndex;
  }
  // Kinds 3, 4 and 5 need a matching site in the world. Entries of other kinds pass
  // unconditionally, so the loop below has something to find.
  auto available = [](int index) {
    switch (kCastTable[index].homeKind) {
      case 5: return g_GameHeader.hasSiteKind5 != 0;
      case 3: return g_GameHeader.hasSiteKind3 != 0;
      case 4: return g_GameHeader.hasSiteKind4 != 0;
      default: return true;
    }
  };
  int index;
  do {
    index = Random() % kDrawnCastEntries;
  } while (!available(index));
  return index;
}

// The steps depend on each other: the level is settled before Finish, the sex before the name and
// the age flag, and the personality before the age.
void MakeCastMember(int j) {
  const int index = PickCastTemplate(j);
  CharaRecord& c = Rec(j);
  UnitRecord& u = c.unit;
  InitUnitFromTemplate(&u, kCastTable[index].templateNumber, 0);
  LevelNearLeaderWhenZero(u);
  SetStartingItems(&u);
  RollSexAndPortrait(&u);
  CopyTemplateName(u);
  if (HasRandomName(u)) GiveUniqueRandomName(&u, j);
  SetPersonalityBits(j);
  AgeAndBirthday(u);
  Finish(j, 1, RoleCast, 0);
  PlaceByHomeKind(c, kCastTable[index].homeKind);
}

// Whether the thirteen hold a character of the common kinds of each sex.
bool CastHasBothSexes() {
  bool male = false, female = false;
  for (int j = RosterFirstCast; j <= RosterLastCast; ++j) {
    const UnitRecord& u = Rec(j).unit;
    if (!IsCommonKind(UnitTemplateNumber(u))) continue;
    male = male || UnitSex(u) == 2;
    female = female || UnitSex(u) == 3;
  }
  return male && female;
}

// Whether any attempt could give both sexes: the common template of the
// cast table is of either sex.
bool CastCanHaveBothSexes() {
  const std::uint8_t* t = GetCharaTemplateBytes(CommonCastTemplate);
  // The two number bytes confirm that the entry really holds the common template, low byte first.
  return t != nullptr && t[tpl::Number] == CommonCastTemplate && t[tpl::Number + 1] == 0 && t[tpl::Sex] == 1;
}

// Remakes the whole cast until both sexes are present, each try overwriting the last.
// g_castAttempts ends as the number of tries; on giving up, the last cast stays and a fallback is
// counted.
void MakeCastMembers() {
  long misses = 0;
  for (g_castAttempts = 1;; ++g_castAttempts) {
    for (int j = RosterFirstCast; j <= RosterLastCast; ++j) MakeCastMember(j);
    if (CastHasBothSexes()) return;
    ++misses;
    // The possibility check runs once, at exactly SearchCheckAfter misses. If a pair is possible,
    // the tries go on up to kCastHardBound.
    if ((misses == SearchCheckAfter && !CastCanHaveBothSexes()) || misses >= kCastHardBound) {
      ++g_fallbacks.castAttemptsExhausted;
      return;
    }
  }
}

void MakeSpeciesCompanions() {
  int first = -1;
  for (int id = RosterFirstSpecies; id <= RosterFirstSpecies + 1; ++id) {
    int index;
    do {
      // The second companion redraws until its species differs from the first one's.
      index = Random() % 6;
    } while (id > RosterFirstSpecies && index == first);
    first = index;
    const SpeciesEntry& s = kSpecies[index];
    CharaRecord& c = Rec(id);
    UnitRecord& u = c.unit;
    InitUnitFromTemplate(&u, s.templateNumber, 0);
    LevelNearLeaderWhenZero(u);
    SetStartingItems(&u);
    RollSexAndPortrait(&u);
    CopyTemplateName(u);
    // Written only after the template's name went to u.name. In the opposite order the personal
    // name would become the species name.
    CopyText(TemplateName(u), NameSize, s.speciesName);
    SetPersonalityBits(id);
    AgeAndBirthday(u);
    Finish(id, 1, RoleCast, 0);
    PlaceByHomeKind(c, s.homeKind);
  }
}

void MakeImportedCompanions() {
  // Entries beyond RosterImportedSlots are ignored.
  for (int i = 0; i < ImportedCompanionCount() && i < RosterImportedSlots; ++i) {
    int templateNumber = 0, sex = 0;
    const char* name = "";
    GetImportedCompanion(i, &templateNumber, &sex, &name);
    if (templateNumber < 0 || templateNumber >= CharaTemplateCount) {
      // An entry that names no template leaves its record empty.
      ++g_fallbacks.importedNotTemplate;
      // The record number follows i, so a skipped entry leaves a gap: if entry 1 is bad, entry 2
      // still goes to RosterFirstImported + 2.
      continue;
    }
    const int id = RosterFirstImported + i;
    CharaRecord& c = Rec(id);
    UnitRecord& u = c.unit;
    InitUnitFromTemplate(&u, templateNumber, 0);
    // Set ahead of RollSexAndPortrait and of the age flag, which both work from the unit as it
    // then stands.
    SetTplByte(u, tpl::Sex, static_cast<std::uint8_t>(sex));
    CopyText(u.name, NameSize, FieldText(name, ImportedNameSize));
    LevelNearLeaderWhenZero(u);
    SetStartingItems(&u);
    RollSexAndPortrait(&u);
    SetPersonalityBits(id);
    AgeAndBirthday(u);
    Finish(id, 1, RoleCast, 0);
    c.placeKind = CharaPlaceTown;
    c.placeIndex = 255;
    c.siteKind2 = HomeTown;
  }
  FreeImportedCompanions();
}

}  // namespace

// The order is part of the result, since the makers share one random sequence and the family reads
// the adversary's record.
void MakeRosterCharacters() {
  MakeHero();
  MakeAdversary();
  if constexpr (RosterHasCompanions) MakeFixedCompanion();
  MakeRoyalFamily();
  MakeCastMembers();
  if constexpr (RosterHasCompanions) MakeSpeciesCompanions();
  MakeImportedCompanions();
}

}  // namespace roster

const char* RosterDefaultHeroName() { return "アレン"; }
