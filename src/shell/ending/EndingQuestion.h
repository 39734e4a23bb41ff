#pragma once
// The ending's two-button question: "はい" and "いいえ", chosen by the mouse
// or by keypad 1 / J and keypad 2 / K (the top-row digits are not used). The
// standard edition reads the keys only while the mouse is over neither
// button.

#include <cstdint>

inline constexpr int QuestionNone = 0;
inline constexpr int QuestionYes = 1;
inline constexpr int QuestionNo = 2;

inline constexpr int QuestionYesCell = 2869, QuestionYesLitCell = 2891;
inline constexpr int QuestionNoCell = 2870, QuestionNoLitCell = 2892;

struct QuestionInput {
  int mouseX = -1, mouseY = -1;
  bool click = false;  // left button let go this frame
  bool yesHeld = false, noHeld = false;
  bool yesTriggered = false, noTriggered = false;
};

struct QuestionFrame {
  int highlight = QuestionNone;  // the button drawn highlighted
  int choice = QuestionNone;     // the button chosen this frame
};

// One frame of the question; `keysOverButtons`: the keys are read while the
// mouse is over a button too (deluxe edition).
QuestionFrame DecideQuestion(const QuestionInput& input, bool keysOverButtons);
// The input device's state this frame.
QuestionInput ReadQuestionInput();

// Shows the two buttons and runs the question while EndingState is `state`:
// QuestionYes or QuestionNo, with the choice's effect played; QuestionNone
// when the state moved on. The buttons are removed either way.
int AskEndingQuestion(int state);
