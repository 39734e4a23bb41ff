#pragma once
// Short lines party members say in the message window during a battle:
// advice on a monster's weakness or resistance, encouragement, fear or
// confidence at the opening when the opponents are stronger, the special
// companion's chant, and the answers to orders. A member speaks at its
// position in the party list (PresentSlotLists); a line whose speaker is not
// in the list is skipped. Each waits until its window has closed.

// Shows the line for the member at list position 0-4 and waits until the
// window is gone: 40 frames, or until the player closes it when the battle
// message speed is 0. Nothing is shown for a null text.
void ShowPartyLine(const char* text, int position);

// The advice line of a code (weakness code - 1, or resistance code - 1 + 16),
// with its markers unexpanded; null for a code without one.
const char* AdviceLine(int code);
// The list position of battle slot k, or -1 when it is not in the list.
int AdviceListPosition(int k);

// The advice line of the code, ▲ replaced by the monster's name, in the
// speaker's (battle slot) style.
void SayAdvice(int k, int code, const char* monsterName);
void SayEncouragement(int k);
// With 40 %: a frightened (morale at most 50, +46 bit 1 clear) or confident
// (morale at least 150, bit 1 set) member drawn from the list speaks when
// the mean level of the group units in the timeline is above its own.
void SayOpeningFear();
void SayOpeningConfidence();
// The chant of the companion of monster type 249 (deluxe edition).
void SayChant(int k);

// The answers to orders: the member by its party slot, shown at the list
// position; a member whose speech byte is not 1 shows "×××××××".
void RemarkStayingBack(int partySlot, int position);
void RemarkNeedRest(int partySlot, int position);
void RemarkStillFighting(int partySlot, int position);
