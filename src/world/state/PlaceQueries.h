#pragma once
// Where the party is, as records: the current town, dungeon and floor, and
// the town or dungeon standing on a world cell.

struct TownRecord;
struct DungeonRecord;
struct FloorRecord;

// Town t's / dungeon d's record, null for a bad index.
const TownRecord* TownRecordAt(int t);
const DungeonRecord* DungeonRecordAt(int d);
// The town of that level (towns count levels from 0, callers from 1); -1
// when no town has it.
int TownOfLevel(int level);
// Whether the party has entered the moving town (the deluxe edition's; 0
// in the standard edition).
int MovingTownEntered();

// The current town's record, null when there is none (a bad index too).
TownRecord* CurrentTown();
// Dungeon d's record, null for a bad index or a dungeon without floors.
DungeonRecord* DungeonOf(int d);
// Floor f of the dungeon, null for a bad floor or one whose cells do not fit
// its size.
FloorRecord* FloorOf(DungeonRecord* r, int f);
DungeonRecord* CurrentDungeon();
FloorRecord* CurrentFloor();
// 1 (with its index) when a town / dungeon of the working world stands on
// world cell (x, y).
int TownAtCell(int x, int y, int* index);
int DungeonAtCell(int x, int y, int* index);
