#pragma once
// A royal family set straight into the character records, for the story
// tests: states, sub-states, names, faces and ages as a test needs them.

#include <cstring>
#include <string>
#include <string_view>

#include "platform/TextCodec.h"
#include "ui/common/Cp932Text.h"
#include "world/records/CharaRecord.h"
#include "world/tables/CharaTable.h"

struct FamilyMember {
  int state = CharaPresent;
  int sub = 4;
};

// Copies a code page 932 name into a fixed field (cut to the field).
inline void SetField(char* field, std::string_view name) {
  std::memset(field, 0, NameSize);
  std::memcpy(field, name.data(), name.size() < NameSize ? name.size() : NameSize);
}

// Characters 1-6 get distinct names (unit and birth name) of `nameChars`
// full-width characters ending with their title ("王", "王妃", "姫"), the given fates, own faces
// for both princesses and ages 12 and 11.
inline void MakeFamily(const FamilyMember fate[7], int nameChars = 3) {
  static const char* const kTitle[7] = {"", "魔", "王", "王妃", "姫", "姫", "王妃"};
  static const char* const kFill[7] = {"", "ア", "イ", "ウ", "エ", "オ", "カ"};
  for (int id = 1; id <= 6; ++id) {
    CharaRecord* c = GetCharaRecord(id);
    std::string name;
    const int titleChars = static_cast<int>(std::strlen(kTitle[id]) / 2);
    for (int i = 0; i + titleChars < nameChars; ++i) name += kFill[id];
    name += kTitle[id];
    SetField(c->unit.name, name);
    SetField(c->birthName, std::string("ネ") + name.substr(2));
    c->state = static_cast<std::uint8_t>(fate[id].state);
    c->subState = static_cast<std::uint8_t>(fate[id].sub);
    c->parent = id == 4 || id == 5 ? 2 : 0;
    c->unit.age = id == 4 ? 12 : (id == 5 ? 11 : 30);
  }
  SetTplU16(GetCharaRecord(4)->unit, tpl::Portrait, 30);
  SetTplU16(GetCharaRecord(5)->unit, tpl::Portrait, 315);
  SetTplU16(GetCharaRecord(1)->unit, tpl::Number, 215);
}

inline std::string Utf8(std::string_view cp932) { return plat::Cp932ToUtf8(cp932); }
inline std::string Sjis(std::string_view utf8) { return plat::Utf8ToCp932(utf8); }

// A composed text is whole: it starts with "　", it is made of whole
// two-byte characters (or CR LF units) and valid code page 932.
inline ::testing::AssertionResult IsWholeStoryText(std::string_view text) {
  if (text.substr(0, 2) != std::string_view("\x81\x40", 2))
    return ::testing::AssertionFailure() << "does not start with a full-width space";
  if (text.size() % 2 != 0) return ::testing::AssertionFailure() << "odd length " << text.size();
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const unsigned char a = static_cast<unsigned char>(text[i]);
    const unsigned char b = static_cast<unsigned char>(text[i + 1]);
    if (a == '\r' && b == '\n') continue;
    const auto single = [](unsigned char c) { return (c >= 0x20 && c <= 0x7e) || (c >= 0xa1 && c <= 0xdf); };
    if (single(a) && single(b)) continue;  // half-width characters of a name, in pairs
    if (!IsCp932Lead(a) || b < 0x40 || b == 0x7f || b > 0xfc)
      return ::testing::AssertionFailure() << "bad unit at byte " << i << ": " << int(a) << " " << int(b);
  }
  return ::testing::AssertionSuccess();
}
