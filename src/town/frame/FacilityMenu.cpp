/*
 * Draws and reads the facilities' option menu and keeps the service room's keeper and speech
 * frame. The spoken line and the keeper's picture are held apart from the sprites, so the room can
 * be set aside and rebuilt from them. A room is opened first, then spoken in, and closing it
 * forgets the line.
 */
#include "town/frame/FacilityMenu.h"

#include <cstring>
#include <string>

#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "engine/text/TextStore.h"
#include "event/slots/EventSlotTask.h"
#include "town/frame/FacilityWindows.h"
#include "ui/menu/ChooseFamily.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/MenuTable.h"
#include "ui/menu/MenuWaits.h"
#include "ui/menu/RowDrawers.h"
#include "world/common/GameRandom.h"
#include "world/records/CharaRecord.h"
#include "world/state/Party.h"

namespace {
constexpr int kSpeechFrameX = 88;
constexpr int kSpeechFrameY = 256;
constexpr int kSpeechFramePriority = 3998;
constexpr int kKeeperX = 144;
constexpr int kKeeperY = 136;
constexpr int kKeeperPriority = 3999;
constexpr int kSpeechTextX = 104;
constexpr int kSpeechTextY = 272;
constexpr int kSpeechLineBytes = 20;

SpriteHandle* g_speechFrame = nullptr;
SpriteHandle* g_keeper = nullptr;
std::string g_speechLine;
// Kept as the picture id from before EditionCell, since MakeServiceRoomSprites translates it again
// when the room comes back.
int g_keeperCell = 0;
// Tells a room set aside from one never opened: the speech frame is missing in both cases.
bool g_roomAside = false;

void MakeServiceRoomSprites(int keeperPicture) {
  CreateSprite(&g_speechFrame);
  PlaceSprite(g_speechFrame, EditionCell(ServiceSpeechFrameCell), kSpeechFrameX, kSpeechFrameY, kSpeechFramePriority);
  CreateSprite(&g_keeper);
  PlaceSprite(g_keeper, EditionCell(keeperPicture), kKeeperX, kKeeperY, kKeeperPriority);
  g_keeperCell = keeperPicture;
}

void ShowSpeechLine() {
  // Without a frame the line is only stored. A line said while the room is aside therefore appears
  // when BringServiceRoomBack calls this again.
  if (g_speechFrame == nullptr) return;
  ClearSpriteText(g_speechFrame);
  if (!g_speechLine.empty())
    SetSpriteTextAt(g_speechFrame, 0, g_speechLine.data(), static_cast<int>(g_speechLine.size()), kSpeechTextX,
                    kSpeechTextY);
}
}  // namespace

// Rows are drawn from Shown(), but a choice is accepted only from Keys(), so a row drawn as
// disabled cannot end the loop.
int ReadFacilityMenu(const MenuTable& menu) {
  // A row that cannot be chosen now is drawn without its key.
  DrawOptionMenu(menu.Shown(), menu.Disabled(), menu.Positions(), menu.Texts());
  const char* keys = menu.Keys();
  for (;;) {
    const int hovered = ChooseOption(keys, menu.Positions(), menu.Texts(), nullptr);
    const int pick = MapKeyToOption(keys, hovered, 0);
    // The range test comes first so that '0' + pick is a digit: pick 3 searches for '3', and a
    // negative pick, meaning no choice yet, is never searched for.
    if (pick >= 0 && pick <= 9 && std::strchr(keys, '0' + pick) != nullptr) {
      ClearOptionRows();
      CloseMenuWindow();
      WaitFrames(1);
      return pick;
    }
    WaitFrames(1);
  }
}

void ShowFacilityMenuMarked(const MenuTable& menu, int row) {
  DrawOptionMenu(menu.Keys(), "", menu.Positions(), menu.Texts());
  ShowOptionHighlightText(row, menu.Positions(), menu.Texts());
}

void WaitEventCommandsIdle() {
  while (EventCommandsIdle() == 0) WaitFrames(1);
}

void OpenServiceRoom(const char* title, int keeperPicture) {
  ShowFacilityTitle(ServiceRoomBackground, title);
  g_roomAside = false;
  MakeServiceRoomSprites(keeperPicture);
}

// Works on a heap copy because WrapText takes the pointer's address; the pointer it leaves is the
// one read and freed. Null text counts as an empty line and clears the frame.
void ServiceRoomSay(const char* text, int wrap) {
  const std::size_t n = text != nullptr ? std::strlen(text) : 0;
  char* copy = new char[n + 1];
  if (n != 0) std::memcpy(copy, text, n);
  copy[n] = '\0';
  if (wrap != 0) WrapText(&copy, kSpeechLineBytes);
  g_speechLine = copy != nullptr ? copy : "";
  delete[] copy;
  ShowSpeechLine();
}

const char* ServiceRoomLine() { return g_speechLine.c_str(); }

// Also works on a room set aside: clearing the flag here keeps a later BringServiceRoomBack from
// making the sprites again.
void CloseServiceRoom() {
  g_roomAside = false;
  g_speechLine.clear();
  ClosePortraitMessage();
  DestroySprite(&g_keeper);
  DestroySprite(&g_speechFrame);
  RemoveFacilityTitle();
}

void SetServiceRoomAside() {
  // A second call would find the room already aside, and a room never opened must not be marked,
  // or bringing it back would create one.
  if (g_speechFrame == nullptr || g_roomAside) return;
  g_roomAside = true;
  DestroySprite(&g_keeper);
  DestroySprite(&g_speechFrame);
}

void BringServiceRoomBack() {
  if (!g_roomAside) return;
  g_roomAside = false;
  MakeServiceRoomSprites(g_keeperCell);
  ShowSpeechLine();
}

// Collects the party slots that qualify, then draws one of them. With slots 2 and 4 at morale 50
// or less, n is 2 and the draw picks index 0 or 1. The test for n == 0 avoids a remainder by zero
// and leaves the generator untouched.
int PickLowMoraleCompanion() {
  int slots[PartySlotCount];
  int n = 0;
  for (int slot = 1; slot < PartySlotCount; ++slot) {
    const UnitRecord* u = GetPartySlotUnit(slot);
    if (u != nullptr && u->morale <= 50) slots[n++] = slot;
  }
  return n == 0 ? -1 : slots[Random() % n];
}
