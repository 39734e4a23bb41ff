#pragma once
// The special quests' scenes: the sage's offer, the sword companion's
// departure and reunion, the spirits, the reaper, the dragon king, the fairy
// court and the fairies' hero coming back. Each runs inside the caller's task.

void RunSpecialOffer();
void RunSwordDeparture();
// In the meeting town's tavern; 1 when he waited there.
int RunSwordReunion(int town);
void RunSpiritScene();
void RunReaperScene();
void RunDragonScene();
void RunFairyCourt();
void RunFairyReturn();
