/*
 * Lets the party find the captives of the royal family in dungeons and shows the story's figures
 * there. The work goes in pairs: a check looks at the party's place and writes a request byte, and
 * the matching run function plays the scene for that byte and changes the characters' states. The
 * dungeon pair looks for captives on the party's cell, the town pair for princesses ready to
 * reveal themselves. Apart from these, a watch task renews the figures' markers once a frame. The
 * scenes wait for frames and keys, so they belong inside a task.
 */
#include "event/story/StoryQuests.h"

#include <string>

#include "world/groups/EncounterGroups.h"
#include "battle/scenes/MapScenes.h"
#include "battle/state/BattleState.h"
#include "engine/common/TaskScheduler.h"
#include "world/state/SceneWords.h"
#include "event/screens/ScriptScreens.h"
#include "event/story/StoryStage.h"
#include "ui/hud/FieldHud.h"
#include "field/life/MapUnits.h"
#include "field/nav/Navigation.h"
#include "field/story/StoryNarrations.h"
#include "field/view/FieldView.h"
#include "ui/MenuInput.h"
#include "ui/message/MessageWindow.h"
#include "engine/input/InputDevice.h"
#include "event/screens/Notices.h"
#include "event/story/StoryEvents.h"
#include "world/maps/DungeonCells.h"
#include "world/maps/DungeonCellTypes.h"
#include "world/records/CharaIndexes.h"
#include "world/records/CharaPlaces.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/SubStates.h"
#include "world/records/WorldRecord.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"
#include "world/tables/GameTables.h"

// Set by QuestTargetCheck: 0 for nothing, and 1, 2, 16 or 32 for the captives 2, 3, 4 and 5.
std::uint8_t QuestRequest = 0;
// Set by QuestRevealCheck: 16 for character 4, 32 for 5, and 48, their sum, for both together.
std::uint8_t QuestRevealRequest = 0;

namespace {

constexpr int kFarLord = 34;
constexpr int kFacingRight = 0, kFacingDown = 1, kFacingLeft = 2, kFacingUp = 3;
constexpr const char* kJointReveal = "実は、私達は王家の姉妹なのです。今まで名を偽っていて、ごめんなさい。";


// False for a missing record, so a caller may use the record once this has returned true.
bool CaptiveHere(int c) {
  const CharaRecord* r = GetCharaRecord(c);
  return r != nullptr && r->state == 2 && r->subState == 2 && r->placeKind == CharaPlaceDungeon &&
         r->placeIndex == g_SceneBlock.dungeonIndex && r->floor == g_SceneBlock.dungeonFloor;
}


int StorySlotOf(int id) {
  const int s = FindPartySlot(id);
  return s == NoPartySlot ? NoStorySlot : s;
}

bool Passable(int x, int y) {
  const int t = CellTypeAt(g_SceneBlock.dungeonIndex, g_SceneBlock.dungeonFloor, x, y);
  return t >= 0 && !IsBlockedCellType(t);
}

// The first passable neighbour in the order above, left, right, below.
int FacingToOpen(int x, int y) {
  if (Passable(x, y - 1)) return kFacingUp;
  if (Passable(x - 1, y)) return kFacingLeft;
  if (Passable(x + 1, y)) return kFacingRight;
  if (Passable(x, y + 1)) return kFacingDown;
  return kFacingUp;
}

// He is shown only while his state is 4, on floor 0 of the dungeon with the last town's index;
// with 12 towns that is dungeon 11. If an exit door touches his recorded cell he stands there,
// otherwise on the stairs up, and without such stairs he is hidden.
void AdversaryFigure() {
  const int last = g_ScenarioHeader.townCount - 1;
  const CharaRecord* r = GetCharaRecord(AdversaryChara);
  if (LocationKind != LocationDungeon || g_SceneBlock.dungeonIndex != last || g_SceneBlock.dungeonFloor != 0 ||
      r == nullptr || r->state != 4) {
    HideStoryFigure(AdversaryChara);
    return;
  }
  const int n = g_SceneBlock.dungeonIndex;
  const int x = r->placeValue1, y = r->placeValue2;
  // The door is looked for only if all four neighbours exist, so a place at the map's edge falls
  // back to the stairs.
  bool inside = true;
  for (const auto& [dx, dy] : {std::pair{0, -1}, std::pair{0, 1}, std::pair{-1, 0}, std::pair{1, 0}})
    inside = inside && CellTypeAt(n, 0, x + dx, y + dy) >= 0;
  bool byDoor = false;
  if (inside)
    for (const auto& [dx, dy] : {std::pair{0, -1}, std::pair{0, 1}, std::pair{-1, 0}, std::pair{1, 0}})
      byDoor = byDoor || CellTypeAt(n, 0, x + dx, y + dy) == CellExitDoor;
  if (byDoor) {
    ShowStoryFigureAt(AdversaryChara, FacingToOpen(x, y), 0, x, y);
    return;
  }
  int sx = 0, sy = 0;
  if (StairsPosition(ExitUp, n, 0, sx, sy) <= 0) {
    HideStoryFigure(AdversaryChara);
    return;
  }
  // He faces the way from the first passable cell around that place.
  int facing = kFacingUp;
  for (const auto& [dx, dy] : {std::pair{0, -1}, std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, 1}})
    if (Passable(sx + dx, sy + dy)) {
      // With stairs at (5, 5), a blocked cell above and an open one to the left, the facing is
      // worked out from (4, 5), not from the stairs.
      facing = FacingToOpen(sx + dx, sy + dy);
      break;
    }
  ShowStoryFigureAt(AdversaryChara, facing, 0, sx, sy);
}

void StoryWatchTask(std::uintptr_t a) {
  auto* stop = reinterpret_cast<std::int32_t*>(a);
  // The flag is read through the caller's pointer every frame, so it must outlive the task.
  // Setting it ends the loop but leaves the last markers in place.
  while (*stop == 0) {
    UpdateStoryFigures();
    WaitFrames(1);
  }
}

// The found captive joins: in the party while there is room, else as a follower.
void Join(int id) {
  // Closing the gaps first makes PartyCount() the index of the first free slot, which is where the
  // newcomer is put.
  CompactPartySlots();
  if (PartyCount() < PartySlotCount) PartyAdd(PartyCount(), id);
  else AddFollower(id);
  if (CharaRecord* r = GetCharaRecord(id)) r->timeStamp = 0;
  FreeCaptiveChara(id);
}

// Closes the message window whatever its words (a timed line before its
// time) and waits until it is gone.
void CloseMessageWindowNow() {
  SetMessageWait(0, 0);
  SetMessageHold(0);
  while (IsMessageWindowOpen() != 0) WaitFrames(1);
}

// A member's line stays until the go-on input or until its window closes by
// itself; then its window goes, so that the next line opens a window (and a
// time) of its own. Narration waits for its own close.
void Say(StoryText text, int flag, int slot) {
  ShowStoryText(text, flag, slot);
  if (slot == NoStorySlot) return;
  WaitFrames(1);
  while (IsMessageWindowOpen() != 0 && AnyOptionKey(1) == 0) WaitFrames(1);
  CloseMessageWindowNow();
  ClaimKeys();
}

void ParentFound(int request) {
  const bool fourTravels = TravelsWithParty(4), fiveTravels = TravelsWithParty(5);
  // Request 1 frees character 2 alone; request 2 frees 3 and 2 together.
  if (request == 1) {
    Say(StoryText::Quest1, 0, NoStorySlot);
    ReleaseCharaState(2);
  } else {
    Say(StoryText::Quest3, fourTravels ? 1 : 0, NoStorySlot);
    ReleaseCharaState(3);
    ReleaseCharaState(2);
  }
  // Read after the releases, so it tells whether 3 is held even now. After request 2, or while 3
  // is still held, character 4 in a party slot with state 3, 3 reveals herself and the function
  // ends there, without promoting 5.
  const bool stillCaptive3 = CharaStateIs(3, 2, 2);
  if ((request == 2 || stillCaptive3) && CharaStateIs(4, 3, 3) && FindPartySlot(4) != NoPartySlot) {
    Say(StoryText::RevealElderPrincess, 0, StorySlotOf(4));
    PromoteCharaState(4);
    return;
  }
  if (!fourTravels && !fiveTravels) return;
  const int speaker = FindPartySlot(4) != NoPartySlot ? 4 : 5;
  Say(StoryText::PrincessesSearched, 0, StorySlotOf(speaker));
  if (fourTravels) PromoteCharaState(4);
  if (fiveTravels) PromoteCharaState(5);
}

// The found princess stands on the battle field as the group met while the
// reunion is told; the scene's end takes the field down and shows the map.
void ChildFound(int id) {
  const int sibling = id == 4 ? 5 : 4;
  const UnitRecord* found = GetCharaUnit(id);
  SetHudModeA2();
  HideFieldView();
  WaitFrames(1);
  ResetBattleState();
  const int group = MakeGroupAtParty(UnitIdCharacter);
  EncounterGroup* g = nullptr;
  if (found != nullptr && GetEncounterGroup(group, &g)) {
    AddGroupMember(g, found);
    g->leaderChara = id;
    g_EncounterGroups.current = group;
  }
  CurrentScene = SceneBattleField;
  // The scene shows the group while the word is set; its end sets it again.
  std::int32_t shown = 1;
  // Outside a task, or if the scene does not start, scene is false and the wait at the end is
  // skipped; nothing would set shown again.
  const bool scene = InTask() && StartStillScene(&shown);
  if (TravelsWithParty(sibling)) {
    // The one who travels greets the one found: the younger her elder
    // sister, the elder the younger by her name.
    Say(id == 4 ? StoryText::SistersReunite : StoryText::ElderSisterGreets, 0, StorySlotOf(sibling));
    Say(StoryText::SistersEmbrace, 0, StorySlotOf(sibling));
    PromoteCharaState(sibling);
  } else if (const char* line = MissingSisterLine(sibling)) {
    SayStory(StoryByMember, 1, FillStoryMarkers(line, nullptr, nullptr, GetCharaDisplayName(sibling)), found);
  }
  // If character 3 is still captive when the princess is found, she is freed as well and her
  // record takes over the princess's place. This is done before Join, which frees the princess.
  if (CharaStateIs(3, 2, 2)) {
    CharaRecord* queen = GetCharaRecord(3);
    const CharaRecord* place = GetCharaRecord(id);
    ReleaseCharaState(3);
    if (queen != nullptr && place != nullptr) {
      queen->placeIndex = place->placeIndex;
      queen->floor = place->floor;
      queen->placeValue1 = place->placeValue1;
      queen->placeValue2 = place->placeValue2;
    }
  }
  Join(id);
  // Nothing the scene said outlives it.
  if (IsScriptMessageOpen()) CloseScriptMessage();
  CloseMessageWindowNow();
  if (scene) {
    // Zero asks the scene to end, and it sets the word again when done. shown lives on this stack,
    // so the function must not return earlier, and the group is removed only afterwards because
    // the scene displays it.
    shown = 0;
    WaitUntilSet(shown);
  }
  WaitFrames(1);
  CurrentScene = LocationKind;
  if (group >= 0) RemoveEncounterGroup(group);
  RefreshPartyAfterScene();
  ShowFieldView();
  SetHudModeA1();
}

}  // namespace

void ShowStoryFigureAt(int chara, int facing, int flag, int x, int y) {
  const UnitRecord* u = GetCharaUnit(chara);
  if (u == nullptr) return;
  // The unit's serial is the marker's key; HideStoryFigure removes by the same one.
  SetMarker(MarkerListA, u->serial, x, y, u, facing, flag);
}

void ShowStoryFigure(int chara, int facing, int flag) {
  const CharaRecord* r = GetCharaRecord(chara);
  if (r != nullptr) ShowStoryFigureAt(chara, facing, flag, r->placeValue1, r->placeValue2);
}

void HideStoryFigure(int chara) {
  const UnitRecord* u = GetCharaUnit(chara);
  if (u != nullptr) RemoveMarker(MarkerListA, u->serial);
}

// Each figure is either shown or hidden on each call, so after the party leaves the floor or a
// state changes, the next call takes the old marker away.
void UpdateStoryFigures() {
  for (int c : {4, 5}) {
    if (LocationKind == LocationDungeon && CaptiveHere(c)) ShowStoryFigure(c, kFacingUp, 0);
    else HideStoryFigure(c);
  }
  AdversaryFigure();
  const CharaRecord* lord = GetCharaRecord(kFarLord);
  if (IsDeluxe && LocationKind == LocationDungeon && WorkingWorldIndex() != 0 && lord != nullptr && lord->state == 4 &&
      lord->placeIndex == g_SceneBlock.dungeonIndex && lord->floor == g_SceneBlock.dungeonFloor)
    ShowStoryFigure(kFarLord, FacingToOpen(lord->placeValue1, lord->placeValue2), 0);
  else
    HideStoryFigure(kFarLord);
}

void StartStoryWatch(std::int32_t* stop) {
  if (stop != nullptr) StartTask(StoryWatchTask, reinterpret_cast<std::uintptr_t>(stop), nullptr, 0);
}
void StartStoryWatchTask(std::int32_t* stop) { StartStoryWatch(stop); }

int QuestTargetCheck() {
  QuestRequest = 0;
  if (LocationKind != LocationDungeon) return 0;
  // The values belong to characters 2 to 5 in order. The loop does not stop at a hit, so on a
  // shared cell the later one wins: with 2 and 3 together the byte goes from 1 to 2, and
  // ParentFound(2) frees both.
  const int values[4] = {1, 2, 16, 32};
  for (int i = 0; i < 4; ++i) {
    const int c = 2 + i;
    const CharaRecord* r = GetCharaRecord(c);
    if (CaptiveHere(c) && r->placeValue1 == g_SceneBlock.dungeonX && r->placeValue2 == g_SceneBlock.dungeonY)
      QuestRequest = static_cast<std::uint8_t>(values[i]);
  }
  return QuestRequest != 0 ? 1 : 0;
}

void RunQuestScene() {
  switch (QuestRequest) {
    case 1:
    case 2: ParentFound(QuestRequest); break;
    case 16: ChildFound(4); break;
    case 32: ChildFound(5); break;
    default: break;
  }
}

void RunQuestRequest() {
  if (QuestTargetCheck()) RunQuestScene();
}

const char* MissingSisterLine(int sister) {
  const CharaRecord* r = GetCharaRecord(sister);
  if (r == nullptr || r->state == CharaEmpty) return nullptr;
  if (CharaStateIs(sister, CharaCaptive, SubCaptive)) return SisterHeldText;
  // Under another name in a town, or free with the family in its hiding
  // place (where the court says the free ones are): safe, and hidden.
  if (r->state == CharaAlias || r->state == CharaPresent) return SisterHidingText;
  return SisterGoneText;
}

// Clearing the byte first keeps an old request from being played again when the party is not on a
// town's cell.
int QuestRevealCheck() {
  QuestRevealRequest = 0;
  if (LocationKind != LocationWorldMap) return 0;
  int town = -1;
  if (!TownAtCell(g_SceneBlock.worldX, g_SceneBlock.worldY, &town)) return 0;
  if (CharaStateIs(4, 3, 3) && FindPartySlot(4) != NoPartySlot) QuestRevealRequest = 16;
  // If 4 has already set 16, 5 turns it into 48, so the two are revealed in one scene and not in
  // two.
  if (CharaStateIs(5, 3, 3) && FindPartySlot(5) != NoPartySlot) QuestRevealRequest = QuestRevealRequest == 16 ? 48 : 32;
  return QuestRevealRequest != 0 ? 1 : 0;
}

void RunQuestReveal() {
  switch (QuestRevealRequest) {
    case 16:
      Say(StoryText::RevealElderPrincess, TravelsWithParty(5) ? 1 : 0, StorySlotOf(4));
      PromoteCharaState(4);
      break;
    case 32:
      Say(StoryText::RevealYoungerPrincess, TravelsWithParty(4) ? 1 : 0, StorySlotOf(5));
      PromoteCharaState(5);
      break;
    case 48: {
      const UnitRecord* u = GetPartySlotUnit(FindPartySlot(4));
      SayStory(StoryByParty, FindPartySlot(4) + 1, FillStoryMarkers(kJointReveal), u);
      PromoteCharaState(4);
      PromoteCharaState(5);
      break;
    }
    default: break;
  }
}

// The argument is not used: the check finds the town from the party's cell on the world map.
void StoryQuestTownHook(int) {
  if (QuestRevealCheck()) RunQuestReveal();
}
