#pragma once
// The defend order: each turn a defending unit rallies its pack, withdraws,
// stands by or steps aside from an enemy next to it.

void RunDefendCommand(int k);

// The pack: units of k's own five slots (only slot 0 for other kinds) whose
// type number is one of k's two pack ids. Returns how many (at most five).
int CollectPack(int k, int* out);
int IsPackMember(int k, int i);
// The first pack member of k's own slots after slot `after` (-1 starts at
// the first), in slot order; -1 when there is none.
int NextPackMember(int k, int after);
int IsPackLeader(int k);
// Every pack member attacks k's target (chosen when k has none); 0 when the
// pack is empty.
int RallyPack(int k);
int PickPackMemberToEmpower(int k, int* outMember);
// Raises the member by up to the level gap; the damage it had taken stays.
void EmpowerPackMember(int k, int member);
int DecideWithdrawal(int k);
int DecideToWait(int k);
// 1 when a unit that no roll ever calls out of the defend order (one added
// in battle on the opposing side) has stepped aside from its target so often
// in one stretch of defence without losing HP that the chase would never
// end: it then stands by, and by the stand-by rules mostly turns to attack.
int IsStuckDefending(int k);
// Steps away from the target next to it; 1 when it moved.
int SideStepFromEnemy(int k);

// Steps aside without a loss of HP after which such a unit stands by.
inline constexpr int SideStepsBeforeStandBy = 100;
