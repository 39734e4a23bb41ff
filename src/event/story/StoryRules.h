#pragma once
// The decisions of the fixed story scenes, apart from their staging: what
// the castle gate does, who the final dialogue's child accuses and how the
// adversary answers, and the riddle statue's months.

// What the castle gate shows for the situation s and case c.
enum class GateScene { EmptyGate, Guard, Audience };
struct GateOutcome {
  GateScene scene;
  const char* guardLine;  // the guard's line, null unless scene is Guard
  int wayOn;              // 1 when the way into the castle is open
};
// townType: the current town's type; queenOrder: the reigning parent's
// sub-state is 7 or 8.
GateOutcome CastleGate(int s, int c, int townType, int queenOrder);

// The reigning parent: character 3 while character 6's record is empty.
int ReigningParent();
// The royal child (4 or 5) travelling with the party for the final
// dialogue, or -1.
int FinalDialogueChild();
// Situations of the child's accusation (1-11) and the adversary's reply (1-13).
int FinalSituationChild(int child);
int FinalSituationReply(int child);

// The riddle's eight months from the double month of this year, stepping by
// two; false when the calendar has fewer than three months.
bool RiddleMonths(int months[8]);
// The four distinct question positions after the first (3-6) in draw order.
void RiddlePositions(int out[4]);
// A proposal for "the month after months[p]": the true next (answer yes) or
// a month that is neither the next nor the one after it.
int RiddleProposal(const int months[8], int p, int* trueAnswer);
