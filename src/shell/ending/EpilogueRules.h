#pragma once
// What the epilogues tell: who is paired with whom, who is listed, and the
// sentence each listed character gets, drawn with the game's generator.
//
// Entries: 0-33 are characters; EntryChara4AsCompanion (-4) and
// EntryChara5AsCompanion (-5) are characters 4 and 5 as ordinary
// companions (bytes 252 and 251 in the list); the character of an entry e
// is |e|.

#include <string>
#include <vector>

inline constexpr int EntryChara4AsCompanion = -4;
inline constexpr int EntryChara5AsCompanion = -5;
inline constexpr int EpilogueListEnd = -1;
inline constexpr int EpilogueLineBytes = 26;

// Story characters' sub-states settled by the story treasure the party holds.
void SettleStoryStates();
// 1 when the hero's epilogue is bound to a story character.
int HeroTiedToStory();
// Mutual partners among the characters who love each other (one draw for
// every character that has candidates).
void PairPartners();
// The one each eligible character loves most (one draw for every
// character that has candidates).
void PickBeloved();
// Tables reset, the story's fixed partners (flags 16, 17), then the two above.
void SettleEpilogueTables();
// The characters to tell of, in order, ending with EpilogueListEnd.
std::vector<int> BuildEpilogueList();

// The sentence for an entry, markers not yet filled.
const char* EpilogueSentence(int entry);
// 1 when the entry's epilogue tells of a death.
int EpilogueIsDeath(int entry);
// The number of the entry's movie ("endc%03d.avi").
int EpilogueMovieNumber(int entry);

// A page as shown: the name, the kind, the age line (empty for character
// 1) and the sentence with its markers filled (this draws).
struct EpiloguePage {
  std::string name, kind, age, sentence;
};
EpiloguePage ComposeEpiloguePage(int entry);
