#pragma once
// Where the art set's pictures come from: the PNG sheets of the tile package
// and the table of picks beside the cell manifest (cells/ArtPicks.txt), which
// names the tiles, crops and splash pictures each role of cells is drawn from.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "art/ArtImage.h"

namespace art {

// The tile folder of the Debian package crawl-tiles-data.
inline constexpr const char* kDefaultTileFolder = "/usr/share/crawl/dat/tiles";

// The package's sheets and splash pictures, read once each.
class Sheets {
 public:
  explicit Sheets(std::string folder) : folder_(std::move(folder)) {}
  // "floor" stands for floor.png; a name with a dot is the file itself.
  // Null (after saying why on standard error once) when it cannot be read.
  const Image* Get(const std::string& name);
  // True when the folder holds the sheets the art set is drawn from.
  bool Complete();
  const std::string& Folder() const { return folder_; }

 private:
  std::string folder_;
  std::map<std::string, std::unique_ptr<Image>> loaded_;
};

// One picture of a pick: a rectangle of a sheet, maybe mirrored.
struct Pick {
  std::string sheet;
  Rect rect;
  bool flip = false;
  bool exact = false;  // the rectangle as it is: no looking around it for the whole picture
};

using Attributes = std::map<std::string, std::string>;

// A "cells" line: a run of cells (deluxe ids) and the painter that draws it.
struct CellRun {
  int first = 0, last = 0;
  std::string painter;
  Attributes args;
  int line = 0;
};

// A "fits" line: the names a pick list's pictures fit, by the words a name
// holds ("*": any name).
struct NameFit {
  std::string list;
  std::vector<std::string> words;
  int line = 0;
};

struct Picks {
  std::map<std::string, std::vector<Pick>> picks;  // by name, in the table's order
  std::vector<CellRun> runs;
  // "look <group> <index> attributes": how a numbered look of a group is drawn.
  std::map<std::string, std::map<int, Attributes>> looks;
  std::vector<NameFit> fits;  // in the table's order
};

// Reads the table; false with the file, line and reason in error.
bool ReadPicks(const std::string& file, Picks& picks, std::string& error);
bool ParsePicks(const std::string& text, const std::string& name, Picks& picks, std::string& error);

// Integer lists and pairs of attribute values ("3", "1,2,3", "10-14").
std::vector<int> IntList(const std::string& text);

}  // namespace art
