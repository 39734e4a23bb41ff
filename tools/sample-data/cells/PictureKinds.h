#pragma once
// Reader of the picture-kind source (PictureKinds.txt beside the cell
// manifest): per picture kind the portrait and figure cells by weapon class,
// the figure's size class and the kind picture. The build generates each
// edition's CharacterPictureIds and KindPictures from it.

#include <array>
#include <string>
#include <vector>

#include "CellManifest.h"

inline constexpr int SourcePictureKinds = 368;
inline constexpr int SourceListSize = 21;  // default, then weapon classes 0-19

inline constexpr int PortraitFirstCell = 3594, PortraitLastCell = 4464;
inline constexpr int FigureFirstCell = 4465, FigureLastCell = 38355;
inline constexpr int FigureSetCells = 39;
inline constexpr int KindPictureFirstCell = 38356, KindPictureLastCell = 38467;

struct PictureCell {
  int cell = -1;
  int standardCell = -1;  // shown by the standard edition when cell is deluxe-only there
};

struct PictureKind {
  int size = 0;
  bool hasPortraits = false, hasFigures = false;
  std::array<PictureCell, SourceListSize> portraits{};
  std::array<PictureCell, SourceListSize> figures{};
  int picture = -1;
};

// Reads the source and checks it against the manifest: every kind given once,
// portraits in the 80 x 88 run, figures on the first cell of a 39-cell set
// whose cell size gives the size class, kind pictures in their run. On
// failure returns false and says why in error (with the line number).
bool ReadPictureKinds(const std::string& file, const CellManifest& manifest, std::vector<PictureKind>& kinds,
                      std::string& error);

// One edition's lists (deluxe cell ids; -1 where a kind has no such cell):
// a deluxe-only cell without a standard stand-in is left out of the standard
// lists, and a list without its default has no entry.
struct EditionPictureKind {
  bool hasPortraits = false, hasFigures = false;
  std::array<int, SourceListSize> portraits{};
  std::array<int, SourceListSize> figures{};
  int size = 0;
  int picture = -1;
};
std::vector<EditionPictureKind> DerivePictureTables(const std::vector<PictureKind>& kinds,
                                                    const CellManifest& manifest, bool deluxe);
