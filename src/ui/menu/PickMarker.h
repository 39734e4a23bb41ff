#pragma once
// The HUD's pick marker, which the menus move over the party panels while a
// member is being picked, and the item the HUD focuses. The HUD (ui/hud)
// defines these; the menus only call them.

// Shows the marker in polygon style `style` on panel n (0-4 the bottom
// row's party slots, 5-9 the top row); hides it.
void ShowPickMarker(int style, int n);
void HidePickMarker();
// Drops the item the HUD focuses.
void ClearHudItemFocus();
