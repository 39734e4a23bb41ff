/*
 * Keeps the two windows the facilities share, the keeper's portrait with its text and the title
 * over its background. Text, name and picture ids are stored beside the sprite handles, and a null
 * handle means the window is not up. Setting aside destroys the sprites but leaves the stored
 * values, from which bringing back rebuilds them. Closing a window also drops its mark in the
 * set-aside record.
 */
#include "town/frame/FacilityWindows.h"

#include <cstring>
#include <string>

#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "engine/common/TaskScheduler.h"
#include "engine/text/TextStore.h"
#include "ui/message/MessageKinds.h"
#include "ui/message/MessageWindow.h"

namespace {

constexpr int kPictureMessageSize = 4;  // the left 96 pixels left to the picture

SpriteHandle* g_portraitFrame = nullptr;
SpriteHandle* g_portraitPicture = nullptr;
SpriteHandle* g_title = nullptr;
std::string g_portraitText;
int g_portraitPictureCell = 0;
int g_titleCell = 0;
std::string g_titleName;

// What SetFacilityWindowsAside took down, for BringFacilityWindowsBack.
struct WindowsAside {
  // Set even when neither window was up, so that a second setting aside cannot overwrite the two
  // marks below.
  bool aside = false;
  bool portrait = false;
  bool title = false;
};
WindowsAside g_aside;

// Needs an existing frame; both callers make sure of one first. The old text is cleared before the
// new is set, so an empty text leaves a blank window.
void ShowPortraitText() {
  ClearSpriteText(g_portraitFrame);
  if (!g_portraitText.empty())
    SetSpriteTextAt(g_portraitFrame, 0, g_portraitText.data(), static_cast<int>(g_portraitText.size()),
                    PortraitTextX, PortraitTextY);
}

void MakePortraitWindow(int picture) {
  // The old pair goes first, as the handles are about to be filled again and the sprites they held
  // could no longer be reached.
  DestroySprite(&g_portraitFrame);
  DestroySprite(&g_portraitPicture);
  CreateSprite(&g_portraitFrame);
  CreateSprite(&g_portraitPicture);
  PlaceSprite(g_portraitFrame, EditionCell(PortraitFrameCell), PortraitFrameX, PortraitFrameY,
              PortraitFramePriority);
  PlaceSprite(g_portraitPicture, EditionCell(picture), PortraitPictureX, PortraitPictureY, PortraitPicturePriority);
  // The id from before EditionCell is stored, because bringing the window back passes it through
  // here again.
  g_portraitPictureCell = picture;
}

// WrapText takes the pointer's address, so the text goes through a heap copy and the result is
// read from whatever pointer comes back. Null text gives an empty string.
std::string Wrapped(const char* text) {
  const std::size_t n = text != nullptr ? std::strlen(text) : 0;
  char* copy = new char[n + 1];
  if (n != 0) std::memcpy(copy, text, n);
  copy[n] = '\0';
  WrapText(&copy, PortraitLineBytes);
  std::string out = copy != nullptr ? copy : "";
  delete[] copy;
  return out;
}

}  // namespace

// With `keep` set and a window up, `picture` is ignored and the old keeper stays. The fortune
// teller uses this: her offer makes the window, and the fortune then replaces only its text.
void PortraitMessage(int picture, const char* text, int keep) {
  if (keep == 0 || g_portraitFrame == nullptr) MakePortraitWindow(picture);
  g_portraitText = Wrapped(text);
  ShowPortraitText();
}

void ClosePortraitMessage() {
  DestroySprite(&g_portraitFrame);
  DestroySprite(&g_portraitPicture);
  g_portraitText.clear();
  g_aside.portrait = false;  // closed while set aside: not brought back
}

int IsPortraitMessageOpen() { return g_portraitFrame != nullptr ? 1 : 0; }

const char* PortraitMessageText() { return g_portraitText.c_str(); }

// If the window cannot be shown it returns without waiting. Otherwise it stays until the result is
// 0 or the window is gone; `result` is a local whose address the request holds, so the wait
// belongs inside this function.
void SayBesidePicture(const char* text) {
  int result = 0;
  MessageRequest request;
  if (!ShowMessage(InitMessageRequest(&request, MessageKindPlain, 0, kPictureMessageSize, text, 2, 0, 0, &result)))
    return;
  while (result != 0 && IsMessageWindowOpen()) WaitFrames(1);
}

void ShowFacilityTitle(int backgroundCell, const char* name) {
  // Both values are stored even for a null name, kept as empty, so BringFacilityWindowsBack can
  // repeat this call.
  g_titleCell = backgroundCell;
  g_titleName = name != nullptr ? name : "";
  // A title already up keeps its sprite and only gets a new cell and text, so a second call needs
  // no removal before it.
  if (g_title == nullptr) CreateSprite(&g_title);
  PlaceSprite(g_title, EditionCell(backgroundCell), FacilityTitleX, FacilityTitleY, FacilityTitlePriority);
  ClearSpriteText(g_title);
  if (name != nullptr && name[0] != '\0')
    SetSpriteTextAt(g_title, 0, name, static_cast<int>(std::strlen(name)), CenteredTitleX(name), FacilityTitleTextY);
}

void RemoveFacilityTitle() {
  DestroySprite(&g_title);
  g_aside.title = false;
}

SpriteHandle* FacilityTitleSprite() { return g_title; }

void SetFacilityWindowsAside() {
  if (g_aside.aside) return;
  // What stood is read from the handles, so this has to happen before they are destroyed below.
  g_aside = {true, g_portraitFrame != nullptr, g_title != nullptr};
  DestroySprite(&g_portraitFrame);
  DestroySprite(&g_portraitPicture);
  DestroySprite(&g_title);
}

// Works from a copy of the record and clears the record first, so a second call does nothing.
void BringFacilityWindowsBack() {
  if (!g_aside.aside) return;
  const WindowsAside was = g_aside;
  g_aside = {};
  // A window the other screen's caller opened meanwhile stays as it is.
  if (was.title && g_title == nullptr) ShowFacilityTitle(g_titleCell, g_titleName.c_str());
  if (was.portrait && g_portraitFrame == nullptr) {
    MakePortraitWindow(g_portraitPictureCell);
    ShowPortraitText();
  }
}

void CloseFacilityWindows() {
  ClosePortraitMessage();
  RemoveFacilityTitle();
  // The two calls above drop only the window marks; this also clears `aside`, without which the
  // next SetFacilityWindowsAside would return at once.
  g_aside = {};
}
