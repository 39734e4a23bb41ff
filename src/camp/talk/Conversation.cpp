/*
 * Lets the player pick a companion and a topic, then composes and shows that companion's answer.
 * ConversationPage steps through whom, topic and speech with SubScreenInnerState, and
 * ComposeTalkLine draws which generator of the topic gets to speak. A generator checks its
 * conditions against the party, character or story records and returns either a filled line or one
 * with group -1, for which the topic's general group steps in. Draws come from the shared
 * Random(), so adding, dropping or reordering one changes the choices that follow.
 */
#include "camp/talk/Conversation.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "camp/pages/OptionPick.h"
#include "camp/screen/CampWords.h"
#include "camp/talk/TalkLines.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "event/script/ScriptValues.h"
#include "event/slots/EventSlot.h"
#include "world/records/GameHeader.h"
#include "ui/SpeechStyle.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/common/Cp932Text.h"
#include "ui/common/KeyString.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/PartyMemberMenu.h"
#include "ui/menu/RowDrawers.h"
#include "ui/message/MessageWindow.h"
#include "world/common/GameRandom.h"
#include "world/gen/town/TownMaps.h"
#include "world/lists/ItemLists.h"
#include "world/lists/ListPages.h"
#include "world/maps/DungeonCells.h"
#include "world/records/CharaIndexes.h"
#include "world/records/CharaRecord.h"
#include "world/records/DungeonRecord.h"
#include "world/records/OtherWorldBlock.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/TownRecord.h"
#include "world/records/WorldRecord.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"
#include "world/tables/CharaTemplate.h"
#include "world/tables/GameTables.h"

namespace {

// The companion's own bytes of its character template.
constexpr int WeaknessKind = tpl::Affinity2;
constexpr int WeaknessTemplate = tpl::AffinityTemplate2;
constexpr int DislikedMonster = tpl::Rival;
constexpr int Aptitudes = tpl::Growth;
constexpr int AptitudeCount = 8;
constexpr int AptitudeFloor = 5;
constexpr int WeakFire = 1;
constexpr int WeakCold = 2;
constexpr int WeakThunder = 3;
constexpr int WeakMonsterType = 12;
constexpr int HighMorale = 150;
constexpr int TalkLowMorale = 50;
constexpr std::uint16_t NoTemplate = 0xffff;

constexpr const char* MemberNameMarker = "■";
constexpr const char* RegionMarker = "●";
constexpr const char* PlaceNameMarker = "▲";

constexpr int MessageKindSpeech = 0;

TalkLine Nothing() { return {}; }

// Takes one draw and picks a text within the group's run of the table. For TalkWeakFire, which
// starts at 49 and has 4 lines, a draw of 10 gives 49 + 10 % 4 = 51. Setting the group is what
// marks the line as said.
TalkLine Line(int group) {
  const TalkGroupSpan g = TalkGroups[group];
  TalkLine line;
  line.group = group;
  line.index = g.start + Random() % g.size;
  line.text = TalkLines[line.index];
  return line;
}

void Fill(TalkLine& line, const char* marker, std::string_view name) { ReplaceMarker(line.text, marker, name); }

const UnitRecord* Speaker(int slot) { return IsPartySlotUsed(slot) ? GetPartyUnit(slot) : nullptr; }

// The number 0xffff stands for no template and is caught before the lookup. Callers read an empty
// name as nothing to tell.
std::string_view CharaTemplateName(int number) {
  const CharaTemplate* t = number == NoTemplate ? nullptr : GetCharaTemplate(number);
  return t != nullptr ? FieldText(t->Name, sizeof t->Name) : std::string_view{};
}

std::string_view CharaShownName(int chara) {
  const UnitRecord* u = GetCharaUnit(chara);
  return u != nullptr ? FieldText(u->name, sizeof u->name) : std::string_view{};
}

// The other members: the occupied party slots but the speaker's.
std::vector<int> OtherMembers(int slot) {
  std::vector<int> others;
  for (int s = 0; s < PartySlotCount; ++s)
    if (s != slot && IsPartySlotUsed(s)) others.push_back(s);
  return others;
}

// Relations have a direction: this is what the first member feels toward the second. The record
// comes from a party slot, but its relation array is indexed by character number. A missing member
// gives 0, which would count as dislike, so callers pass occupied slots.
int RelationBetween(int fromSlot, int toSlot) {
  const UnitRecord* from = Speaker(fromSlot);
  const int to = PartyMember(toSlot);
  if (from == nullptr || to < 0 || to >= CharaCount) return 0;
  return from->relation[to];
}

// One of the candidates at random; -1 (and no draw) when there is none.
int PickOneOf(const std::vector<int>& candidates) {
  if (candidates.empty()) return -1;
  return candidates[static_cast<std::size_t>(Random()) % candidates.size()];
}

// Accepts the -1 of PickOneOf, so callers can pass its result straight on; in that case no line is
// drawn.
TalkLine AboutMember(int group, int memberSlot) {
  if (memberSlot < 0) return Nothing();
  TalkLine line = Line(group);
  Fill(line, MemberNameMarker, CharaShownName(PartyMember(memberSlot)));
  return line;
}

// The average of what the other members feel toward member m; -1 when
// nobody else is in the party.
int AverageTowards(int m) {
  int sum = 0, n = 0;
  for (int s = 0; s < PartySlotCount; ++s) {
    if (s == m || !IsPartySlotUsed(s)) continue;
    sum += RelationBetween(s, m);
    ++n;
  }
  // Whole-number average: feelings of 40, 50 and 61 give 151 / 3 = 50. The -1 keeps a lone member
  // apart from one whose average is really 0.
  return n > 0 ? sum / n : -1;
}

// Finds the member the rest of the party likes least or most, and speaks only if that average also
// passes the dislike or liking threshold. The speaker's own average competes with the others.
TalkLine Extreme(int slot, bool lowest) {
  int best = -1;
  std::vector<int> members;
  for (int s = 0; s < PartySlotCount; ++s) {
    const int average = IsPartySlotUsed(s) ? AverageTowards(s) : -1;
    if (average < 0) continue;
    // A strictly better average empties the list of ties, and the equality test below then adds
    // its member. Averages of 40, 120 and 40 with lowest set leave the first and third as
    // candidates.
    if (best < 0 || (lowest ? average < best : average > best)) {
      best = average;
      members.clear();
    }
    if (average == best) members.push_back(s);
  }
  if (best < 0 || (lowest ? best > DislikeThreshold : best < LikingThreshold)) return Nothing();
  const int chosen = PickOneOf(members);
  // A speaker who is drawn does not talk about itself; the line is given up rather than drawn
  // again, though the draw has been spent.
  if (chosen < 0 || chosen == slot) return Nothing();
  return AboutMember(lowest ? TalkLeastLiked : TalkMostLiked, chosen);
}

#if defined(ORV_EDITION_DELUXE)
bool TownReached(int t) {
  // The special town's arrival is kept in the game header, so it is tested before the town's own
  // visited flag is read.
  if (t == SpecialTownSlot) return g_GameHeader.movingTownEntered == 1;
  return g_ScenarioHeader.towns[static_cast<std::size_t>(t)].visited == 1;
}
#endif

}  // namespace

TalkLine SelfLine(int slot, int which) {
  const UnitRecord* u = Speaker(slot);
  if (u == nullptr) return Nothing();
  switch (which) {
    case 0: {
      const int personality = TplByte(*u, tpl::Personality);
      const int personality2 = TplByte(*u, tpl::Personality2);
      // One draw chooses which of three traits to speak of, and a personality bit then decides its
      // side. With personality2 at 3 both of its bits are set, giving the combative or the brave
      // group.
      switch (Random() % 3) {
        case 0: return Line(personality2 & 1 ? TalkCombative : TalkPeaceful);
        case 1: return Line(personality & 8 ? TalkSelfWilled : TalkConsiderate);
        default: return Line(personality2 & 2 ? TalkBrave : TalkTimid);
      }
    }
    case 1:
      switch (TplByte(*u, WeaknessKind)) {
        case WeakFire: return Line(TalkWeakFire);
        case WeakCold: return Line(TalkWeakCold);
        case WeakThunder: return Line(TalkWeakThunder);
        case WeakMonsterType: {
          TalkLine line = Line(TalkWeakMonsterType);
          const std::string_view name = CharaTemplateName(TplU16(*u, WeaknessTemplate));
          if (!name.empty()) Fill(line, MemberNameMarker, name);
          return line;
        }
        default: return Nothing();
      }
    case 2: {
      const std::string_view name = CharaTemplateName(TplU16(*u, DislikedMonster));
      // Tested before Line, so a speaker without a disliked monster uses no draw.
      if (name.empty()) return Nothing();
      TalkLine line = Line(TalkDislikedMonster);
      Fill(line, MemberNameMarker, name);
      return line;
    }
    case 3: {
      int highest = 0;
      for (int i = 0; i < AptitudeCount; ++i) highest = std::max<int>(highest, TplByte(*u, Aptitudes + i));
      // A best aptitude of 5 or less is not worth mentioning. Above that, all aptitudes sharing
      // the highest value are candidates.
      if (highest <= AptitudeFloor) return Nothing();
      std::vector<int> best;
      for (int i = 0; i < AptitudeCount; ++i)
        if (TplByte(*u, Aptitudes + i) == highest) best.push_back(i);
      // Adding the index to TalkStamina relies on the eight aptitude groups standing in the enum
      // in the order of the template bytes. Ties at indexes 2 and 5 lead to TalkKnowledge or
      // TalkAgility.
      return Line(TalkStamina + PickOneOf(best));
    }
    case 4:
      // Morale from 50 to 149 gives no line.
      if (u->morale >= HighMorale) return Line(TalkHighSpirits);
      if (u->morale < TalkLowMorale) return Line(TalkLowSpirits);
      return Nothing();
    default: return Nothing();
  }
}

// Cases 0 to 2 collect every other member who fits and draw one of them. Both thresholds are
// inclusive: 180 already counts as liking and 50 as dislike. Mutual liking needs 180 in both
// directions, while the next case looks only at the speaker's side.
TalkLine CompanionsLine(int slot, int which) {
  const std::vector<int> others = OtherMembers(slot);
  std::vector<int> candidates;
  switch (which) {
    case 0:
      for (int o : others)
        if (RelationBetween(slot, o) >= LikingThreshold && RelationBetween(o, slot) >= LikingThreshold) candidates.push_back(o);
      return AboutMember(TalkMutual, PickOneOf(candidates));
    case 1:
      for (int o : others)
        if (RelationBetween(slot, o) >= LikingThreshold) candidates.push_back(o);
      return AboutMember(TalkLikes, PickOneOf(candidates));
    case 2:
      for (int o : others)
        if (RelationBetween(slot, o) <= DislikeThreshold) candidates.push_back(o);
      return AboutMember(TalkDislikes, PickOneOf(candidates));
    case 3: return Extreme(slot, true);
    case 4: return Extreme(slot, false);
    default: return Nothing();
  }
}

// The checks run from the latest stage of the story to the most ordinary guidance, and the first
// that fits returns. Moving one changes which news hides another. In the standard edition the
// result is always empty.
TalkLine StoryTalkLine() {
#if defined(ORV_EDITION_DELUXE)
  const auto& dungeons = g_ScenarioHeader.dungeons;
  const auto& towns = g_ScenarioHeader.towns;
  // Guards both uses of the final dungeon's entry below against a scenario with fewer dungeons.
  const bool finalKnown = dungeons.size() > static_cast<std::size_t>(FinalDungeonIndex);
  if (finalKnown && dungeons[FinalDungeonIndex].visited != 0) {
    TalkLine line = Line(TalkFinalBattleNear);
    Fill(line, MemberNameMarker, CharaShownName(AdversaryChara));
    return line;
  }
  const GameHeader& h = g_GameHeader;
  if (h.strongholdTold == 1 && finalKnown) {
    TalkLine line = Line(TalkFinalFortress);
    Fill(line, MemberNameMarker, CharaShownName(AdversaryChara));
    Fill(line, RegionMarker, DungeonRegionName(FinalDungeonIndex));
    Fill(line, PlaceNameMarker, FieldText(dungeons[FinalDungeonIndex].name, sizeof dungeons[FinalDungeonIndex].name));
    return line;
  }
  // A trip state outside 1 to 5 falls through to the town and dungeon guidance.
  if (h.wayClosed == 1) {
    switch (g_OtherWorldBlock.tripState) {
      case 1:
      case 2: return Line(TalkTripStage12);
      case 3:
      case 4: return Line(TalkTripStage34);
      case 5: return Line(TalkTripStage5);
      default: break;
    }
  }
  const int t = h.lastGuidedTown;
  // A guided town counts only until it is reached; after that the guided dungeon gets its turn.
  if (t >= 0 && static_cast<std::size_t>(t) < towns.size() && !TownReached(t)) {
    switch (towns[static_cast<std::size_t>(t)].type) {
      case TownTypeMirage:
      case TownTypeMirageCommonMap: return Line(TalkMirageTown);
      case TownTypeMonthAtNight: return Line(TalkFairyTown);
      case TownTypeMisty: return Line(TalkMistyTown);
      default: {
        TalkLine line = Line(TalkNextTown);
        Fill(line, MemberNameMarker, FieldText(towns[static_cast<std::size_t>(t)].name, sizeof towns[0].name));
        Fill(line, RegionMarker, TownRegionName(t));
        return line;
      }
    }
  }
  const int d = h.lastGuidedDungeon;
  if (d >= 0 && static_cast<std::size_t>(d) < dungeons.size() && dungeons[static_cast<std::size_t>(d)].visited == 0) {
    TalkLine line = Line(TalkNextDungeon);
    Fill(line, MemberNameMarker, FieldText(dungeons[static_cast<std::size_t>(d)].name, sizeof dungeons[0].name));
    Fill(line, RegionMarker, DungeonRegionName(d));
    return line;
  }
#endif
  return Nothing();
}

// Each slot's questHintTold word holds the event index in its low 16 bits and the hinted page in
// the high 16. A word of 0x0002000c means event 12, page 2.
TalkLine QuestHintLine() {
#if defined(ORV_EDITION_DELUXE)
  std::vector<int> candidates;
  for (int k = 0; k < EventSlotCount; ++k) {
    const EventSlot& slot = g_EventSlots.Slots[k];
    if (slot.EventIndex == -1 || slot.State == 0) continue;
    std::int32_t& word = g_GameHeader.questHintTold[k];
    if ((word & 0xffff) == slot.EventIndex) candidates.push_back(k);
    else word = -1;
  }
  if (WorkingWorldIndex() != 0) return Nothing();
  const int k = PickOneOf(candidates);
  if (k < 0) return Nothing();
  // The unsigned cast makes the shift bring in zeros, so a page with its top bit set does not turn
  // negative.
  const int page = static_cast<int>(static_cast<std::uint32_t>(g_GameHeader.questHintTold[k]) >> 16);
  // The event has moved past the hinted page, so the hint is out of date. No other candidate is
  // tried.
  if (page < g_EventSlots.Slots[k].Page) return Nothing();
  TalkLine line = Line(TalkFortuneHint);
  Fill(line, MemberNameMarker, EventTargetPlaceName(page, k));
  return line;
#else
  return Nothing();
#endif
}

TalkLine ComposeTalkLine(int slot, int topic) {
  TalkLine line;
  switch (topic) {
    case TopicSelf: {
      // Values 0 to 4 select a case of SelfLine; 5 goes straight to the general line.
      const int r = Random() % 6;
      if (r < 5) line = SelfLine(slot, r);
      if (line.group < 0) line = Line(TalkSelfGeneral);
      break;
    }
    case TopicCompanions:
      line = CompanionsLine(slot, Random() % 5);
      if (line.group < 0) line = Line(TalkCompanionsGeneral);
      break;
    default: {
      // A 0 tries the story first, a 1 the quest hint, and a 2 leaves the line empty for the
      // general group.
      const int r = Random() % 3;
      if (r == 0) {
        line = StoryTalkLine();
        // One draw: an even one gives the quest hint its turn.
        if (line.group < 0 && Random() % 2 == 0) line = QuestHintLine();
      } else if (r == 1) {
        line = QuestHintLine();
      }
      if (line.group < 0) line = Line(TalkAdventureGeneral);
      break;
    }
  }
  return line;
}

// ---- The page ----------------------------------------------------------------------

namespace {

int ChooseWhom() {
  MenuTable menu = PartyMemberMenu();
  menu.SetOffered(1, false);
  CaptionWindow(WhomQuestion, 0, 0);
  const int m = PickOption(menu);
  CloseCaptionWindow();
  return m;
}

// The keys 1 to 3 equal the Topic constants, so the picked key is passed to ComposeTalkLine as it
// is.
const MenuTable kTopicMenu{
    {.key = 1, .pos = MenuColumnRow(1, 450, 122), .text = "本人の事"},
    {.key = 2, .pos = MenuColumnRow(2, 450, 122), .text = "仲間の事"},
    {.key = 3, .pos = MenuColumnRow(3, 450, 122), .text = "冒険の事"},
    {.key = 9, .pos = MenuColumnRow(9, 450, 122), .text = "戻る"},
};

}  // namespace

// Inner state 0 asks whom, 1 asks the topic and 2 speaks. Leaving the topic menu returns to the
// choice of companion, and only leaving that choice ends the page. After a speech the same
// companion is asked again.
void ConversationPage() {
  SubScreenInnerState = 0;
  int member = 0;
  int topic = 0;
  for (;;) {
    if (SubScreenInnerState == 0) {
      member = ChooseWhom();
      if (member == 9) break;
      SubScreenInnerState = 1;
    } else if (SubScreenInnerState == 1) {
      CaptionWindow(TopicQuestion, 0, 0);
      topic = PickOption(kTopicMenu);
      CloseCaptionWindow();
      SubScreenInnerState = topic == 9 ? 0 : 2;
    } else {
      const int slot = member - 1;
      DrawOptionMenu(kTopicMenu.Shown(), kTopicMenu.Disabled(), kTopicMenu.Positions(), kTopicMenu.Texts());
      ShowOptionHighlightText(topic, kTopicMenu.Positions(), kTopicMenu.Texts());
      const TalkLine line = ComposeTalkLine(slot, topic);
      std::string said = line.text;
      const char* expanded = ExpandSpeechForMember(slot, line.text.c_str());
      // Copied before FreeSpeechText, so the message does not depend on the expansion's buffer.
      // When there is no expansion, the unexpanded line is shown.
      if (expanded != nullptr) said = expanded;
      FreeSpeechText();
      ShowMessageWait(MessageKindSpeech, slot, said.c_str());
      HideOptionHighlight();
      ClearOptionRows();
      SubScreenInnerState = 1;
    }
  }
  SubScreenInnerState = 0;
}
