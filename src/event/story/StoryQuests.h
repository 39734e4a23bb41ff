#pragma once
// The field's side of the royal family's story: the figures of the waiting
// story characters, the rescue of a captive found in a dungeon and the
// reveal of a child travelling under an alias.

#include <cstdint>

// Rescue requests: 1 character 2, 2 character 3, 16 character 4, 32 character 5.
extern std::uint8_t QuestRequest;
// Reveal requests: 16 character 4, 32 character 5, 48 both.
extern std::uint8_t QuestRevealRequest;

// The story-watch task; it ends once *stop is not 0.
void StartStoryWatch(std::int32_t* stop);
// The same, as the field starts it.
void StartStoryWatchTask(std::int32_t* stop);
// A story-quest scene waiting at this cell runs first (chests).
void RunQuestRequest();
// The story quests' look at a town found next to the party.
void StoryQuestTownHook(int town);
// One pass of the watch (the task runs it once a frame).
void UpdateStoryFigures();
// 1 when the party stands on a captive's cell in a dungeon.
int QuestTargetCheck();
// The rescue of QuestRequest, inside the caller's task.
void RunQuestScene();
// What a found princess says of her sister who does not travel with the
// party, by what became of the sister (△ her name): still held, hiding
// (under another name, or free with the family), gone from sight; null when
// there is no sister.
const char* MissingSisterLine(int sister);
inline constexpr const char* SisterHeldText = "△は、まだどこかで助けを待っているはず…。";
inline constexpr const char* SisterHidingText = "△も、どこかで無事に身を隠しているはず…。";
inline constexpr const char* SisterGoneText = "△は、今どこにいるのかしら…。";
// 1 when a child under an alias travels in the party on a town of the world map.
int QuestRevealCheck();
void RunQuestReveal();

// Facings: 0 right, 1 down, 2 left, 3 up.
void ShowStoryFigure(int chara, int facing, int flag);
void ShowStoryFigureAt(int chara, int facing, int flag, int x, int y);
void HideStoryFigure(int chara);
