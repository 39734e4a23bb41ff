#pragma once
// Field messages: who of the party speaks, and the lines they say in their
// own speech style in the message window over their panel.

#include <cstddef>
#include <string>

struct UnitRecord;

// Party slots 5-9 of ShowFieldMessage are the followers 0-4.
inline constexpr int FollowerSlotBase = 5;
inline constexpr int NoSpeaker = -1;

int IsAbleToSpeak(int slot);
int TalksOf(int slot);
// Each returns a party slot, or -1 when nobody can speak.
int PickSpeaker();
int PickSpeakerByInsight();
int PickTalkingSpeaker();
int PickAwakeSpeaker();
int PickRandomSpeaker();
int PickRandomTalker();

// Shows the text over the slot's panel for the message-speed time; with
// wait, returns after the confirm input or the end of the message.
void ShowFieldMessage(const char* text, int slot, int wait, std::size_t textSize = static_cast<std::size_t>(-1));
void ShowNarration(const char* text);
// The confirm input of the control mode pressed this frame: the left button
// (mouse), Enter (keyboard), either (keyboard and mouse).
int AnyConfirmKey();
// The text in the field caption for the message-speed time (or until the
// confirm input when the speed is 0 or keyWait is set), ended early by the
// confirm input.
void WaitMessageSpeed(const char* text, int keyWait);
// The text with its first "●" replaced by the name (by nothing for none).
std::string TextWithName(const char* text, const char* name);
void ShowNameLine(const char* text, const char* name);
void ShowDamageLine(const UnitRecord* unit, int amount);
void AnnounceStatus(const UnitRecord* unit, int statusBit);
void AnnounceReturn(const UnitRecord* unit, int flag);

// A line in the speaker's speech style (a symbol for a member that does not
// talk), shown with the wait flag.
void Announce(int slot, const char* line, const char* symbol);
void AnnounceLocked(int slot, const char* keyName);
void AnnounceUnlocked(int slot, const char* keyName);
