#pragma once
// The kit's sprites live in fixed global slots, made on first use and
// destroyed by the clear functions; one made by a task that is killed goes
// with it (engine/display/HeldSprite.h). Because the slots are global, one menu
// per set is on screen at a time: the option rows for the outer menu, the
// menu rows for a sub-menu beside it, or a set of the caller's own.

struct SpriteHandle;

struct MenuSpriteSlots {
  SpriteHandle* optionRows[10];   // the main row set of menus
  SpriteHandle* menuRows[10];     // a sub-menu shown beside the first
  SpriteHandle* mark;             // the marked row of the menu rows
  SpriteHandle* highlight;        // the chosen row of the option rows
  SpriteHandle* hover;            // hover frame and text; the pressed page button
  SpriteHandle* keyHints[5];      // keys 1 to 5 under the party panels
  SpriteHandle* memberKeyHint;    // the hovered member's key
  SpriteHandle* goldColumn[10];   // text beside the option rows
  SpriteHandle* figure;           // a member's cell on a formation grid
  SpriteHandle* previousPage;     // "-"
  SpriteHandle* nextPage;         // "+"
};
extern MenuSpriteSlots MenuSprites;

// The slot's sprite, made when it does not exist (null without a display).
SpriteHandle* EnsureMenuSprite(SpriteHandle*& slot);

// A row set of the caller's own (CreateOptionRowSet, DrawNumberedMenu),
// freed with FreeSpriteArray10.
struct MenuRowSet {
  SpriteHandle* rows[10];
};
