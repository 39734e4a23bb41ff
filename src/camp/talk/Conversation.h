#pragma once
// Talking with the companions (deluxe edition): the player picks a companion
// and one of three topics, and the companion answers with a line of the
// talk table chosen from its character, its relations to the others and the
// state of the story, spoken in its own speech style.

#include <string>

inline constexpr int TopicSelf = 1;
inline constexpr int TopicCompanions = 2;
inline constexpr int TopicAdventure = 3;

// Relation bytes at which a companion likes or dislikes another.
inline constexpr int LikingThreshold = 180;
inline constexpr int DislikeThreshold = 50;

// A line: its group, its index in the table and its text with the name
// markers filled in (the speech-style words not yet).
struct TalkLine {
  int group = -1;
  int index = -1;
  std::string text;
};

// The line the member in party slot `slot` says on the topic; every random
// choice is a draw of the game's generator, in a fixed order.
TalkLine ComposeTalkLine(int slot, int topic);

// The generators of the topics: each gives the line or a group of -1 when it
// has nothing to say (the topic's general line is said instead).
TalkLine SelfLine(int slot, int which);
TalkLine CompanionsLine(int slot, int which);
TalkLine StoryTalkLine();
TalkLine QuestHintLine();

// The conversation page (the tactics screen's state 3).
void ConversationPage();

inline constexpr const char* WhomQuestion = "誰に話しかけますか？";
inline constexpr const char* TopicQuestion = "何を話しますか？";
