#include "camp/tactics/TacticsScreen.h"

#include <cstring>

#include "world/notes/MapNotes.h"
#include "camp/info/InformationCheck.h"
#include "camp/pages/OptionPick.h"
#include "camp/screen/CampTitle.h"
#include "camp/screen/CampWords.h"
#include "camp/tactics/Formation.h"
#include "camp/talk/Conversation.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/SpriteHandle.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/common/KeyString.h"
#include "ui/menu/MenuCells.h"
#include "ui/menu/RowDrawers.h"
#include "world/lists/ItemLists.h"
#include "world/state/Party.h"

namespace {

constexpr const char* TitleText = IsDeluxe ? "作戦" : "隊形";
constexpr const char* TacticsShownKeys = IsDeluxe ? "12349" : "129";
constexpr int OrderColumnX = 650;
constexpr int OrderPriority = 5000;

int ChooseTacticsMenu() {
  RowPos rows[MenuRowCount];
  MenuColumnRows(rows, 450, 122);
  const char* const texts[MenuRowCount] = {"", "戦闘隊形", "パーティー順", "会話", "情報確認", "", "", "", "", "戻る"};
  char keys[KeyStringCapacity];
  TacticsMenuKeys(keys);
  return PickOption(TacticsShownKeys, keys, rows, texts);
}

}  // namespace

void TacticsMenuKeys(char* keys) {
  keys[0] = '\0';
  const int members = PartyCount();
  KeyStringAdd(keys, TacticsFormation, KeyStringCapacity);
  if (members > 2) KeyStringAdd(keys, TacticsPartyOrder, KeyStringCapacity);
  if constexpr (HasMapNotes) {
    if (members > 1) KeyStringAdd(keys, TacticsConversation, KeyStringCapacity);
    if (!g_MapNotes.notes.empty()) KeyStringAdd(keys, TacticsInformation, KeyStringCapacity);
  }
  KeyStringAdd(keys, 9, KeyStringCapacity);
}

void PartyOrderPage() {
  const int members = PartyCount();
  if (members <= 2) return;
  RowPos rows[MenuRowCount];
  MenuColumnRows(rows, 450, 122);
  char names[MenuRowCount][NameRowBytes] = {};
  PartyNameRows(names, nullptr);
  const char* texts[MenuRowCount] = {"", names[1], names[2], names[3], names[4], names[5], "", "", "", "戻る"};
  char shown[KeyStringCapacity] = {};
  char keys[KeyStringCapacity] = {};
  for (int s = 0; s < PartySlotCount; ++s) {
    if (!IsPartySlotUsed(s)) continue;
    KeyStringAdd(shown, s + 1, KeyStringCapacity);
    if (s > 0) KeyStringAdd(keys, s + 1, KeyStringCapacity);
  }
  KeyStringAdd(shown, 9, KeyStringCapacity);
  KeyStringAdd(keys, 9, KeyStringCapacity);
  // The new order, the hero first.
  int order[PartySlotCount] = {PartyMember(0)};
  int picked = 1;
  SpriteHandle* column[PartySlotCount] = {};
  auto showRow = [&](int row, const char* name) {
    if (column[row] == nullptr) CreateSprite(&column[row]);
    SetSpriteTextAt(column[row], RowFont, name, static_cast<int>(std::strlen(name)), OrderColumnX,
                    122 + 32 * row + 6);
    SetSpritePriority(column[row], OrderPriority);
  };
  showRow(0, names[1]);
  CaptionWindow(PartyOrderCaption, 0, 0);
  bool cancelled = false;
  while (picked < members) {
    const int m = PickOption(shown, keys, rows, texts);
    if (m == 9) {
      cancelled = true;
      break;
    }
    KeyStringRemove(keys, m, KeyStringCapacity);
    order[picked] = PartyMember(m - 1);
    showRow(picked, names[m]);
    ++picked;
  }
  if (!cancelled)
    for (int s = 1; s < members; ++s) SetPartySlot(s, order[s]);
  CloseCaptionWindow();
  for (SpriteHandle*& s : column) DestroySprite(&s);
}

void TacticsTask(std::uintptr_t) {
  SetCampTitle(CampTitleCell, TitleText);
  SubScreenState = TacticsMenu;
  SubScreenInnerState = 0;
  for (bool running = true; running;) {
    switch (SubScreenState) {
      case TacticsMenu: SubScreenState = ChooseTacticsMenu(); break;
      case TacticsFormation: FormationPage(); break;
      case TacticsPartyOrder:
        PartyOrderPage();
        SubScreenState = TacticsMenu;
        break;
      case TacticsConversation:
        if constexpr (HasMapNotes) ConversationPage();
        SubScreenState = TacticsMenu;
        break;
      case TacticsInformation:
        if constexpr (HasMapNotes) InformationCheck();
        SubScreenState = TacticsMenu;
        break;
      default: running = false; break;
    }
    SubScreenInnerState = 0;
  }
  if (CampTitleSprite != nullptr) ClearSpriteText(CampTitleSprite);
}

int StartTacticsScreen(ScreenTaskBlock* block) {
  if (block == nullptr) return 0;
  return StartScreenTask(TacticsTask, block);
}
