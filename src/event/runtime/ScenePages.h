#pragma once
// The people of a page's scene: built from the page's unit entries before
// its first script, from the group the previous page left before its second
// script, and kept when the page is left (the group for a second script,
// units that later pages refer to).

struct EventPageHead;
struct EventSceneMember;

extern EventSceneMember g_SceneGroup[];

// The current page's group; the quest's followers leave the follower list.
void BuildFirstScriptGroup(int slot);
// The previous page's group as its first script left it.
void BuildSecondScriptGroup(int slot);
// Builds the group and runs the script (which: 1 first, 2 second);
// `continuing` when a map scene goes on from the previous page. Answers the
// next page, 0 or -1.
int RunEventPageScript(int slot, int which, int continuing);
// What the page `leftPage` leaves behind of its scene group.
void KeepLeftPageUnits(int slot, int leftPage, const EventPageHead& left);
