#pragma once
// The special quests' scenes: the sage's offer, the sword companion's
// departure and reunion, the spirits, the reaper, the dragon king, the fairy
// court and the fairies' hero coming back. Each runs inside the caller's task.

void RunSpecialOffer();
void RunSwordDeparture();
// In the meeting town's tavern (its menu's "2"); 1 when he waited there.
// A member dismissed to make room for him: its character and former party
// slot (else -1 both), for the tavern's figures.
int RunSwordReunion(int town, int* dismissed = nullptr, int* dismissedSlot = nullptr);
void RunSpiritScene();
// Over the battle in which the bearer fell; the smoke rises over his panel
// (his party slot).
void RunReaperScene(int partySlot);
void RunDragonScene();
void RunFairyCourt();
void RunFairyReturn();
