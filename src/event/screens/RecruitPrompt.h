#pragma once
// "仲間に加えますか？": asks whether a scene member joins. With a full party
// the dismissal screen makes room first; cancelling it asks again.

struct ScriptMessageBlock;

// 1 when the member may join (a dismissed member's two result words go to
// out1 and out2 when both are given), 0 when the player said no.
int RecruitPrompt(int sceneType, int mapScene, int low, const ScriptMessageBlock* block, int* out1, int* out2);
