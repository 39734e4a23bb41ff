// The data tables of the sample game folder: "Chara.dat", "Weapon.dat",
// "item.dat", "Chara.tbl", "CharaA.tbl" (deluxe edition), "RandMsg.dat" and
// "Event.dat", compiled from the readable sources in tables/. The records are
// the game's own (world/*.h), filled field by field and written as they lie.
//
// Every text comes from the sources in UTF-8 and is written in Shift-JIS; a
// name that does not fit its field, a row number outside its table or a
// malformed line stops the tool with a message naming the file and line.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "SampleData.h"
#include "platform/TextCodec.h"
#include "world/keys/KeyTable.h"
#include "world/tables/CharaTemplate.h"
#include "world/tables/EncounterTable.h"
#include "world/tables/EventTable.h"
#include "SampleEvents.h"
#include "world/tables/ItemTable.h"
#include "world/tables/RandomMessage.h"
#include "world/tables/WeaponTable.h"
#include "AppendBytes.h"

namespace {

constexpr std::uint16_t None16 = 0xffff;

// --- Reading the sources ------------------------------------------------------

struct SourceLine {
  std::string file;
  int number = 0;
  std::vector<std::string> cells;

  const std::string& operator[](std::size_t i) const {
    if (i >= cells.size()) Fail("missing column " + std::to_string(i + 1));
    return cells[i];
  }
  [[noreturn]] void Fail(const std::string& why) const {
    throw std::runtime_error(file + ":" + std::to_string(number) + ": " + why);
  }
  int Int(std::size_t i) const { return ParseInt(cells.size() > i ? cells[i] : std::string(), i); }
  int ParseInt(const std::string& text, std::size_t column) const {
    try {
      std::size_t used = 0;
      const int value = std::stoi(text, &used, 0);
      if (used == text.size()) return value;
    } catch (const std::exception&) {
    }
    Fail("column " + std::to_string(column + 1) + ": not a number: \"" + text + "\"");
  }
  // "a:b" as two numbers.
  std::pair<int, int> Pair(std::size_t i) const {
    const std::string& text = (*this)[i];
    const auto colon = text.find(':');
    if (colon == std::string::npos) Fail("column " + std::to_string(i + 1) + ": expected a:b");
    return {ParseInt(text.substr(0, colon), i), ParseInt(text.substr(colon + 1), i)};
  }
  // "a-b" or "a" as a range of numbers.
  std::pair<int, int> Range(std::size_t i) const {
    const std::string& text = (*this)[i];
    const auto dash = text.find('-');
    if (dash == std::string::npos) {
      const int n = ParseInt(text, i);
      return {n, n};
    }
    return {ParseInt(text.substr(0, dash), i), ParseInt(text.substr(dash + 1), i)};
  }
};

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

// The lines of a TSV source that are neither empty nor comments.
std::vector<SourceLine> ReadSource(const SampleTarget& target, const std::string& name) {
  const std::string path = target.sourceDir + "/tables/" + name;
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot read");
  std::vector<SourceLine> lines;
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.empty() || text[0] == '#') continue;
    lines.push_back({name, number, Split(text, '\t')});
  }
  return lines;
}

// UTF-8 text into a zero-terminated Shift-JIS field of `size` bytes.
void PutTableText(const SourceLine& line, char* field, std::size_t size, const std::string& utf8) {
  const std::string text = plat::Utf8ToCp932(utf8);
  if (text.size() + 1 > size) line.Fail("\"" + utf8 + "\" does not fit " + std::to_string(size - 1) + " bytes");
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), text.size());
}

std::uint8_t Byte(const SourceLine& line, int value) {
  if (value < 0 || value > 255) line.Fail("value " + std::to_string(value) + " does not fit a byte");
  return std::uint8_t(value);
}

std::uint16_t NumberOrNone(const SourceLine& line, const std::string& text, std::size_t column) {
  return text == "-" ? None16 : std::uint16_t(line.ParseInt(text, column));
}

void CheckRows(const SourceLine& line, std::pair<int, int> rows, int count) {
  if (rows.first < 0 || rows.second >= count || rows.first > rows.second) line.Fail("rows outside the table");
}

// --- Character templates --------------------------------------------------------

struct Preset {
  std::uint8_t cls = 0;
  std::uint8_t growth[8] = {};
  std::uint32_t weapons = 0;
  std::uint8_t speech = 2, personality = 0, personality2 = 0, move = 0;
  std::uint16_t flags = 0;
  std::uint8_t resist = 0, weak = 0, exp = 1, gold = 1, cast = 0;
};

std::map<std::string, Preset> ReadPresets(const SampleTarget& target) {
  std::map<std::string, Preset> presets;
  for (const SourceLine& l : ReadSource(target, "template-presets.tsv")) {
    Preset p;
    p.cls = Byte(l, l.Int(1));
    const auto growth = Split(l[2], ',');
    if (growth.size() != 8) l.Fail("eight growth factors expected");
    for (int i = 0; i < 8; ++i) p.growth[i] = Byte(l, l.ParseInt(growth[i], 2));
    p.weapons = std::uint32_t(std::stoul(l[3], nullptr, 16));
    p.speech = Byte(l, l.Int(4));
    p.personality = Byte(l, l.Int(5));
    p.personality2 = Byte(l, l.Int(6));
    p.move = Byte(l, l.Int(7));
    p.flags = std::uint16_t(l.Int(8));
    p.resist = Byte(l, l.Int(9));
    p.weak = Byte(l, l.Int(10));
    p.exp = Byte(l, l.Int(11));
    p.gold = Byte(l, l.Int(12));
    p.cast = Byte(l, l.Int(13));
    if (p.exp == 0 || p.gold == 0) l.Fail("experience and gold classes must be at least 1");
    presets[l[0]] = p;
  }
  return presets;
}

// A template of no role and no name: its number only, and "none" in every
// template-number field.
CharaTemplate EmptyTemplate(int number) {
  CharaTemplate t{};
  t.TemplateNumber = std::uint16_t(number);
  t.StartingItems[0] = t.StartingItems[1] = t.StartingItems[2] = None16;
  t.AffinityTemplates[0] = t.AffinityTemplates[1] = None16;
  t.BattleValues[0] = t.BattleValues[1] = t.BattleValues[2] = t.BattleValues[3] = 0xff;  // pack types: none
  t.HatedType = None16;
  return t;
}

void ApplyPreset(CharaTemplate& t, const Preset& p) {
  t.Class = p.cls;
  std::memcpy(t.Growth, p.growth, sizeof t.Growth);
  t.WeaponCategories = p.weapons;
  t.Speech = p.speech;
  t.Personality = p.personality;
  t.Personality2 = p.personality2;
  t.Attribute = p.move;
  t.AbilityBits = std::uint8_t(p.flags & 0xff);
  t.Reserved32 = std::uint8_t(p.flags >> 8);
  t.Affinity1 = p.resist;
  t.Affinity2 = p.weak;
  t.ExpClass = p.exp;
  t.GoldClass = p.gold;
  t.CastingRate = p.cast;
}

void SetPack(CharaTemplate& t, int i, std::uint16_t type) {
  t.BattleValues[2 * i] = std::uint8_t(type & 0xff);
  t.BattleValues[2 * i + 1] = std::uint8_t(type >> 8);
}

// Movement flags 1 and 2 together: the kind chases the party on the field.
constexpr std::uint8_t kChaserMovement = 1 | 2;

// The battle habits of monster-traits.tsv, on top of the kinds' presets.
void ApplyMonsterTraits(const SampleTarget& target, std::vector<CharaTemplate>& records,
                        const std::map<std::string, int>& monsterByName, std::set<int>& hardest) {
  auto kindOf = [&](const SourceLine& l, const std::string& name) {
    const auto it = monsterByName.find(name);
    if (it == monsterByName.end()) l.Fail("no monster \"" + name + "\"");
    return it->second;
  };
  for (const SourceLine& l : ReadSource(target, "monster-traits.tsv")) {
    CharaTemplate& t = records[static_cast<std::size_t>(kindOf(l, l[0]))];
    for (const std::string& setting : Split(l[1], ' ')) {
      if (setting.empty()) continue;
      const auto eq = setting.find('=');
      if (eq == std::string::npos) l.Fail("key=value expected: \"" + setting + "\"");
      const std::string key = setting.substr(0, eq), value = setting.substr(eq + 1);
      if (key == "flags") {
        const int flags = ((t.Reserved32 << 8) | t.AbilityBits) | l.ParseInt(value, 1);
        t.AbilityBits = std::uint8_t(flags & 0xff);
        t.Reserved32 = std::uint8_t(flags >> 8);
      } else if (key == "onhit") {
        t.OnHitProperty = Byte(l, l.ParseInt(value, 1));
      } else if (key == "ability") {
        t.AbilityByte = Byte(l, l.ParseInt(value, 1));
      } else if (key == "resist") {
        t.Affinity1 = Byte(l, l.ParseInt(value, 1));
      } else if (key == "weak") {
        t.Affinity2 = Byte(l, l.ParseInt(value, 1));
      } else if (key == "hated") {
        t.HatedType = std::uint16_t(kindOf(l, value));
      } else if (key == "special") {
        t.SpecialFlag = Byte(l, l.ParseInt(value, 1));
      } else if (key == "bonus") {
        t.BonusFlag = Byte(l, l.ParseInt(value, 1));
      } else if (key == "traits46") {
        t.Personality = Byte(l, int(std::stoul(value, nullptr, 16)));
      } else if (key == "traits47") {
        t.Personality2 = Byte(l, int(std::stoul(value, nullptr, 16)));
      } else if (key == "packs") {
        const auto packs = Split(value, ',');
        for (std::size_t i = 0; i < packs.size() && i < 2; ++i) SetPack(t, int(i), std::uint16_t(kindOf(l, packs[i])));
      } else if (key == "spells") {
        const auto spells = Split(value, ',');
        if (spells.size() > 3) l.Fail("at most three spells");
        for (std::size_t i = 0; i < spells.size(); ++i) {
          t.StartingItems[i] = NumberOrNone(l, spells[i], 1);
          if (t.StartingItems[i] != None16 && t.StartingItems[i] >= ItemCount) l.Fail("spell row outside item.dat");
        }
      } else if (key == "cast") {
        t.CastingRate = Byte(l, l.ParseInt(value, 1));
      } else if (key == "group") {
        t.Group = Byte(l, l.ParseInt(value, 1));
      } else if (key == "hardest") {
        if (l.ParseInt(value, 1) != 0) hardest.insert(kindOf(l, l[0]));
      } else if (key == "growth") {
        const auto growth = Split(value, ',');
        if (growth.size() != 8) l.Fail("eight growth factors expected");
        for (int i = 0; i < 8; ++i) t.Growth[i] = Byte(l, l.ParseInt(growth[i], 1));
      } else if (key == "speech") {
        t.Speech = Byte(l, l.ParseInt(value, 1));
      } else if (key == "chases") {
        // Both movement flags make a chaser; a flying kind keeps its single flag.
        if (t.Attribute == 1) l.Fail("a flying kind cannot chase");
        if (l.ParseInt(value, 1) != 0) t.Attribute = std::uint8_t(t.Attribute | kChaserMovement);
      } else {
        l.Fail("unknown setting \"" + key + "\"");
      }
    }
  }
}

// A monster kind of monsters.tsv: its template, nominal level and where it is met.
struct MonsterKind {
  int number = 0;
  int level = 1;
  std::vector<std::pair<int, bool>> groups;  // encounter group, night only
  bool hardest = false;                      // met only in the rows' last column
  bool carriesKeys = false;                  // felling it is the battle's special result
  bool transforms = false;                   // turns into another kind in battle
};

// A single monster of templates.tsv that wanders in a group near a level.
struct Wanderer {
  int number, group, level;
};

struct TemplateSet {
  std::vector<CharaTemplate> records;
  std::vector<std::string> presets;  // the preset of each record, empty for an empty template
  std::vector<std::string> names;    // the name of each record in UTF-8
  std::vector<MonsterKind> monsters;
  std::vector<Wanderer> wanderers;
};

TemplateSet BuildTemplates(const SampleTarget& target) {
  const auto presets = ReadPresets(target);
  TemplateSet set;
  set.records.reserve(CharaTemplateCount);
  for (int i = 0; i < CharaTemplateCount; ++i) set.records.push_back(EmptyTemplate(i));
  set.presets.resize(CharaTemplateCount);
  set.names.resize(CharaTemplateCount);

  const auto roles = ReadSource(target, "templates.tsv");
  std::set<int> taken;
  for (const SourceLine& l : roles) {
    const int n = l.Int(0);
    if (n < 0 || n >= CharaTemplateCount || !taken.insert(n).second) {
      l.Fail("template number used twice or outside the table");
    }
  }

  // Pictures the game hands out by rule, and those the role rows show.
  std::set<int> takenPictures;
  for (const SourceLine& l : ReadSource(target, "pictures.tsv")) takenPictures.insert(l.Int(0));
  for (const SourceLine& l : roles) takenPictures.insert(l[6] == "-" ? l.Int(0) : l.Int(6));

  // Monsters first: the role rows may name them as pack types.
  std::map<std::string, int> monsterByName;
  int free = 0;
  for (const SourceLine& l : ReadSource(target, "monsters.tsv")) {
    const auto it = presets.find(l[0]);
    if (it == presets.end()) l.Fail("no preset \"" + l[0] + "\"");
    const auto [base, step] = l.Pair(1);
    std::vector<std::pair<int, bool>> groups;
    for (const std::string& g : Split(l[2], ',')) {
      const bool night = !g.empty() && g.back() == 'n';
      const int group = l.ParseInt(night ? g.substr(0, g.size() - 1) : g, 2);
      if (group < 0 || group >= EncounterGroupCount) l.Fail("encounter group outside 0-9");
      groups.push_back({group, night});
    }
    const auto names = Split(l[3], ',');
    std::vector<int> numbers;
    for (std::size_t k = 0; k < names.size(); ++k) {
      while (free < 354 && taken.count(free)) ++free;
      if (free >= 354) l.Fail("more monsters than free template numbers below 354");
      numbers.push_back(free);
      taken.insert(free);
    }
    // The family's picture: the first of its numbers that is free, else the
    // first free picture kind at all (the numbers of the other kinds of the
    // families before it show no picture of their own).
    int picture = -1;
    for (int n : numbers) {
      if (picture < 0 && !takenPictures.count(n)) picture = n;
    }
    for (int n = 0; picture < 0 && n < 368; ++n) {
      if (!takenPictures.count(n)) picture = n;
    }
    if (picture < 0) l.Fail("no picture left for the family");
    takenPictures.insert(picture);
    for (std::size_t k = 0; k < names.size(); ++k) {
      free = numbers[k];
      CharaTemplate& t = set.records[free];
      ApplyPreset(t, it->second);
      set.presets[free] = l[0];
      set.names[free] = names[k];
      PutTableText(l, t.Name, sizeof t.Name, names[k]);
      t.PortraitId = std::uint16_t(picture);
      t.Level = 0;
      monsterByName[names[k]] = free;
      set.monsters.push_back({free, base + int(k) * step, groups});
    }
  }


  for (const SourceLine& l : roles) {
    const int n = l.Int(0);
    CharaTemplate& t = set.records[n];
    const auto it = presets.find(l[2]);
    if (it == presets.end()) l.Fail("no preset \"" + l[2] + "\"");
    ApplyPreset(t, it->second);
    set.presets[n] = l[2];
    set.names[n] = l[1];
    PutTableText(l, t.Name, sizeof t.Name, l[1]);
    t.Sex = Byte(l, l.Int(3));
    t.Level = Byte(l, l.Int(4));
    t.RandomNameFlag = Byte(l, l.Int(5));
    t.PortraitId = l[6] == "-" ? std::uint16_t(n) : std::uint16_t(l.Int(6));
    const auto spells = Split(l[7], ',');
    if (spells.size() != 3) l.Fail("three starting spells expected");
    for (int i = 0; i < 3; ++i) {
      t.StartingItems[i] = NumberOrNone(l, spells[i], 7);
      if (t.StartingItems[i] != None16 && t.StartingItems[i] >= ItemCount) l.Fail("spell row outside item.dat");
    }
    const auto packs = Split(l[8], ',');
    for (std::size_t i = 0; i < packs.size() && i < 2; ++i) {
      if (packs[i] == "-") continue;
      const auto byName = monsterByName.find(packs[i]);
      SetPack(t, int(i), byName != monsterByName.end() ? std::uint16_t(byName->second)
                                                      : std::uint16_t(l.ParseInt(packs[i], 8)));
    }
    t.HatedType = NumberOrNone(l, l[9], 9);
    if (l[10] != "-") {
      const auto bytes = Split(l[10], '/');
      if (bytes.size() > 2) l.Fail("pers: a or a/b expected");
      t.Personality = Byte(l, int(std::stoul(bytes[0], nullptr, 16)));
      if (bytes.size() == 2) t.Personality2 = Byte(l, int(std::stoul(bytes[1], nullptr, 16)));
    }
    if (l[11] != "-") {
      for (const std::string& place : Split(l[11], ',')) {
        const auto parts = Split(place, ':');
        if (parts.size() != 2) l.Fail("met: group:level expected");
        const int group = l.ParseInt(parts[0], 11);
        if (group < 0 || group >= EncounterGroupCount) l.Fail("encounter group outside 0-9");
        set.wanderers.push_back({n, group, l.ParseInt(parts[1], 11)});
      }
    }
  }
  // The habits come on top of the presets; a single monster of the role rows
  // may have them too.
  std::map<std::string, int> byName = monsterByName;
  for (const SourceLine& l : roles) byName.emplace(l[1], l.Int(0));
  std::set<int> hardest;
  ApplyMonsterTraits(target, set.records, byName, hardest);
  for (MonsterKind& m : set.monsters) {
    m.hardest = hardest.erase(m.number) > 0;
    const CharaTemplate& t = set.records[static_cast<std::size_t>(m.number)];
    m.carriesKeys = t.SpecialFlag == 1;
    m.transforms = t.AbilityByte == TransformAbility;
  }
  if (!hardest.empty()) throw std::runtime_error("monster-traits.tsv: hardest is for the kinds of monsters.tsv");
  return set;
}

// --- Items ------------------------------------------------------------------------

std::vector<ItemRecord> BuildItems(const SampleTarget& target) {
  std::vector<ItemRecord> rows(ItemCount);
  std::vector<bool> filled(ItemCount, false);
  for (const SourceLine& l : ReadSource(target, "items.tsv")) {
    const auto range = l.Range(0);
    CheckRows(l, range, ItemCount);
    const int count = range.second - range.first + 1;
    const bool unnamed = l[1] == "-";
    const auto names = Split(l[1], ',');
    if (!unnamed && int(names.size()) != count) l.Fail("one name per row expected");
    const auto [costKind, costAmount] = l.Pair(7);
    const auto [power, powerStep] = l.Pair(8);
    const auto [level, levelStep] = l.Pair(9);
    const auto avail = Split(l[11], ',');
    // One description for the run, or one per row.
    const auto descriptions = Split(l[18], '|');
    if (!unnamed && descriptions.size() != 1 && int(descriptions.size()) != count)
      l.Fail("one description, or one per row, expected");
    for (int s = 0; s < count; ++s) {
      const int n = range.first + s;
      if (filled[n]) l.Fail("row " + std::to_string(n) + " given twice");
      filled[n] = true;
      ItemRecord& r = rows[n];
      r.RowNumber = std::uint16_t(n);
      if (!unnamed) PutTableText(l, r.Name, sizeof r.Name, names[s]);
      r.Level = Byte(l, std::clamp(level + s * levelStep, 1, 20));
      r.EffectKind = Byte(l, l.Int(2));
      r.PlaceOfUse = Byte(l, l.Int(3));
      r.UseVerb = Byte(l, l.Int(4));
      r.TargetClass = Byte(l, l.Int(5));
      r.TargetValue = Byte(l, l.Int(6));
      r.CostKind = Byte(l, costKind);
      r.CostAmount = Byte(l, std::min(costAmount * (s + 1), 255));
      r.EffectPower = Byte(l, std::min(power + s * powerStep, 255));
      r.Price = std::uint32_t(s == 0 ? l.Int(10) : l.Int(10) * r.Level);
      r.ListFlag = unnamed ? 1 : 0;
      r.Availability = Byte(l, l.ParseInt(avail[std::min<std::size_t>(s, avail.size() - 1)], 11));
      r.Uses = Byte(l, l.Int(12));
      r.ScrollFlag = Byte(l, l.Int(13));
      r.UseRestriction = Byte(l, l.Int(14));
      r.Duration = Byte(l, l.Int(16));
      if (r.Duration > 4) l.Fail("duration outside 0-4");
      r.EffectParam = Byte(l, l.Int(17));
      if (!unnamed) PutTableText(l, r.Description, sizeof r.Description, descriptions[std::min<std::size_t>(s, descriptions.size() - 1)]);
    }
  }
  for (int n = 0; n < ItemCount; ++n) {
    if (!filled[n]) throw std::runtime_error("items.tsv: row " + std::to_string(n) + " is missing");
  }
  return rows;
}

// --- Weapons ------------------------------------------------------------------------

constexpr std::uint8_t WeaponTypeSpell = 7;

void SetEffect(const SourceLine& l, WeaponRecord& r, const std::string& effect, std::size_t column) {
  if (effect == "-") return;
  const auto parts = Split(effect, ':');
  if (parts.size() != 2) l.Fail("effect kind:value expected");
  r.SituationClass = 1;  // applies in every situation
  r.Effects[0].Kind = Byte(l, l.ParseInt(parts[0], column));
  r.Effects[0].Value = std::uint16_t(l.ParseInt(parts[1], column));
}

std::vector<WeaponRecord> BuildWeapons(const SampleTarget& target) {
  std::vector<WeaponRecord> rows(WeaponCount);
  std::vector<bool> filled(WeaponCount, false);
  for (int n = 0; n < WeaponCount; ++n) {
    rows[n].RowNumber = std::uint16_t(n);
    rows[n].EffectItem = None16;
  }

  std::vector<std::string> qualities;
  {
    std::ifstream in(target.sourceDir + "/tables/weapon-qualities.tsv");
    std::string text;
    while (std::getline(in, text)) {
      if (!text.empty() && text.back() == '\r') text.pop_back();
      if (!text.empty() && text[0] != '#') qualities.push_back(text);
    }
    if (qualities.size() != 10) throw std::runtime_error("weapon-qualities.tsv: ten quality words expected");
  }

  constexpr int RowsPerClass = 19;
  for (const SourceLine& l : ReadSource(target, "weapon-classes.tsv")) {
    const int cls = l.Int(0);
    if (cls < 0 || cls > 22) l.Fail("class outside 0-22");
    const auto names = Split(l[1], ',');
    if (names.size() != 2) l.Fail("two base names expected");
    const auto [attack, attackStep] = l.Pair(4);
    const auto [defence, defenceStep] = l.Pair(5);
    for (int t = 0; t < RowsPerClass; ++t) {
      const int n = cls * RowsPerClass + t;
      filled[n] = true;
      WeaponRecord& r = rows[n];
      PutTableText(l, r.Name, sizeof r.Name, qualities[t / 2] + names[t % 2]);
      r.Class = std::uint8_t(cls);
      r.Level = std::uint8_t(t + 1);
      r.AttackFormula = Byte(l, l.Int(2));
      r.Requirement = Byte(l, l.Int(3));
      r.AttackBase = Byte(l, attack == 0 ? 0 : attack + attackStep * t);
      r.DefenceBase = Byte(l, defence == 0 ? 0 : defence + defenceStep * t);
      r.Bane1 = Byte(l, l.Int(6));
      r.Bane2 = Byte(l, l.Int(9));
      r.Resistance = Byte(l, l.Int(7));
      r.Price = std::uint32_t(l.Int(8) * (t + 1) * (t + 2) / 2);
      PutTableText(l, r.Description, sizeof r.Description, l[10]);
      r.Availability = (t % 6 == 2) ? 1 : (t % 6 == 5) ? 2 : 0;
    }
  }

  for (const SourceLine& l : ReadSource(target, "weapons.tsv")) {
    const int n = l.Int(0);
    if (n < 0 || n >= WeaponCount || filled[n]) l.Fail("row outside the table or given twice");
    filled[n] = true;
    WeaponRecord& r = rows[n];
    PutTableText(l, r.Name, sizeof r.Name, l[1]);
    r.Class = Byte(l, l.Int(2));
    r.Level = Byte(l, l.Int(3));
    r.AttackFormula = Byte(l, l.Int(4));
    r.Requirement = Byte(l, l.Int(5));
    r.Restriction = Byte(l, l.Int(6));
    r.AttackBase = Byte(l, l.Int(7));
    r.DefenceBase = Byte(l, l.Int(8));
    r.Bane1 = Byte(l, l.Int(9));
    r.Resistance = Byte(l, l.Int(10));
    r.Price = std::uint32_t(l.Int(11));
    r.Availability = Byte(l, l.Int(12));
    SetEffect(l, r, l[13], 13);
    r.EffectItem = NumberOrNone(l, l[14], 14);
    // A weapon that carries a spell casts it after its hits (weapon type 7).
    if (r.EffectItem != None16) r.AttributeCode = WeaponTypeSpell;
    r.Bane2 = Byte(l, l.Int(16));
    PutTableText(l, r.Description, sizeof r.Description, l[17]);
    if (r.Bane1 > 16 || r.Bane2 > 16) l.Fail("creature group outside 0-16");
    if (r.Class > 22 || r.Level < 1 || r.Level > 20) l.Fail("class or level outside the table's values");
  }
  for (int n = 0; n < WeaponCount; ++n) {
    if (!filled[n]) throw std::runtime_error("weapon sources: row " + std::to_string(n) + " is missing");
  }
  return rows;
}

// --- Encounter tables ---------------------------------------------------------------

// Row 23 g + l - 1 holds the five monster kinds of group g whose nominal
// level lies nearest to l (plus `levelShift` for the second world), the
// weaker ones first, so that the columns a low difficulty leaves out are the
// strongest. A kind is met from its own nominal level on, never in a row
// below it (`kFarAboveLevels`): a region of strong kinds would otherwise send
// them against a new hero, and a hero who has grown one level, who meets
// groups up to two levels above his own, would meet the kinds of level 5 (a
// monster takes the group's level, but keeps the growth of its kind). Too
// few kinds in a group are made up from all monsters, those not above the
// row's level first. A single monster that wanders in the group from its
// own level to one level above it takes column 2 (met at every difficulty),
// a second one column 1, as kind 3: met only while it has not left play.
// Single monsters wander the main world only.
constexpr int kFarAboveLevels = 0;
// A kind marked `hardest` in monster-traits.tsv stands only in the last
// column (which only the hardest difficulty reads) of its groups' rows
// within this many levels of its own.
constexpr int kLastColumnReach = 1;

// A key that lies loose on a dungeon floor is handed out only after a
// battle in which a kind marked `special` fell, so every row of the groups a
// dungeon meets holds such a kind in a column every difficulty reads, met by
// day: when none stands there, the marked kind of the group met by day whose
// level lies nearest the row's, not above it, takes column 0 (the weakest
// kind's), changing places with that kind when it stood further right. A
// kind that turns into another in battle does not count: it would lose the
// mark before it fell.
void PlaceKeyCarrier(EncounterRow& row, const TemplateSet& templates, int group, int want) {
  const auto isCarrier = [&](int number) {
    return std::any_of(templates.monsters.begin(), templates.monsters.end(),
                       [&](const MonsterKind& m) { return m.number == number && m.carriesKeys && !m.transforms; });
  };
  for (int c = 0; c < EncounterColumnsRead(1); ++c)
    if (row.Columns[c].Kind == 1 && isCarrier(row.Columns[c].Template)) return;
  const MonsterKind* carrier = nullptr;
  for (const MonsterKind& m : templates.monsters) {
    if (!m.carriesKeys || m.transforms || m.level > want || (carrier != nullptr && m.level <= carrier->level))
      continue;
    if (std::any_of(m.groups.begin(), m.groups.end(), [&](const auto& g) { return g.first == group && !g.second; }))
      carrier = &m;
  }
  if (carrier == nullptr) {
    throw std::runtime_error("monster-traits.tsv: no kind marked special=1 is met by day in encounter group " +
                             std::to_string(group) + " at level " + std::to_string(want) + " or below");
  }
  for (int c = EncounterColumnsRead(1); c < 5; ++c)
    if (row.Columns[c].Template == carrier->number) row.Columns[c] = row.Columns[0];
  row.Columns[0].Template = std::uint16_t(carrier->number);
  row.Columns[0].Kind = 1;
}

std::vector<EncounterRow> BuildEncounterRows(const TemplateSet& templates, int levelShift) {
  std::vector<EncounterRow> rows(EncounterRowCount);
  for (int g = 0; g < EncounterGroupCount; ++g) {
    for (int level = 1; level <= EncounterLevelCount; ++level) {
      const int want = level + levelShift;
      struct Candidate {
        int distance, number, level;
        bool night;
      };
      std::vector<Candidate> inGroup, anywhere;
      for (const MonsterKind& m : templates.monsters) {
        if (m.hardest) continue;  // the last column's, below
        const int distance = std::abs(m.level - want);
        anywhere.push_back({distance, m.number, m.level, false});
        if (m.level - want > kFarAboveLevels) continue;
        for (const auto& [group, night] : m.groups) {
          if (group == g) inGroup.push_back({distance, m.number, m.level, night});
        }
      }
      const auto nearer = [](const Candidate& a, const Candidate& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.number < b.number;
      };
      // The kinds that make up a group come from those met at the row's
      // level first; only where too few are, from the nearest above it.
      const auto tooFarAbove = [&](const Candidate& c) { return c.level - want > kFarAboveLevels; };
      const auto fillOrder = [&](const Candidate& a, const Candidate& b) {
        return tooFarAbove(a) != tooFarAbove(b) ? !tooFarAbove(a) : nearer(a, b);
      };
      std::stable_sort(inGroup.begin(), inGroup.end(), nearer);
      std::stable_sort(anywhere.begin(), anywhere.end(), fillOrder);
      std::vector<Candidate> chosen(inGroup.begin(), inGroup.begin() + std::min<std::size_t>(5, inGroup.size()));
      for (const Candidate& c : anywhere) {
        if (chosen.size() == 5) break;
        if (std::none_of(chosen.begin(), chosen.end(), [&](const Candidate& x) { return x.number == c.number; })) {
          chosen.push_back(c);
        }
      }
      std::stable_sort(chosen.begin(), chosen.end(), [](const Candidate& a, const Candidate& b) {
        return a.level != b.level ? a.level < b.level : a.number < b.number;
      });
      EncounterRow& row = rows[EncounterRowIndex(g, level)];
      for (int c = 0; c < 5; ++c) {
        row.Columns[c].Template = std::uint16_t(chosen[c].number);
        row.Columns[c].Kind = chosen[c].night ? 2 : 1;
      }
      // The last column, which only the hardest difficulty reads: the kind
      // of the group marked for it whose level lies nearest the row's, within
      // one level.
      const MonsterKind* last = nullptr;
      bool lastAtNight = false;
      for (const MonsterKind& m : templates.monsters) {
        const int distance = std::abs(m.level - want);
        if (!m.hardest || distance > kLastColumnReach || (last != nullptr && distance >= std::abs(last->level - want)))
          continue;
        for (const auto& [group, night] : m.groups) {
          if (group != g) continue;
          last = &m;
          lastAtNight = night;
        }
      }
      if (last != nullptr) {
        row.Columns[4].Template = std::uint16_t(last->number);
        row.Columns[4].Kind = lastAtNight ? 2 : 1;
      }
      int column = 2;
      for (const Wanderer& w : templates.wanderers) {
        if (levelShift != 0 || w.group != g || w.level - want > kFarAboveLevels || want - w.level > 1 || column < 1)
          continue;
        row.Columns[column].Template = std::uint16_t(w.number);
        row.Columns[column].Kind = 3;
        --column;
      }
      if (g == EncounterGroupDungeon || g == EncounterGroupAnywhere) PlaceKeyCarrier(row, templates, g, want);
      // A row must offer a monster by day at every difficulty.
      if (std::none_of(row.Columns, row.Columns + EncounterColumnsRead(1),
                       [](const EncounterColumn& c) { return c.Kind == 1; })) {
        row.Columns[0].Kind = 1;
      }
    }
  }
  return rows;
}

// --- Random messages and events ---------------------------------------------------

std::vector<RandomMessage> BuildRandomMessages(const SampleTarget& target) {
  RandomMessage common{};
  for (const SourceLine& l : ReadSource(target, "random-messages.tsv")) {
    const int i = l.Int(0);
    if (i < 0 || i >= RandomMessageTextCount) l.Fail("text index outside 0-9");
    PutTableText(l, common.Texts[i], RandomMessageTextSize, l.cells.size() > 1 ? l[1] : std::string());
  }
  std::vector<RandomMessage> records(RandomMessageCount, common);
  for (int n = 0; n < RandomMessageCount; ++n) records[n].MessageId = std::uint8_t(n & 0xff);
  // A designed quest's record carries its own hints.
  for (const SampleQuest& q : ReadSampleQuests(target.sourceDir)) {
    RandomMessage& r = records[static_cast<std::size_t>(q.Number)];
    for (int t : SampleHintTexts) {
      const std::string& text = q.Hints[static_cast<std::size_t>(t)];
      std::memset(r.Texts[t], 0, RandomMessageTextSize);
      std::memcpy(r.Texts[t], text.data(), std::min<std::size_t>(text.size(), RandomMessageTextSize - 1));
    }
  }
  return records;
}

using sample_bytes::Append;

// One event as the file stores it: its head and sixteen pages without texts.
std::string EncodeEvent(const EventHead& head) {
  std::string out;
  Append(out, &head, sizeof head);
  for (int p = 0; p < EventPageCount; ++p) {
    const EventPageHead page{};
    const std::uint16_t value = 0;
    Append(out, &page, sizeof page);
    Append(out, &value, sizeof value);
  }
  const std::uint8_t tail[EventTailSize] = {};
  Append(out, tail, sizeof tail);
  return out;
}

std::string BuildEvents(const SampleTarget& target) {
  std::vector<bool> filled(EventCount, false);
  std::vector<EventHead> heads(EventCount);
  for (const SourceLine& l : ReadSource(target, "events.tsv")) {
    const auto range = l.Range(0);
    CheckRows(l, range, EventCount);
    for (int n = range.first; n <= range.second; ++n) {
      if (filled[n]) l.Fail("event " + std::to_string(n) + " given twice");
      filled[n] = true;
      EventHead& h = heads[n];
      h.StartConditionKind = Byte(l, l.Int(1));
      h.StartConditionValue = l.Int(2);
      h.StartChance = std::uint16_t(l.Int(3));
      h.HintMessage = std::uint16_t(n);
      h.PageCount = 0;
    }
  }
  std::vector<const SampleQuest*> designed(EventCount, nullptr);
  const std::vector<SampleQuest> quests = ReadSampleQuests(target.sourceDir);
  for (const SampleQuest& q : quests) designed[static_cast<std::size_t>(q.Number)] = &q;
  std::string out;
  for (int n = 0; n < EventCount; ++n) {
    if (!filled[n]) throw std::runtime_error("events.tsv: event " + std::to_string(n) + " is missing");
    out += designed[n] != nullptr ? EncodeSampleQuest(*designed[n]) : EncodeEvent(heads[n]);
  }
  return out;
}

// --- Key names ------------------------------------------------------------------------

// "Orv1004b": 100 names of 20 bytes, unique, zero-padded.
std::string BuildKeyNames(const SampleTarget& target) {
  const std::vector<SourceLine> lines = ReadSource(target, "key-names.txt");
  if (lines.size() != KeyNameCount)
    throw std::runtime_error("key-names.txt: " + std::to_string(lines.size()) + " names, expected " +
                             std::to_string(KeyNameCount));
  std::string out(KeyNameFileBytes, '\0');
  std::set<std::string> seen;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string text = plat::Utf8ToCp932(lines[i][0]);
    if (text.empty() || text.size() > KeyNameEntryBytes) lines[i].Fail("a key name takes 1 to 20 bytes");
    const std::string& name = lines[i][0];
    for (const char* noun : {"鍵", "錠"})
      if (name.size() >= std::strlen(noun) && name.compare(name.size() - std::strlen(noun), std::string::npos, noun) == 0)
        lines[i].Fail("a key name is the key's word alone: the game adds の鍵 or の錠");
    if (!seen.insert(text).second) lines[i].Fail("key name given twice");
    out.replace(i * KeyNameEntryBytes, text.size(), text);
  }
  return out;
}

// --- Writing ------------------------------------------------------------------------

template <typename Record>
std::string Bytes(const std::vector<Record>& records) {
  return std::string(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(Record));
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error(path.string() + ": cannot write");
}

}  // namespace

std::vector<SampleTemplatePortrait> SampleTemplatePortraits(const SampleTarget& target) {
  const TemplateSet set = BuildTemplates(target);
  std::vector<SampleTemplatePortrait> out;
  for (std::size_t n = 0; n < set.records.size(); ++n) {
    const CharaTemplate& t = set.records[n];
    if (t.Name[0] != 0) out.push_back({t.TemplateNumber, t.PortraitId, set.presets[n], set.names[n]});
  }
  return out;
}

std::vector<SamplePictureBeing> SamplePictureBeings(const SampleTarget& target) {
  const TemplateSet set = BuildTemplates(target);
  std::vector<SamplePictureBeing> out;
  std::set<int> seen;
  for (std::size_t n = 0; n < set.records.size(); ++n) {
    const CharaTemplate& t = set.records[n];
    if (t.Name[0] == 0 || !seen.insert(t.PortraitId).second) continue;
    out.push_back({t.PortraitId, set.presets[n], set.names[n], t.Sex});
  }
  // The pictures the game hands out by rule show the template they are
  // given to ("template <n>" in pictures.tsv), of the sex the line names.
  for (const SourceLine& l : ReadSource(target, "pictures.tsv")) {
    const std::string& to = l[1];
    const std::size_t at = to.find("template ");
    if (at == std::string::npos) l.Fail("the template a picture is given to is not named");
    std::size_t end = at + 9;
    while (end < to.size() && to[end] >= '0' && to[end] <= '9') ++end;
    const int n = l.ParseInt(to.substr(at + 9, end - at - 9), 1);
    if (n < 0 || n >= static_cast<int>(set.records.size()) || set.records[std::size_t(n)].Name[0] == 0)
      l.Fail("a picture given to a template without a name");
    const CharaTemplate& t = set.records[std::size_t(n)];
    const int sex = to.find("female") != std::string::npos ? 3 : to.find("male") != std::string::npos ? 2 : t.Sex;
    // A quest's townsperson ("entry kind <k> <name>") is drawn as the one of
    // its kind: the art table fits its lists to "<template's name>・<name>".
    std::string name = set.names[std::size_t(n)];
    const std::size_t entry = to.find("entry kind ");
    if (entry != std::string::npos) {
      const std::size_t space = to.find(' ', entry + 11);
      if (space == std::string::npos || space + 1 >= to.size()) l.Fail("an entry kind without its name");
      name += "・" + to.substr(space + 1);
    }
    if (seen.insert(l.Int(0)).second) out.push_back({l.Int(0), set.presets[std::size_t(n)], name, sex});
  }
  return out;
}

bool WriteSampleTables(const SampleTarget& target) {
  try {
    const std::filesystem::path folder = std::filesystem::path(target.out) / (target.deluxe ? "Data_p" : "Data");
    std::filesystem::create_directories(folder);
    // The seen-bitsets of the books live in Data\ in both editions.
    std::filesystem::create_directories(std::filesystem::path(target.out) / "Data");
    const TemplateSet templates = BuildTemplates(target);
    WriteFile(folder / CharaTemplateFile, Bytes(templates.records));
    WriteFile(folder / WeaponFile, Bytes(BuildWeapons(target)));
    WriteFile(folder / ItemFile, Bytes(BuildItems(target)));
    WriteFile(folder / EncounterFileMain, Bytes(BuildEncounterRows(templates, 0)));
    // The second world's monsters are met four levels above the main world's.
    if (target.deluxe) WriteFile(folder / EncounterFileSecond, Bytes(BuildEncounterRows(templates, 4)));
    WriteFile(folder / RandomMessageFile, Bytes(BuildRandomMessages(target)));
    WriteFile(folder / EventFile, BuildEvents(target));
    WriteFile(folder / KeyNameFile, BuildKeyNames(target));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orv-sample-data: %s\n", e.what());
    return false;
  }
  return true;
}
