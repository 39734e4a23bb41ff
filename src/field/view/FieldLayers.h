#pragma once
// The view's sprite layers (inside the view): the world, town and dungeon
// layers with the party figure, made once when the view task starts.

// A step's glide: the layer and the party figure stand `left` pixels times
// their vector (in cells) away from their places; 0 when no glide runs.
struct FieldGlide {
  int layerX = 0, layerY = 0;
  int figureX = 0, figureY = 0;
  int left = 0;
};

void MakeFieldSprites();
void FreeFieldSprites();
// Draws the layer (LayerWorld, LayerTown, LayerDungeon) from the current
// window, with the party figure, displaced by the glide.
void RefreshFieldLayer(int layer, const FieldGlide& glide);
void HideFieldLayer(int layer);
void HidePartyFigure();
// Destroys the marker lists' sprites; the entries stay.
void FreeMarkerSprites();
