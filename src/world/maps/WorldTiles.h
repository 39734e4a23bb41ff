#pragma once
// Tile graphics of the world cells and the questions the field asks about a
// cell of the working world. Positions off the map answer 0.

// Every cell: displayed terrain = terrain code, tile from its neighbours.
void ComputeTileGraphics();
// Shows code at (x, y) and redraws the 3 x 3 around it.
void SetCellLook(int x, int y, int code);
// Shows the terrain code again and redraws the 3 x 3 (cells showing 37 keep
// their tile).
void RestoreCellLook(int x, int y);
void SetShownTerrain(int x, int y, int code);
int WorldCellType(int x, int y);
int WorldCellTile(int x, int y);

// Tile rules, exposed for the tests: the 4-neighbour edge index (0-15) of
// a code and the coast tile (65-111) of a sea cell from which of its eight
// neighbours are sea (bit 0 NW, 1 N, 2 NE, 3 W, 4 E, 5 SW, 6 S, 7 SE).
int EdgeIndexOf(bool north, bool east, bool south, bool west);
int CoastTileOf(unsigned seaMask);
// How many rows of the coast table fit the mask (exactly one for every mask).
int CoastRowsFitting(unsigned seaMask);

int IsTerrain30(int x, int y);
int IsTerrain31(int x, int y);
int IsTerrain32(int x, int y);
int IsTerrain33(int x, int y);
int IsTerrain34(int x, int y);
int IsTerrain35(int x, int y);
int IsTerrain36(int x, int y);
int IsTerrain40(int x, int y);
int IsTownSiteCell(int x, int y);
int IsDungeonSiteCell(int x, int y);
int IsTerrain43(int x, int y);
int IsLastDungeonSiteCell(int x, int y);
int IsSeaSpecialArea(int x, int y);
int IsLakeSpecialArea(int x, int y);
// The special area of the cell, which is also the index of its region name:
// 0 in the sea (terrain 3), 1 in the mountains (4), 2 in a lake (5); -1
// for any other cell.
int SpecialAreaAt(int x, int y);
int IsTerrain53(int x, int y);
int IsTerrain54(int x, int y);
int IsTerrain63(int x, int y);
int IsTerrain64(int x, int y);

int IsTileIn65To111(int x, int y);
int IsTileIn49To64(int x, int y);
int IsTileIn1To16(int x, int y);
int IsTile124(int x, int y);
int IsTileIn33To48(int x, int y);
int IsTileIn17To32(int x, int y);
int IsTile127(int x, int y);
int IsTile125(int x, int y);
int IsTileIn112To119(int x, int y);
int IsTile126(int x, int y);
