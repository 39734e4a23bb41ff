#pragma once
// The painters of the art set and what they share. A painter draws one cell
// (job) into a picture of the cell's size and says where its picture came
// from; the table of picks (cells/ArtPicks.txt) names the painter of every
// run of cells and the tiles it draws with.

#include <string>
#include <vector>

#include "art/ArtSet.h"

namespace art {

// --- the painters, by the name the table gives them -------------------------------
// Maps and towns (PaintTerrain.cpp).
Source PaintWorldTile(ArtSet& a, const CellJob& job, Image& out);
Source PaintDungeonTile(ArtSet& a, const CellJob& job, Image& out);
Source PaintTownTile(ArtSet& a, const CellJob& job, Image& out);
Source PaintHouse(ArtSet& a, const CellJob& job, Image& out);
// The words (UTF-8) on the sign over a facility's door, by building kind: 0
// the inn, 1 the store, 2 the tavern, 3 the magic house, 4 the temple; the
// names the rooms show as their titles. Empty for another kind.
const char* FacilitySignText(int kind);
Source PaintColour(ArtSet& a, const CellJob& job, Image& out);
Source PaintMapMarker(ArtSet& a, const CellJob& job, Image& out);
// The battle field (PaintBattle.cpp).
Source PaintGridCell(ArtSet& a, const CellJob& job, Image& out);
Source PaintGridFloor(ArtSet& a, const CellJob& job, Image& out);
Source PaintBattleDigits(ArtSet& a, const CellJob& job, Image& out);
Source PaintBackdrop(ArtSet& a, const CellJob& job, Image& out);
Source PaintObstacle(ArtSet& a, const CellJob& job, Image& out);
Source PaintEffect(ArtSet& a, const CellJob& job, Image& out);
Source PaintChest(ArtSet& a, const CellJob& job, Image& out);
// The table's chest ("chest"): special (gold) or of wood, its lid raised by
// `open` (0 shut, 1 open), its inside lit by `light` (0 dark, 1 bright), with
// gold inside when `gold`; empty when the table has no chest.
Image ChestPicture(ArtSet& a, bool special, double open, double light, bool gold);
// Characters and monsters (PaintFigures.cpp).
Source PaintFigure(ArtSet& a, const CellJob& job, Image& out);
Source PaintShadow(ArtSet& a, const CellJob& job, Image& out);
Source PaintPortrait(ArtSet& a, const CellJob& job, Image& out);
Source PaintKindPicture(ArtSet& a, const CellJob& job, Image& out);
Source PaintKeeper(ArtSet& a, const CellJob& job, Image& out);
// Windows, buttons, icons and screens (PaintInterface.cpp).
Source PaintWindowPanel(ArtSet& a, const CellJob& job, Image& out);
Source PaintWindowTail(ArtSet& a, const CellJob& job, Image& out);
Source PaintMenuButton(ArtSet& a, const CellJob& job, Image& out);
Source PaintSubButton(ArtSet& a, const CellJob& job, Image& out);
Source PaintBadge(ArtSet& a, const CellJob& job, Image& out);
Source PaintIcon(ArtSet& a, const CellJob& job, Image& out);
Source PaintArrow(ArtSet& a, const CellJob& job, Image& out);
Source PaintCursor(ArtSet& a, const CellJob& job, Image& out);
Source PaintLabel(ArtSet& a, const CellJob& job, Image& out);
Source PaintFlash(ArtSet& a, const CellJob& job, Image& out);
Source PaintScreen(ArtSet& a, const CellJob& job, Image& out);
Source PaintPanel(ArtSet& a, const CellJob& job, Image& out);
Source PaintGauge(ArtSet& a, const CellJob& job, Image& out);

// --- shared helpers ----------------------------------------------------------------
// The run's attribute, or the fallback.
std::string Arg(const CellJob& job, const std::string& key, const std::string& fallback = "");
int ArgInt(const CellJob& job, const std::string& key, int fallback);
// The attribute's comma-separated words; empty when the run has none.
std::vector<std::string> ArgList(const CellJob& job, const std::string& key);
// The colour of an attribute "r,g,b" (or "r,g,b,a").
Rgba ArgColour(const CellJob& job, const std::string& key, Rgba fallback);
Rgba ParseColour(const std::string& text, Rgba fallback);

// Fills the rectangle with copies of the pick's picture i, each scaled to
// size x size pixels.
bool TileWith(ArtSet& a, Image& out, Rect r, const std::string& pick, int i, int size, const Look& look = {});
// Draws the picture's visible part scaled by `scale` (whole factors stay
// sharp) with its bottom centre at (x, y).
void StandAt(Image& out, const Image& picture, double x, double y, double scale, const Look& look = {});
// The scale (whole when it fits) at which the picture's visible part fits
// into w x h, at most `most`.
double FitScale(const Image& picture, int w, int h, double most);
// A polygon filled with a tiled picture (the tile at `size` pixels) and
// multiplied by a colour.
void TexturedPolygon(Image& out, const std::vector<Point>& points, const Image& tile, int size, Rgba multiply);
// The multiply colour of a part of the day: 0 day, 1 evening, 2 night, 3 late night.
Rgba DayTint(int part);

// Common text looks.
TextStyle KeyTextStyle(int height);
TextStyle LabelTextStyle(int height);

}  // namespace art
