#pragma once
// How a met character takes the party: one number, the meeting score, and
// a dislike test; who among the party can cast an insight or a charm on it;
// and every line it (or a member) says in the meeting.
//
// The met character is the unit in battle slot 5; the party members are the
// units of battle slots 0-4.

#include <cstdint>
#include <string>

struct UnitRecord;

inline constexpr int MetSlot = 5;
inline constexpr int MeetPartySlots = 5;

// Effect kinds of the records the two spells name.
inline constexpr int InsightEffectKind = 40;
inline constexpr int CharmEffectKind = 27;
// Action codes of where the magic lies.
inline constexpr int MeetActionScroll = 16;  // a scroll of magic slots 19-23
inline constexpr int MeetActionSpell = 17;   // a spell of magic slots 16-18
inline constexpr int MeetActionItem = 32;    // an item of slots 32-39

// The unit of the met character (null when slot 5 holds none).
UnitRecord* MetUnit();

// The hero's charm + the met character's average liking of the party - its
// own charm + 20.
int MeetScore();
// Below 11 toward any member, or 50 or less on average with more than one member.
int DislikesParty();
// The character types who tell of quests.
int IsInformant(const UnitRecord& met);
// Speech byte 1: it speaks.
int MeetSpeaks(const UnitRecord& unit);

// The first spell, scroll or item of the effect kind the unit may use now:
// 1 with the action code and the slot (0-7 of its group), else 0.
struct MeetMagic {
  int code = 0;
  int slot = -1;
};
int FindMeetMagic(const UnitRecord* unit, int effectKind, MeetMagic* out);

// What the party member of one battle slot can do in the meeting.
struct MeetingMember {
  std::int32_t chara = -1;
  UnitRecord* unit = nullptr;
  std::int32_t insight = 0;
  std::int32_t charm = 0;
  MeetMagic insightMagic;
  MeetMagic charmMagic;
};
// Fills the five entries; the number able to cast each into the outputs.
void CollectMeetingCasters(MeetingMember members[MeetPartySlots], int* insightCasters, int* charmCasters);

// --- lines ------------------------------------------------------------------------------
inline constexpr const char* FriendlyNotes = "♪♪♪♪♪♪♪";
inline constexpr const char* Crosses = "×××××××";

// A line and whether it is said in the speaker's style (the notes and
// crosses are not).
struct MeetLine {
  std::string text;
  bool styled = true;
};

MeetLine JoiningOnOwnLine(const UnitRecord& met);
// The greeting; an empty text when there is none. Marks characters 20-23 met
// on their first greeting.
MeetLine GreetingLine(int metChara, const UnitRecord& met);
MeetLine RefusalLine(const UnitRecord& met);
MeetLine WishToFightLine(const UnitRecord& met);
inline constexpr const char* NobodyCanCastLine = "誰も魔法をかけられない②！";
inline constexpr const char* CastingLine = "①が魔法をかける②。";
// The quest hint of an informant, ● the place's name.
std::string EventHintText(int region, const std::string& place);
// A rumour (before the speaker's style); sets scenario flag 66 when it tells
// of the special town.
std::string PickRumourText(const UnitRecord& met);
// The protest of a companion sent away on the world map (and in a dungeon
// for any but a plain-spoken woman) and in a dungeon.
const char* PartingLineOnMap();
const char* PartingLineInDungeon();
