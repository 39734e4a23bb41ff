/*
 * Runs a two-button question inside a scheduler task. Each frame the input device is read into a
 * plain QuestionInput, DecideQuestion turns that into a highlight and a choice without touching
 * any global state, and AskEndingQuestion applies the result to the sprites. The loop ends on a
 * choice or when EndingState leaves the state it was asked for.
 */
#include "shell/ending/EndingQuestion.h"

#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "engine/input/InputDevice.h"
#include "engine/input/KeyCodes.h"
#include "engine/sound/SoundSystem.h"
#include "engine/text/FontTable.h"
#include "shell/ending/EndingScene.h"
#include "ui/MenuInput.h"

namespace {

// The answers' digits, read as every menu reads a digit (keypad, top row,
// letter pad).
constexpr int kYesDigit = 1, kNoDigit = 2;
// Lower priorities are drawn in front, so the text at 4999 lies over its button at 5000.
constexpr std::uint32_t kButtonPriority = 5000;
constexpr std::uint32_t kQuestionTextPriority = 4999;

struct QuestionButton {
  int cell, litCell;
  int x, y, textX, textY;
  int left, top, right, bottom;  // hit area, right and bottom inclusive
  const char* text;
};

constexpr QuestionButton kQuestionButtons[2] = {
    {QuestionYesCell, QuestionYesLitCell, 378, 490, 416, 496, 373, 490, 443, 518, "はい"},
    {QuestionNoCell, QuestionNoLitCell, 538, 490, 576, 496, 538, 490, 624, 518, "いいえ"},
};

// The hit area is separate from the drawing position: the first button is placed at x 378 but
// answers from 373 to 443.
bool Over(const QuestionButton& b, int x, int y) { return x >= b.left && x <= b.right && y >= b.top && y <= b.bottom; }

int Length(const char* text) {
  int n = 0;
  while (text[n] != '\0') ++n;
  return n;
}

}  // namespace

// A click is settled first and a key never replaces it, though a held key may move the highlight.
// With keysOverButtons, a click on yes while no is held gives choice yes and highlight no; without
// it, the early return ignores the keys.
QuestionFrame DecideQuestion(const QuestionInput& in, bool keysOverButtons) {
  QuestionFrame f;
  int over = QuestionNone;
  if (Over(kQuestionButtons[0], in.mouseX, in.mouseY)) over = QuestionYes;
  else if (Over(kQuestionButtons[1], in.mouseX, in.mouseY)) over = QuestionNo;
  f.highlight = over;
  if (over != QuestionNone && in.click) f.choice = over;
  if (over != QuestionNone && !keysOverButtons) return f;
  if (in.yesHeld) f.highlight = QuestionYes;
  else if (in.noHeld) f.highlight = QuestionNo;
  if (f.choice == QuestionNone) {
    if (in.yesTriggered) f.choice = QuestionYes;
    else if (in.noTriggered) f.choice = QuestionNo;
  }
  return f;
}

QuestionInput ReadQuestionInput() {
  QuestionInput in;
  in.mouseX = GetMouseX();
  in.mouseY = GetMouseY();
  in.click = KeyTriggered(LeftButton) != 0;
  in.yesHeld = NumberKeyHeld(kYesDigit) != 0;
  in.noHeld = NumberKeyHeld(kNoDigit) != 0;
  in.yesTriggered = NumberKeyTriggered(kYesDigit) != 0;
  in.noTriggered = NumberKeyTriggered(kNoDigit) != 0;
  return in;
}

int AskEndingQuestion(int state) {
  SpriteHandle* buttons[2] = {};
  SpriteHandle* texts[2] = {};
  // Removes the sprites on both ways out of the function, a choice or a changed state.
  struct Cleanup {
    SpriteHandle** b;
    SpriteHandle** t;
    ~Cleanup() {
      for (int i = 0; i < 2; ++i) {
        DestroySprite(&t[i]);
        DestroySprite(&b[i]);
      }
    }
  } cleanup{buttons, texts};
  for (int i = 0; i < 2; ++i) {
    const QuestionButton& b = kQuestionButtons[i];
    CreateSprite(&buttons[i]);
    PlaceSprite(buttons[i], EditionCell(b.cell), b.x, b.y, kButtonPriority);
    CreateSprite(&texts[i]);
    SetSpritePriority(texts[i], kQuestionTextPriority);
    SetSpriteTextAt(texts[i], FontWhite, b.text, Length(b.text), b.textX, b.textY);
  }
  int shown = QuestionNone;
  while (EndingState == state) {
    const QuestionFrame f = DecideQuestion(ReadQuestionInput(), IsDeluxe);
    // Cells are set only when the highlight changes. Button index 0 belongs to QuestionYes (1) and
    // index 1 to QuestionNo (2), hence i + 1.
    if (f.highlight != shown) {
      for (int i = 0; i < 2; ++i) {
        const QuestionButton& b = kQuestionButtons[i];
        SetSpriteCell(buttons[i], EditionCell(f.highlight == i + 1 ? b.litCell : b.cell));
      }
      shown = f.highlight;
    }
    if (f.choice != QuestionNone) {
      StartSound(EditionSoundId(EndingChoiceEffect));
      return f.choice;
    }
    WaitFrames(1);
  }
  return QuestionNone;
}
