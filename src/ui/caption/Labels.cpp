/*
 * Draws text panels on sprites the caller keeps, and lets a random party member speak a line. Both
 * panel sizes share one routine that reuses an existing sprite, so a repeated call moves and
 * rewrites the label. A spoken line is expanded in the member's style, copied, and handed to the
 * message window.
 */
#include "ui/caption/Labels.h"

#include <cstring>
#include <string>

#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "engine/text/TextStore.h"
#include "ui/SpeechStyle.h"
#include "ui/message/MessageWindow.h"
#include "world/lists/ListPages.h"

namespace {

void ShowLabel(SpriteHandle** slot, int cell, int lineBytes, int x, int y, const char* text) {
  if (slot == nullptr) return;
  if (*slot == nullptr && !CreateSprite(slot)) return;
  PlaceSprite(*slot, EditionCell(cell), x, y, LabelPriority);
  const std::size_t length = text != nullptr ? std::strlen(text) : 0;
  if (length == 0) {
    ClearSpriteText(*slot);
    return;
  }
  char* wrapped = new char[length + 1];
  std::memcpy(wrapped, text, length + 1);
  // WrapText gets the pointer's address, so the length is measured again afterwards and the buffer
  // is freed through that same pointer.
  WrapText(&wrapped, lineBytes);
  SetSpriteTextAt(*slot, 0, wrapped, static_cast<int>(std::strlen(wrapped)), x + 16, y + 16);
  delete[] wrapped;
}

}  // namespace

void ShowLabelSprite(SpriteHandle** slot, int x, int y, const char* text) {
  ShowLabel(slot, LabelCell, LabelLineBytes, x, y, text);
}

void ShowLabelSpriteLarge(SpriteHandle** slot, int x, int y, const char* text) {
  ShowLabel(slot, LabelLargeCell, LabelLargeLineBytes, x, y, text);
}

void MemberSaysLine(const char* line) {
  const int slot = RandomSpeakingMember();
  if (slot < 0 || line == nullptr) return;
  const char* expanded = ExpandSpeechForMember(slot, line);
  if (expanded == nullptr) return;
  // The expansion is kept by the speech module until the next one: the
  // window copies it before anything else can expand a line.
  const std::string text = expanded;
  FreeSpeechText();
  ShowMessageWait(0, slot, text.c_str());
}

// ② is placeholder slot 2, filled with the speaker's style word. The nine two-byte characters make
// 18 bytes, and the expansion needs an even length.
void SayNotEnoughMoney() { MemberSaysLine("お金が足りない②！"); }
