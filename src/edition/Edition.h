#pragma once
// The edition is fixed when the program is built: the deluxe edition
// (OrvDeluxe) or the standard edition (OrvStandard). Every value that differs
// between the two is one of the named constants or feature switches below;
// game code reads these names, never a literal.

#include <cstddef>
#include <cstdint>

#if defined(ORV_EDITION_STANDARD) && defined(ORV_EDITION_DELUXE)
#error "Only one edition can be built at a time"
#endif
#if !defined(ORV_EDITION_STANDARD) && !defined(ORV_EDITION_DELUXE)
#error "Edition-dependent code must be built with ORV_EDITION_DELUXE or ORV_EDITION_STANDARD"
#endif

enum class EditionKind { EditionDeluxe, EditionStandard };

#if defined(ORV_EDITION_STANDARD)
inline constexpr EditionKind Edition = EditionKind::EditionStandard;
#else
inline constexpr EditionKind Edition = EditionKind::EditionDeluxe;
#endif

inline constexpr bool IsDeluxe = Edition == EditionKind::EditionDeluxe;
inline constexpr bool IsStandard = Edition == EditionKind::EditionStandard;

// --- Edition constants -----------------------------------------------------

inline constexpr int CharaCount = IsDeluxe ? 35 : 32;
inline constexpr int CharaRecordSize = IsDeluxe ? 401 : 398;
inline constexpr int UnitRecordSize = IsDeluxe ? 339 : 336;
inline constexpr int CombatantSize = IsDeluxe ? 339 : 336;
inline constexpr int EncounterGroupSize = IsDeluxe ? 1736 : 1721;
inline constexpr int EventSlotSize = IsDeluxe ? 20969 : 20810;
inline constexpr int DungeonRecordSize = IsDeluxe ? 113 : 109;
inline constexpr int TownRecordSize = IsDeluxe ? 209 : 205;
inline constexpr int LetterRecordSize = IsDeluxe ? 479 : 475;
inline constexpr int SpecialQuestStateSize = IsDeluxe ? 498 : 463;
inline constexpr int GameHeaderSaveSize = IsDeluxe ? 823 : 260;
// The game header's file image (the standard one ends at byte 260), and the
// bytes a caller copies to keep the options across a reload (the deluxe
// autosave word at 260 with them).
inline constexpr std::size_t GameHeaderSize = IsDeluxe ? 400 : 260;
inline constexpr std::size_t GameOptionsCopySize = IsDeluxe ? 29 : 25;
inline constexpr int WorldCount = IsDeluxe ? 2 : 1;
inline constexpr int CellCount = IsDeluxe ? 38515 : 31092;
inline constexpr int BitmapCount = IsDeluxe ? 3123 : 2480;
inline constexpr int SoundCount = IsDeluxe ? 101 : 98;
inline constexpr int MusicCount = IsDeluxe ? 26 : 23;
inline constexpr int EffectCount = 75;
inline constexpr int ControlModeCount = IsDeluxe ? 3 : 2;
inline constexpr int DefaultControlMode = IsDeluxe ? 2 : 1;
inline constexpr const char* DataFolder = IsDeluxe ? ".\\Data_p\\" : ".\\Data\\";
// The seen-bitsets and the deluxe ending text live here in both editions.
inline constexpr const char* SharedDataFolder = ".\\Data\\";
inline constexpr const char* SaveFolder = IsDeluxe ? "save_p\\" : "save\\";
// The clear-flags file lies here in both editions.
inline constexpr const char* ClearFlagsFolder = "save\\";
inline constexpr int SavePartCount = IsDeluxe ? 19 : 18;
inline constexpr bool HasSystemFileVersion = IsDeluxe;
inline constexpr std::uint16_t SystemFileVersion = 450;
inline constexpr const char* WindowTitle = IsDeluxe ? "OVEDX" : "OVE";
inline constexpr const char* WindowClassName = "FWK";
inline constexpr int LastSpecialQuestType = IsDeluxe ? 5 : 4;
// Town backdrop sets (day and night rows, 14 cells) in the cell table.
inline constexpr int TownBackdropVariants = IsDeluxe ? 6 : 4;

// Derived sizes the save files rely on.
inline constexpr int CharaArraySize = CharaCount * CharaRecordSize;
inline constexpr int EventSlotTableSaveSize = 3 * EventSlotSize + 65;
inline constexpr int AllyCombatantsSize = 6 * CombatantSize;
// The character table's image: the serial counter, the byte size, the records.
inline constexpr int CharaTableImageSize = 8 + CharaArraySize;

static_assert(CharaArraySize == (IsDeluxe ? 14035 : 12736));
static_assert(EventSlotTableSaveSize == (IsDeluxe ? 62972 : 62495));
static_assert(AllyCombatantsSize == (IsDeluxe ? 2034 : 2016));
static_assert(EncounterGroupSize == 41 + 5 * CombatantSize);
static_assert(GameHeaderSaveSize == (IsDeluxe ? 400 + 423 : 260));
static_assert(MusicCount + EffectCount == SoundCount);
static_assert(CharaRecordSize == 62 + UnitRecordSize);
static_assert(UnitRecordSize - CharaCount == 339 - 35);

// --- Feature switches ------------------------------------------------------

inline constexpr bool HasSecondWorld = IsDeluxe;
inline constexpr bool HasCheckpoints = IsDeluxe;
inline constexpr bool HasAutoSave = IsDeluxe;
inline constexpr bool HasQuickSave = IsDeluxe;
inline constexpr bool HasDirectShow = IsDeluxe;
inline constexpr bool MovieRateIsPercent = IsDeluxe;
inline constexpr bool HasWorkSurface = IsDeluxe;
inline constexpr bool HasSurfaceRecovery = IsDeluxe;
inline constexpr bool HasMapNotes = IsDeluxe;
// The deluxe input device stops reading input while its window is inactive;
// the standard one polls on regardless.
inline constexpr bool HasInputActivation = IsDeluxe;
// The deluxe temple guides the party and unseals the route's item; the
// standard one only blesses. The standard fortune teller points to the next
// town or dungeon instead (place fortunes), tells no sealed-route item and
// records none of its fortunes.
inline constexpr bool HasTempleGuidance = IsDeluxe;
inline constexpr bool HasPlaceFortunes = IsStandard;
inline constexpr bool FortunesRecorded = IsDeluxe;

// --- Id translation --------------------------------------------------------

// Sound ids written in the code are deluxe ids; the standard edition has no
// music 23-25 and its effects lie three lower. Returns -1 for "no such sound".
constexpr int EditionSoundId(int deluxeId) {
  if constexpr (IsDeluxe) return deluxeId;
  if (deluxeId < 23) return deluxeId;
  if (deluxeId < 26) return -1;
  return deluxeId - 3;
}

// Dungeon floor cell types: the standard edition renumbers a few of them.
// Returns the edition's own number for a deluxe cell type.
constexpr int EditionDungeonCellType(int deluxeType) {
  if constexpr (IsDeluxe) return deluxeType;
  switch (deluxeType) {
    case 4: return 11;
    case 5: return 4;
    case 6: return 5;
    case 7: return 6;
    case 8: return 7;  // the opened passage takes the one number left free
    case 9: return 8;
    case 10: return 9;
    case 11: return 10;
    default: return deluxeType;
  }
}

static_assert(IsDeluxe || EditionSoundId(93) == 90);
static_assert(IsDeluxe || EditionSoundId(26) == 23);
