/*
 * Puts the in-memory records back to their starting values by calling each module's own reset,
 * then zeroing the last three state words directly. It reports no result. The header goes back to
 * its defaults too, so a caller that wants to keep a header field must set it again afterwards.
 */
#include "shell/GameState.h"

#include "edition/Edition.h"
#include "event/letters/AwayLetters.h"
#include "event/slots/EventSlot.h"
#include "event/story/Occurrences.h"
#include "event/story/SageQuestState.h"
#include "event/story/TripScenes.h"
#include "world/gen/NewGame.h"
#include "world/items/ItemContainers.h"
#include "world/keys/KeyTable.h"
#include "world/letters/Letters.h"
#include "world/notes/MapNotes.h"
#include "world/records/GameHeader.h"
#include "world/records/WorldRecord.h"
#include "world/state/EpilogueTables.h"
#include "world/state/Party.h"
#include "world/state/SceneWords.h"

void ResetGameState() {
  ResetGameHeader();
  ClearScenarioRecords();
  // Without a second world the slots and the current index are left alone.
  if constexpr (HasSecondWorld) {
    for (WorldRecord& world : g_WorldSlots) ClearWorld(world);
    ResetCurrentWorldIndex();
  }
  InitPartyState();
  ResetItems();
  ResetKeyTable();
  ResetLetters();
  ClearMapNotes();
  ResetMapNoteCounters();
  ClearEventSlotTable();
  ResetSpecialQuestState(&g_SpecialQuestState);
  ResetOccurrences();
  ResetAwayMailDay();
  DropTripReturn();
  ResetEpilogueTables();
  ClearPartyPositionWords();
  g_SceneBlock.firstWord = 0;
  GameOverPending = 0;
  LocationKind = 0;
}
