#pragma once
// A page that says "as the page that leads here" (place kind 7, scene kind
// 18, a relative level code) takes those from the pages before it: a page
// leads to another when a result of its first script (\yn, \bt, \pt, \ev)
// names it. The chain runs back to page 1 and is then walked forward.

struct EventRecord;

struct ResolvedPage {
  int PlaceKind = 0;
  int Scene = 0;
  int Level = 0;
  int Dungeon = -1;
  int Block = -1;
};

// 1 when a result argument of a line of `firstScript` is page `page`.
int ScriptLeadsTo(const char* firstScript, int page);
// The page of `record` that leads to `page` (other than it and not in
// `taken`, a bit per page), 0 when none.
int PageLeadingTo(const EventRecord& record, int page, unsigned taken);
// Resolves page `page` (1-16) of the quest in `slot`; 0 when there is no such page.
int ResolvePage(int slot, int page, ResolvedPage* out);
