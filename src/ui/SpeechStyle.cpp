/*
 * Turns a line of dialogue into the words of one speaker and keeps the result in a single shared
 * string. A unit's traits select a style, then the line is rebuilt character by character with
 * style words in place of its placeholders, or replaced by random symbols when the unit has no
 * speech. Each expansion overwrites the shared string, so a caller that needs a result for longer
 * copies it. The name marker routine works on the caller's own string and leaves the shared one
 * alone.
 */
#include "ui/SpeechStyle.h"

#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "ui/common/Cp932Text.h"
#include "ui/common/SpeechWords.h"
#include "world/records/CharaRecord.h"
#include "world/tables/CharaTable.h"
#include "world/state/Party.h"
#include "world/common/GameRandom.h"

namespace {

// An empty optional is not the same as an empty string: an expanded empty line gives "", no result
// gives null.
std::optional<std::string> g_speech;

// ① to ⑳ are 0x87 0x40 to 0x87 0x53 in code page 932.
int PlaceholderSlot(std::string_view text, std::size_t at) {
  if (Cp932CharLength(text, at) != 2 || static_cast<unsigned char>(text[at]) != 0x87) return 0;
  const auto trail = static_cast<unsigned char>(text[at + 1]);
  // Slots run from 1 to 20 and 0 means no placeholder: ② is 0x87 0x41, so 0x41 - 0x3F = 2.
  return trail >= 0x40 && trail <= 0x53 ? trail - 0x3F : 0;
}

bool IsOneCharacter(std::string_view line, const char* symbol) { return line == std::string_view(symbol); }

}  // namespace

const char* GetStyleWord(int style, int slot) {
  if (slot != SpeechNameSlot) return StyleWord(style, slot);
  // Static so that the returned pointer outlasts the call; the next request for this slot rewrites
  // the string.
  static std::string name;
  const UnitRecord* unit = GetPartyUnit(0);
  name = unit != nullptr ? std::string(FieldText(unit->name, NameSize)) : std::string();
  return name.c_str();
}

int ExpandSpeechStyle(int style, const char* line, std::size_t fieldSize) {
  const std::string_view in = FieldText(line, fieldSize);
  std::string out;
  if (in.size() % 2 != 0 || style < 1 || style > SpeechStyleCount) {
    g_speech = std::string(in);
    return 0;
  }
  out.reserve(in.size());
  for (std::size_t at = 0; at < in.size();) {
    const std::size_t n = Cp932CharLength(in, at);
    if (const int slot = PlaceholderSlot(in, at); slot != 0)
      out += GetStyleWord(style, slot);
    else
      out.append(in.substr(at, n));
    at += n;
  }
  g_speech = std::move(out);
  return 1;
}

void GibberishSpeech(const char* line, std::size_t fieldSize) {
  const std::string_view in = FieldText(line, fieldSize);
  const int r = Random();
  // A draw of 7 gives 7 % 6 + 5 = 6 symbols; the longest run is 10.
  const int count = r % 6 + 5;
  std::string out;
  out.reserve(static_cast<std::size_t>(2 * count));
  for (int i = 0; i < count; ++i) {
    // The first symbol comes from the table's first eight entries. It has to be two bytes long, as
    // the replacement below swaps out exactly two.
    const int symbol = i == 0 ? Random() % 8 : Random() % GibberishSymbolCount;
    out += GibberishSymbols[symbol];
  }
  // A creature's line of one arrow or sign keeps it as its first symbol.
  for (const char* keep : {"×", "＄", "◎", "↑", "→", "↓", "←"})
    if (IsOneCharacter(in, keep)) out.replace(0, 2, keep);
  g_speech = std::move(out);
}

const char* ExpandSpeechByStyle(int style, const char* line, std::size_t fieldSize) {
  // The old result goes before the line is read, so the line must not point into it.
  FreeSpeechText();
  if (style == NoSpeech)
    GibberishSpeech(line, fieldSize);
  else
    ExpandSpeechStyle(style, line, fieldSize);
  return SpeechText();
}

// The first matching test decides, so reordering them changes the style of units that meet
// several. has() needs all the given bits: personality 0x94, with a sex other than 3 and a class
// other than 13, fails the 0x20 and 0x40 tests, has 0x04, and gives 5 through 0x80 and 0x10.
int GetSpeechStyle(const UnitRecord& unit) {
  if (TplByte(unit, tpl::Speech) != 1) return NoSpeech;
  const unsigned p = TplByte(unit, tpl::Personality);
  const auto has = [p](unsigned bits) { return (p & bits) == bits; };
  if (UnitSex(unit) != 3) {
    if (UnitClass(unit) == 13) return 1;
    if (has(0x20)) return 2;
    if (has(0x40)) return 3;
    if (!has(0x04)) return 4;
    if (has(0x80 | 0x10)) return 5;
    return has(0x02) ? 6 : 7;
  }
  if (has(0x40)) return 3;
  if (!has(0x04) && has(0x80 | 0x08) && !has(0x10)) return 8;
  if (unit.age < 16) return 9;
  if (has(0x20 | 0x80)) return 10;
  if (has(0x10 | 0x80) && !has(0x04)) return 11;
  if (has(0x20) && !has(0x80)) return 12;
  return has(0x04) ? 4 : 13;
}

const char* ExpandSpeechFor(const UnitRecord& unit, const char* line, std::size_t fieldSize) {
  return ExpandSpeechByStyle(GetSpeechStyle(unit), line, fieldSize);
}

const char* ExpandSpeechForMember(int slot, const char* line, std::size_t fieldSize) {
  // Freed before the lookup so that an empty slot leaves no older line in SpeechText.
  FreeSpeechText();
  const UnitRecord* unit = GetPartySlotUnit(slot);
  return unit != nullptr ? ExpandSpeechFor(*unit, line, fieldSize) : nullptr;
}

void ExpandNameMarkers(std::string& text) {
  const auto name = [](int id) {
    const UnitRecord* unit = GetCharaUnit(id);
    return unit != nullptr ? std::string(FieldText(unit->name, NameSize)) : std::string();
  };
  // One pass, so a marker inside a name is left as it stands.
  const std::string_view markers[] = {"★", "●", "△", "○"};
  // Same order as markers, since the index found below picks the word. A character without a unit
  // makes its marker vanish.
  const std::string words[] = {name(0), name(1), name(4), PartyCount() >= 2 ? "達" : ""};
  std::string out;
  out.reserve(text.size());
  const std::string_view in(text);
  for (std::size_t at = 0; at < in.size();) {
    const std::size_t n = Cp932CharLength(in, at);
    const std::string_view ch = in.substr(at, n);
    std::size_t m = 0;
    while (m < std::size(markers) && ch != markers[m]) ++m;
    if (m < std::size(markers)) out += words[m];
    else out.append(ch);
    at += n;
  }
  text = std::move(out);
}

const char* SpeechText() { return g_speech ? g_speech->c_str() : nullptr; }

void FreeSpeechText() { g_speech.reset(); }
