#pragma once
// What the facilities' own screens share: the option menu, the wait for the
// quest pages a facility trigger started, the companion who speaks up, and
// the service room (the shared background with a speech frame and the
// keeper's picture) of the inn's counters, the store's goods and the magic
// house's goods.

class MenuTable;

// Draws the table's rows (a row shown and not offered without its key),
// waits for a key or click naming an offered row, closes the menu and lets
// one frame pass, so the next menu does not read the same key again.
// Returns the option (0-9).
int ReadFacilityMenu(const MenuTable& menu);
// The menu as ReadFacilityMenu draws it, left standing with `row` marked
// while the facility answers.
void ShowFacilityMenuMarked(const MenuTable& menu, int row);

// Waits until the quest pages a facility trigger started have run.
void WaitEventCommandsIdle();

inline constexpr int ServiceRoomBackground = 2917;
inline constexpr int ServiceSpeechFrameCell = 2;

// Opens the service room under the title with the keeper's picture (deluxe
// cell); CloseServiceRoom also closes the keeper's message.
void OpenServiceRoom(const char* title, int keeperPicture);
void CloseServiceRoom();

// The keeper's line in the service room's speech frame, beside the picture
// and clear of the lists on the right (wrapped every 20 bytes); `wrap` 0
// shows it as it stands. Replaces the line on show.
void ServiceRoomSay(const char* text, int wrap = 1);
const char* ServiceRoomLine();
// While another screen stands over the facility: the open service room's
// keeper and speech frame taken down, and put back with the same line (its
// title is the facility windows').
void SetServiceRoomAside();
void BringServiceRoomBack();

// A companion (party slots 1-4) of morale 50 or less, drawn at random, who
// speaks up on entering or leaving; -1 when there is none.
int PickLowMoraleCompanion();
