/*
 * Builds the member menu from the party's slots. Empty slots still get a row, only hidden, and
 * names are copied into the rows, so the local buffer need not outlive the call.
 */
#include "ui/menu/PartyMemberMenu.h"

#include "ui/menu/MenuLayout.h"
#include "world/lists/ItemLists.h"
#include "world/state/Party.h"

MenuTable PartyMemberMenu(const char* backText, int memberX, int backX) {
  char names[MenuRowCount][NameRowBytes] = {};
  PartyNameRows(names, nullptr);
  MenuTable menu;
  for (int s = 0; s < PartySlotCount; ++s)
    menu.Add({.key = s + 1,
              .pos = {memberX, MemberRowTopY + MemberRowStep * s},
              .text = names[s + 1],
              .shown = IsPartySlotUsed(s) != 0});
  menu.Add({.key = 9, .pos = {backX, ListBackY}, .text = backText});
  return menu;
}
