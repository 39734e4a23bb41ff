/*
 * Decides what the temple says and does: the welcome, the blessing, the dialogue of the unsealing
 * and the guidance about where to go next. Guidance is a ladder of cases in TempleGuidance, where
 * the first that fits returns its text and records in the game header what was told. Its lower
 * steps use TownPlaceHint and DungeonPlaceHint, which pick the next unvisited place by index,
 * level and visited marks. Texts are templates whose marker characters are replaced by names,
 * regions and compass words just before they are returned.
 */
#include "town/temple/TempleRules.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "edition/Edition.h"
#include "world/state/PlaceQueries.h"
#include "world/state/SceneWords.h"
#include "field/effects/FieldEffects.h"
#include "event/runtime/RoleQueries.h"
#include "world/records/GameHeader.h"
#include "town/frame/TextMarkers.h"
#include "town/temple/SealedRoutes.h"
#include "world/gen/ScenarioServices.h"
#include "world/gen/town/TownMaps.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemInstance.h"
#include "world/items/ItemRegistry.h"
#include "world/maps/DungeonCells.h"
#include "world/records/OtherWorldBlock.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/UnitStatus.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"

namespace {

constexpr int kNearDistance = 10;
constexpr int kHiddenLookTerrain = 34;
constexpr int kGuidanceLevel = 10;  // towns and dungeons below it must be visited
constexpr int kDungeonSeven = 7;

// Index 0 is east, 4 south, 8 west and 12 north. The northern half does not run on around the
// circle: 9 to 11 lie between east and north, 13 to 15 between north and west. DirectionFromTown
// counts its steps to suit this order, so the two must be changed together.
constexpr const char* kCompass[16] = {"東", "東南東", "南東", "南南東", "南",   "南南西", "南西", "西南西",
                                      "西", "東北東", "北東", "北北東", "北", "北北西", "北西", "西北西"};

int TownTotal() { return static_cast<int>(g_ScenarioHeader.towns.size()); }
int DungeonTotal() { return static_cast<int>(g_ScenarioHeader.dungeons.size()); }
// This index and that of the final dungeon are derived from ScenarioTownCount, not from the sizes
// of the record lists.
int SpecialTownIndex() { return ScenarioTownCount() - 2; }
int FinalDungeon() { return ScenarioTownCount() - 1; }
bool IsHiddenTownType(int type) { return type >= 3 && type <= 6; }


// The current town's world cell (0, 0 outside a town).
void HereCell(int& x, int& y) {
  const TownRecord* here = TownRecordAt(g_SceneBlock.worldPlaceIndex);
  x = here != nullptr ? here->x : 0;
  y = here != nullptr ? here->y : 0;
}

int FarFrom(int x, int y) {
  int hx = 0, hy = 0;
  HereCell(hx, hy);
  // The deluxe edition calls a place near when it is less than 10 cells off on both axes: an
  // offset of 9, 9 is near, 10, 0 is far. Otherwise only the very same cell is near.
  if constexpr (IsDeluxe) return std::abs(x - hx) < kNearDistance && std::abs(y - hy) < kNearDistance ? 0 : 1;
  return x == hx && y == hy ? 0 : 1;
}

// A town the special-town exception passes over.
bool ExceptedTown(int t) { return t == SpecialTownIndex() && HasSpecialTown(); }

bool TownsBeforeVisited(int t) {
  for (int u = 0; u < t; ++u) {
    const TownRecord& r = *TownRecordAt(u);
    if (r.visited == 0 && r.secondWorld != 1 && !ExceptedTown(u)) return false;
  }
  return true;
}

// The level itself is excluded: a dungeon of the same level as a town does not delay that town's
// hint.
bool DungeonsBelowVisited(int level) {
  for (int d = 0; d < DungeonTotal(); ++d) {
    const DungeonRecord& r = *DungeonRecordAt(d);
    if (r.secondWorld != 1 && d != FinalDungeon() && r.level < level && r.visited == 0) return false;
  }
  return true;
}

// Every town of level below 10 (not a hidden one) and every main-world
// dungeon of level below 10 but the stronghold is visited.
[[maybe_unused]] bool AllPlacesBelowVisited() {
  for (const TownRecord& t : g_ScenarioHeader.towns)
    if (t.secondWorld != 1 && !IsHiddenTownType(t.type) && t.level < kGuidanceLevel && t.visited == 0) return false;
  for (int d = 0; d < DungeonTotal(); ++d) {
    const DungeonRecord& r = *DungeonRecordAt(d);
    if (r.secondWorld != 1 && d != FinalDungeon() && r.level < kGuidanceLevel && r.visited == 0) return false;
  }
  return true;
}


// The temple's story markers.
std::string StoryMarkers(const char* text) {
  // In these texts ■ stands for the region of the final dungeon, while PlaceText uses the same
  // mark for a place's name. A template therefore has to go through the function it was written
  // for.
  return FillMarkers(text, {{"★", CharaNameOf(0)},
                            {"♪", CharaNameOf(1)},
                            {"●", DungeonNameOf(FinalDungeon())},
                            {"◆", MainWorldName()},
                            {"■", DungeonRegionName(FinalDungeon())},
                            {"▲", DungeonNameOf(kDungeonSeven)}});
}

// One line of the unsealing scene: spoken by the priest when the flag is true, narration when it
// is false.
struct Said {
  const char* text;
  bool priest;
};
// Only the first count lines are filled. The rest have a null text, so count must match the lines
// written or UnsealDialogue would pass null on.
struct RouteDialogue {
  int flag;
  int count;
  Said lines[5];
};

constexpr const char* kScrollAsk =
    "その古き巻物に、道を開く魔法が記されているのだな。\r\n早速その封印を解くとしよう。さぁ、巻物と古文書をこちらへ…。";
constexpr const char* kScrollHanded = "★は、封印された古い巻物と古文書を、神官へと手渡した。";
constexpr const char* kBoxAsk =
    "その封印された箱の中に、道を開くものが納められているのだな。\r\nそしてその箱の鍵は、小さな硬貨の形をしている。\r\n"
    "もう既に手に入れているようだな。さぁ、箱と鍵をこちらへ…。";
constexpr const char* kBoxHanded = "★は、開かずの宝石箱と光彩の銀貨を、神官へと手渡した。";
constexpr const char* kBoxOpen = "これで封印は解かれました。\r\n箱を開けてみなさい。";
// A macro rather than a constant, because it is joined to the string literals before it at compile
// time.
#define END "\r\nこれまでの旅で、そなたも随分強くなっているはず。\r\n今こそ♪を打ち倒し、◆にかつての平和を！"

// UnsealDialogue finds its entry by flag, not by position, so each flag of SealedRoutes needs an
// entry here.
const RouteDialogue kDialogues[SealedRouteCount] = {
    {57, 3,
     {{kScrollAsk, true},
      {kScrollHanded, false},
      {"これで封印は解かれました。\r\nこのキュコスの巻物をお持ちなさい。\r\nそこに記されたキュコスは、時の流れを飛び越えることのできる魔法。"
       "\r\n♪が根城としている●は、■にある。\r\n普段は■へと渡ることはできないが、二つの月が重なる時期だけは、水が引き陸続きとなる。" END,
       true}}},
    {58, 5,
     {{kBoxAsk, true},
      {kBoxHanded, false},
      {kBoxOpen, true},
      {"★は宝石箱を開けた。\r\n中には、金色に輝く一つの鈴が入っていた。", false},
      {"その黄金の鈴の音は、聞いたものをどんなに深い眠りからも覚醒させると言われている。\r\n▲の入口は、深き眠りについた巨大な魔物によって塞がれている。"
       "\r\nこの鈴を用いれば、その魔物を目覚めさせることができるであろう。\r\n▲は、■へと続く唯一の道。\r\n■には、♪が根城としている●がある。" END,
       true}}},
    {55, 3,
     {{"その角笛は、今は壊れて力を失っているが、カロンの角笛のようだな。\r\nそちらの欠片と合わせて、元の力を取り戻させるとしよう。", true},
      {"★は、欠けた角笛と壊れた角笛の欠片を、神官へと手渡した。", false},
      {"さぁ、カロンの角笛は、本来の力を取り戻した。\r\nこの角笛の音は、この世界に冥界の渡し守であるカロンを呼び寄せる力がある。"
       "\r\nカロンの力を借りれば、♪が根城としている●のある、■へと渡ることができるであろう。" END,
       true}}},
    {54, 5,
     {{kBoxAsk, true},
      {kBoxHanded, false},
      {kBoxOpen, true},
      {"★は宝石箱を開けた。\r\n中には、不思議な輝きを放つ、一つの宝石が入っていた。", false},
      {"その宝石は、虹の妖精リネアの流した涙の結晶と言われています。\r\nその秘めた力は、大地に虹の架け橋をかけることができる。"
       "\r\nそれを用いれば、♪が根城としている●のある、■へと渡ることができるであろう。" END,
       true}}},
    {56, 5,
     {{"その封印された箱の中に、道を開くものが納められているのだな。\r\nその箱を開けるには、ドラゴンを模したレリーフを組み合わせる必要がある。"
       "\r\nもう既に手に入れているようだな。\r\nでは、早速封印を解くことにしよう。",
       true},
      {"★は、小振りの宝箱と翼竜のレリーフを、神官へと手渡した。", false},
      {"さぁ、封印は解かれました。\r\n箱を開けてみなさい。", true},
      {"★は宝箱を開けた。\r\n中には、不思議な輝きを放つ盃と、巻物が一つ入っていた。", false},
      {"その盃は、月の力を受け止め不思議な力を発揮すると言われている月の聖盃。\r\n巻物の方には、時の流れを飛び越えることのできるキュコスの魔法が記されている。"
       "\r\n月の魔力は、その時々で変化するもの。\r\nこれらを用いれば、閉ざされた▲の入口を開くことができるであろう。\r\n▲は、■へと続く唯一の道。"
       "\r\n■には、♪が根城としている●がある。" END,
       true}}},
    {50, 3,
     {{kScrollAsk, true},
      {kScrollHanded, false},
      {"さぁ、封印は解かれました。\r\nこのコールパスの巻物をお持ちなさい。\r\nそこに記されたコールパスは、瞬時に他の場所へと移動できる魔法。"
       "\r\nそれを用いれば、♪の潜む●へと向かうことができるであろう。" END,
       true}}},
    {52, 3,
     {{kScrollAsk, true},
      {kScrollHanded, false},
      {"さぁ、封印は解かれました。\r\nこのドナカルフォの巻物をお持ちなさい。"
       "\r\nそこに記されたドナカルフォは、大地の精霊ドナの力を借り、険しき岩山をも平坦な道へと変える魔法。"
       "\r\nそれを用いれば、♪が根城としている●へと向かうことができるであろう。" END,
       true}}},
    {53, 3,
     {{kScrollAsk, true},
      {kScrollHanded, false},
      {"さぁ、封印は解かれました。\r\nこのシルカルフォの巻物をお持ちなさい。"
       "\r\nそこに記されたシルカルフォは、水の精霊シルの力を借り、海や湖の水を退かせて道と成す魔法。"
       "\r\nそれを用いれば、♪が根城としている●のある、■へと渡ることができるであろう。" END,
       true}}},
    {51, 3,
     {{kScrollAsk, true},
      {kScrollHanded, false},
      {"さぁ、封印は解かれました。\r\nこのダーフォの巻物をお持ちなさい。\r\nそこに記されたダーフォは、海や湖さえも凍りつかせる強力な凍結の魔法。"
       "\r\nそれを用いれば、♪が根城としている●のある、■へと渡ることができるであろう。" END,
       true}}},
};
#undef END

constexpr const char* kWelcomeHead = "ダーナの神殿へ、ようこそ。私は、ダーナ女神にお仕えする者。";
constexpr const char* kWelcomeTail = "さあ、行かれよ！！神々をけがす悪しき者どもに、正義の刃を……。";

constexpr const char* kMission =
    "よくぞ来られた、光の世界の力を秘めし勇者よ。\r\n今この国に起きている災いは、闇の世界からの使者、♪の仕業。"
    "\r\nこの国に平和を取り戻すには、彼の者を打ち倒さねばならない。\r\nそれがそなたの帯びた使命。"
    "\r\nしかし彼の者の力は強大で、今のそなたの力では足元にも及ばないであろう。"
    "\r\nまずは各地を回って腕を磨き、闇の力に対抗するための武器や魔法、そして仲間を集めよ。"
    "\r\n進むべき道を見失った時には、各地の神殿を訪ねなさい。\r\nそなたにダーナ女神の御加護のあらんことを…。";
constexpr const char* kStronghold = "♪が潜んでいる●は、この地より△の□にある。\r\nそこへ向かいなさい。";
constexpr const char* kMissingPiece =
    "道を開く鍵は、完全な姿ではないようだ。\r\nそなたが手に入れるべき物が、まだこの世界のどこかに眠っている。"
    "\r\nそれを探し出し、再びここへ訪れなさい。";
constexpr const char* kKeyPerson =
    "これからそなたの進むべき道は、今はまだ閉ざされている。\r\n道を開く鍵となる物が必要となるであろう。\r\nその鍵を知る人物を探しなさい。";
constexpr const char* kMirageTown =
    "この国のどこかに、蜃気楼のように現れては消える不思議な町がある。そこへ向かいなさい。"
    "\r\nそなたが充分に旅慣れているならば、荒野に浮かび上がる町を見つけることができるであろう。";
constexpr const char* kFairyTown =
    "この国のどこかに小妖精が治める国がある。そこへ向かいなさい。"
    "\r\nそなたが充分に旅慣れているならば、森の中で小妖精の国を見つけることができるであろう。";
constexpr const char* kMistyTown =
    "この国のどこかに、霧の中を漂う不思議な町がある。そこへ向かいなさい。"
    "\r\nそなたが充分に旅慣れているならば、深い霧の奥にその町を見つけることができるであろう。";
constexpr const char* kFarHead = "この地より△の□に、";
constexpr const char* kNearHead = "この地のすぐ近くに、";
// Indexed by PlaceLook, which gives 0, 2 or 3. Entry 1 is never chosen and only keeps the
// numbering.
constexpr const char* kTownTails[4] = {"■がある。そこへ向かいなさい。", "", "深い霧にまぎれて、■がある。そこへ向かいなさい。",
                                       "森の中に隠れるように、■がある。そこへ向かいなさい。"};
constexpr const char* kDungeonTails[4] = {"邪悪が潜む■がある。そこへ向かいなさい。", "",
                                          "深い霧に覆われた、■がある。そこへ向かいなさい。",
                                          "うっそうとした森の中に、■がある。そこへ向かいなさい。"};
constexpr const char* kNewLand = "そして、最下層にある、新たな土地へと通じる扉を抜けられよ。";

// Only the far opening contains △ and □, so direction and region appear just for distant places.
// The sole callers are in the deluxe branch of TempleGuidance, hence the attribute.
[[maybe_unused]] std::string PlaceText(const PlaceHint& hint, int x, int y, const char* tail, const char* region, const std::string& name) {
  const char* head = hint.far != 0 ? kFarHead : kNearHead;
  return FillMarkers(std::string(head) + tail,
                     {{"△", CompassWord(DirectionFromTown(g_SceneBlock.worldPlaceIndex, x, y))}, {"□", region}, {"■", name}});
}

}  // namespace

// Compares the two distances with whole-number ratios instead of computing an angle. A positive dy
// means south. An offset of 5, -3 starts at north (12), passes all three ratio tests and ends at
// 9, east-northeast. An offset of -4, 4 starts at south (4), passes two and ends at 6, southwest.
// The same cell gives 4.
int DirectionFromTown(int town, int x, int y) {
  const TownRecord* t = TownRecordAt(town);
  const int dx = x - (t != nullptr ? t->x : 0);
  const int dy = y - (t != nullptr ? t->y : 0);
  const int ax = std::abs(dx), ay = std::abs(dy);
  // Nearly level offsets are settled first as plain east or west: 9, 2 is east because 8 is less
  // than 9.
  if (4 * ay < ax) return dx >= 0 ? 0 : 8;
  int word = dy >= 0 ? 4 : 12;
  // From south as from north, a lower index leads toward east and a higher one toward west, so one
  // sign serves both halves.
  const int step = dx >= 0 ? -1 : 1;
  // The tests get stricter, with steepness limits of 4, 1.5 and 2/3, so passing a later one
  // implies passing those before it.
  if (ay < 4 * ax) word += step;
  if (2 * ay < 3 * ax) word += step;
  if (3 * ay < 2 * ax) word += step;
  return word;
}

const char* CompassWord(int index) { return index >= 0 && index < 16 ? kCompass[index] : ""; }

// The result selects an entry of kTownTails or kDungeonTails: 0 the plain line, 2 the one with
// fog, 3 the one with the forest.
int PlaceLook(int lookFlag, int lookTerrain) {
  if (lookFlag == 0) return 0;
  return lookTerrain == kHiddenLookTerrain ? 2 : 3;
}

int HasSpecialTown() {
  const TownRecord* t = TownRecordAt(SpecialTownIndex());
  return t != nullptr && IsHiddenTownType(t->type) ? 1 : 0;
}

int TownPlaceHint(PlaceHint* out) {
  for (int t = 0; t < TownTotal(); ++t) {
    const TownRecord& r = *TownRecordAt(t);
    if (r.visited != 0 || r.secondWorld == 1) continue;
    // The editions leave the special town out on different grounds: deluxe once MovingTownEntered
    // reports it, the other whenever it exists.
    if (t == SpecialTownIndex() && (IsDeluxe ? MovingTownEntered() != 0 : HasSpecialTown() != 0)) continue;
    // Towns are told in index order, since an unvisited earlier town of the main world blocks the
    // later ones, and only after the dungeons of lower level.
    if (!TownsBeforeVisited(t) || !DungeonsBelowVisited(r.level)) continue;
    if (out != nullptr) *out = {t, FarFrom(r.x, r.y), PlaceLook(r.lookFlag, r.look)};
    return 1;
  }
  return 0;
}

int DungeonPlaceHint(PlaceHint* out) {
  const int n = DungeonTotal();
  if (n < 2) return 0;
  std::vector<int> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  // Sorts indices, not records, because the index is what the hint returns. Being stable, it keeps
  // dungeons of equal level in index order: levels 5, 2, 5 give 1, 0, 2.
  std::stable_sort(order.begin(), order.end(), [](int a, int b) { return DungeonRecordAt(a)->level < DungeonRecordAt(b)->level; });
  // The last dungeon in level order is never hinted at, and the stronghold is skipped by index
  // wherever it sorts.
  for (std::size_t i = 0; i + 1 < order.size(); ++i) {
    const int d = order[i];
    const DungeonRecord& r = *DungeonRecordAt(d);
    if (d == FinalDungeon() || r.secondWorld == 1 || r.visited != 0) continue;
    // The first dungeon still to visit; it is told only once the towns up to
    // its level are visited.
    for (int t = 0; t < TownTotal(); ++t) {
      const TownRecord& town = *TownRecordAt(t);
      // Towns of the dungeon's own level count here, while TownPlaceHint waits only for dungeons
      // strictly below the town. At equal levels the town therefore comes first and the two never
      // wait for each other.
      if (town.secondWorld != 1 && town.level <= r.level && town.visited == 0 && !ExceptedTown(t)) return 0;
    }
    if (out != nullptr) *out = {d, FarFrom(r.x, r.y), PlaceLook(r.lookFlag, r.look)};
    return 1;
  }
  return 0;
}

const char* TempleWelcomeText(int sealedScroll, int cursed) {
  // Static so that the returned pointer outlives the call. The next call overwrites the text, so a
  // caller that needs it longer has to copy it.
  static std::string text;
  text = kWelcomeHead;
  if (sealedScroll == 0 && cursed == 0)
    text += "そなた達にしてあげられる事は、ただ祈ることのみ……………。古き良き血の戦士に、ダーナ女神の御加護のあらんことを……………。";
  else if (sealedScroll == 0)
    text += std::string("ダーナ女神の御名において、古き良き血の戦士たるその身を清め、呪いを解いてしんぜよう。") + kWelcomeTail;
  else if (cursed != 0)
    text += std::string("ダーナ女神の御名において、古き良き血の戦士たるその身を清め、巻物の封印を解いてしんぜよう。") + kWelcomeTail;
  else
    text += std::string("ダーナ女神の御名において、巻物の封印を解いてしんぜよう。") + kWelcomeTail;
  return text.c_str();
}

void TempleBlessing(int sealedScroll, int cursed) {
  if (cursed != 0)
    for (int s = 0; s < PartySlotCount; ++s) {
      UnitRecord* u = GetPartySlotUnit(s);
      // Empty slots have no unit and are passed over. Members on event list A keep the status even
      // when the rest of the party is freed.
      if (u != nullptr && !IsCharaInEventListA(PartyMember(s))) ClearUnitStatus(u, StatusBound);
    }
  if (sealedScroll != 0) UnsealAllScrolls();
}

// Follows the same route as UnsealItem, including the default of flag 51, so the words match the
// item handed over. The names are already filled in.
std::vector<DialogueLine> UnsealDialogue() {
  const int flag = ScenarioRoute().flag;
  std::vector<DialogueLine> lines;
  for (const RouteDialogue& d : kDialogues) {
    if (d.flag != flag) continue;
    for (int i = 0; i < d.count; ++i) lines.push_back({StoryMarkers(d.lines[i].text), d.lines[i].priest});
  }
  return lines;
}

// The order of the cases is the rule, as each one returns at once. The kinds run from 1, the
// mission, to 6, a dungeon. Without a fitting case, or in a build other than deluxe, the Guidance
// comes back as constructed.
Guidance TempleGuidance() {
  Guidance g;
#if defined(ORV_EDITION_DELUXE)
  GameHeader& h = g_GameHeader;
  // The first visit tells only the mission, and the mark set here lets later visits reach the
  // other cases.
  if (h.missionTold == 0) {
    h.missionTold = 1;
    h.missionToldFirstVisit = 1;
    g = {1, StoryMarkers(kMission)};
    return g;
  }
  const bool visited = AllPlacesBelowVisited();
  // Holding the route's item is not enough: while a place below level 10 is unvisited, the
  // stronghold is not named and the cases below decide.
  if ((RouteItemHeld() || h.wayItemUnsealed != 0) && visited) {
    const DungeonRecord* stronghold = DungeonRecordAt(FinalDungeon());
    const int x = stronghold != nullptr ? stronghold->x : 0, y = stronghold != nullptr ? stronghold->y : 0;
    h.strongholdTold = 1;
    g = {2, FillMarkers(kStronghold, {{"♪", CharaNameOf(1)},
                                      {"●", DungeonNameOf(FinalDungeon())},
                                      {"△", CompassWord(DirectionFromTown(g_SceneBlock.worldPlaceIndex, x, y))},
                                      {"□", DungeonRegionName(FinalDungeon())}})};
    return g;
  }
  // If the goal is reached but places remain, this case is passed, TripAllowed answers 0, and the
  // party is sent on by the place hints.
  if (g_OtherWorldBlock.tripState == TripGoalDone && visited && !RouteItemHeld()) {
    h.strongholdTold = 1;
    g = {3, kMissingPiece};
    return g;
  }
  // Comes before the place hints, so once everything below the trip level is visited, the party
  // hears of the key person and not of the next town.
  if (TripAllowed()) {
    // The sage's first offer comes after this; a trip already offered keeps
    // its state.
    if (g_OtherWorldBlock.tripState == 0) g_OtherWorldBlock.tripState = TripToldOfSage;
    h.wayClosed = 1;
    g = {4, kKeyPerson};
    return g;
  }
  PlaceHint hint;
  if (TownPlaceHint(&hint)) {
    const TownRecord& t = *TownRecordAt(hint.index);
    h.lastGuidedTown = hint.index;
    // Hidden towns get a text without direction or name. The types tested here are the same 3 to 6
    // as in IsHiddenTownType.
    if (t.type == 3 || t.type == 4) g = {5, kMirageTown};
    else if (t.type == 5) g = {5, kFairyTown};
    else if (t.type == 6) g = {5, kMistyTown};
    else g = {5, PlaceText(hint, t.x, t.y, kTownTails[hint.look], TownRegionName(hint.index), TownNameOf(hint.index))};
    return g;
  }
  if (DungeonPlaceHint(&hint)) {
    const DungeonRecord& d = *DungeonRecordAt(hint.index);
    h.lastGuidedDungeon = hint.index;
    std::string text = PlaceText(hint, d.x, d.y, kDungeonTails[hint.look], DungeonRegionName(hint.index), DungeonNameOf(hint.index));
    // The extra sentence about the door on the lowest floor is added only for this kind of link.
    if (d.linkKind == DungeonLinkPairLower) text += kNewLand;
    g = {6, text};
    return g;
  }
#endif
  return g;
}
