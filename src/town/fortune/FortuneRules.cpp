/*
 * Composes one fortune: its type, an index whose meaning depends on the type, the spoken text and
 * the party's reaction. A due omen comes before everything else; otherwise a random band decides
 * how many kinds of specific hint are tried, and a general fortune fills in when none applies. The
 * hints read the scenario, towns, dungeons, keys and running events, and each writes the result
 * only when it succeeds, so a failed try leaves nothing behind. Compile-time edition switches
 * choose between two sets of hints and decide what the game header remembers. Composing uses up
 * random numbers and may set header flags, so it should run once per reading.
 */
#include "town/fortune/FortuneRules.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <numeric>
#include <vector>

#include "edition/Edition.h"
#include "world/state/PlaceQueries.h"
#include "world/state/SceneWords.h"
#include "event/common/script/ScriptParser.h"
#include "event/runtime/RoleQueries.h"
#include "event/script/PageChain.h"
#include "event/script/ScriptValues.h"
#include "event/slots/EventDraw.h"
#include "event/slots/EventSlot.h"
#include "world/records/GameHeader.h"
#include "town/frame/TextMarkers.h"
#include "town/temple/SealedRoutes.h"
#include "town/temple/TempleRules.h"
#include "world/common/GameRandom.h"
#include "world/gen/ScenarioServices.h"
#include "world/gen/town/TownMaps.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemRegistry.h"
#include "world/keys/KeyTable.h"
#include "world/maps/DungeonCells.h"
#include "world/records/CharaIndexes.h"
#include "world/records/CharaRecord.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/state/Calendar.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "world/tables/CharaTable.h"
#include "world/tables/EventTable.h"
#include "world/tables/GameTables.h"

namespace {

// Both levels are exclusive bounds: the omen needs a hero of level 18 or more, the site prophecy a
// leader of level 16 or more.
constexpr int kOmenLevel = 17;
constexpr int kProphecyLevel = 15;
constexpr int kProphecyChance = 30;
constexpr int kGeneralKinds = 18;

// The position in this table also picks the prophecy and the reaction, so the three tables must
// stay in step. The order is a priority too: code 4 is looked at first and code 5 last.
constexpr int kSiteCodes[FortuneSiteCount] = {4, 6, 240, 241, 2, 0, 1, 3, 5};

constexpr const char* kProphecies[FortuneSiteCount] = {
    "美しき精霊の流した涙が、そなたの進むべき道を作るであろう。",
    "●へ渡るには、この世ならざる者の力を借りるがよい。",
    "●がかさなる時、▲が割れ、道がひらける。そなたは、それを渡らねばならぬ。",
    "●へ行きなさい。\r\nそなたの知識が、道を開く鍵となるであろう。",
    "おお、見えるぞ！\r\n大空を翔け、邪悪なる者を倒しに行かんとするそなたの姿が！",
    "大地の精霊の力を借りよ。\r\n険しき山をも越えられるであろう。",
    "水の精霊の力が、そなたの進む道を作り出すであろう。",
    "あらゆるものを凍てつかせる魔法の力。\r\n水の上とて道と化すであろう。",
    "聖なる盃が月の力で満たされる時、新たな道が切り開かれる。",
};
// Entry 2 begins in mid-sentence because SiteProphecy puts the word for sea or lake in front of
// it. The circled numbers stay in the text here.
constexpr const char* kProphecyReactions[FortuneSiteCount] = {
    "この冒険を続ける限り、誰かが①の為に泣かなければならない⑭？あまり気分の良い話しじゃ無い②…。",
    "この世ならざる者に会う⑭？",
    "が割れるって…渡った先に何かある⑭？",
    "確かに…。冒険の道を切り開くのに、知識は必要⑩。",
    "大空を翔ける…一生に一度は、やってみたい②！",
    "大地の精霊の力という事は、山を越えると言っても飛翔魔法とは違うみたい⑩。",
    "水の精霊に力を借りるのか、それとも手に入れるのか…。あの言葉だけで、判断でき⑰？",
    "海や湖の上まで渡れてしまう⑭？そんな強力な魔法、見た事ない②。",
    "盃を力で満たすって…。あの⑦、うさん臭い②。",
};

// The order carries meaning: GeneralFortuneType sorts kinds by ranges of this index,
// GeneralFortuneAllowed restricts 9-11, and only 0, 1 and 5 have markers to fill. Inserting a line
// means changing all three functions.
constexpr const char* kGeneral[kGeneralKinds] = {
    "むむっ！\r\n今月の●運は、上昇ぎみじゃっ！",
    "●運は、上向き加減じゃな。",
    "心配事は、そのうち消えるじゃろう。",
    "なになに？\r\nかわいい娘が仲間にほしいのかえ？\r\nう～む。\r\n森を歩きなされ。",
    "ほほう。\r\nそなたの行く手は、栄光に満ちておるぞ。",
    "むむっ！\r\n今月の●運は、▲ぎみじゃっ！",
    "ふっっ不吉じゃっ！\r\nそなたの周りに、邪悪が渦巻いとるぞ！",
    "うむ！不吉じゃ！\r\n死の影がつきまとっておるぞ！",
    "う～む。\r\n行く手には困難が待ち受けておるぞ。",
    "ふっっ不潔じゃっ！\r\nそなたの周りに、色欲が渦巻いとるぞ！",
    "むむっ！女難の相が出ておるぞ！",
    "色香に狂ってはいかん！",
    "うむ。長生きせんな。",
    "おお！す・・・すごい！\r\nそなた、何回死んだのじゃ？",
    "うむうむ。\r\n生まれてくるのは、女の子じゃな。",
    "願い事は、近いうちにかなうじゃろう。",
    "うむ。\r\nそなたは、強運の持ち主じゃ。",
    "待ち人来たらずじゃな。",
};
constexpr const char* kLuckWords[3] = {"恋愛", "金銭", "出世"};
constexpr const char* kTrendWords[2] = {"停滞", "下降"};

// Indexed by a page's ConditionKind, 1-15; entry 0 is a placeholder. Each used entry must begin
// with the two bytes "\r\n", because QuestHintText cuts exactly two when the advice stands alone.
constexpr const char* kAdvice[16] = {
    "",
    "\r\nそなたの強さが必要とされるようじゃ。",
    "\r\nそなたの弱さによってもたらされるようじゃ。",
    "\r\n富が引きつけるのは幸か不幸か…。",
    "\r\n清貧の気持ちが大事じゃ。",
    "\r\n友との関係は大事にしなされ。",
    "\r\n昨日の友が今日の敵ということもある。気をつけなされ。",
    "\r\n身につける物には気を配りなされ。",
    "\r\n身につける物には気を配りなされ。",
    "\r\n旅を安全にするには、魔法や道具を上手く利用することじゃ。",
    "\r\n旅を安全にするには、魔法や道具を上手く利用することじゃ。",
    "\r\n旅を安全にするには、魔法や道具を上手く利用することじゃ。",
    "\r\n共に旅する仲間の人数でも、運命は変わってくる。",
    "\r\n仲間の種族は気にかけているかえ？",
    "\r\n運命は日々変化していくものじゃ。",
    "\r\n時の流れに従い、運命も刻一刻と流れるものじゃ。",
};

constexpr const char* kBelieveLine = "あの⑦の言葉を信じて、先ずは行動するべきだと思う②。";
constexpr const char* kGoThereLine = "とりあえず、その場所に行ってみるべき⑩。";




// The index of the first town whose level + 1 is `level`, -1 none.

// --- Type 1: a site prophecy ---------------------------------------------------

bool SiteProphecy(Fortune& f) {
  // The level is tested first, so no chance is rolled for a leader of level 15 or below. After
  // that the first set site flag in table order decides, and later ones are not looked at.
  if (LeaderLevel() <= kProphecyLevel || !RandomChance(kProphecyChance)) return false;
  for (int n = 0; n < FortuneSiteCount; ++n) {
    if (IsSiteFlagSet(kSiteCodes[n]) != 1) continue;
    const std::string water = IsFlag47Set() ? "海" : "湖";
    std::string text;
    switch (n) {
      case 1: text = FillMarkers(kProphecies[n], {{"●", DungeonRegionName(ScenarioTownCount() - 1)}}); break;
      case 2: text = FillMarkers(kProphecies[n], {{"●", DateText(g_GameHeader.doubleMonth)}, {"▲", water}}); break;
      case 3: text = FillMarkers(kProphecies[n], {{"●", DungeonNameOf(ScenarioTownCount() - 3)}}); break;
      default: text = kProphecies[n]; break;
    }
    // Only prophecy 2 gets the water word in front of its reaction, the same word that filled ▲ in
    // its text.
    f = {FortuneSite, n, text, n == 2 ? water + kProphecyReactions[n] : kProphecyReactions[n]};
    return true;
  }
  return false;
}

// --- Type 11: where the key of the sealed pair lies -------------------------------

bool ListHolds(const CountedItemList* list, int item) {
  if (list == nullptr) return false;
  // The kind is checked along with the table number, so an entry of another kind with the same
  // number is no match. A null list counts as empty.
  for (const std::int32_t s : list->serials)
    if (ItemSlotKind(s) == ItemKindItem && ItemTableNumber(s) == item) return true;
  return false;
}

// Used in the edition without place fortunes. Takes the first sealed route, requires that the
// party carries its sealed item, and looks for the key item in both stock lists and the spot items
// of each town in turn.
bool RouteItemFortune(Fortune& f) {
  if constexpr (HasPlaceFortunes) return false;
  const int route = FirstSealedRouteIndex();
  if (route < 0) return false;
  const SealedRoute& r = SealedRoutes[route];
  if (PartyHasItemType(r.sealedItem) == 0) return false;
  for (int t = 0; t < static_cast<int>(g_ScenarioHeader.towns.size()); ++t) {
    const SpotItemList* items = TownItemList(t);
    if (!ListHolds(TownStockList(t, 0), r.keyItem) && !ListHolds(TownStockList(t, 1), r.keyItem) &&
        !ListHolds(items != nullptr ? &items->list : nullptr, r.keyItem))
      continue;
    const TownRecord& town = *TownRecordAt(t);
    // Towns of types 3-6 may be named unvisited, as their texts describe how to find them. For
    // another type an unvisited town ends the whole search: the first town holding the item
    // decides, and no later one is tried.
    if (!(town.type >= 3 && town.type <= 6) && town.visited != 1) return false;
    std::string text;
    // Tested before the town types, so a player already standing in a town of types 3-6 is told
    // that the item is here rather than how to find the town.
    if (t == CurrentTownIndex()) text = "そなたが求めしものは、この町にあるようじゃ。";
    else if (town.type == 3)
      text = "そなたが求めしものは、幻の都にあるようじゃ。\r\n荒野に浮かび上がるという、幻の都を探しなさい。";
    else if (town.type == 4)
      text = "そなたが求めしものは、幻影の町にあるようじゃ。\r\n荒野に浮かび上がるという、幻影の町を探しなさい。";
    else if (town.type == 5)
      text = "そなたが求めしものは、小妖精の国にあるようじゃ。\r\n森の奥深くに現れるという、小妖精の国を探しなさい。";
    else if (town.type == 6)
      text = "そなたが求めしものは、霧の町にあるようじゃ。\r\n濃霧の中に漂うという、霧の町を探しなさい。";
    else
      text = FillMarkers("そなたが求めしものは、●にあるようじゃ。\r\n●へ向かいなされ。", {{"●", TownNameOf(t)}});
    f = {FortuneRouteItem, t, text, kBelieveLine};
    return true;
  }
  return false;
}

// --- Standard: the next town or dungeon ---------------------------------------

std::string PlaceFortuneText(bool town, const PlaceHint& hint) {
  static constexpr const char* kTownFragments[4] = {"■へ向かいなされ。", "そして、■に入るのじゃ！",
                                                    "深い霧にまぎれて、小さな町が見える。",
                                                    "森の中に隠れるように、小さな町がある。"};
  static constexpr const char* kDungeonFragments[4] = {"■へ向かいなされ。\r\nそして、そこに入るのじゃ！", "そして、■に入るのじゃ！",
                                                       "深い霧の奥に、闇が口を開いておるのが見える。",
                                                       "うっそうとした森の中に、邪悪が潜んでおる。"};
  const char* const* fragments = town ? kTownFragments : kDungeonFragments;
  std::string text;
  if (hint.far == 0) {
    text = std::string("この地のどこか、") + fragments[hint.look];
  } else {
    // Looks 0 and 1 both give ending 1, while 2 and 3 keep their own. Ending 0 is left out because
    // this opening already tells the player to go there, which ending 0 would say again.
    const int tail = std::max(hint.look - 1, 0) + 1;
    text = std::string("この地より●に▲がある。そこへ向かいなされ。") + fragments[tail];
  }
  int x = 0, y = 0;
  const char* region = "";
  std::string name;
  if (town) {
    x = TownRecordAt(hint.index)->x;
    y = TownRecordAt(hint.index)->y;
    region = TownRegionName(hint.index);
    name = TownNameOf(hint.index);
  } else {
    x = DungeonRecordAt(hint.index)->x;
    y = DungeonRecordAt(hint.index)->y;
    region = DungeonRegionName(hint.index);
    name = DungeonNameOf(hint.index);
  }
  // The direction is taken from the current world place to the target's coordinates.
  return FillMarkers(text, {{"●", CompassWord(DirectionFromTown(g_SceneBlock.worldPlaceIndex, x, y))}, {"▲", region}, {"■", name}});
}

// The counterpart of RouteItemFortune for the edition with place fortunes: each returns false at
// once where the other is active. A town hint is preferred, and a dungeon is asked for only when
// there is none.
bool PlaceFortune(Fortune& f) {
  if constexpr (!HasPlaceFortunes) return false;
  PlaceHint hint;
  if (TownPlaceHint(&hint)) {
    f = {FortuneTown, hint.index, PlaceFortuneText(true, hint), kBelieveLine};
    return true;
  }
  if (DungeonPlaceHint(&hint)) {
    f = {FortuneDungeon, hint.index, PlaceFortuneText(false, hint), kGoThereLine};
    return true;
  }
  return false;
}

// --- Type 4: the key light -------------------------------------------------------

bool KeyLight(Fortune& f) {
  const int n = static_cast<int>(g_ScenarioHeader.dungeons.size());
  std::vector<int> order(static_cast<std::size_t>(n > 0 ? n : 0));
  std::iota(order.begin(), order.end(), 0);
  // Sorts indexes, not records, so d can still be used for lookups. Being stable, it keeps
  // dungeons of equal level in scenario order.
  std::stable_sort(order.begin(), order.end(), [](int a, int b) { return DungeonRecordAt(a)->level < DungeonRecordAt(b)->level; });
  for (const int d : order) {
    const DungeonRecord& r = *DungeonRecordAt(d);
    // The last dungeon in scenario order is never named, and neither is an unvisited one or one
    // marked secondWorld 1.
    if (d == n - 1 || r.visited == 0 || r.secondWorld == 1) continue;
    const int keys = KeysInDungeon(d, 0, KeyLying);
    if (keys <= 0) continue;
    // KeyInDungeonAt takes no dungeon, so it has to be read right after KeysInDungeon has run for
    // d. With three or more keys only the first two are told.
    const int first = KeyInDungeonAt(0);
    // -1 means there is no second key; it selects the shorter sentence below and is also what the
    // header stores.
    const int second = keys >= 2 ? KeyInDungeonAt(1) : -1;
    char a[24] = {}, b[24] = {};
    GetKeyName(first, a);
    if (second >= 0) GetKeyName(second, b);
    const std::string full = DungeonNameOf(d);
    // The fortune uses the name only up to the first "の", so "炎の洞窟" becomes "炎"; a name without it
    // stays whole. The reaction gives the full name.
    const std::size_t no = full.find("の");
    const std::string shortName = no == std::string::npos ? full : full.substr(0, no);
    std::string text = second >= 0 ? "●の暗闇に▲と■の光。" : "●の暗闇に▲の光。";
    // A lone hero is addressed in the singular, a larger party in the plural.
    text += PartyCount() <= 1 ? "その光が、そなた" : "その光が、そなたら";
    text += (Random() & 1) != 0 ? "を導くじゃろう。" : "の道を開くじゃろう。";
    f = {FortuneKeyLight, d,
         FillMarkers(text, {{"●", shortName}, {"▲", NameOf(a, sizeof a)}, {"■", NameOf(b, sizeof b)}}),
         FillMarkers("変④…。●にまだ入ってない場所がある⑭？とりあえず、●に行ってみる事⑩。", {{"●", full}})};
#if defined(ORV_EDITION_DELUXE)
    // Keeps what was told, the dungeon and its key numbers, in the game header.
    g_GameHeader.keyLightDungeon = d;
    g_GameHeader.keyLightKeys[0] = first;
    g_GameHeader.keyLightKeys[1] = second;
#endif
    return true;
  }
  return false;
}

// --- Type 5: where a running quest leads ------------------------------------------

bool PlaceKnown(int slot, const ResolvedPage& p) {
  const EventSlot& s = SlotAt(slot);
  switch (p.PlaceKind) {
    case 2: {
      const DungeonRecord* d = DungeonRecordAt(p.Dungeon);
      return d != nullptr && d->visited != 0;
    }
    case 3: {
      const TownRecord* t = TownRecordAt(TownOfLevel(p.Level));
      return t != nullptr && t->visited != 0;
    }
    case 4: return true;
    case 5:
    case 6: return MovingTownEntered() != 0;
    // Other kinds count only when the slot's own page has place kind 1. The block must be above 0
    // and inside the main world, and it is known when its reserved field is 1.
    default: {
      if (s.PagePlaceKind != 1 || p.Block <= 0) return false;
      const WorldRecord& w = MainWorldRecord();
      return static_cast<std::size_t>(p.Block) < w.blocks.size() && w.blocks[static_cast<std::size_t>(p.Block)].reserved == 1;
    }
  }
}

std::string QuestHintText(int slot, const ResolvedPage& p) {
  const std::string place = EventTargetPlaceName(SlotAt(slot).Page, slot);
  // True when the quest leads to the town the party is in. The test for >= 0 keeps two negative
  // indexes from passing as the same town.
  const bool here = p.PlaceKind >= 3 && p.PlaceKind <= 6 && TownOfLevel(p.Level) == CurrentTownIndex() &&
                    CurrentTownIndex() >= 0;
  std::string line;
  if (p.PlaceKind >= 2 && p.PlaceKind <= 6) {
    // Scene 0 gives no sentence about the place, which leaves the advice below to stand alone.
    if (p.Scene == 0) line.clear();
    else if (p.Scene == 2) line = here ? "この町の周りで何かが待っているだろう。" : "●付近に行きなさい。何かが待っているであろう。";
    else line = here ? "この町で何かが待っているであろう。" : "●に行きなさい。何かが待っているであろう。";
  } else {
    line = "●付近に行きなさい。何かが待っているであろう。";
  }
  line = FillMarkers(line, {{"●", place}});
  const EventRecord* record = g_EventSlotRecords[slot];
  const int page = SlotAt(slot).Page;
  // Pages are numbered from 1 while the array starts at 0, so page 1 reads Pages[0]. An empty
  // record or a page out of range just means no advice.
  if (record != nullptr && page >= 1 && page <= EventPageCount) {
    const int advice = record->Pages[page - 1].Head.ConditionKind;
    // After a sentence the advice keeps its leading line break; with nothing before it, substr(2)
    // removes the break so that the text does not open with a blank line.
    if (advice >= 1 && advice <= 15) line += line.empty() ? std::string(kAdvice[advice]).substr(2) : kAdvice[advice];
  }
  return line;
}

// Collects the running slots whose page resolves to a known place, then draws one of them with
// equal weight.
bool QuestHintDeluxe(Fortune& f) {
  std::array<int, EventSlotCount> known{};
  std::array<ResolvedPage, EventSlotCount> pages{};
  int count = 0;
  for (int slot = 0; slot < EventSlotCount; ++slot) {
    const EventSlot& s = SlotAt(slot);
    if (s.EventIndex < 0 || s.State == 0 || g_EventSlotRecords[slot] == nullptr) continue;
    ResolvedPage p;
    if (!ResolvePage(slot, s.Page, &p) || !PlaceKnown(slot, p)) continue;
    // pages and known are filled side by side, so one drawn index fits both. count moves on only
    // in the second line, after both entries are written.
    pages[static_cast<std::size_t>(count)] = p;
    known[static_cast<std::size_t>(count++)] = slot;
  }
  // Must come before the draw, since Random() % 0 is undefined.
  if (count == 0) return false;
  const int pick = Random() % count;
  const int slot = known[static_cast<std::size_t>(pick)];
  f = {FortuneQuestHint, slot, QuestHintText(slot, pages[static_cast<std::size_t>(pick)]),
       "①は、占い師の言う事を信じる②。"};
#if defined(ORV_EDITION_DELUXE)
  const EventSlot& s = SlotAt(slot);
  // Packs event and page into one number, the event index in the low 16 bits and the page above
  // them: event 5 on page 2 gives 131072 + 5 = 131077.
  g_GameHeader.questHintTold[slot] = (s.EventIndex & 0xffff) | (s.Page << 16);
#endif
  return true;
}

// The standard edition's choice (PickEventHint): a running slot whose page
// names a place (kinds 2-6) and a scene.
bool QuestHintStandard(Fortune& f) {
  std::array<int, EventSlotCount> slots{};
  int count = 0;
  for (int slot = 0; slot < EventSlotCount; ++slot) {
    const EventSlot& s = SlotAt(slot);
    // Unlike the Deluxe choice, this reads the place from the slot itself and does not ask whether
    // the player knows it. Scene 0 is skipped, so there is always a sentence to say.
    if (s.EventIndex < 0 || s.State == 0 || s.PagePlaceKind < 2 || s.PagePlaceKind > 6 || s.PageScene == 0) continue;
    slots[static_cast<std::size_t>(count++)] = slot;
  }
  if (count == 0) return false;
  const int slot = slots[static_cast<std::size_t>(Random() % count)];
  const char* line = SlotAt(slot).PageScene == 2 ? "●付近に行きなさい。何かが待っているであろう。" : "●に行きなさい。何かが待っているであろう。";
  f = {FortuneQuestHint, slot, FillMarkers(line, {{"●", EventTargetPlaceName(SlotAt(slot).Page, slot)}}),
       "①は、占い師の言う事を信じる②。"};
  return true;
}

bool QuestHint(Fortune& f) { return HasPlaceFortunes ? QuestHintStandard(f) : QuestHintDeluxe(f); }

// --- General fortunes ---------------------------------------------------------------

std::string GeneralReaction(int type) {
  switch (type) {
    case FortuneBright: return "いい事言う②この⑦。キスして⑨！";
    case FortuneGloomy: return (Random() & 1) != 0 ? "⑦。たまにはいい事言って③。" : "⑪！不吉⑩。";
    case FortuneNosy: {
      static constexpr const char* kLines[3] = {"余計なお世話④。ほっといて③！", "聞きたいのは、そんな事じゃない②！", "⑦、いい加減にして③！"};
      return kLines[Random() % 3];
    }
    default: {
      static constexpr const char* kLines[4] = {"何④！この⑦うさん臭い②！", "何④つまんない事を。", "⑪！この⑦、一度はり倒して⑨！",
                                                "①、腹が立ってきた②！"};
      return kLines[Random() % 4];
    }
  }
}

Fortune GeneralFortune() {
  std::array<bool, kGeneralKinds> tried{};
  int kind = Random() % kGeneralKinds;
  // Kinds 9-11 may be refused: another kind not tried yet is drawn, so at
  // most three draws are refused.
  for (int guard = 0; !GeneralFortuneAllowed(kind) && guard < 1000; ++guard) {
    tried[static_cast<std::size_t>(kind)] = true;
    // Redraws until an untried kind comes up. This ends because only kinds 9-11 can ever be
    // marked, which leaves at least 15 others.
    do kind = Random() % kGeneralKinds;
    while (tried[static_cast<std::size_t>(kind)]);
  }
  Fortune f;
  f.type = GeneralFortuneType(kind);
  f.index = kind;
  // The text is drawn before the reaction; swapping them would change which random numbers each
  // one gets.
  f.text = GeneralFortuneText(kind);
  f.reaction = GeneralReaction(f.type);
  return f;
}

}  // namespace

// A fee of 0 or less is announced as free.
std::string FortuneOffer(std::int64_t fee) {
  if (fee <= 0) return "今なら無料にしといてあげるよ。\r\n占ってみるかい？";
  return "一回" + std::to_string(fee) + "Ｇじゃよ。占ってみるかい？";
}

// More than a question: where fortunes are recorded, the first 1 also sets sealedWeaponForetold,
// so later calls return 0. Calling it without telling the omen would lose it. Where they are not
// recorded, it returns 1 every time the hero is above level 17.
int OmenDue() {
  const UnitRecord* hero = GetCharaUnit(HeroChara);
  if (hero == nullptr || UnitLevel(*hero) <= kOmenLevel) return 0;
  if constexpr (!FortunesRecorded) return 1;
  if (g_GameHeader.sealedWeaponForetold != 0) return 0;
  g_GameHeader.sealedWeaponForetold = 1;
  return 1;
}


// Kinds 0 and 1 draw a luck word, kind 5 a luck word and a downward trend; the rest are fixed
// lines. A kind outside the table gives an empty text.
std::string GeneralFortuneText(int kind) {
  if (kind < 0 || kind >= kGeneralKinds) return "";
  if (kind == 0 || kind == 1) return FillMarkers(kGeneral[kind], {{"●", kLuckWords[Random() % 3]}});
  if (kind == 5) {
    const char* luck = kLuckWords[Random() % 3];
    return FillMarkers(kGeneral[kind], {{"●", luck}, {"▲", kTrendWords[Random() % 2]}});
  }
  return kGeneral[kind];
}

// The ranges follow the order of kGeneral: 0-4, 5-8, 9-13 and the rest. The kind is not checked
// against the table here.
int GeneralFortuneType(int kind) {
  if (kind <= 4) return FortuneBright;
  if (kind <= 8) return FortuneGloomy;
  if (kind <= 13) return FortuneNosy;
  return FortuneSilly;
}

// Kind 9 needs at least four women in the party, kinds 10 and 11 at least three. Counting starts
// at party slot 1, so slot 0 is left out, and empty slots are passed over.
int GeneralFortuneAllowed(int kind) {
  if (kind < 9 || kind > 11) return 1;
  int women = 0;
  for (int slot = 1; slot < PartySlotCount; ++slot) {
    const UnitRecord* u = GetPartySlotUnit(slot);
    if (u != nullptr && UnitSex(*u) == SexFemale) ++women;
  }
  return women >= (kind == 9 ? 4 : 3) ? 1 : 0;
}

Fortune ComposeFortune() {
  Fortune f;
  if (OmenDue()) {
    // The omen names the town of the last dungeon in the scenario. Without dungeons the index is
    // -1 and the name is empty.
    const DungeonRecord* last = g_ScenarioHeader.dungeons.empty() ? nullptr : &g_ScenarioHeader.dungeons.back();
    const std::string town = last != nullptr ? TownNameOf(last->town) : std::string();
    f = {FortuneSealedWeapon, last != nullptr ? last->town : -1,
         FillMarkers("☆には、その強大な力ゆえ封印された武器が眠っている。汝が真の英雄であるならば、扱うことができるであろう。",
                     {{"☆", town}}),
         kGoThereLine};
    return f;
  }
  // Evaluated from left to right as (Random() % 30) / 10, giving three equally wide bands: 7 gives
  // 0, 17 gives 1 and 27 gives 2. Band 0 tries every hint, band 1 only the quest hint, band 2 goes
  // straight to a general fortune.
  const int band = Random() % 30 / 10;
  bool found = false;
  if (band == 0) {
    found = SiteProphecy(f);
    if (found) {
#if defined(ORV_EDITION_DELUXE)
      g_GameHeader.siteProphecyTold = 1;
#endif
    }
    // From here each hint runs only if the ones before it failed, so their order is their
    // priority.
    if (!found) found = PlaceFortune(f);
    if (!found) {
      found = RouteItemFortune(f);
#if defined(ORV_EDITION_DELUXE)
      // For this type f.index is the town holding the item, so it must be read before anything
      // else overwrites f.
      if (found) g_GameHeader.routeItemTown = f.index;
#endif
    }
    if (!found) found = KeyLight(f);
  }
  // Band 0 also arrives here when all its own hints failed, so a running quest gets a chance in
  // two of the three bands.
  if (!found && band <= 1) found = QuestHint(f);
  if (!found) f = GeneralFortune();
  return f;
}
