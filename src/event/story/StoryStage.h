#pragma once
// The staging that the fixed story scenes and the special quests' scenes
// share: a scene group of up to five people on the battle field (from
// templates, or one unit), their lines in the message window, and the scene's
// end.

#include <initializer_list>
#include <string>

#include "event/script/SceneRequest.h"
#include "event/slots/EventSlot.h"
#include "ui/menu/MenuTable.h"

struct StoryStage {
  EventSceneMember group[SceneActorCount]{};
  SceneRequest request{};
  int previousScene = 0;
  bool running = false;
};

// Message kinds of the story lines.
inline constexpr int StoryByParty = 1;       // speaker: party slot + 1
inline constexpr int StoryByMember = 2;      // speaker: scene member 1-5
inline constexpr int StoryNarration = 3;
inline constexpr int StoryByFollower = 6;    // the unit's profile panel shows

// The group: each template a member of entry kind 1, made at its default level.
void StageTemplates(StoryStage& stage, std::initializer_list<int> templates);
// One member: the unit when given, else the template (nothing when neither).
void StageOne(StoryStage& stage, int templateNumber, const UnitRecord* unit);
// Hides the field view, spawns the group and starts the map scene (music
// unless it is -1).
void BeginStoryScene(StoryStage& stage, int music);
// The music of the special quests' and the trip's scenes.
inline constexpr int StorySceneMusic = 13;
// Ends the map scene and shows the field view.
void EndStoryScene(StoryStage& stage);

// The markers of a story line filled: ★ the hero, ○ "達" for a party of
// two or more, ● character 1, △ character 4 (each optional name given
// replaces its marker first: ■, ●, and △ for the line that names the other
// sister).
std::string FillStoryMarkers(const char* text, const char* square = nullptr, const char* circle = nullptr,
                             const char* triangle = nullptr);
// Shows a line and waits for the go-on input. A speaking unit expands the
// speech-style words; narration shows the text as it is.
void SayStory(int kind, int speaker, const std::string& text, const UnitRecord* voice = nullptr);
// The member's line (kind 2) in his own voice.
void SayMember(StoryStage& stage, int member, const char* text);
// Shows a line and leaves it open (for a question under it).
void ShowStoryLine(int kind, int speaker, const std::string& text, const UnitRecord* voice = nullptr);
// Marks the template's people as seen in the book.
void MarkSeen(const UnitRecord& unit);

// The rows of a menu shown side by side under the open line, in the order
// of the table (their positions are made here); answers the chosen digit
// (9 the cancel row).
int AskStoryMenu(MenuTable menu);
