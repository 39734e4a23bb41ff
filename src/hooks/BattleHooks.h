#pragma once
// What the movement and defeat rules use of battle parts not built yet: the
// message queue, the party remarks, the AI turn, morale and the removal of
// a unit from the battle. Each stands in until its part lands and takes the
// name over (remove the stand-in then).

// Message kind 8: the unit is gone (flag set) or died.
void PostGoneMessage(int unit, int flag);
// Party remarks: a unit turns to withdraw; a comrade swears revenge or grieves.
void RemarkWithdraw(int unit);
void RemarkAvenge(int speaker, int fallen);
void RemarkGrief(int speaker, int fallen);
// One turn of a unit acting on its own (attack choice and execution).
void RunAiTurn(int k);
// morale := clamp(morale + d, 10, 200).
void AdjustMorale(int k, int d);
// AddLeftField, then RemoveUnitFromBattle.
void UnitLeavesField(int k);
// present := 0 and off the present-slot lists.
void ClearUnitPresence(int k);
// Every reference to k cleared, its cell freed, its lists emptied, its
// timeline slot zeroed.
void RemoveUnitFromBattle(int k);
