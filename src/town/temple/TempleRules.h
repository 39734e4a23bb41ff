#pragma once
// The temple's rules outside its screens: the compass words, the places the
// priest (and the standard fortune teller) point the party to, the welcome
// and the blessing, the unsealing dialogues and the guidance.

#include <string>
#include <vector>

// The compass word index (0-15) of cell (x, y) seen from town `town`'s
// world cell (a town outside the scenario counts as cell 0, 0).
int DirectionFromTown(int town, int x, int y);
// "東", "東南東", ... "西北西"; "" outside 0-15.
const char* CompassWord(int index);

// A place's look: 0 in the open, 2 hidden by terrain 34, 3 hidden otherwise.
int PlaceLook(int lookFlag, int lookTerrain);

// The place the party is pointed to next; 0 when there is none. Near: the
// deluxe edition counts a place as near when both its column and row differ
// by less than 10 from the current town's; the standard edition only when it
// stands on the current town's own cell.
struct PlaceHint {
  int index = -1;
  int far = 1;
  int look = 0;
};
int TownPlaceHint(PlaceHint* out);
int DungeonPlaceHint(PlaceHint* out);

// The town at index town count - 2 is one of the hidden towns (types 3-6).
int HasSpecialTown();

// Talk: the welcome by what the priest can do (a sealed scroll among the
// belongings, PartyHasSealedScroll; a member under the curse of status 128,
// PartyHasPetrifiedMember).
const char* TempleWelcomeText(int sealedScroll, int cursed);
// Lifts the curses (members a quest page holds keep theirs) and unseals the
// scrolls as the welcome promised.
void TempleBlessing(int sealedScroll, int cursed);

// One text of an unsealing dialogue.
struct DialogueLine {
  std::string text;  // markers replaced
  bool priest;       // shown with the priest's picture
};
// The dialogue of the route whose flag is set first (flag 51 when none).
std::vector<DialogueLine> UnsealDialogue();

// Information: the first guidance rule (1-6) that speaks, with its text, and
// what telling it changes in the header's temple words and the trip state;
// rule 0 and no text when nothing is said (and always in the standard
// edition, whose temple gives no guidance).
struct Guidance {
  int rule = 0;
  std::string text;
};
Guidance TempleGuidance();
