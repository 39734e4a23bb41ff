#pragma once
// The pose operations of the battle's units: each sets the figure's pose and
// the attack and casting poses hold it for their time.

void ShowAttackPose(int k, int n);
void ShowCastPose(int k, int n);
void ShowDownPose(int k);
void ShowBoundPose(int k);
void ShowParalysedPose(int k);
void ShowFacingPose(int k, int direction);
