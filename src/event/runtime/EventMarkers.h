#pragma once
// The quests' markers on the field (marker list A): a page met on a marked
// cell shows its person there while the party is in the marker's place and
// the page's condition holds.

// Shows or hides the markers of the slot's current page and, when it has a
// second script, the previous page.
void RefreshEventMarkers(int slot);
void HideEventMarkers(int slot);
// The marker unit of a page met on its marker: a new unit of the first
// entry's template, or the stored unit it refers to.
void SetUpMarkerUnit(int slot);
