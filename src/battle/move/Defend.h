#pragma once
// The defend order: each turn a defending unit rallies its pack, withdraws,
// stands by or steps aside from an enemy next to it.

void RunDefendCommand(int k);

// The pack: units of k's own five slots (only slot 0 for other kinds) whose
// type number is one of k's two pack ids. Returns how many (at most five).
int CollectPack(int k, int* out);
int IsPackMember(int k, int i);
int IsPackLeader(int k);
// Every pack member attacks k's target (chosen when k has none); 0 when the
// pack is empty.
int RallyPack(int k);
int PickPackMemberToEmpower(int k, int* outMember);
// Raises the member by up to the level gap; the damage it had taken stays.
void EmpowerPackMember(int k, int member);
int DecideWithdrawal(int k);
int DecideToWait(int k);
void SideStepFromEnemy(int k);
