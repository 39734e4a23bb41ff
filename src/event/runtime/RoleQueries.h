#pragma once
// The characters a running quest names in its lists (A: its status is the
// quest's, B: its items are, C: the character is held), and the finishers
// that give up every quest whose list holds a character.

// 1 when an active quest has `chara` in list A.
int IsCharaInEventListA(int chara);
// 1 when an active quest has `chara` in list B.
int IsValueHeldByEvent(int chara);
// Post "finish" to every active quest whose list C / A / B holds `chara`.
void FinishEventsHoldingChara(int chara);
void FinishEventsListingA(int chara);
void FinishEventsListingB(int chara);
