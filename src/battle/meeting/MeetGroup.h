#pragma once
// The meeting with a group that is not hostile on sight: the met character
// (battle slot 5) may join on its own; otherwise a menu lets the player
// recruit it, talk to it, fight, cast an insight or a charm on it, or leave.
// The outcome goes back in the meeting block: 1 it joins, 3 fight, 6 part.

struct MeetingBlock;

// Starts MeetGroupTask with the completion MeetGroupEnd, which frees the
// command-input widgets and sets the block's done flag. A meeting that
// cannot start parts at once.
void StartMeetGroup(MeetingBlock* block);

// Over the battle field, a party member is sent away on the camp's dismissal
// screen: 1 when one left, 0 when the player cancelled. Runs in a task.
int MakeRoomByDismissal();
// The same for a character joining a full party inside a map scene.
int BattleFieldDismissal();

// The menu states.
enum MeetMenuState : int {
  MeetMenuMain = 0,
  MeetMenuRecruit = 1,
  MeetMenuTalk = 2,
  MeetMenuFight = 3,
  MeetMenuInsightCaster = 4,
  MeetMenuCharmCaster = 5,
  MeetMenuLeave = 6,
};
