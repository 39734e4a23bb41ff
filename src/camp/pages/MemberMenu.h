#pragma once
// The member menus of the camp screens: a caption, the names of the party's
// members in rows (members not offered shown without a frame), a cancel row,
// and the party panels under the screen as a second way to pick.

#include "ui/menu/PartyMemberMenu.h"

// offered: the members (digits 1-5) that can be picked; "9" is always added.
// marked: a member (1-5) marked on its panel, 0 none. Returns the member
// picked (1-5) or 9. The caption (null: none) and the rows are removed at
// the end.
// rowZero: the text of an option 0 at (450, 378) (null: none), offered
// when "0" is in offered.
// rowX: the x of the member rows (the cancel row stays at 450).
int ChooseMember(const char* caption, const char* offered, const char* cancelText, int marked,
                 const char* rowZero = nullptr, int rowX = MemberRowX);
// A member whose step it is (the one who equips or uses) picked on its
// party panel instead of a row: MemberSwitchBase + the member.
inline constexpr int MemberSwitchBase = 100;
// As ChooseMember, with the rows picking and the panels switching: `marked`
// (1-5) is marked on its panel as the member whose step it is, and a click
// on the panel of another member of `switchable` returns MemberSwitchBase +
// that member.
int ChooseMemberOrSwitch(const char* caption, const char* offered, const char* cancelText, int marked,
                         const char* switchable);
// The digits of the occupied party slots.
void OccupiedMemberKeys(char* keys);
