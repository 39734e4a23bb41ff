#pragma once
// The lists the camp, the town facilities and the events build from the
// party's things: which instances a list shows and in what order, the member
// filters of a "12345" option string, name rows, item kinds, prices and fees.
// Each builder is given the room the screen made for the count it asked for:
// when it finds another number of rows, or none, it leaves the rows as they
// were, so it never writes past that room.

#include <cstdint>

#include "world/lists/ListEntry.h"

struct UnitRecord;

// --- Instances in lists ------------------------------------------------------------
// Stock types: 0 ordinary goods of the store, 3 its rare goods, 2 the magic
// house (items only; an item not sold by the scroll takes two rows), 4 all;
// any other type lists the storage.
int ItemFitsStock(std::int32_t serial, int type);
// Rows an instance takes in a stock list of that type (0, 1 or 2).
int StockRowsOf(std::int32_t serial, int type);
int CountStockItems(int type);
void BuildStockList(ListEntry* rows, int room, int type);
// The belongings; skipSealed leaves sealed scrolls out, filter 1 leaves out
// what the facility's own item test (below) refuses.
int CountBelongings(int filter, int skipSealed);
void BuildBelongingsList(ListEntry* rows, int room, int filter, int skipSealed);
// The facility's item test used by filter 1 (null: nothing is left out).
extern int (*FacilityRefusesItem)(std::int32_t serial);
// Menu types: 1 equipment (kind 0 any, 1-2 weapons, 3-5 the equipment of
// classes 20-22), 2 spells (unsealed scrolls), 3 items; member -1: anyone.
int ItemFitsMenuSlot(std::int32_t serial, int type, int kind, int member);
int ListPartyItemsByKind(int type, int kind, int member);
void BuildPartyItemList(ListEntry* rows, int room, int type, int kind, int member);
// The held keys, and the extra key at the end when not -1.
int KeyListCount(int extraKey);
void FillKeyList(std::int16_t* ids, int room, int extraKey);
// The letters of the party's letter box, in box order; the page count is at
// least 1.
int LetterListCount();
void FillLetterList(std::int32_t* serials, int room);
// The characters (ids 4 up) whom a letter can reach: their count, and the
// list of them in id order (written only when room is that count).
inline constexpr int FirstLetterChara = 4;
int AllocCharaList();
void FirstAvailableChara(std::int16_t* ids, int room);
// A slot page: header {-1, 1, 8, 1}, rows 1-8 from the eight slot values;
// an empty slot strikes option i + 1. Mode 2 is a spell page.
void SetupSlotListPage(PagedList* list, char* keys, const std::int32_t* slots, int mode);

// --- Members -----------------------------------------------------------------------
void StrikeMembersByEvent(char* keys, int itemNumber, int kind);
void StrikeMembersWhoCannotTake(char* keys, int item);
void StrikeMembersBySlotKind(char* keys, int type);
void StrikeMembersByTest(char* keys, int item);
void StrikeMembersWithoutRoom(char* keys, std::int32_t serial);
void StrikeRenameBlocked(char* keys);
void StrikeEmptyPartySlots(char* keys);
inline constexpr int NameRowBytes = 19;
void PartyNameRows(char (*rows)[NameRowBytes], char* keys);
void BlankNameRows(char (*rows)[NameRowBytes], char* keys, const char* text);
int PartySlotOfChara(int id);
int PickMemberByCharm();
void StrikeEmptyGroupRows(int partySlot, int groupKind, char* keys);
// The serials of a party slot's slot group (GetSlotGroup of its unit); 0
// and nothing written for an empty party slot.
int GetPartySlotGroup(int partySlot, int kind, std::int32_t* out);
// The item numbers of a slot group. Kind 0: equipment slots 0-1, 1: all
// five, 2: the innate spells, then slots 19-23, 3: slots 32-39;
// table numbers, 0xffff for an empty slot. Returns how many were written (at
// most 8; 0 for another kind or no unit).
int GetSlotGroupNumbers(const UnitRecord* unit, int kind, int* out);
int GetPartySlotGroup2(int partySlot, int kind, int* out);

// --- Texts, kinds, prices ------------------------------------------------------------
inline constexpr int UseMenuRowCount = 10;
// Menu 0 plain, 1 the item menu, 2 the spell menu.
void UseMenuRow(const char** rows, int menu, int itemNumber);
// The columns of a letter's row: year "%3d年", month text, day "%3d日", the
// sender's name and "未読" or "既読" by its read state. 0 when there is no
// such letter (the texts are then empty).
struct LetterRowText {
  char year[12];
  char month[11];
  char day[12];
  char sender[32];
  const char* readState;
};
int LetterRowTexts(std::int32_t serial, LetterRowText* out);
// Table kind 1 a weapon row, anything else an item row.
const char* ItemNameOf(int number, int tableKind);
std::int32_t NewInstanceOf(int kind, int number);
int InstanceKindOf(int number, int tableKind);
int EntryKindOf(const ListEntry& entry);
std::int64_t ItemPrice(const ListEntry& entry);
std::int32_t CharmFee();
std::int32_t InnFee();
std::int32_t ServiceFee();
std::int32_t TownPriceFactor(int service);
