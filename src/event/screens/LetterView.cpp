#include "event/screens/LetterView.h"

#include "engine/text/FontTable.h"
#include "event/story/SageQuests.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "engine/common/TaskScheduler.h"
#include "engine/display/SpriteHandle.h"
#include "ui/common/Cp932Text.h"
#include "ui/menu/ChooseFamily.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/MenuTypes.h"
#include "ui/menu/RowDrawers.h"
#include "world/letters/Letters.h"

namespace {

constexpr const char* CloseKeys = "9";
constexpr int PickClose = 9;

SpriteHandle* g_paper = nullptr;
SpriteHandle* g_texts[3] = {};

void PutLetterText(SpriteHandle*& sprite, const std::string& text, int x, int y) {
  if (text.empty() || !CreateSprite(&sprite)) return;
  SetSpritePriority(sprite, LetterPaperPriority + 1);
  SetSpriteTextAt(sprite, FontOnPaper, text.data(), static_cast<int>(text.size()), x, y);
}

}  // namespace

std::string WrapLetterText(const char* text) {
  const std::string_view in = FieldText(text);
  std::string out;
  std::size_t run = 0;
  for (std::size_t i = 0; i < in.size();) {
    if (in[i] == '\r' && i + 1 < in.size() && in[i + 1] == '\n') {
      out += "\r\n";
      run = 0;
      i += 2;
      continue;
    }
    const std::size_t n = Cp932CharLength(in, i);
    if (run + n > LetterWrapBytes) {
      out += "\r\n";
      run = 0;
    }
    out.append(in.substr(i, n));
    run += n;
    i += n;
  }
  return out;
}

void ShowLetterEntries(std::int32_t serial) {
  HideLetterEntries();
  const char* addressee = GetLetterAddressee(serial);
  if (addressee == nullptr) return;
  if (CreateSprite(&g_paper)) PlaceSprite(g_paper, LetterPaperCell, LetterPaperX, LetterPaperY, LetterPaperPriority);
  char line[96];
  std::snprintf(line, sizeof line, "%s%sへ", addressee, GetLetterHonorific(serial));
  PutLetterText(g_texts[0], line, LetterAddresseeX, LetterAddresseeY);
  PutLetterText(g_texts[1], WrapLetterText(GetLetterBody(serial)), LetterBodyX, LetterBodyY);
  const char* sender = GetLetterSenderName(serial);
  if (sender != nullptr && sender[0] != '\0') {
    std::snprintf(line, sizeof line, "%18sより", sender);
    PutLetterText(g_texts[2], line, LetterSenderX, LetterSenderY);
  }
}

void HideLetterEntries() {
  DestroySprite(&g_paper);
  for (SpriteHandle*& text : g_texts) DestroySprite(&text);
}

void ShowReceivedLetter(std::int32_t serial) {
  ShowLetterEntries(serial);
  const RowPos rows[MenuRowCount] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1},
                                     {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {536, 410}};
  static const char* const texts[MenuRowCount] = {"", "", "", "", "", "", "", "", "", "閉じる"};
  DrawOptionMenu(CloseKeys, "", rows, texts);
  for (;;) {
    const int hovered = ChooseOption(CloseKeys, rows, texts, nullptr);
    if (MapKeyToOption(CloseKeys, hovered, 0) == PickClose) break;
    WaitFrames(1);
  }
  ClearOptionRows();
  CloseMenuWindow();
  if (GetSentLetterField(serial) == 0) SetSentLetterField(serial, 1);
  QuestLetterRead(serial);
  HideLetterEntries();
}
