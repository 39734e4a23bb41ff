// The tavern's screens: the closed door, the menu, drinks and the bill,
// recruiting, information and dismissal.

#include "town/tavern/TavernTask.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "edition/Edition.h"
#include "edition/FacilityLooks.h"
#include "engine/common/TaskScheduler.h"
#include "engine/common/WorkingState.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "engine/input/InputDevice.h"
#include "world/state/SceneWords.h"
#include "engine/sound/SoundSystem.h"
#include "event/runtime/EventTriggers.h"
#include "event/runtime/RoleQueries.h"
#include "event/screens/ProfilePanel.h"
#include "event/slots/EventSlotTask.h"
#include "event/story/SageQuestScenes.h"
#include "field/nav/Navigation.h"
#include "camp/dismiss/DismissRules.h"
#include "camp/dismiss/DismissWalk.h"
#include "event/screens/Notices.h"
#include "event/story/SageQuestServices.h"
#include "camp/dismiss/ScriptScreens.h"
#include "world/records/GameHeader.h"
#include "world/state/SeenBits.h"
#include "town/frame/FacilityMenu.h"
#include "town/frame/FacilityStart.h"
#include "town/frame/FacilityWindows.h"
#include "ui/menu/MenuTable.h"
#include "ui/room/FigureWalk.h"
#include "ui/room/RoomFigures.h"
#include "town/rumours/Rumours.h"
#include "town/tavern/TavernRules.h"
#include "town/tavern/TavernVisit.h"
#include "ui/MenuInput.h"
#include "ui/SpeechStyle.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/caption/Labels.h"
#include "ui/menu/ChooseFamily.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/MenuWaits.h"
#include "ui/menu/RowDrawers.h"
#include "ui/message/MessageKinds.h"
#include "ui/message/MessageWindow.h"
#include "world/common/GameRandom.h"
#include "world/lists/ListPages.h"
#include "world/records/ScenarioHeader.h"
#include "world/state/Calendar.h"
#include "world/state/MemberReactions.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"

namespace {

constexpr int kTavernKeeperCell = 3090;
constexpr int kTavernBackground = 3070;
constexpr int kTavernBackgroundMonthTown = 3081;
constexpr int kOrderBackground = 2917;
constexpr int kSpeechFrameCell = 2;
constexpr int kTavernMusic = 10;
constexpr int kDrunkStatus = 8;
// Units of this template are passed over by Drunkenness.
constexpr int kUndeadTemplate = 245;
// Offset of the template byte whose top bit chooses between the gentle and the rough remarks.
constexpr int kSpeechToneByte = 42;

// Values of SubScreenState. The first five have a screen in the loop of TavernTask; End (nothing
// to pay) and Left (bill settled) both fall to its default case, which takes the room down.
enum TavernState : int { TavernStateMenu = 0, TavernStateDrinks = 1, TavernStateRecruit = 2, TavernStateInformation = 3, TavernStateDismiss = 4,
                         TavernStateEnd = 6, TavernStateLeft = -1 };

// Each row starts the state of its service; leaving starts none (Leave).
const MenuTable kTavernMenu{
    {.key = 1, .pos = {40, 122}, .text = "酒を頼む", .starts = TavernStateDrinks},
    {.key = 2, .pos = {40, 154}, .text = "仲間募集", .starts = TavernStateRecruit},
    {.key = 3, .pos = {40, 186}, .text = "情報収集", .starts = TavernStateInformation},
    {.key = 4, .pos = {40, 218}, .text = "仲間離別", .starts = TavernStateDismiss},
    {.key = 9, .pos = {40, 282}, .text = "外に出る"},
};


void Keeper(const char* text) { PortraitMessage(kTavernKeeperCell, text, 0); }

// The message stays up after the key. Drinks closes it before the order screen, and TakeDownTavern
// closes it at the end of the visit.
void KeeperAndKey(const char* text) {
  Keeper(text);
  WaitForKey(0, 0, 0, nullptr);
}

// Builds the room from nothing: title, empty grid, party, then guests. Drinking and the menu both
// call it, because the order screen has removed the figures.
void RedrawTavern() {
  const TownRecord* town = CurrentTown();
  const bool monthTown = HasTownType5Backgrounds && town != nullptr && town->type == TownTypeMonthAtNight;
  ShowFacilityTitle(monthTown ? kTavernBackgroundMonthTown : kTavernBackground, "酒場");
  RoomGridOccupancy.Reset();
  PlacePartyFigures(PartyCount());
  PlaceCandidateFigures(TavernCandidateCount);
}

void TakeDownTavern() {
  ClosePortraitMessage();
  HideProfilePanel();
  RemoveCandidateFigures();
  RemovePartyFigures();
  RemoveFacilityTitle();
}

// "今日は..." lines of a member who wants a drink.
void EnteringRemark() {
  // Lets 0 to 3 through, so a remark is tried on four visits in ten.
  if (Random() % 10 > 3) return;
  const int slot = PickLowMoraleCompanion();
  if (slot < 0) return;
  const UnitRecord& u = *GetPartySlotUnit(slot);
  static const char* const kGentle[4] = {"今日はゆっくりとお酒を飲みたい②。", "⑤、心行くまで飲ませて③。",
                                         "⑤、くつろがせて③。", "美味しいお酒が飲みたい②。"};
  static const char* const kRough[4] = {"⑤！美味い酒はあ⑲？", "⑤、飲ませてもらう②。", "今夜は飲み明かしたい②！",
                                        "倒れるまで飲みたい気分④。"};
  const char* line = "▲○☆↓？！";
  // The two sets of lines belong to speech value 1; a member with another value keeps the default
  // line.
  if (TplByte(u, tpl::Speech) == 1)
    line = (TplByte(u, kSpeechToneByte) & 0x80) != 0 ? kGentle[Random() % 4] : kRough[Random() % 4];
  ShowMessageWait(0, slot, ExpandSpeechForMember(slot, line));
}

// --- Bill ---------------------------------------------------------------------------

void PayBill() {
  // Names the sum, settles it, deals out the consequences of a failure, and lets the time pass. It
  // ends the visit whatever the outcome, so callers must not set another state after it.
  TavernVisit& v = g_TavernVisit;
  char text[64];
  std::snprintf(text, sizeof text, "%lld%s", static_cast<long long>(v.bill), "Ｇだよ。");
  KeeperAndKey(text);
  const int hero = PartyMember(0);
  // Must be read before SettleBill, which takes the gold this comparison needs.
  const bool short_ = g_PartyRecord.gold < v.bill;
  if (short_) SayNotEnoughMoney();
  const BillOutcome out = SettleBill(v.bill);
  if (short_) {
    const int loss = out.bouncer ? 10 : 5;
    if (out.bouncer) {
      KeeperAndKey("出ていきやがれ！");
      char caption[96];
      const UnitRecord* leader = GetPartySlotUnit(0);
      std::snprintf(caption, sizeof caption, "%sは、用心棒に殴られた。", leader != nullptr ? GetCharaUnitName(hero) : "");
      ShowCaptionAndWait(caption);
      // A third of the hit points is left, at least 1: 20 becomes 6, and 2 becomes 1.
      if (UnitRecord* u = GetPartySlotUnit(0)) u->working[ValHp] = static_cast<std::uint16_t>(std::max(u->working[ValHp] / 3, 1));
      // Written to the whole town array, so the refusal meets the party at night in other towns as
      // well; TavernOpenState reads it.
      for (auto& t : g_ScenarioHeader.towns) t.facilityState[TavernWordRefusal] = RefusalThrownOut;
    } else {
      KeeperAndKey("勘弁してやろう！");
    }
    // Starts at 1 because slot 0 is the hero, towards whom the companions' relation drops by 5, or
    // by 10 after the bouncer.
    for (int slot = 1; slot < PartySlotCount; ++slot)
      if (IsPartySlotUsed(slot)) AddRelation(PartyMember(slot), hero, -loss);
  }
  const TownRecord* town = CurrentTown();
  // The clock moves here, once for the whole visit, and not after each drink. It moves even when
  // the party could not pay.
  AdvanceTime(DrinkingTime(v.servings, town != nullptr ? town->type : 0), 0);
  UpdateDate();
  SubScreenState = TavernStateLeft;
}

// The number of servings decides, not the sum: without a drink there is no bill and no time
// passes.
void Leave() {
  if (g_TavernVisit.servings > 0) PayBill();
  else SubScreenState = TavernStateEnd;
}

// --- Drinks -------------------------------------------------------------------------

std::string ShortName(const char* name, std::size_t size) {
  // The length is bounded by the field size, so a name that fills its field without a terminator
  // is not read past its end.
  std::string s(name, strnlen(name, size));
  // Two characters take four bytes: a name of eight bytes keeps its first four, and one shorter
  // than four bytes becomes empty.
  s = s.size() >= 4 ? s.substr(0, s.size() - 4) : std::string();  // without its last two characters
  return s + "の酒";
}

// The order screen's keeper, speech frame and prices: they go with the
// screen, however its task ends.
struct OrderSprites {
  SpriteHandle* keeper = nullptr;
  SpriteHandle* speech = nullptr;
  // Starts as null pointers; the third stays null when the secret drink is not offered.
  std::array<SpriteHandle*, 3> prices{};
  OrderSprites() = default;
  // Copying is ruled out because two objects would then destroy the same sprites.
  OrderSprites(const OrderSprites&) = delete;
  OrderSprites& operator=(const OrderSprites&) = delete;
  ~OrderSprites() {
    DestroySprite(&keeper);
    DestroySprite(&speech);
    for (auto& s : prices) DestroySprite(&s);
  }
};

// Returns the picked key, which for the drinks is also the grade 1 to 3; key 9 orders nothing. The
// room's figures are removed here and not put back, which is left to the next RedrawTavern.
int OrderScreen() {
  ShowFacilityTitle(kOrderBackground, "酒を頼む");
  RemovePartyFigures();
  RemoveCandidateFigures();
  OrderSprites order;
  CreateSprite(&order.keeper);
  PlaceSprite(order.keeper, EditionCell(kTavernKeeperCell), 144, 136, 3999);
  CreateSprite(&order.speech);
  PlaceSprite(order.speech, EditionCell(kSpeechFrameCell), 88, 256, 4000);
  SetSpriteTextAt(order.speech, 0, "何にするかい？", static_cast<int>(std::strlen("何にするかい？")), 104, 272);
  const std::int32_t* stock = TavernWord(TavernWordSecretStock);
  // Decides both the third row and its price below, so the two appear or stay away together.
  const bool secret = stock != nullptr && *stock > 0;
  const TownRecord* town = CurrentTown();
  const std::string first = ShortName(g_ScenarioHeader.castleName, sizeof g_ScenarioHeader.castleName);
  const std::string second = town != nullptr ? ShortName(town->name, sizeof town->name) : std::string("の酒");
  const MenuTable menu{
      {.key = 1, .pos = {402, 128}, .text = first},
      {.key = 2, .pos = {402, 160}, .text = second},
      {.key = 3, .pos = {402, 192}, .text = "秘蔵の酒", .shown = secret},
      {.key = 9, .pos = {402, 256}, .text = "頼まない"},
  };
  for (int g = 1; g <= 3; ++g) {
    auto& s = order.prices[static_cast<std::size_t>(g - 1)];
    if (g == 3 && !secret) continue;
    char price[24];
    // The same function supplies the amount Drinks adds to the bill, so the shown and the charged
    // price agree.
    std::snprintf(price, sizeof price, "%3lldＧ", static_cast<long long>(DrinkPrice(g)));
    CreateSprite(&s);
    PlaceSprite(s, EditionCell(kSpeechFrameCell), 0, 0, 0xFFFFFFFFu);
    // The sprite is created with a cell and then emptied, as it serves just to carry the price
    // text.
    ClearSpriteImage(s);
    SetSpritePriority(s, 4999);
    // Six pixels below the top of its menu row: 134, 166 and 198 for rows at 128, 160 and 192.
    SetSpriteTextAt(s, 0, price, static_cast<int>(std::strlen(price)), 602, 128 + 32 * (g - 1) + 6);
  }
  return ReadFacilityMenu(menu);
}

void Cheer() {
  const int slot = RandomSpeakingMember();
  if (slot < 0) return;
  // The first two lines are the singular and the plural of the same toast, and the party's size
  // corrects the draw. Both draws end in the same line, so the toast comes up two times in five.
  int r = Random() % 5;
  if (r == 0 && PartyCount() > 1) r = 1;
  else if (r == 1 && PartyCount() <= 1) r = 0;
  static const char* const kLines[5] = {"さあ！①のおごり④！飲んで③！", "さあ！①たちのおごり④！飲んで③！",
                                        "今夜は、パ～ッと⑱！", "みんな！どんどん飲んで③！", "⑫！いい酒⑩。"};
  ShowMessageWait(0, slot, ExpandSpeechForMember(slot, kLines[r]));
}

int RandomMemberSlot() {
  // An empty party gives -1 here instead of a division by zero.
  const int n = PartyCount();
  return n > 0 ? Random() % n : -1;
}

// The tables are indexed by grade, with entry 0 as a filler, so the grade must be 1 to 3; Drinks
// has checked that. Cheap drink is the riskiest: three tries at 20 percent against one try at 1
// percent for grade 3.
void Drunkenness(int grade) {
  static const int kChance[4] = {0, 20, 8, 1};
  static const int kTries[4] = {0, 3, 2, 1};
  const int tries = std::min(kTries[grade], PartyCount());
  bool picked[PartySlotCount] = {};
  const TownRecord* town = CurrentTown();
  // Drunkenness lasts longer in towns of a higher level: 4 turns at level 0, 12 at level 2.
  const int turns = ((town != nullptr ? std::clamp(town->level, 0, 255) : 0) + 1) * 4;
  for (int t = 0; t < tries; ++t) {
    if (Random() % 100 >= kChance[grade]) continue;
    int free[PartySlotCount];
    int n = 0;
    for (int slot = 0; slot < PartyCount(); ++slot)
      if (!picked[slot]) free[n++] = slot;
    if (n == 0) break;
    const int slot = free[Random() % n];
    // Marked before the exemptions are tested, so a member who cannot get drunk still uses up the
    // try and is not drawn again.
    picked[slot] = true;
    const int chara = PartyMember(slot);
    UnitRecord* u = GetPartySlotUnit(slot);
    if (u == nullptr || IsCharaInEventListA(chara) || UnitTemplateNumber(*u) == kUndeadTemplate) continue;
    SetUnitStatus(u, kDrunkStatus, turns);
    // The others think less of the drunk one; the drunk one's own view of them is left alone.
    for (int other = 0; other < PartyCount(); ++other)
      if (other != slot) AddRelation(PartyMember(other), chara, -3);
  }
}

void Bruise(int count) {
  for (int i = 0; i < count; ++i) {
    // Drawn anew each time, so one member may be hit more than once in the same brawl.
    UnitRecord* u = GetPartySlotUnit(RandomMemberSlot());
    if (u == nullptr) continue;
    std::uint16_t& hp = u->working[ValHp];
    // An eighth is lost, rounded against the member: 80 becomes 70 and 7 becomes 6. The result
    // does not fall below 1, so a brawl does not kill.
    hp = static_cast<std::uint16_t>(hp < 2 ? 1 : hp * 7 / 8);
  }
}

// 1 when a brawl broke out.
int BrawlCheck(int grade) {
  // Without tavern state there is no mood to change, and the drink passes without message,
  // drunkenness or injury.
  std::int32_t* word = TavernWord(TavernWordRowdiness);
  if (word == nullptr) return 0;
  const int d = NextRowdiness(*word, grade);
  static const char* const kMood[6] = {"踊っているやつがいる", "誰かが歌を歌い始めた", "みんな陽気に飲んでいる",
                                       "周りが静かになった", "奥で誰かが暴れている", "周りで乱闘が始まった"};
  MessageRequest request;
  // The lowest rowdiness is -2, so subtracting it turns -2 to 3 into the indexes 0 to 5 of the
  // mood lines.
  InitMessageRequest(&request, MessageKindPlain, 0, 0, kMood[d - RowdinessMin], 2, 0, 0, nullptr);
  ShowMessage(&request);
  while (IsMessageWindowOpen()) WaitFrames(1);
  *word = d;
  Drunkenness(grade);
  // The value just reached counts, not the change: a room that stays at 2 hurts one member again
  // with the next drink.
  if (d == 2) Bruise(1);
  if (d == 3) Bruise(3);
  if (d < RowdinessMax) return 0;
  // Drinks reads this word and refuses further orders from then on, while the return value ends
  // the present visit.
  if (std::int32_t* banned = TavernWord(TavernWordBanned)) *banned = 1;
  return 1;
}

void TreatTheHouse(int grade) {
  static const int kMorale[4] = {0, 2, 5, 10};
  static const int kRelation[4] = {0, 5, 10, 20};
  // Slot 0 is left out, so the hero gains no morale, and a companion must have status 0 to gain
  // any.
  for (int slot = 1; slot < PartySlotCount; ++slot) {
    const UnitRecord* u = GetPartySlotUnit(slot);
    if (u != nullptr && u->status == 0) AdjustCharaMorale(PartyMember(slot), kMorale[grade]);
  }
  std::array<int, 13> ids{};
  int n = 0;
  // Skips negative numbers, duplicates and whatever exceeds the array. Without the duplicate test
  // a person who is both member and guest would gain the relation twice.
  auto add = [&](int id) {
    if (id < 0 || n >= static_cast<int>(ids.size())) return;
    for (int i = 0; i < n; ++i)
      if (ids[static_cast<std::size_t>(i)] == id) return;
    ids[static_cast<std::size_t>(n++)] = id;
  };
  for (int slot = 0; slot < PartySlotCount; ++slot)
    if (IsPartySlotUsed(slot)) add(PartyMember(slot));
  for (int i = 0; i < g_TavernVisit.guestCount; ++i) add(g_TavernVisit.guests[static_cast<std::size_t>(i)]);
  // Runs over ordered pairs, so a's view of b and b's view of a are raised separately.
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b)
      if (a != b) AddRelation(ids[static_cast<std::size_t>(a)], ids[static_cast<std::size_t>(b)], kRelation[grade]);
}

void GainInformation(int grade) {
  // Gathers the event slots in use first, so the draw cannot land on an empty one. The chosen slot
  // gains 10, 20 or 30 points by grade, up to InfoPointsMax.
  int slots[EventSlotCount];
  int n = 0;
  for (int s = 0; s < EventSlotCount; ++s)
    if (SlotAt(s).EventIndex >= 0) slots[n++] = s;
  if (n == 0) return;
  auto& points = g_TavernVisit.infoPoints[static_cast<std::size_t>(slots[Random() % n])];
  points = std::min(points + grade * 10, InfoPointsMax);
}

// A willing guest who is not standing in the room yet walks in from the door.
void WalkIn() {
  int best = -1, bestWill = 0;
  for (int i = 0; i < g_TavernVisit.guestCount; ++i) {
    const int id = g_TavernVisit.guests[static_cast<std::size_t>(i)];
    // Leaves out guests who are away, already standing in the room, or in the party by now.
    if (IsAwayOnQuest(id) || FindTavernCandidate(id) >= 0 || FindPartySlot(id) != NoPartySlot) continue;
    const int will = GuestWillingness(id);
    // The first eligible guest is taken whatever the value; after that a strict comparison keeps
    // the earlier of two equals. The threshold is applied to the winner afterwards.
    if (best < 0 || will > bestWill) best = id, bestWill = will;
  }
  if (best < 0 || bestWill < JoinThreshold) return;
  const int entry = AddTavernCandidate(best);
  // A negative entry means that no place was found, so nobody walks in.
  if (entry < 0) return;
  std::int32_t running = 0;
  WalkFigureRequest r;
  r.slot = 0;
  r.kind = WalkKindCandidate;
  r.chara = best;
  r.startCell = RoomDoorCell;
  r.targetCell = TavernCandidates[static_cast<std::size_t>(entry)].cell;
  r.bitIndex = entry;
  r.picture = &CandidateFigureSprites[static_cast<std::size_t>(entry)];
  r.base = &CandidateBaseSprites[static_cast<std::size_t>(entry)];
  r.walkLayer = RoomWalkLayer(RoomKind::Tavern);
  // The walk reports through a pointer to this local variable, so the function must not return
  // before the loop below has seen it back at 0.
  r.running = &running;
  StartWalkFigure(r);
  while (running != 0) WaitFrames(1);
}

// Plays out one serving that Drinks has already put on the bill. An event that takes the trigger
// replaces the brawl, the closing at dawn and the walk-in, but morale, relations and information
// are still gained.
void Serve(int grade) {
  TavernVisit& v = g_TavernVisit;
  RedrawTavern();
  Cheer();
  const int taken = PostActionTrigger(ActionTavernDrink);
  int brawl = 0;
  // Tells TavernMenu to wait for the event's commands before it starts the music and reads the
  // menu.
  if (taken) v.drinkFlag = 1;
  else brawl = BrawlCheck(grade);
  TreatTheHouse(grade);
  GainInformation(grade);
  int dawn = 0;
  if (!taken) {
    // The clock stands still during the visit, so the time of the servings so far is added here
    // for the test. Dawn has come when that moment falls in the first 200 units of a day.
    const std::uint32_t later = g_GameHeader.clock + UnitsPerDay / 10 * static_cast<std::uint32_t>(v.servings);
    dawn = (later % UnitsPerDay) / 200 == 0 ? 1 : 0;
  }
  if (!brawl && !dawn && !taken) WalkIn();
  // A brawl comes before dawn, so that the party is turned out once and PayBill runs once.
  if (brawl) {
    KeeperAndKey("暴れるんだったら、帰ってくれ！");
    PayBill();
  } else if (dawn) {
    KeeperAndKey("夜が明けました。もう店を閉めたいので、出て貰えませんか？");
    PayBill();
  } else {
    SubScreenState = TavernStateMenu;
  }
}

void Drinks() {
  const std::int32_t* banned = TavernWord(TavernWordBanned);
  // A tavern without state refuses as well, since there is no word to keep the mood or the ban in.
  if (banned == nullptr || *banned != 0) {
    KeeperAndKey("あんたに飲ませる酒は無いよ！");
    SubScreenState = TavernStateMenu;
    return;
  }
  ClosePortraitMessage();
  const int grade = OrderScreen();
  if (grade < 1 || grade > 3) {
    SubScreenState = TavernStateMenu;
    return;
  }
  TavernVisit& v = g_TavernVisit;
  // Servings and bill must be up to date before Serve, whose dawn test and PayBill read them.
  ++v.servings;
  v.bill += DrinkPrice(grade);
  if (grade == 3)
    if (std::int32_t* stock = TavernWord(TavernWordSecretStock); stock != nullptr && *stock > 0) --*stock;
  Serve(grade);
}

// --- Recruiting and dismissal ---------------------------------------------------------

int NextRecruitable(int from) {
  // The search includes `from` itself, so a caller that wants the next guest passes its entry plus
  // 1.
  for (int j = std::max(from, 0); j < CandidateSlotCount; ++j)
    if (IsRecruitable(j)) return j;
  return -1;
}

// A dismissed companion stays in the tavern: a guest on a free cell (none
// when the list is full: it leaves by the door), walking there while the
// members behind it close up. The party has already let it go.
void WalkDismissedOut(int chara, int formerSlot, std::int32_t* running) {
  // The companion has already left the party, so one is added to get the size of the row before.
  // This has to run before a newcomer is added, or that size would be wrong.
  camp::DismissWalkBlock walk{running, chara, formerSlot, PartyCount() + 1, AddTavernCandidate(chara)};
  camp::StartDismissWalk(walk);
}

// The room's figures standing: the party's first `partyFigures` slots and
// every guest.
void PlaceRoomFigures(int partyFigures) {
  RoomGridOccupancy.Reset();
  PlacePartyFigures(partyFigures);
  PlaceCandidateFigures(TavernCandidateCount);
}

// The party figures that stand while a companion who left party slot
// `slot` walks out: those before its place.
int FiguresBefore(int slot) { return slot >= 1 && slot < PartySlotCount ? slot : PartyCount(); }

// The dismissal screen over the room. Its pages (the list, the member's
// page and its question) cover the room: the figures stand aside while they
// are up, as on the order screen, and stand again while the member answers
// and after it (a member who refused leaves the choice open again).
DismissBlock RunDismissal() {
  // The dismissal screen works on this local block through its address, so the function returns
  // only once Running is 0.
  DismissBlock block{1, 0, {0, 0}};
  StartDismissCompanion(&block);
  bool aside = false;
  for (;;) {
    // The figures are touched only when this differs from `aside`, so they are not removed or
    // placed again in each frame.
    const bool pages = block.Running != 0 && DismissalPagesUp() != 0;
    if (pages && !aside) {
      RemovePartyFigures();
      RemoveCandidateFigures();
    } else if (!pages && aside) {
      // Ended with a departure: the walk brings the one who left and those
      // behind it from their old places.
      PlaceRoomFigures(block.Running == 0 && block.Result != 0 ? FiguresBefore(block.Words[1]) : PartyCount());
    }
    aside = pages;
    // Tested after the figures are handled, so the last frame still puts them back before the
    // caller starts a walk.
    if (block.Running == 0) return block;
    WaitFrames(1);
  }
}

// `dismissed` is -1 when the party had room. Otherwise the one who left and the newcomer walk at
// the same time, and both must arrive before the lists are tidied.
void Join(int entry, int dismissed, int dismissedSlot) {
  // Number and cell are copied first, because the dismissed companion is about to be added to the
  // same guest list.
  const int id = TavernCandidates[static_cast<std::size_t>(entry)].chara;
  const int fromCell = TavernCandidates[static_cast<std::size_t>(entry)].cell;
  std::int32_t leaving = 0, joining = 0;
  if (dismissed >= 0) WalkDismissedOut(dismissed, dismissedSlot, &leaving);
  ReactToMemberChange(id, 1);
  // The count before the addition is the first free slot, so the newcomer goes to the end of the
  // row.
  const int slot = PartyCount();
  PartyAdd(slot, id);
  ClearCharaStamp(id);
  if (const UnitRecord* joined = GetCharaUnit(id)) {
    const int templ = UnitTemplateNumber(*joined);
    SetEventBit(static_cast<std::uint16_t>(templ));
    SetMetBit(templ, UnitPortrait(*joined));
    MarkCharacterSeen(templ, UnitPortrait(*joined));
  }
  const auto k = static_cast<std::size_t>(entry);
  StartTavernWalk(0, WalkKindMember, id, fromCell, PartySlotCell(slot), slot, &PartyFigureSprites[static_cast<std::size_t>(slot)],
              &PartyBaseSprites[static_cast<std::size_t>(slot)], &joining);
  // The standing picture goes once the walk has been started, so that the same person is not seen
  // twice.
  DestroySprite(&CandidateFigureSprites[k]);
  DestroySprite(&CandidateBaseSprites[k]);
  while (leaving != 0 || joining != 0) WaitFrames(1);
  // Done after both walks, since the dismissed one's walk was started with an entry number of this
  // list.
  RemoveTavernCandidate(entry);
  RoomGridOccupancy.Reset();
  PlacePartyFigures(PartyCount());
}

// Besides choosing the text it may record a first meeting, so it should be called once per offer
// that is really shown.
const char* OfferLine(int id) {
  const OfferLineKind kind = RecruitOfferKind(id);
  const UnitRecord* u = GetCharaUnit(id);
  if (kind == OfferLineKind::Silent || u == nullptr) return RecruitOfferText(OfferLineKind::Silent);
  // Meeting the hero at last: it has met him from now on.
  if (kind == OfferLineKind::FirstMeeting) SetMetBit(UnitTemplateNumber(*u), UnitPortrait(*u));
  return ExpandSpeechFor(*u, RecruitOfferText(kind));
}

// Offers the willing guests one after another. A refusal moves on to the next entry, a cancelled
// dismissal repeats the same offer, and a successful join starts the search over.
void Recruiting() {
  SpriteHandle* label = nullptr;
  ScopeExit dropLabel([&label] { DestroySprite(&label); });
  ShowMessageWait(0, 0, ExpandSpeechForMember(0, "一緒に冒険に出る者はいないか？"));
  int entry = NextRecruitable(0);
  while (entry >= 0) {
    const int id = TavernCandidates[static_cast<std::size_t>(entry)].chara;
    ShowProfilePanel(GetCharaUnit(id), 0, 0);
    const char* line = OfferLine(id);
    // A line of more than 80 bytes starts further left to have room.
    ShowLabelSprite(&label, std::strlen(line) <= 80 ? 336 : 264, 224, line);
    CaptionWindow("仲間に加えますか？", 0, 0);
    const int answer = AskTwoOptions(0, 0);
    CloseCaptionWindow();
    DestroySprite(&label);
    HideProfilePanel();
    WaitFrames(1);  // the tavern menu that may follow does not read the answer's key again
    if (answer != 1) {
      entry = NextRecruitable(entry + 1);
      continue;
    }
    if (PartyCount() < PartySlotCount) {
      Join(entry, -1, -1);
    } else {
      const DismissBlock block = RunDismissal();
      if (block.Result == 0) continue;  // cancelled: the same offer again
      Join(entry, block.Words[0], block.Words[1]);
    }
    // The join has changed the guest list, so entry numbers from before no longer hold. Guests who
    // were turned down can therefore be offered again.
    entry = NextRecruitable(0);
  }
  SubScreenState = TavernStateMenu;
}

void Dismissal() {
  const DismissBlock block = RunDismissal();
  if (block.Result != 0) {
    std::int32_t running = 0;
    WalkDismissedOut(block.Words[0], block.Words[1], &running);
    while (running != 0) WaitFrames(1);
    // The walk has moved the figures, so the grid is emptied; the menu that follows places them
    // anew.
    RoomGridOccupancy.Reset();
  }
  SubScreenState = TavernStateMenu;
}

// --- Menu -----------------------------------------------------------------------------

// The special quest's companion waiting here (menu "2"): his scene, then the
// room as it stands after it. 1 when he was here.
bool SwordReunionHere() {
  // Stay at -1 unless the scene made room by a dismissal, which is what the test below relies on.
  int dismissed = -1, dismissedSlot = -1;
  if (!RunSwordReunion(CurrentTownIndex(), &dismissed, &dismissedSlot)) return false;
  if (dismissed >= 0) {
    // The dismissal's cover put the row back as the party stands now: the
    // one who left and those behind it walk from their old places instead.
    RemovePartyFigures();
    PlaceRoomFigures(FiguresBefore(dismissedSlot));
    std::int32_t leaving = 0;
    WalkDismissedOut(dismissed, dismissedSlot, &leaving);
    while (leaving != 0) WaitFrames(1);
  }
  RoomGridOccupancy.Reset();
  PlacePartyFigures(PartyCount());
  return true;
}

// Offers the visit's events first, then reads the menu until a row leads out of it. The scene
// behind row 2 and the talk event behind row 3 return to the menu, while other picks set the next
// state.
void TavernMenu() {
  RedrawTavern();
  const int taken = PostTavernMenuTrigger();
  if (taken) WaitEventCommandsIdle();
  // Set by Serve when an event took the drink, whose commands may still be running here.
  if (g_TavernVisit.drinkFlag) WaitEventCommandsIdle();
  StartSound(EditionSoundId(kTavernMusic), nullptr, MusicKey);
  if (taken) {
    g_TavernVisit.drinkFlag = 0;
    // An event that took the menu ends the visit, but drinks already served are still paid for.
    Leave();
    return;
  }
  for (;;) {
    // Nobody to part from while the hero is alone: the row shows no key.
    MenuTable menu = kTavernMenu;
    // Rebuilt in each round from the constant table, because the reunion scene may have changed
    // the party's size.
    menu.SetOffered(4, PartyCount() > 1);
    const int pick = ReadFacilityMenu(menu);
    if (pick == 2 && SwordReunionHere()) {
      StartSound(EditionSoundId(kTavernMusic), nullptr, MusicKey);
      continue;
    }
    // A talk event takes the place of the rumour, and the menu opens again after it.
    if (pick == 3 && PostActionTrigger(ActionTavernTalk)) {
      WaitEventCommandsIdle();
      StartSound(EditionSoundId(kTavernMusic), nullptr, MusicKey);
      continue;
    }
    g_TavernVisit.drinkFlag = 0;
    const int starts = kTavernMenu.Starts(pick);
    // Row 9 has no start value; that is how leaving is told apart from the services.
    if (starts == StartsNothing) Leave();
    else SubScreenState = starts;
    return;
  }
}

}  // namespace

// The visit record must be reset before the guests are gathered, and the guests gathered before
// the room is drawn. After that each screen sets the next state itself, and the entering remark is
// made once per visit.
void TavernTask(std::uintptr_t) {
  ResetTavernVisit();
  GatherTavernGuests();
  SubScreenState = TavernStateMenu;
  RedrawTavern();
  EnteringRemark();
  for (;;) {
    switch (SubScreenState) {
      case TavernStateMenu: TavernMenu(); break;
      case TavernStateDrinks: Drinks(); break;
      case TavernStateRecruit: Recruiting(); break;
      case TavernStateInformation:
        TellRumour();
        SubScreenState = TavernStateMenu;
        break;
      case TavernStateDismiss: Dismissal(); break;
      default: TakeDownTavern(); return;
    }
  }
}

// Serves the hours before opening as well as a refusal: part 0 gets a label without a keeper, part
// 1 is told to come back at night, and a later part means the party is turned away.
void ClosedTavernTask(std::uintptr_t) {
  const int part = TavernPartOfDay();
  SpriteHandle* label = nullptr;
  ScopeExit dropLabel([&label] { DestroySprite(&label); });
  if (part == 0) ShowLabelSprite(&label, 336, 216, "酒場の戸を叩いたが、誰も出て来ない。");
  else if (part == 1) Keeper("まだ、準備中でね。夜になったらあいているよ。");
  else Keeper("悪いけど、帰ってくれないか！");
  while (NumberKeyHeld(10) != 0) WaitFrames(1);
  WaitForKey(0, 0, 0, nullptr);
  DestroySprite(&label);
  ClosePortraitMessage();
}
