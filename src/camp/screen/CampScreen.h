#pragma once
// The camp: the party's full-screen menu opened by the field's camp command,
// with its eight sub-screens, sleep at camp, and the hand-over of field
// effects that uses outside battle leave in PendingFieldEffect.

#include <cstdint>

#include "camp/screen/ScreenTaskBlock.h"

// The camp's menu choices that start no sub-screen (the menu's digits):
// sleep runs in the camp itself.
inline constexpr int CampChoiceSleep = 5;
inline constexpr int CampChoiceEnd = 9;

// The camp's sub-screens: what a row of its menu starts.
enum CampSubScreen : int {
  CampStatusScreen,
  CampEquipScreen,
  CampBelongingsScreen,
  CampUseScreen,
  CampTacticsScreen,
  CampSettingsScreen,
  CampTravelRecordScreen,
  CampSubScreenCount,
};

using CampStarter = int (*)(ScreenTaskBlock* block);
// The starters of the sub-screens, by CampSubScreen.
extern const CampStarter CampSubScreenStarters[CampSubScreenCount];

// Starts the camp task; 1 when it started (Running raised), else 0.
int StartCampScreen(ScreenTaskBlock* block);
// A sub-screen (CampSubScreen), and the map screen the camp opens after a
// warp; 1 when its task started. These three starts are a file
// of their own (CampStarts.cpp): the tests link scripted ones in their place.
int StartCampSubScreen(int screen, ScreenTaskBlock* block);
int StartCampMapScreen(ScreenTaskBlock* block);
// The camp task's body.
void CampScreen(std::uintptr_t block);
// One menu choice: the sub-screen its row starts, or StartsNothing.
int CampMenu();
// Sleep at camp; leaves its verdict in SubScreenState.
void CampSleep();
// The restoring loop of the sleep over `duration` time units; returns the
// time at which it stopped (duration when it ran to the end).
int RestoreDuringSleep(int duration, int claimed);
// The ambush roll of the field that the sleep makes at its two check times
// (1 when a hostile group now waits at the party's cell); tests may put a
// roll of their own in its place.
extern int (*SleepAmbushRoll)();

// The camp's sleep texts.
inline constexpr const char* AlreadySleptText = "今日はすでに睡眠を取りました。";
inline constexpr const char* SleepingText = "ただいま睡眠中です。";
// Value offered with trigger 105 by the night at camp.
inline constexpr int SleepTriggerValue = 11;
// Times in a sleep at which an ambush is checked.
inline constexpr int SleepAmbushTime1 = 80;
inline constexpr int SleepAmbushTime2 = 160;
inline constexpr int SleepStep = 8;
inline constexpr int SleepMoraleGain = 3;
