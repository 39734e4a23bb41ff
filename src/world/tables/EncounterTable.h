#pragma once
// Encounter tables: the monsters a wandering group may contain, read from
// "Chara.tbl" (main world) and "CharaA.tbl" (second world). 230 rows of 24
// bytes: group g (0-9) and level l (1-23) select row 23 g + l - 1.
//
// This header holds no edition-dependent value: the sample-data tool writes
// the files from the same record.

#include <bit>
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct EncounterColumn {
  std::uint16_t Template;  // monster template number
  std::uint8_t Kind;       // 1 always, 2 second half of the day only, 3 while its event bit is clear
};

struct EncounterRow {
  std::uint8_t Unread0[2];
  EncounterColumn Columns[5];
  std::uint8_t Unread17[7];
};
#pragma pack(pop)

static_assert(std::endian::native == std::endian::little, "table records are read as stored");
static_assert(sizeof(EncounterColumn) == 3);
static_assert(sizeof(EncounterRow) == 24);
static_assert(offsetof(EncounterRow, Columns) == 2);
static_assert(offsetof(EncounterRow, Columns) + 3 * 4 == 14);

inline constexpr int EncounterRowCount = 230;
inline constexpr int EncounterGroupCount = 10;
inline constexpr int EncounterLevelCount = 23;
// The groups the encounter rules name: group 0 is met one time in ten
// wherever the party is, the others by the place: the plains' group in
// towns and on open land, the dungeon's in every dungeon (the world map's
// other groups follow the terrain).
inline constexpr int EncounterGroupAnywhere = 0;
inline constexpr int EncounterGroupPlainsAndTowns = 1;
inline constexpr int EncounterGroupDungeon = 8;
// The columns a row offers at difficulty 1-3: the first three at the
// easiest, one more at each harder one, so that the kinds an easier game
// leaves out are those a row holds last.
constexpr int EncounterColumnsRead(int difficulty) { return difficulty <= 1 ? 3 : (difficulty == 2 ? 4 : 5); }

inline constexpr const char* EncounterFileMain = "Chara.tbl";
inline constexpr const char* EncounterFileSecond = "CharaA.tbl";  // deluxe edition only

struct EncounterTableRef {
  std::int32_t RowCount;
  EncounterRow* Rows;
};
// The main world's table, the second world's table and the working table
// that the current world fills.
extern EncounterTableRef MainEncounterTable;
extern EncounterTableRef SecondEncounterTable;
extern EncounterTableRef WorkingEncounterTable;

// Allocates `rows` zeroed rows into the table (freeing what it held).
void AllocEncounterTable(EncounterTableRef* ref, int rows);
// Reads `rows` rows of the named file of the data folder from row `firstRow`.
// 1 only when rows x 24 bytes were read; otherwise the rows stay zeroed.
int ReadEncounterTable(const char* fileName, EncounterTableRef* ref, int rows, int firstRow);
void FreeEncounterTable(EncounterTableRef* ref);
// Row `row` of a table, or null when it is not a row of it.
const EncounterRow* GetEncounterRow(const EncounterTableRef* ref, int row);
// The row of group (0-9) and level (1-23): 23 group + level - 1, or -1 when
// either lies outside the table.
constexpr int EncounterRowIndex(int group, int level) {
  if (group < 0 || group >= EncounterGroupCount || level < 1 || level > EncounterLevelCount) return -1;
  return EncounterLevelCount * group + level - 1;
}
