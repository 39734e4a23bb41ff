// The fixed-size table readers: "Chara.dat", "Weapon.dat", "item.dat",
// "Chara.tbl" / "CharaA.tbl" and "RandMsg.dat". Each must take a whole file,
// refuse a file one byte short or missing and then leave its table zeroed,
// and answer "none" for a lookup outside the table.

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "edition/Edition.h"
#include "support/TempFolder.h"
#include "world/tables/CharaTemplate.h"
#include "world/tables/DataTableFile.h"
#include "world/tables/EncounterTable.h"
#include "world/tables/ItemTable.h"
#include "world/tables/RandomMessage.h"
#include "world/tables/WeaponTable.h"

namespace {

const std::string DataDir = IsDeluxe ? "Data_p/" : "Data/";

// One reader under test: its file, record size and count, and how to
// allocate, read, look at and free its table.
struct TableCase {
  const char* file;
  int recordSize;
  int count;
  std::function<void()> alloc;
  std::function<int()> read;
  std::function<const unsigned char*()> bytes;  // the table's first byte
  std::function<void()> free;
};

std::vector<TableCase> TableCases() {
  return {
      {"Chara.dat", 72, CharaTemplateCount, [] { AllocCharaTemplates(&CharaTemplates, CharaTemplateCount); },
       [] { return ReadCharaTemplates(&CharaTemplates, CharaTemplateCount, 0); },
       [] { return reinterpret_cast<const unsigned char*>(CharaTemplates.Records); },
       [] { FreeCharaTemplates(&CharaTemplates); }},
      {"Weapon.dat", 176, WeaponCount, [] { AllocWeaponTable(&Weapons, WeaponCount); },
       [] { return ReadWeapons(&Weapons, WeaponCount, 0); },
       [] { return reinterpret_cast<const unsigned char*>(Weapons.Rows); }, [] { FreeWeaponTable(&Weapons); }},
      {"item.dat", 168, ItemCount, [] { AllocItemTable(&Items, ItemCount); },
       [] { return ReadItems(&Items, ItemCount, 0); },
       [] { return reinterpret_cast<const unsigned char*>(Items.Rows); }, [] { FreeItemTable(&Items); }},
      {"Chara.tbl", 24, EncounterRowCount, [] { AllocEncounterTable(&MainEncounterTable, EncounterRowCount); },
       [] { return ReadEncounterTable("Chara.tbl", &MainEncounterTable, EncounterRowCount, 0); },
       [] { return reinterpret_cast<const unsigned char*>(MainEncounterTable.Rows); },
       [] { FreeEncounterTable(&MainEncounterTable); }},
      {"CharaA.tbl", 24, EncounterRowCount, [] { AllocEncounterTable(&SecondEncounterTable, EncounterRowCount); },
       [] { return ReadEncounterTable("CharaA.tbl", &SecondEncounterTable, EncounterRowCount, 0); },
       [] { return reinterpret_cast<const unsigned char*>(SecondEncounterTable.Rows); },
       [] { FreeEncounterTable(&SecondEncounterTable); }},
      {"RandMsg.dat", 4016, RandomMessageCount, [] { AllocRandomMessages(&RandomMessages, RandomMessageCount); },
       [] { return ReadRandomMessages(&RandomMessages, RandomMessageCount, 0); },
       [] { return reinterpret_cast<const unsigned char*>(RandomMessages.Records); },
       [] { FreeRandomMessages(&RandomMessages); }},
  };
}

// A file of `count` records whose bytes are all non-zero (so a zeroed table
// is told apart) and whose first two bytes hold the record's number.
std::string PatternFile(int recordSize, int count) {
  std::string bytes(std::size_t(recordSize) * count, '\x41');
  for (int i = 0; i < count; ++i) {
    bytes[std::size_t(i) * recordSize] = char(i & 0xff);
    bytes[std::size_t(i) * recordSize + 1] = char(0x80 | (i >> 8));
  }
  return bytes;
}

bool AllZero(const unsigned char* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (p[i] != 0) return false;
  }
  return true;
}

TEST(DataTableReaders, WholeShortAndMissingFiles) {
  for (const TableCase& c : TableCases()) {
    SCOPED_TRACE(c.file);
    const std::size_t size = std::size_t(c.recordSize) * c.count;
    const std::string whole = PatternFile(c.recordSize, c.count);
    TempFolder folder;

    folder.Write(DataDir + c.file, whole);
    c.alloc();
    ASSERT_EQ(c.read(), 1);
    // Record layout is the file's: the last record's number is in place.
    const unsigned char* last = c.bytes() + size - c.recordSize;
    EXPECT_EQ(last[0], (c.count - 1) & 0xff);
    EXPECT_EQ(last[1], 0x80 | ((c.count - 1) >> 8));
    EXPECT_EQ(c.bytes()[size - 1], 0x41);

    folder.Write(DataDir + c.file, whole.substr(0, size - 1));
    c.alloc();
    EXPECT_EQ(c.read(), 0);
    EXPECT_TRUE(AllZero(c.bytes(), size));

    // A short read over a table that was loaded before leaves no stale rows.
    folder.Write(DataDir + c.file, whole);
    ASSERT_EQ(c.read(), 1);
    folder.Write(DataDir + c.file, whole.substr(0, size / 2));
    EXPECT_EQ(c.read(), 0);
    EXPECT_TRUE(AllZero(c.bytes(), size));

    std::filesystem::remove(folder.Path() / (DataDir + c.file));
    c.alloc();
    EXPECT_EQ(c.read(), 0);
    EXPECT_TRUE(AllZero(c.bytes(), size));
    c.free();
  }
}

// Bytes given in memory take the place of the file on disk, whatever the
// spelling of the name; forgetting them brings the disk back.
TEST(DataTableReaders, GivenBytesStandInForTheFile) {
  for (const TableCase& c : TableCases()) {
    SCOPED_TRACE(c.file);
    const std::size_t size = std::size_t(c.recordSize) * c.count;
    const std::string whole = PatternFile(c.recordSize, c.count);
    TempFolder folder;  // no data folder on disk
    std::string upper = c.file;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    SetDataFileBytes(upper.c_str(), reinterpret_cast<const std::uint8_t*>(whole.data()), whole.size());
    EXPECT_TRUE(DataFileExists(c.file));
    c.alloc();
    ASSERT_EQ(c.read(), 1);
    EXPECT_EQ(c.bytes()[size - 1], 0x41);
    SetDataFileBytes(c.file, reinterpret_cast<const std::uint8_t*>(whole.data()), size - 1);
    EXPECT_EQ(c.read(), 0);
    EXPECT_TRUE(AllZero(c.bytes(), size));
    ClearDataFileBytes();
    EXPECT_FALSE(DataFileExists(c.file));
    EXPECT_EQ(c.read(), 0);
    c.free();
  }
}

TEST(DataTableReaders, ReadFromAFirstRecordAndRefuseMoreThanTheTableHolds) {
  TempFolder folder;
  folder.Write(DataDir + "Weapon.dat", PatternFile(176, WeaponCount));
  AllocWeaponTable(&Weapons, 10);
  ASSERT_EQ(ReadWeapons(&Weapons, 10, 490), 1);
  EXPECT_EQ(int(Weapons.Rows[0].RowNumber), 0x8000 | 490);
  EXPECT_EQ(ReadWeapons(&Weapons, 10, 491), 0);  // runs past the end of the file
  EXPECT_EQ(ReadWeapons(&Weapons, 11, 0), 0);    // more rows than the table holds
  EXPECT_EQ(ReadWeapons(&Weapons, 1, -1), 0);
  FreeWeaponTable(&Weapons);
}

TEST(DataTableReaders, TextFieldsAlwaysEndInsideTheirField) {
  TempFolder folder;
  // Every byte 'A': no name or message carries a terminator of its own.
  folder.Write(DataDir + "Chara.dat", std::string(72 * CharaTemplateCount, 'A'));
  folder.Write(DataDir + "Weapon.dat", std::string(176 * WeaponCount, 'A'));
  folder.Write(DataDir + "item.dat", std::string(168 * ItemCount, 'A'));
  folder.Write(DataDir + "RandMsg.dat", std::string(4016 * RandomMessageCount, 'A'));
  AllocCharaTemplates(&CharaTemplates, CharaTemplateCount);
  AllocWeaponTable(&Weapons, WeaponCount);
  AllocItemTable(&Items, ItemCount);
  AllocRandomMessages(&RandomMessages, RandomMessageCount);
  ASSERT_EQ(ReadCharaTemplates(&CharaTemplates, CharaTemplateCount, 0), 1);
  ASSERT_EQ(ReadWeapons(&Weapons, WeaponCount, 0), 1);
  ASSERT_EQ(ReadItems(&Items, ItemCount, 0), 1);
  ASSERT_EQ(ReadRandomMessages(&RandomMessages, RandomMessageCount, 0), 1);
  EXPECT_EQ(std::strlen(GetCharaTemplate(399)->Name), 18u);
  const WeaponRecord* w = nullptr;
  ASSERT_TRUE(GetWeapon(&w, 499));
  EXPECT_EQ(std::strlen(w->Name), 18u);
  const ItemRecord* it = nullptr;
  ASSERT_TRUE(GetItem(&it, 399));
  EXPECT_EQ(std::strlen(it->Name), 18u);
  for (const auto& text : GetRandomMessage(299)->Texts) EXPECT_EQ(std::strlen(text), 400u);
  FreeCharaTemplates(&CharaTemplates);
  FreeWeaponTable(&Weapons);
  FreeItemTable(&Items);
  FreeRandomMessages(&RandomMessages);
}

TEST(DataTableReaders, LookupsOutsideTheTableFindNothing) {
  AllocCharaTemplates(&CharaTemplates, CharaTemplateCount);
  AllocWeaponTable(&Weapons, WeaponCount);
  AllocItemTable(&Items, ItemCount);
  AllocRandomMessages(&RandomMessages, RandomMessageCount);
  AllocEncounterTable(&MainEncounterTable, EncounterRowCount);

  const WeaponRecord* w = nullptr;
  const ItemRecord* it = nullptr;
  EXPECT_TRUE(GetWeapon(&w, 499) && w == &Weapons.Rows[499]);
  EXPECT_TRUE(GetItem(&it, 399) && it == &Items.Rows[399]);
  // Numbers are 16-bit table numbers: -1 is 0xffff, "none".
  for (int n : {500, 0xffff, -1, 0x10000 + 500}) {
    EXPECT_EQ(GetWeapon(&w, n), 0) << n;
    EXPECT_EQ(w, nullptr);
  }
  for (int n : {400, 0xffff, -1}) {
    EXPECT_EQ(GetItem(&it, n), 0) << n;
    EXPECT_EQ(it, nullptr);
  }
  EXPECT_NE(GetCharaTemplate(399), nullptr);
  EXPECT_EQ(GetCharaTemplate(400), nullptr);
  EXPECT_EQ(GetCharaTemplate(-1), nullptr);
  EXPECT_NE(GetRandomMessage(299), nullptr);
  EXPECT_EQ(GetRandomMessage(300), nullptr);
  EXPECT_EQ(GetRandomMessage(0xffff), nullptr);
  EXPECT_NE(GetEncounterRow(&MainEncounterTable, 229), nullptr);
  EXPECT_EQ(GetEncounterRow(&MainEncounterTable, 230), nullptr);
  EXPECT_EQ(GetEncounterRow(&MainEncounterTable, -1), nullptr);
  EXPECT_EQ(EncounterRowIndex(0, 1), 0);
  EXPECT_EQ(EncounterRowIndex(9, 23), 229);
  for (auto [g, l] : {std::pair{10, 1}, {-1, 1}, {0, 0}, {0, 24}}) EXPECT_EQ(EncounterRowIndex(g, l), -1);

  FreeCharaTemplates(&CharaTemplates);
  FreeWeaponTable(&Weapons);
  FreeItemTable(&Items);
  FreeRandomMessages(&RandomMessages);
  FreeEncounterTable(&MainEncounterTable);
  // Freed tables answer "none" too.
  EXPECT_EQ(GetWeapon(&w, 0), 0);
  EXPECT_EQ(GetItem(&it, 0), 0);
  EXPECT_EQ(GetCharaTemplate(0), nullptr);
  EXPECT_EQ(GetRandomMessage(0), nullptr);
  EXPECT_EQ(GetEncounterRow(&MainEncounterTable, 0), nullptr);
}

}  // namespace
