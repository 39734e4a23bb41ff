#pragma once
// A facility's own screen under another one: a quest page met in a facility
// may open the tidy screen or the dismissal screen over it (the event
// layer's screen cover calls these around that screen). The facility's
// pieces (its title and background, the keeper's window, the service room,
// the figures in the room) are taken down while the other screen is up and
// put back as they stood when it closes.

// 1 while the screen of the facility a quest page kind names is up: kind 5
// the general store, 7 the tavern (a closed store or tavern shows none);
// any other kind asks for any facility screen.
int FacilityScreenOpen(int sceneKind);

// The facility's pieces taken down (nothing when none are up); the scene
// type says which facility's page asked, and any facility's screen is
// taken down the same way.
void HideFacilityScreen(int sceneType);
// What HideFacilityScreen took down is put back; the figures stand as the
// party and the candidates are now (a dismissed member's figure is gone),
// and the status display returns to the facilities' tall panel. Nothing
// happens without a HideFacilityScreen before it.
void ShowFacilityScreen(int sceneType);

// Everything a facility's screens put up taken down, and nothing left set
// aside: the service room, the keeper's window, the title, the room's
// figures and the holdings panel. Every facility's completion calls it, so
// that a facility ended by a kill leaves nothing behind either.
void TakeDownFacilityScreen();
