#pragma once
// The fall of a unit: its message, sound, pose and effect, the comrades'
// morale, the leader's blame, the kind recorded as defeated, the pack's
// retreat, the bubble closed, the bookkeeping and a comrade's mourning.

void DefeatUnit(int k, int messageFlag);
// Comrades of k's side gain (brave) or lose 10 morale.
void MoraleOnComradeFall(int k);
// Party slots 1-4 like character 0 5 less when a party unit falls.
void LeaderBlameOnFall(int k);
// Every other present, active party slot's character likes k's 2 less.
void LowerRelationsToward(int k);
