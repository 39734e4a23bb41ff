/*
 * Draws a letter as up to four sprites, the paper and three texts, held in file-wide handles, so
 * one letter is shown at a time. ShowReceivedLetter puts a small waiting loop around this: it
 * shows the letter, waits for the close option, takes the option rows away, marks the letter and
 * tells the quests.
 */
#include "event/screens/LetterView.h"

#include "engine/text/FontTable.h"
#include "event/story/SageQuests.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "engine/common/TaskScheduler.h"
#include "engine/common/WorkingState.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "engine/text/LineBreaks.h"
#include "ui/menu/MenuTable.h"
#include "ui/common/Cp932Text.h"
#include "ui/menu/ChooseFamily.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/MenuTypes.h"
#include "ui/menu/RowDrawers.h"
#include "world/letters/Letters.h"
#include "world/records/LetterRecord.h"

namespace {

constexpr const char* CloseKeys = "9";
constexpr int PickClose = 9;

SpriteHandle* g_paper = nullptr;
SpriteHandle* g_texts[3] = {};

void PutLetterText(SpriteHandle*& sprite, const std::string& text, int x, int y) {
  // An empty text or a failed CreateSprite just leaves that text off the paper.
  if (text.empty() || !CreateSprite(&sprite)) return;
  SetSpritePriority(sprite, LetterTextPriority);
  SetSpriteTextAt(sprite, FontOnPaper, text.data(), static_cast<int>(text.size()), x, y);
}

}  // namespace

std::string WrapLetterText(const char* text, std::size_t fieldSize, std::size_t lineBytes) {
  return WrapOnCharacters(FieldText(text, fieldSize), lineBytes);
}

void ShowLetterEntries(std::int32_t serial) {
  // The former letter is taken down first, so its handles are not overwritten while in use; an
  // unknown serial therefore leaves no paper at all.
  HideLetterEntries();
  const char* addressee = GetLetterAddressee(serial);
  if (addressee == nullptr) return;
  if (CreateSprite(&g_paper))
    PlaceSprite(g_paper, EditionCell(LetterPaperCell), LetterPaperX, LetterPaperY, LetterPaperPriority);
  const std::string to = std::string(FieldText(addressee, LetterNameSize)) +
                         std::string(FieldText(GetLetterHonorific(serial), LetterHonorificSize)) + "へ";
  PutLetterText(g_texts[0], to, LetterAddresseeX, LetterAddresseeY);
  PutLetterText(g_texts[1], WrapLetterText(GetLetterBody(serial), LetterBodySize, LetterLineBytes), LetterBodyX,
                LetterBodyY);
  const std::string sender(FieldText(GetLetterSenderName(serial), LetterNameSize));
  if (!sender.empty()) {
    char line[64];
    // The name is right-aligned in 18 bytes: an 8-byte name gets 10 spaces before it.
    std::snprintf(line, sizeof line, "%18sより", sender.c_str());
    PutLetterText(g_texts[2], line, LetterSenderX, LetterSenderY);
  }
}

void HideLetterEntries() {
  DestroySprite(&g_paper);
  for (SpriteHandle*& text : g_texts) DestroySprite(&text);
}

void ShowReceivedLetter(std::int32_t serial) {
  // The paper goes with the reading, however the task reading it ends.
  ScopeExit hidePaper([] { HideLetterEntries(); });
  ShowLetterEntries(serial);
  const MenuTable menu{{.key = PickClose, .pos = {536, 410}, .text = "閉じる"}};
  const RowPos* rows = menu.Positions();
  const char* const* texts = menu.Texts();
  DrawOptionMenuTexts(CloseKeys, rows, texts, LetterOptionPriority);
  for (;;) {
    const int hovered = ChooseOption(CloseKeys, rows, texts, nullptr);
    if (MapKeyToOption(CloseKeys, hovered, 0) == PickClose) break;
    // The input is looked at once a frame; without this wait the loop would never give up its
    // turn.
    WaitFrames(1);
  }
  ClearOptionRows();
  CloseMenuWindow();
  // A value other than 0 is already a mark of its own and is kept.
  if (GetSentLetterField(serial) == 0) SetSentLetterField(serial, 1);
  // Told last, with the option window closed and the letter marked; the paper is still up and goes
  // when the function returns.
  QuestLetterRead(serial);
}
