// The tavern's information: who speaks and which rumour is told.

#include "town/rumours/Rumours.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "world/notes/MapNotes.h"
#include "edition/Edition.h"
#include "event/common/script/ScriptParser.h"
#include "event/script/ScriptValues.h"
#include "event/slots/EventDraw.h"
#include "event/slots/EventSlot.h"
#include "world/records/GameHeader.h"
#include "town/tavern/TavernVisit.h"
#include "ui/SpeechStyle.h"
#include "ui/message/MessageWindow.h"
#include "engine/common/TaskScheduler.h"
#include "ui/message/MessageKinds.h"
#include "world/common/GameRandom.h"
#include "world/gen/ScenarioServices.h"
#include "world/records/CharaRecord.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/TownRecord.h"
#include "world/state/Calendar.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "world/tables/CharaTable.h"
#include "world/tables/EventTable.h"
#include "world/tables/RandomMessage.h"

namespace {

// Percentages for the rolls in ChooseRumour and StoryRumour. A later roll is made once the earlier
// branches have failed, so they are not shares of the whole: a sighting is tried in 30 % of the
// cases the quest hint leaves over.
constexpr int kQuestHintChance = 30;
constexpr int kSightingChance = 30;
constexpr int kSiteLoreChance = 30;
constexpr int kLegendChance = 40;
constexpr int kTreasureChance = 10;
constexpr int kGeneralChance = 50;
constexpr int kSiteLoreLevel = 15;
constexpr int kStoryLevel = 3;
constexpr int kVagueHintCount = 5;
constexpr int kExactHintFirst = 4;        // text 4 + level
constexpr int kStandardHintCount = 3;     // the standard edition's numbered hints 1-3
constexpr int kSightingFirst = 8;
constexpr int kSightingIds = 13;          // characters 8-20
constexpr int kFlagCastleTold = 24;
constexpr int kCharaPrincess = 2;         // the castle's character
constexpr int kStateAway = 4;
constexpr int kSubStateIll = 5;

// The row number is the patron number. PatronAt masks with PatronCount - 1, so the count has to
// remain a power of two.
constexpr Patron kPatrons[PatronCount] = {
    {"【酔った客】\r\n", 7, 2},
    {"【男性客】\r\n", 6, 2},
    {"【旅の戦士】\r\n", 6, 2},
    {"【流浪人】\r\n", 7, 2},
    {"【旅の商人】\r\n", 5, 2},
    {"【酒場の店主】\r\n", 4, 2},
    {"【学者】\r\n", 5, 2},
    {"【吟遊詩人】\r\n", 5, 2},
    {"【老人】\r\n", 3, 2},
    {"【歌い手】\r\n", 4, 3},
    {"【踊り子】\r\n", 10, 3},
    {"【ウェイトレス】\r\n", 13, 3},
    {"【女性の客】\r\n", 13, 3},
    {"【女剣士】\r\n", 12, 3},
    {"【旅の占い師】\r\n", 4, 3},
    {"【小妖精】\r\n", 9, 3},
};

struct SightingLine {
  int type;
  const char* line;
};
struct SiteLine {
  int site;
  const char* line;
};

// The circled numbers stay in the text here and go on to ExpandSpeechByStyle together with the
// patron's style. The type is compared with the unit's template number, not with the character id
// that Sighting draws.
constexpr SightingLine kSightings[] = {
    {7, "緑色の髪をした妖精を森の方で見かけた②。"},
    {25, "緑色の長い髪をした妖精を森で見かけた②。"},
    {27, "平原でボロをまとって、小汚い格好をした妖精に会った②。"},
    {32, "平原で美しい顔立ちをした妖精が狩りをしていた②。"},
    {35, "山を登っていたら、魔物に襲われた②。その時、見ず知らずの妖精が身を挺して、①を助けてくれた②。"},
    {54, "迷宮を探索した時、いぶかしげに酒を飲みながら、パイプを燻らせている痩せた老人を見た②。なんで、あんな所に居るのだろう？"},
    {83, "神のお告げを聞きながら旅をしているとか言っていた、おかしな旅人に出会った②。"},
    {88, "森で、蝶のような羽を持った小妖精が、風のように飛び回っていた②。"},
    {109, "湖の近くで、とても綺麗で美しい妖精を見た②。容姿端麗という言葉はあの妖精のためにあるもの⑩。"},
    {119, "山を登っていたら、がっしりとして手の長いおじさんを見かけた②。"},
    {123, "森に迷い込んだ時、木と話していた妖精に出会った②。"},
    {124, "迷宮を探索していたら、がっしりした体格のいかつい顔をした妖精を見かけた②。"},
    {125, "湖で武器を落として困っていたら、親切な妖精さんが拾ってくれた②。"},
    {129, "海岸近くで物思いにふけっていた妖精がいた②。少し冷たい感じがしたけど、そんな魅力に誘いこまれる感じだった②。"},
    {132, "迷宮で道に迷っていたら、優しい顔をした老人が道案内をしてくれた②。"},
    {149, "道に迷ってた時、小妖精が道を教えてくれた②。でも、教えてもらった通りの道を行ったら、なおさら迷った②。悪戯好きにも困ったもの④。"},
    {164, "山に芝刈りに行ったら美しい妖精さんが現われて、巨人には気をつけてと注意された②。"},
    {197, "湖に遊び行った時に、上品な妖精に会った②。臆病そうなのに、魔物には立ち向かっていた②。"},
    {206, "迷宮の奥深くで道案内をしてくれた妖精がいた②。見た目以上に身軽で、ついていくのが大変だった②。"},
    {255, "湖の近くで、美しく澄んだ歌声が聞こえてきた②。"},
    {256, "空を翔け強力な魔法を使える冒険者が、何処かの町に羽を休めに来ているらしい②。"},
    {257, "この間立ち寄った町で、農園を守護をしている妖精が居た②。男勝りな所があったけど、長い金色の髪が映えて美しかった②。"},
    {258, "この前立ち寄った町で、牛の世話をしている妖精に会った②。身なりはお世辞にもいいとは言えないけど、長くて黄色の髪は綺麗だった②。"},
    {261, "海岸で、たった一人で魔物と戦っている、勇猛果敢な女戦士を見た②。"},
    {265, "旅の途中に立ち寄った町で、冷たい雰囲気の妖精とすれ違った②。"},
    {266, "旅の途中の酒場で、熟練の老戦士に会った②。強面だったけど、仲間を守ってくれそうな安心感があった②。"},
    {275, "沼地で物静かな妖精に出会った②。あんな所にいたから、ちょっと陰気に見えた②。"},
    {276, "ついこの間立ち寄った町の近辺で、素早さを生かして戦う妖精を見かけた②。"},
    {278, "この間立ち寄った町の酒場で、美しい金髪をした上品な妖精と一緒に酒を飲んだ②。"},
    {281, "この前、町で妖精に悪戯をされた②。小柄ですばしっこくて、結局逃げられたんだけど、今度見かけたらちょっと懲らしめて⑨。"},
    {283, "平原を歩いていたら、旅の女戦士から、勇ましい冒険者を知らないかって訪ねられた②。"},
};

// The order is a priority, as SiteLore takes the first row that applies. Rows without a told-once
// flag keep winning: while the flag of site 240 is set, nothing below it is reached.
constexpr SiteLine kSiteLines[] = {
    {4, "滝の精リネアの話を聞いたことがあ⑲？彼女の流す涙の結晶には、虹を作り出す力があるって話④。"},
    {6, "カロンの伝説を聞いたことあ⑲？なんでも、三途の川を、金貨一枚で渡してくれるらしい②。"},
    {240, "『●が重なる時に、▲が割れて道ができる。』っていう話を聞いたことがあ⑲？①も一度見てみたい②。"},
    {241, "●へ行ってみ⑰？あそこには、知恵くらべが好きな怪物が棲んでるって話④。"},
    {2, "世界のどこかには、大空を舞って一瞬で違う場所に移動できる魔法がある、って聞いたことがある②。"},
    {0, "偉大な精霊たちの強力な魔力は、自然を自由に操ることができるらしい②。"},
    {1, "偉大な精霊たちの強力な魔力は、自然を自由に操ることができるらしい②。"},
    {3, "どんなものでも凍らせてしまう魔法があれば、海の向こうへも歩いていけそう⑩。"},
    {5, "二つの月が重なる時期には、不思議なことが起こりやすいって聞いたことがある②。"},
};

// Five legend lines a special-quest type (1-5), each with its own label.
constexpr const char* kLegends[5][5] = {
    // group 1
    {"【旅の戦士】\r\n手練の剣士でも、扱えない剣があるらしいぜ。", "【旅の剣士】\r\nどんなに素晴らしい武器でも、腕がない者が扱えば、本来の力を引き出す事は出来ない。", "【冒険者】\r\n伝説の武器ほど手に入り難く、扱い難し。私みたいな一介な冒険者が扱う事はできませんよ。", "【熟練戦士】\r\n何事も、一朝ではいかない事ばかりじゃ。日々鍛錬、これが強くなる近道じゃよ。", "【旅の商人】\r\n伝説の武器は、持ち主を選ぶそうですね。とても重い物であるはずが、相応しい者が持つと羽のように軽くなるそうです。"},
    // group 2
    {"【旅人】\r\nこの世界に宿る精霊を、召喚する事ができる魔法が存在しているらしいわ。", "【歌い手】\r\n情熱を燃やして何処へ行く～風に吹かれて何処へ行く～\r\n雨に降られて何処へ行く～♪\r\n遙かな大地の果てを目指して～♪", "【ウェイトレス】\r\n付き合いが長ければ長いほど親しみが沸く、そんなものでしょう。", "【魔術師】\r\n精霊をこの世界に呼び寄せるためには、ぼう大な精神力を必要とすると聞きます。", "【旅の占い師】\r\nあなたの周りに、とても大きな力を感じます。\r\nそれは時に熱く、時に優しく、時に冷たく、時に偉大で…。やがて、それが貴方の助けになるでしょう。"},
    // group 3
    {"【旅の戦士】\r\n死んだ者を甦らせる事が出来る秘術か、秘儀があるらしいぜ。", "【神官】\r\n善良な魂は神がいる天に召され、邪悪な魂は悪神がいる死の国に堕ちると言われています。", "【酒場の客】\r\n不死…。もしなれるのなら、なってみたいですね。え、いえいえ魔物になりたい訳じゃないですよ！", "【旅の商人】\r\nこの世界には、呪われた武器装具があるんです。例えばアンラッキーソードとかですかね。", "【冒険者】\r\nある呪われた道具で命を落とすと、邪なる者に体を奪われてしまうらしいんです。"},
    // group 4
    {"【冒険者】\r\nこの世界には、竜を統率していた竜の王様がいたらしいけど、悪の魔道師の手によって、何かに封じ込められたらしいんだよ。", "【冒険者】\r\n遙か昔、悪の魔道師が、邪悪な竜達に自分の秘宝を守らせたらしいんです。", "【旅の商人】\r\nドラゴンは、宝の番人って呼ばれているほど、よく宝を隠し持っているんですよ。", "【探求者】\r\nドラゴンの子供を総称して、ドラゴンパピーと呼んでいるんです。成長して何のドラゴンになるかは、環境に影響されると言われます。", "【旅の占い師】\r\n竜の形をした器が見えます。その器に８個の石を捧げなさい。さすれば、大いなる力が目覚めるであろう…。"},
    // group 5
    {"【旅の戦士】\r\nなぜ、俺の周りに女性が集まるのかって？簡単な事だ。\r\n俺に女性を惹きつけるモノがあるからさ。", "【酒場の客】\r\n自分だから、似合う服とかがあるでしょう？\r\nそれは自分だからこそ、そのものの真価を引き出せるからよ。\r\nこのお酒もそうね。\r\n私だからこそ、美味しく味わえるのよ。", "【旅の占い師】\r\n貴方、もしかして……。\r\n訪れた死の運命を変えていませんか？\r\n生ある者は必ず死にいく運命なのです。\r\nだけど、死にいく運命を嘆かないでください。\r\n死んだ者の魂は、いつまでも貴方の心の中で生きているのですから。", "【酒場の客】\r\n嘘じゃないぞ！本当じゃぞ！\r\nわしは、確かに死んだんじゃ。だけど、甦ったんじゃ！\r\nしかし、わしは誰だ？\r\nなにせ甦った時には、既に記憶を失っていたからのう。", "【踊り子】\r\n幼い時、私には小妖精の友達がいたの。\r\nいつも毎日、秘密の花園で遊んでいたわ。\r\nだけどある日を境に、友達が花園に来なくなったの。\r\n代わりに、花園には今まで見た事もない綺麗な花が咲いていたわ。"},
};

// Indexed through kTreasureLineOf and by RumourLine as 6-10, so both depend on the order. The
// first line has a ● for the name of an ill character.
constexpr const char* kTreasureLines[5] = {"医術の神といわれたディアン・ケヒトがつくったという薬があるらしい②。それさえあれば●様の病も治るはず④。", "医術の神、ディアン・ケヒトの娘アミッドが調合したという幻の薬があるみたい④。それさえ見つかればどんな病も治ると思う②。", "月の泉の話を聞いたことがあ⑲？その水は邪悪な呪いを払う力があるみたい④。", "鏡には不思議な力があって、よく魔術や呪術で使われるらしい②。割ってしまうとすぐに効力はなくなるって話④。", "水晶には不思議な力があって、よく魔術や呪術で使われるらしい②。割ってしまえばすぐに効力はなくなるって話④。"};
// Places 0, 1 and 3 are tied to GeneralMaleOnly, GeneralFemaleOnly and GeneralSpecialTown; moving
// a line means changing those constants, and it shifts the numbers 11-19 in RumourLine.
constexpr const char* kGeneralLines[9] = {"妖精の恋人に遭ったことがあ⑲？ラナンシーのこと④。あれは、吸血鬼だって話⑩。でも、あれだけ美人なら、つかれても本望っても⑭。", "男性のエルフって見たことあ⑲？なんでもそこらの男達が足元にも及ばないほど、美しく優雅なんですって。①も一度会ってみたい②～。", "地の底に棲む同志達に遭ったことがあ⑲？ノームやレプラコーン達④。彼らは迷宮のことに詳しい②。", "●に行ったことがあ⑲？①は昔、行ったことがある②。▲の中を彷徨っていたら、突然目の前に現れて驚いた②。", "森や岩場では気をつけたほうがいい②！怪物たちが、物陰からいきなり襲ってくるから④。それから地下の暗がりや霧の中も危険だ②。", "迷宮の最下層は、なぜだか通路が規則正しく並んでるそう④。", "迷宮の殆どの階には、隠された扉が１つあるそう④。怪しい所はよく調べるといい②。", "知って⑰？同じ武器でも使う者の力量によっては威力がかなり変わるらしい②。", "武器の種類によっては、特定の魔物に対して効果が高かったり、逆に低かったりする②。"};

constexpr const char* kCastleOverrun = "最近、お城のあたりに怪物が増えたみたい④。今では誰も寄りつかず、廃虚同然らしい②。";
constexpr const char* kCastleFallen = "お城が襲撃されたらしい②。みんな無事逃げ出したようだけど、今では廃虚になっているそう④。";

// The sites whose line is told once, with the flag that marks it told.
struct ToldOnce {
  int site;
  int flag;
};
constexpr ToldOnce kToldOnce[] = {{4, 63}, {6, 64}, {241, 67}, {5, 65}};
// Treasure position (0-4) to its line.
constexpr int kTreasureLineOf[5] = {4, 3, 0, 1, 2};
constexpr int kTreasureFirstChara = 2;
constexpr int kTreasureLastChara = 6;


// The search resumes behind the inserted text, so a replacement that contains the marker is not
// replaced again. The marker must not be empty, since an empty one is found at every position and
// the loop would not end.
void ReplaceAll(std::string& text, std::string_view marker, std::string_view by) {
  for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + by.size()))
    text.replace(at, marker.size(), by);
}

std::string Labelled(int patron, const char* line) { return std::string(kPatrons[patron].label) + line; }

const TownRecord* TownAtIndex(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= g_ScenarioHeader.towns.size()) return nullptr;
  return &g_ScenarioHeader.towns[static_cast<std::size_t>(index)];
}

// A fixed-size text up to its first NUL.
std::string FixedText(const char* text, std::size_t size) {
  // Works without a NUL as well: find then gives npos and substr returns the whole field, so
  // nothing past size is read.
  const std::string_view view(text, size);
  return std::string(view.substr(0, view.find('\0')));
}

// a. A hint of a quest under way; false when no slot holds an event.
bool QuestHint(std::string& out) {
  // The slots in use are packed to the front so that one draw covers them all: with slots 2 and 5
  // in use, held starts 2, 5 and Random() % 2 picks between them.
  std::array<int, EventSlotCount> held{};
  int count = 0;
  for (int s = 0; s < EventSlotCount; ++s)
    if (g_EventSlots.Slots[s].EventIndex >= 0 && g_EventSlotRecords[s] != nullptr) held[static_cast<std::size_t>(count++)] = s;
  if (count == 0) return false;
  const int slot = held[static_cast<std::size_t>(Random() % count)];
  const RandomMessage* message = GetRandomMessage(g_EventSlotRecords[slot]->Head.HintMessage);
  if (message == nullptr) return false;
  EventSlot& s = g_EventSlots.Slots[slot];
  const int points = g_TavernVisit.infoPoints[static_cast<std::size_t>(slot)];
  int index = 0;
  bool exact = false;
  if constexpr (IsDeluxe) {
    // The visit's points for this quest are the percentage for an exact hint: 70 points leave 30 %
    // for one of the vague texts 0-4.
    if (RandomChance(100 - points)) {
      index = Random() % kVagueHintCount;
    } else {
      exact = true;
      // A negative count starts from 0. The level is raised before use, so the first exact hint
      // has level 1 and reads text 5; it stops at level 3, text 7, which is then repeated.
      if (s.HintCount < 0) s.HintCount = 0;
      if (s.HintCount < QuestHintLevelMax) ++s.HintCount;
      index = kExactHintFirst + s.HintCount;
    }
  } else {
    // The standard edition draws one of the numbered hints and keeps no level.
    index = RandomChance(points) ? kExactHintFirst + 1 + Random() % kStandardHintCount : Random() % kVagueHintCount;
  }
  const std::string text = FixedText(message->Texts[index], RandomMessageTextSize);
  out.clear();
  ExpandScriptText(text, out, slot, ScriptVariableValue);
  // An exact hint is also kept as a map note under its text index, once for each message and
  // level; vague hints leave none.
  if constexpr (IsDeluxe) {
    if (exact && !HasMapNote(message->MessageId, index))
      MakeMapNote(message->MessageId, index, out.c_str());
  }
  return true;
}

const char* SightingLineOf(int type) {
  for (const SightingLine& s : kSightings)
    if (s.type == type) return s.line;
  return nullptr;
}

// b. A character seen about; false when none of the drawn has a line.
bool Sighting(int patron, std::string& out) {
  // Draws without putting back. The last open id moves into the gap: with 13 left and pick 4, id
  // 12 is taken, id 20 fills its place and the next draw is among 12. That bounds the search at 13
  // draws.
  std::array<int, kSightingIds> left{};
  for (int i = 0; i < kSightingIds; ++i) left[static_cast<std::size_t>(i)] = kSightingFirst + i;
  for (int n = kSightingIds; n > 0; --n) {
    const int pick = Random() % n;
    const int id = left[static_cast<std::size_t>(pick)];
    left[static_cast<std::size_t>(pick)] = left[static_cast<std::size_t>(n - 1)];
    // Someone already in the party is passed over; the draw goes on with another id, as it does
    // for an id without a unit or a line.
    if (FindPartySlot(id) != NoPartySlot) continue;
    const UnitRecord* unit = GetCharaUnit(id);
    if (unit == nullptr) continue;
    if (const char* line = SightingLineOf(UnitTemplateNumber(*unit))) {
      out = Labelled(patron, line);
      return true;
    }
  }
  return false;
}

// c. Lore of the first site the scenario has.
bool SiteLore(int patron, std::string& out) {
  for (const SiteLine& site : kSiteLines) {
    if (!IsSiteFlagSet(site.site)) continue;
    int told = -1;
    for (const ToldOnce& t : kToldOnce)
      if (t.site == site.site) told = t.flag;
    if (told >= 0 && TestScenarioFlag(told) == 1) continue;
    std::string line = site.line;
    if (site.site == 240) {
      ReplaceAll(line, "●", DateText(g_GameHeader.doubleMonth));
      ReplaceAll(line, "▲", IsFlag47Set() ? "海" : "湖");
    } else if (site.site == 241) {
      // The dungeon is addressed from the town count: 10 towns give index 7. An index outside the
      // list skips the site before its flag is set, so the line can still be told later.
      const int d = ScenarioTownCount() - 3;
      if (d < 0 || static_cast<std::size_t>(d) >= g_ScenarioHeader.dungeons.size()) continue;
      const DungeonRecord& dungeon = g_ScenarioHeader.dungeons[static_cast<std::size_t>(d)];
      ReplaceAll(line, "●", FixedText(dungeon.name, sizeof dungeon.name));
    }
    if (told >= 0) SetScenarioFlag(told);
    out = Labelled(patron, line.c_str());
    return true;
  }
  return false;
}

// d. A legend pointing to the special quest.
bool Legend(std::string& out) {
  // Legends end with the special quest. Kinds 1-5 map to groups 0-4 of kLegends; other kinds have
  // none.
  if (g_GameHeader.specialQuestFinished != 0) return false;
  const int type = g_GameHeader.specialQuestKind;
  if (type < 1 || type > 5) return false;
  out = kLegends[type - 1][Random() % 5];
  return true;
}

// Picks the castle's line and marks it told. The flag is set here but tested by StoryRumour, so a
// call from elsewhere could repeat the line.
bool CastleLine(int patron, std::string& out) {
  const char* line = nullptr;
  // The overrun test comes first and wins. The fallen line needs character 2 in kStateAway and is
  // withheld when character 3 is in sub-state 7 or character 6 in 7 or 8.
  if (IsCharaInSubState(kCharaPrincess, 1) || IsCharaInSubState(kCharaPrincess, 2) || IsCharaInSubState(kCharaPrincess, 6))
    line = kCastleOverrun;
  else if (IsCharaInState(kCharaPrincess, kStateAway) && !IsCharaInSubState(3, 7) && !IsCharaInSubState(6, 7) &&
           !IsCharaInSubState(6, 8))
    line = kCastleFallen;
  if (line == nullptr) return false;
  SetScenarioFlag(kFlagCastleTold);
  out = Labelled(patron, line);
  return true;
}

bool TreasureLine(int patron, std::string& out) {
  int position = -1;
  for (int p = 0; p < 5 && position < 0; ++p)
    if (IsHeldTreasureIndex(p)) position = p;
  if (position < 0) return false;
  std::string line = kTreasureLines[kTreasureLineOf[position]];
  if (kTreasureLineOf[position] == 0) {
    int ill = -1;
    for (int c = kTreasureFirstChara; c <= kTreasureLastChara && ill < 0; ++c)
      if (IsCharaInState(c, kStateAway) && IsCharaInSubState(c, kSubStateIll)) ill = c;
    if (ill < 0) return false;  // nobody the cure is for
    ReplaceAll(line, "●", GetCharaDisplayName(ill));
  }
  out = Labelled(patron, line.c_str());
  return true;
}

bool GeneralLine(int patron, std::string& out) {
  // The special town is the last but one by that count, and its line is open for types 3-6 while
  // still untold. A true specialTown also guarantees that the pointer used below is not null.
  const TownRecord* special = TownAtIndex(ScenarioTownCount() - 2);
  const bool specialTown = special != nullptr && special->type >= 3 && special->type <= 6 &&
                           TestScenarioFlag(FlagSpecialTownTold) != 1;
  for (int draw = 0; draw < GeneralDraws; ++draw) {
    const int r = Random() % 9;
    if (r == GeneralMaleOnly && kPatrons[patron].kind == PatronKindFemale) continue;
    if (r == GeneralFemaleOnly && kPatrons[patron].kind == PatronKindMale) continue;
    std::string line = kGeneralLines[r];
    if (r == GeneralSpecialTown) {
      if (!specialTown) continue;
      SetScenarioFlag(FlagSpecialTownTold);
      ReplaceAll(line, "●", FixedText(special->name, sizeof special->name));
      ReplaceAll(line, "▲", special->type <= 4 ? "荒野" : special->type == 5 ? "森" : "霧");
    }
    out = Labelled(patron, line.c_str());
    return true;
  }
  return false;
}

// e. A line about the story.
bool StoryRumour(int patron, std::string& out) {
  // The castle needs no roll and goes first: from leader level 4 it is told as soon as it applies.
  // Then come a 10 % roll for the treasure and a 50 % roll for a general line; both can miss and
  // leave the story empty.
  if (LeaderLevel() > kStoryLevel && TestScenarioFlag(kFlagCastleTold) != 1 && CastleLine(patron, out)) return true;
  if (RandomChance(kTreasureChance) && TreasureLine(patron, out)) return true;
  return RandomChance(kGeneralChance) && GeneralLine(patron, out);
}

}  // namespace

// Wraps rather than fails: 17 gives patron 1 and -1 gives patron 15.
const Patron& PatronAt(int n) { return kPatrons[static_cast<std::size_t>(n & (PatronCount - 1))]; }

Rumour ChooseRumour() {
  Rumour r;
  r.patron = Random() % PatronCount;
  // The roll comes before the call in these conditions because a branch that succeeds has already
  // set its flags, hint level or note. Quest hints and legends take no patron, yet the one drawn
  // above still gives TellRumour its speech style.
  if (RandomChance(kQuestHintChance) && QuestHint(r.text)) r.branch = RumourBranch::QuestHint;
  else if (RandomChance(kSightingChance) && Sighting(r.patron, r.text)) r.branch = RumourBranch::Sighting;
  else if (LeaderLevel() > kSiteLoreLevel && RandomChance(kSiteLoreChance) && SiteLore(r.patron, r.text)) r.branch = RumourBranch::SiteLore;
  else if (RandomChance(kLegendChance) && Legend(r.text)) r.branch = RumourBranch::Legend;
  else if (StoryRumour(r.patron, r.text)) r.branch = RumourBranch::Story;
  else {
    r.branch = RumourBranch::Silence;
    r.text = RumourSilenceLine;
  }
  return r;
}

void TellRumour() {
  const Rumour r = ChooseRumour();
  MessageRequest request;
  InitMessageRequest(&request, MessageKindPlain, 0, 0, ExpandSpeechByStyle(PatronAt(r.patron).style, r.text.c_str()), 2, 0, 0,
                     nullptr);
  ShowMessage(&request);
  while (IsMessageWindowOpen()) WaitFrames(1);
}

// Makes the same tests as CastleLine but sets no flag, so asking does not use the line up. The two
// must be changed together.
int RumourStoryStage() {
  if (IsCharaInSubState(kCharaPrincess, 1) || IsCharaInSubState(kCharaPrincess, 2) || IsCharaInSubState(kCharaPrincess, 6))
    return 0;
  if (IsCharaInState(kCharaPrincess, kStateAway) && !IsCharaInSubState(3, 7) && !IsCharaInSubState(6, 7) &&
      !IsCharaInSubState(6, 8))
    return 1;
  return 255;
}

// Returns a line number, not the treasure's position: position 0 gives 4. Adding 6 makes it a
// number for RumourLine.
int PickFlaggedRumour() {
  if (!RandomChance(kTreasureChance)) return 255;
  for (int p = 0; p < 5; ++p)
    if (IsHeldTreasureIndex(p)) return kTreasureLineOf[p];
  return 255;
}

int FindRumourCharacter() {
  for (int c = kTreasureFirstChara; c <= kTreasureLastChara; ++c)
    if (IsCharaInState(c, kStateAway) && IsCharaInSubState(c, kSubStateIll)) return c;
  return -1;
}

// The offsets are 4 for a castle stage of 0 or 1, 6 for a treasure line and 11 for a general line.
// The text comes back raw, so ● and ▲ are still the caller's to fill in: 14 gives
// kGeneralLines[3], which has both.
const char* RumourLine(int n) {
  if (n == 4) return kCastleOverrun;
  if (n == 5) return kCastleFallen;
  if (n >= 6 && n <= 10) return kTreasureLines[n - 6];
  if (n >= 11 && n <= 19) return kGeneralLines[n - 11];
  return nullptr;
}
