// The inn: menu, stay and haggling, storage, letter desk, leaving remark.

#include "town/inn/InnTask.h"

#include <cstdio>
#include <string>
#include <vector>

#include "camp/belongings/HoldingCounts.h"
#include "camp/pages/ItemListStep.h"
#include "camp/pages/OptionPick.h"
#include "edition/FacilityLooks.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "engine/sound/SoundSystem.h"
#include "event/runtime/EventTriggers.h"
#include "event/screens/ItemOverflow.h"
#include "event/slots/EventSlotTask.h"
#include "field/nav/Navigation.h"
#include "event/screens/Notices.h"
#include "event/story/SageQuestServices.h"
#include "town/frame/FacilityMenu.h"
#include "town/frame/FacilityStart.h"
#include "town/frame/FacilityWindows.h"
#include "ui/menu/MenuTable.h"
#include "ui/room/RoomFigures.h"
#include "town/fortune/FortuneTeller.h"
#include "town/inn/InnRules.h"
#include "event/letters/AwayLetters.h"
#include "town/store/GoodsScreens.h"
#include "town/store/StoreRules.h"
#include "event/script/ScriptValues.h"
#include "ui/SoundEffects.h"
#include "ui/SpeechStyle.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/caption/Labels.h"
#include "ui/common/KeyString.h"
#include "ui/lists/ListDrawers.h"
#include "ui/lists/PagedLists.h"
#include "ui/menu/ChooseFamily.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/MenuWaits.h"
#include "ui/menu/RowDrawers.h"
#include "ui/message/MessageWindow.h"
#include "world/common/GameRandom.h"
#include "world/items/ItemContainers.h"
#include "world/letters/Letters.h"
#include "world/lists/ItemLists.h"
#include "world/lists/ListPages.h"
#include "world/records/CharaRecord.h"
#include "world/records/ScenarioHeader.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"

namespace {

constexpr int kInnBackground = 3066;
constexpr int kMonthTownStep = 11;
constexpr int kInnkeeperCell = 3084;
constexpr int kStorageKeeperCell = 3085;
constexpr int kClerkCell = 3086;
constexpr int kRecipientRowX = 450;
constexpr int kRecipientRowTopY = 122;
constexpr int kInnMusic = 12;
constexpr int kPlaceCodeInn = 6;
constexpr int kPersonalityByte = 42;
constexpr int kGentleBit = 0x08;

// The values up to InnStateLeave are what the menu rows start; InnStateEnd is set only after the
// leaving remark and makes the task return.
enum InnState : int { InnStateMenu = 0, InnStateStay = 1, InnStateStorage = 2, InnStateLetters = 3, InnStateFortune = 4,
                      InnStateLeave = 5, InnStateEnd = 6 };

// The fortune teller sits in the second inn only.
MenuTable InnMenuTable(bool fortune) {
  // Each row has a fixed position, so hiding the fortune row leaves a gap and does not move the
  // way out.
  return MenuTable{
      {.key = 1, .pos = {40, 122}, .text = "泊まる", .starts = InnStateStay},
      {.key = 2, .pos = {40, 154}, .text = "預かり所", .starts = InnStateStorage},
      {.key = 3, .pos = {40, 186}, .text = "伝書", .starts = InnStateLetters},
      {.key = 4, .pos = {40, 218}, .text = "占い", .shown = fortune, .starts = InnStateFortune},
      {.key = 9, .pos = {40, 282}, .text = "外に出る", .starts = InnStateLeave},
  };
}

// The two services of a counter and the way back.
MenuTable ServiceMenu(const char* first, const char* second) {
  // These rows start no state: the counters act on the key itself and treat everything but 1 and 2
  // as going back.
  return MenuTable{
      {.key = 1, .pos = {450, 122}, .text = first},
      {.key = 2, .pos = {450, 154}, .text = second},
      {.key = 9, .pos = {450, 282}, .text = "戻る"},
  };
}


void RedrawInn() {
  const TownRecord* town = CurrentTown();
  // The first inn uses 3066 and any other 3067. In a town of type 5 the step of 11 makes them 3077
  // and 3078, provided that such backgrounds exist.
  int background = kInnBackground + (CurrentFacilityCode != FacilityInn1 ? 1 : 0);
  if (HasTownType5Backgrounds && town != nullptr && town->type == TownTypeMonthAtNight) background += kMonthTownStep;
  ShowFacilityTitle(background, "宿屋");
  RoomGridOccupancy.Reset();
  PlacePartyFigures(1);
}

// The counterpart of RedrawInn. InnMenu draws the room anew on each entry, so a state that needs
// the screen for itself takes the room down first.
void TakeDownInn() {
  RemovePartyFigures();
  RemoveFacilityTitle();
}

// The message stays open after the call, so that a question can be asked beneath it; Stay closes
// it on each of its ways out.
void Innkeeper(const char* text) { PortraitMessage(kInnkeeperCell, text, 0); }
void InnkeeperAndKey(const char* text) {
  Innkeeper(text);
  WaitForKey(0, 0, 0, nullptr);
}

// --- Menu ---------------------------------------------------------------------------

void InnMenu() {
  RedrawInn();
  const int taken = PostInnMenuTrigger();
  if (taken) WaitEventCommandsIdle();
  // The flags left by the last stay or fortune are tested first, so these triggers are posted only
  // on the return from that service.
  if (g_InnVisit.slept && PostActionTrigger(ActionInnNight)) WaitEventCommandsIdle();
  if (g_InnVisit.fortune && PostActionTrigger(ActionFortuneTold)) WaitEventCommandsIdle();
  StartSound(EditionSoundId(kInnMusic), nullptr, MusicKey);
  // Cleared once both triggers have had their turn, otherwise every later return to the menu would
  // post them again.
  g_InnVisit.slept = 0;
  g_InnVisit.fortune = 0;
  // The event has taken the visit over. Leaving is put off until here so that the triggers for the
  // night and the fortune still run.
  if (taken) {
    TakeDownInn();
    SubScreenState = InnStateLeave;
    return;
  }
  const MenuTable menu = InnMenuTable(CurrentFacilityCode == FacilityInn2);
  for (;;) {
    const int pick = ReadFacilityMenu(menu);
    // An event may answer the choice of letters or fortune in place of the service. The pick is
    // then dropped, the inn's music is started again and the menu is read once more.
    if ((pick == 3 && PostActionTrigger(ActionBirdLetters)) ||
        (pick == 4 && PostActionTrigger(ActionInnFortune))) {
      WaitEventCommandsIdle();
      StartSound(EditionSoundId(kInnMusic), nullptr, MusicKey);
      continue;
    }
    // The stay and the fortune teller begin with the room still showing and take it down
    // themselves; the other choices need it gone now.
    if (pick != 1 && pick != 4) TakeDownInn();
    SubScreenState = menu.Starts(pick);
    return;
  }
}

// --- Stay ---------------------------------------------------------------------------

// One haggling attempt for discount k; 1 when the party accepted the new price.
int HaggleOnce(int k, std::int64_t price) {
  const int noble = NoblePresent();
  int slot = PickMemberByCharm();
  // In 20 of 100 rolls the member picked by charm gives way to a random one.
  if (Random() % 100 >= 80) {
    int used[PartySlotCount];
    int n = 0;
    // Gathering the occupied slots first keeps the roll off the empty ones: with slots 0, 2 and 3
    // in use, a roll of 7 gives 7 % 3 = 1 and so slot 2. The check on `n` avoids a division by
    // zero.
    for (int s = 0; s < PartySlotCount; ++s)
      if (IsPartySlotUsed(s)) used[n++] = s;
    if (n > 0) slot = used[Random() % n];
  }
  const UnitRecord* haggler = GetPartySlotUnit(slot);
  if (haggler == nullptr) return 0;
  ShowMessageWait(0, slot, ExpandSpeechForMember(slot, (Random() & 1) != 0 ? "お願い④⑤、まけて③。" : "⑤、まけて③。"));
  if (!HaggleSucceeds(noble, static_cast<int>(Random()), haggler->effective[ValCharm])) {
    InnkeeperAndKey("それは出来ません。\r\nこちらも商売でして。");
    return 0;
  }
  const std::int64_t offered = DiscountedPrice(price);
  // Stored before the party answers, so an offer that is turned down still holds: the next
  // question about a stay in this visit names the lower price, and the discount counts as used.
  g_InnVisit.discountedPrice = static_cast<std::int32_t>(offered);
  g_InnVisit.haggleCount = k;
  const char* head = "一泊";
  const char* tail = "Ｇです。\r\nこれで、いかがです？";
  // Only the first discount has varied wording. In half of the cases the plain line is kept;
  // otherwise a noble in the company decides the wording before the haggler's sex does.
  if (k == 1) {
    if (Random() % 2 != 0) {
      tail = "Ｇ！\r\nこれで、いかがです？";
      if (noble) head = "高貴な御方に免じて、\r\n一泊";
      else if (TplByte(*haggler, tpl::Sex) != SexFemale) head = "お客さんに免じて、\r\n一泊";
      else head = Random() % 2 != 0 ? "娘さんに免じて、\r\n一泊" : "お嬢さんに免じて、\r\n一泊";
    }
  } else {
    head = "これなら、どうです？\r\n一泊";
    tail = "Ｇ！これ以上は、無理ですよ。";
  }
  char text[160];
  std::snprintf(text, sizeof text, "%s%lld%s", head, static_cast<long long>(offered), tail);
  Innkeeper(text);
  return AskTwoOptions(0, 1) == 1 ? 1 : 0;
}

// Asks for the night, haggles when the gold falls short, then takes the money and lets the party
// rest. Every way out goes back to the menu state, and the gold is touched only once the price is
// settled.
void Stay() {
  std::int64_t price = InnNightPrice();
  char text[128];
  std::snprintf(text, sizeof text, "一泊 %lld%s", static_cast<long long>(price), "Ｇです。\r\nお泊りになりますか？");
  Innkeeper(text);
  if (AskTwoOptions(0, 0) != 1) {
    ClosePortraitMessage();
    WaitFrames(1);  // the menu does not read the answer's key again
    SubScreenState = InnStateMenu;
    return;
  }
  if (g_PartyRecord.gold < price) {
    const UnitRecord* leader = GetPartySlotUnit(0);
    const int level = leader != nullptr ? UnitLevel(*leader) : 0;
    bool refused = false;
    // The count belongs to the visit, not to this call: after one discount earlier in the visit
    // the loop starts at k = 2, and after two it is skipped. It also ends when haggling is not
    // allowed or an attempt fails.
    while (g_InnVisit.haggleCount < InnMaxDiscounts && !refused) {
      const int k = g_InnVisit.haggleCount + 1;
      if (!HaggleAllowed(k, g_PartyRecord.gold, price, level)) break;
      if (!HaggleOnce(k, price)) refused = true;
      // HaggleOnce writes the new price to the visit state, so the local copy has to be read again
      // before the gold is compared.
      price = InnNightPrice();
      if (g_PartyRecord.gold >= price) break;
    }
    // A failed attempt or a declined offer has already had its own dialogue, so the remark about
    // money is left out here.
    if (refused) {
      ClosePortraitMessage();
      SubScreenState = InnStateMenu;
      return;
    }
    if (g_PartyRecord.gold < price) {
      SayNotEnoughMoney();
      ClosePortraitMessage();
      SubScreenState = InnStateMenu;
      return;
    }
  }
  ClosePortraitMessage();
  TakeDownInn();
  CaptionWindow("ただいま睡眠中です。", 0, 0);
  // The next night starts from the full fee again. Clearing this before the payment does no harm,
  // because `price` holds its own copy of the agreed sum.
  g_InnVisit.discountedPrice = 0;
  g_InnVisit.haggleCount = 0;
  g_InnVisit.slept = 1;
  ChangePartyGold(-price);
  int sound = 0;
  StartSound(EditionSoundId(SleepSound), &sound);
  WaitSoundEnd(sound);
  WaitFrames(20);
  // The rest is applied after the sleeping sound has ended and while the caption still covers the
  // taken-down room, so the next menu shows the party as it is after the night.
  InnRest();
  CloseCaptionWindow();
  SubScreenState = InnStateMenu;
}

// --- Storage ------------------------------------------------------------------------

const char* StoragePrompt(int i) {
  static const char* const kPrompts[6] = {"",
                                          "どういったご用件でしょう？",
                                          "何をお預かりいたしましょう？",
                                          "何をお引取りになられますか？",
                                          "どなたがお持ちになられますか？",
                                          "これ以上は、お預かりできません。"};
  // The index is not checked: it must be 0 to 5, and entry 0 is just a filler that lets the
  // prompts count from 1.
  return kPrompts[i];
}

// Moves one item per round until the list is left without a confirmed choice. The list is built
// anew each time, because every deposit changes the belongings and with them the positions.
void Deposit() {
  for (;;) {
    ServiceRoomSay(StoragePrompt(2));
    ShowHoldingCounts(HoldingDeposited);
    ItemListStep step;
    const int n = CountBelongings(0, 0);
    // With nothing to deposit the list is empty, so no position can pass the range check below and
    // the loop ends.
    step.entries.assign(static_cast<std::size_t>(n > 0 ? n : 0), EmptyListEntry);
    if (n > 0) BuildBelongingsList(step.entries.data(), n, 0, 0);
    step.verb = "預ける";
    step.strikeEmpty = true;
    int position = -1;
    const int r = RunItemListStep(step, &position);
    if (r != ItemListConfirm || position < 0 || position >= static_cast<int>(step.entries.size())) break;
    // Checked only after an item has been chosen, so a full store can still be browsed; the
    // refusal leads back to the list with the item still in the party's hands.
    if (g_ItemContainers.storedItems.Count() >= InnStorageCapacity) {
      ServiceRoomSay(StoragePrompt(5));
      WaitForKey(0, 0, 0, nullptr);
      continue;
    }
    // The item's serial moves from one container to the other, so the same instance is kept and no
    // copy is made.
    const std::int32_t serial = step.entries[static_cast<std::size_t>(position)].serial;
    RemovePartyItem(serial);
    AddStoredItem(serial);
  }
  HideHoldingCounts();
}

void Storage() {
  OpenServiceRoom("預かり所", kStorageKeeperCell);
  for (;;) {
    ServiceRoomSay(StoragePrompt(1));
    const int pick = ReadFacilityMenu(ServiceMenu("預ける", "引き出す"));
    if (pick == 1) Deposit();
    else if (pick == 2) RunGoodsScreens(GoodsStorage, kPlaceCodeInn);
    else break;
  }
  CloseServiceRoom();
  // True as soon as the belongings are full, not only when they are over capacity. It runs after
  // the counter has closed, since withdrawals may have used the last place.
  if (g_ItemContainers.partyItems.Count() > PartyItemCapacity - 1) ItemOverflow(kPlaceCodeInn, 0);
  SubScreenState = InnStateMenu;
}

// --- Letter desk --------------------------------------------------------------------

void Clerk(const char* text) { ServiceRoomSay(text); }

void ReceiveLetters() {
  const int n = BeginArrivals();
  Clerk(n > 0 ? "お預かりしていた手紙はこちらになります。" : "現在貴方宛ての手紙は預かっておりません。");
  WaitForKey(0, 0, 0, nullptr);
  if (n <= 0) return;
  char caption[64];
  std::snprintf(caption, sizeof caption, "%d通の手紙を受け取った。", n);
  ShowCaptionAndWait(caption);
  // The serials are collected before anything is removed: taking arrivals out while walking them
  // by index could shift the rest and skip some.
  std::vector<std::int32_t> serials;
  for (int i = 0; i < n; ++i) {
    const std::int32_t s = GetArrival(i);
    if (s >= 0) serials.push_back(s);
  }
  for (std::int32_t s : serials) {
    // Called once for each letter and before it is queued, so that making room keeps pace with the
    // new arrivals.
    DropOldestLetter();
    QueueSentLetter(s);
    RemoveArrival(s);
  }
}

// The paged list of the characters a letter can reach, eight names a page;
// the chosen character, or -1 for "取消".
int ChooseRecipient() {
  const int count = AllocCharaList();
  std::vector<std::int16_t> ids(static_cast<std::size_t>(count));
  FirstAvailableChara(ids.data(), count);
  // The names stand in a column of their own beside the rows; the keys
  // follow the page.
  MenuTable menu;
  for (int n = 1; n <= ListPageRows; ++n) menu.Add(ColumnRow(n, "", kRecipientRowX, kRecipientRowTopY));
  menu.Add(ColumnRow(9, "取消", kRecipientRowX, kRecipientRowTopY));
  // Taken only after the last row has been added, since a further Add could move what these
  // pointers refer to. The menu must outlive the loop for the same reason.
  const RowPos* rows = menu.Positions();
  const char* const* texts = menu.Texts();
  CharaPagedList list;
  list.count = count;
  list.pageCount = ListPageCount(count);
  FillCharaListPage(list.ids, ids.data(), 0, count);
  char keys[KeyStringCapacity] = {};
  // Only rows with a name get a key: three characters give keys 1, 2, 3 and 9, and the next-page
  // key is added only when there is a second page.
  for (int n = 1; n <= ListPageRows && n <= count; ++n) KeyStringAdd(keys, n, KeyStringCapacity);
  if (list.pageCount > 1) KeyStringAdd(keys, NextPageOption, KeyStringCapacity);
  KeyStringAdd(keys, 9, KeyStringCapacity);
  DrawCharaNameColumn(list.ids, 0, count, 0);
  DrawOptionRows(keys, rows, texts);
  int pick = PickNone;
  for (;;) {
    const int hovered = ChooseOption(keys, rows, texts, nullptr);
    pick = TurnCharaListPage(MapKeyToOption(keys, hovered, 0), rows, texts, keys, ids.data(), &list);
    // HasOption turns down a row that has no name on the current page, which keeps the index
    // computed at the end within the list.
    if (pick == 9 || (pick >= 1 && pick <= ListPageRows && HasOption(keys, pick))) break;
    WaitFrames(1);
  }
  ClearIdColumn();
  ClearOptionRows();
  CloseMenuWindow();
  WaitFrames(1);
  // Pages count from 1, so with eight rows the third name on page 2 is index (2 - 1) x 8 + 3 - 1 =
  // 10.
  return pick == 9 ? -1 : ids[static_cast<std::size_t>((list.page - 1) * ListPageRows + pick - 1)];
}

// The fee is named before the recipient is chosen but charged last, so cancelling or having too
// little gold costs nothing.
void SendLetter() {
  const std::int64_t fee = ServiceFee();
  const std::string prompt = PostageText(fee) + "になります。どなたに送りますか？";
  Clerk(prompt.c_str());
  const int id = ChooseRecipient();
  if (id < 0) return;
  if (g_PartyRecord.gold < fee) {
    SayNotEnoughMoney();
    return;
  }
  Clerk("承りました。早速、　お送りいたします。");
  WaitForKey(0, 0, 0, nullptr);
  ChangePartyGold(-fee);
  // Someone away on a quest is handled by the quest's hook instead of an ordinary companion
  // letter; the fee is the same for both.
  if (IsAwayOnQuest(id)) QuestLetterHook(id);
  else WriteCompanionLetter(id, 0);
}

void LetterDesk() {
  OpenServiceRoom("伝書", kClerkCell);
  for (;;) {
    Clerk("どういったご用件ですかな？");
    const int pick = ReadFacilityMenu(ServiceMenu("受け取る", "出す"));
    if (pick == 1) ReceiveLetters();
    else if (pick == 2) SendLetter();
    else break;
  }
  CloseServiceRoom();
  SubScreenState = InnStateMenu;
}

// --- Fortune teller -----------------------------------------------------------------

// The inn's menu stays drawn with option 4 marked while she speaks.
void TellFortune() {
  // The table is built with the fortune row shown, because only the second inn's menu leads here
  // and the marked option 4 has to be in it.
  ShowFacilityMenuMarked(InnMenuTable(true), 4);
  FortuneTellerService();
  HideOptionHighlight();
  ClearOptionRows();
  TakeDownInn();
  SubScreenState = InnStateMenu;
}

// --- Leaving ------------------------------------------------------------------------

void LeavingRemark() {
  // Rolls of 0 to 3 go on, so the remark is made at most four times in ten.
  if (g_InnVisit.slept || Random() % 10 > 3) return;
  const int slot = PickLowMoraleCompanion();
  if (slot < 0) return;
  const UnitRecord& u = *GetPartySlotUnit(slot);
  static const char* const kGentle[4] = {"まだ休み足りない②。", "もっとゆっくりしたい②。", "もうちょっと休んでいたい②。",
                                         "①はまだ休んでいたい②。"};
  static const char* const kOther[4] = {"もう出発しても良い⑭？", "まだ休み足りない⑭？", "もう少し休んでも良さそう⑩。",
                                        "もう出発しても大丈夫な⑭？"};
  // Kept for a companion whose Speech byte is not 1. The others draw one of four lines, from the
  // gentle set when the bit is on; the circled numbers in them are left for ExpandSpeechForMember
  // to fill in.
  const char* line = "▲○☆↓？！";
  if (TplByte(u, tpl::Speech) == 1)
    line = (TplByte(u, kPersonalityByte) & kGentleBit) != 0 ? kGentle[Random() % 4] : kOther[Random() % 4];
  ShowMessageWait(0, slot, ExpandSpeechForMember(slot, line));
}

}  // namespace

// Runs the visit as a loop over SubScreenState: each service returns to the menu state, and the
// menu chooses the next one. The visit state is reset before the first menu, so a discount from an
// earlier visit does not carry over.
void InnTask(std::uintptr_t) {
  ResetInnVisit();
  SubScreenState = InnStateMenu;
  for (;;) {
    switch (SubScreenState) {
      case InnStateMenu: InnMenu(); break;
      case InnStateStay: Stay(); break;
      case InnStateStorage: Storage(); break;
      case InnStateLetters: LetterDesk(); break;
      case InnStateFortune: TellFortune(); break;
      case InnStateLeave:
        LeavingRemark();
        SubScreenState = InnStateEnd;
        break;
      default: return;
    }
  }
}
