/*
 * Composes a new game's opening story: the cast's states select one of three variants, and random
 * draws pick among the phrases of its sentences. ComposePrologue packs the text with its kind and
 * length into a file image held in memory. The readers take that image while it is not empty and
 * otherwise open the slot's file, and both go through ParsePrologueFile. The world, cast and
 * scenario records must be filled before composing. The sentences share one writer and the
 * Random() sequence, so moving a call changes the text order and the later draws.
 */
#include "world/story/Prologue.h"

#include "world/gen/NewGameSteps.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "edition/Edition.h"
#include "engine/common/FileObject.h"
#include "world/records/GameHeader.h"
#include "ui/common/Cp932Text.h"
#include "world/common/GameRandom.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/SubStates.h"
#include "world/records/WorldRecord.h"
#include "world/story/StoryFiles.h"
#include "world/story/WorldSummary.h"
#include "world/tables/CharaTable.h"
#include "world/tables/GameTables.h"

namespace {

inline constexpr int ParentSecondQueen = 6;
inline constexpr int ParentKing = 2;

// A missing record gives 0, which matches neither ParentKing nor ParentSecondQueen.
int Parent(int id) {
  const CharaRecord* c = GetCharaRecord(id);
  return c != nullptr ? c->parent : 0;
}
int Age(int id) {
  const CharaRecord* c = GetCharaRecord(id);
  return c != nullptr ? c->unit.age : 0;
}
int TemplateOf(int id) {
  const CharaRecord* c = GetCharaRecord(id);
  return c != nullptr ? UnitTemplateNumber(c->unit) : 0;
}
// n must not be zero. Phrase picks pass the number of entries they may choose from, so the result
// indexes the table directly.
int Rand(int n) { return Random() % n; }

const WorldRecord& MainWorld() { return MainWorldRecord(); }

// "一" to "九" for 1-9; nothing otherwise.
void Digit(StoryWriter& w, int n) {
  static const char* const kDigits[9] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
  // Callers subtract before calling, so 0 is a normal argument: it adds nothing and leaves the "十"
  // they wrote to stand alone for ten.
  if (n >= 1 && n <= 9) w.Text(kDigits[n - 1]);
}

const char* const kQueenPraise[5] = {"優しく、柔和で慈悲深い", "奥床しく、高貴で聡明な", "気取らず優しい人柄の",
                                    "馨しく、慈愛に満ちた", "優雅で気品に満ちた"};
const char* const kPrincessPraise[6] = {"淑やかで愛らしい", "無邪気で愛らしい", "慎ましく淑やかな",
                                        "快活でお転婆な", "愛くるしい", "清楚で美しい"};
// The last phrase, the land turned to desert, is drawn only when SiteKind5() holds. TwoEvils
// shortens the range otherwise, so this entry has to stay at the end.
const char* const kFirstEvil[4] = {"山々には魔獣の咆哮が木霊し、", "陽の光は呪われた暗雲に遮られ、",
                                   "暗闇には邪悪な影が潜み、", "豊かな大地は砂漠と化し、"};
const char* const kSecondEvil[4] = {"荒れ野には血と腐肉の匂いが漂い、", "水底からは死者のささやきが聞え、",
                                    "森の奥では魔女の宴が催され、", "岩陰には骨と腐肉が散乱し、"};
// The index runs row by row over a 3 by 3 grid from the north-west, so 1 is north, 4 the centre
// and 8 south-east.
const char* const kDirections[9] = {"北西に", "北に", "北東に", "西に", "中央に",
                                    "東に", "南西に", "南に", "南東に"};

class PrologueComposer {
 public:
  // The world is summarised once here, so every sentence of one prologue describes the same
  // regions and features.
  explicit PrologueComposer(StoryWriter& w) : w_(w), summary_(SummarizeWorld(MainWorld())) {}

  void Compose(int kind) {
    if (kind == PrologueFallen) Fallen();
    else if (kind == PrologueMorning) Morning();
    else Dark();
  }

 private:
  void T(std::string_view text) { w_.Text(text); }
  void CrLf() { w_.CrLf(); }
  void C(int id) { InsertCharaName(w_, id); }
  void Villain() { InsertUnitName(w_, 1); }
  void Castle() { w_.Name(FieldText(g_ScenarioHeader.castleName, sizeof g_ScenarioHeader.castleName)); }
  void Land() { w_.Name(FieldText(MainWorld().name, sizeof MainWorld().name)); }
  bool SiteKind5() const { return g_GameHeader.hasSiteKind5 != 0; }
  bool AnyAfflicted() const { return CharaSubState(3, 0) == SubAfflicted || CharaSubState(4, 0) == SubAfflicted || CharaSubState(5, 0) == SubAfflicted; }
  bool CruelStepmother() const { return CharaSubState(6, 0) == SubDeceased || CharaSubState(6, 0) == SubCruel; }

  void Fallen() {
    if (Rand(100) >= 50) IslandDescription();
    else LandDescription();
    CrLf();
    PeopleLivedHappily();
    CrLf();
    if (Rand(100) < 50) {
      PeaceBelieved();
      CrLf();
    }
    CalamitiesBegan();
    CrLf();
    KingsTyranny();
    CrLf();
    // SubDeceased on the king's record stands for the queen's death, while the same value on the
    // queen's own record stands for her change of character. The three family tests are
    // independent, so more than one paragraph can follow.
    if (CharaSubState(2, 0) == SubDeceased) {
      QueenPassedAway();
      CrLf();
    }
    if (CharaSubState(3, 0) == SubDeceased) {
      QueenChanged();
      CrLf();
    }
    if (CruelStepmother()) {
      StepmotherQueen();
      CrLf();
    }
    StoryClosing();
  }

  void Morning() {
    // The opening decides whether the hero appears in the story, and the answer goes on to
    // DisasterLooms so that the last paragraph agrees with the first.
    const bool hero = DawnOpening();
    CrLf();
    if (Rand(100) >= 50) IslandDescription();
    else LandDescription();
    CrLf();
    PeopleLivedHappily();
    CrLf();
    RoyalFamilyPraised();
    CrLf();
    PeaceBelieved();
    CrLf();
    DisasterLooms(hero);
  }

  void Dark() {
    IslandDescription();
    CrLf();
    LandFallen();
    CrLf();
    VillainDescribed();
    // VillainDescribed and PeopleInFear end without a line break, so the break after them only
    // closes their line. After LandFallen, which breaks its own line, the same call leaves an
    // empty line.
    CrLf();
    PeopleInFear();
    CrLf();
    HeroesAwaited();
    CrLf();
    PrincessesFate();
    CrLf();
    StoryClosing();
  }

  // --- Sentences ------------------------------------------------------------
  void Tower() {
    // The sentence starts without an indent because the caller has already written it. The
    // castle's name stands in the middle, so both endings must read on from a noun.
    T("朝霧の切れ間から、姿を現した");
    Castle();
    if (Rand(2) == 0) T("の尖塔に、朝陽が銀色の光をさしのべていた。");
    else T("の鐘楼は、朝陽をうけ、金色に輝いていた。");
    CrLf();
  }

  bool DawnOpening() {
    // An odd number brings the hero in. The draw comes first because it also decides how the
    // morning scene opens.
    const int p = Random();
    const bool hero = p % 2 != 0;
    if (!hero) {
      if (Rand(2) == 0) {
        T("　ようやく、長く冷たかった夜が明けた。");
        CrLf();
        T("　");
        Tower();
      } else {
        T("　まるで、深い夢から目覚めるように、朝霧の切れ間から、");
        Castle();
        T("は姿を現した。");
        CrLf();
      }
    } else {
      T("　");
      Tower();
    }
    // Both choices leave the line open, one after a clause and the other after the bare indent, so
    // the next sentence can follow either.
    if (Rand(100) >= 50) T("　露に湿った草原は、濃い緑の香を、漂わせ、");
    else T("　");
    if (Rand(100) < 50) {
      T("やわらかい朝の陽差しに、");
      Castle();
      T("は、静かなたたずまいを見せる。");
      CrLf();
      // The castle sentence closed its line, so a new indent is needed before the wall sentence,
      // which has none of its own.
      T("　");
    }
    T("つたのからまる城壁は、この城が建てられてからの長い年月と、城の主人の穏和さを物語っていた。");
    CrLf();
    if (hero) {
      CrLf();
      // This class puts no name in place of ★; the mark goes to the writer as it stands.
      T("　馴染み深い光景を前に、★は混乱していた。何故、こんな所に立っているのだろう？何をするために、ここに来たのだろう？");
      T(Rand(2) == 0 ? "ただ、何故か昨日までの自分とは違う" : "自分の中に、もう一人別の誰かがいる");
      T("ような、そんな不思議な感覚にとらわれていた。");
      CrLf();
    }
    return hero;
  }

  // A region's name without a final "畔" or "帯".
  void RegionName(int region) {
    std::string_view name = FieldText(MainWorld().regionNames[region], RegionNameSize);
    std::size_t last = std::string_view::npos;
    // Steps by whole characters so that `last` is the start of the final one, never its second
    // byte. A name of three two-byte characters visits 0, 2 and 4 and leaves 4. An empty name
    // leaves npos and is not cut. Cp932CharLength must answer at least 1 or the loop would not
    // end.
    for (std::size_t i = 0; i < name.size(); i += Cp932CharLength(name, i)) last = i;
    if (last != std::string_view::npos) {
      const std::string_view tail = name.substr(last);
      if (tail == "畔" || tail == "帯") name = name.substr(0, last);
    }
    w_.Name(name);
  }

  void LandDescription() {
    T("　");
    T(kDirections[summary_.direction1]);
    RegionName(summary_.region1);
    // The first region's verb takes the linking form ("頂き") because another clause follows. The
    // second region's takes the form that modifies "この地" ("頂く"), so the two chains cannot share
    // their phrases.
    if (summary_.feature1 == BlockKindMountains) T("の峰を頂き");
    else if (summary_.feature1 == BlockKindForest) T("を育み");
    else if (summary_.feature1 == BlockKindLake) T("を湛え");
    else T("を横たえ");
    T("、");
    T(kDirections[summary_.direction2]);
    RegionName(summary_.region2);
    if (summary_.feature2 == BlockKindMountains) T("の峰を頂く");
    else if (summary_.feature2 == BlockKindForest) T("を育む");
    else if (summary_.feature2 == BlockKindLake) T("を湛える");
    else T("を横たえる");
    T("この地の名は、");
    Land();
    T("。");
  }

  void IslandDescription() {
    T("　ここは、");
    // The fourth region's name up to its "海" (whole when it has none).
    std::string_view name = FieldText(MainWorld().regionNames[3], RegionNameSize);
    // The text after the name supplies its own "海", so the name is cut before that character to
    // avoid writing it twice. Walking by character lengths keeps the two-byte comparison from
    // matching across two neighbouring characters.
    for (std::size_t i = 0; i < name.size(); i += Cp932CharLength(name, i)) {
      if (name.substr(i, 2) == std::string_view("海")) {
        name = name.substr(0, i);
        break;
      }
    }
    w_.Name(name);
    T("海に浮かぶ幻の");
    T(Rand(2) == 0 ? "島" : "国");
    Land();
    T("。");
  }

  void PeopleLivedHappily() {
    static const char* const kDays[3] = {"喜びに満ちた", "豊かで平和な", "楽しく平穏な"};
    T("　人々は、");
    C(2);
    T("の下で");
    T(kDays[Rand(3)]);
    T("日々を送っていた。");
    if (Rand(100) < 50) T("そこには、唄があり、笑いがあった。");
    CrLf();
  }

  void RoyalFamilyPraised() {
    static const char* const kElder[3] = {"の洗練された美しさは", "の繊細で素直な人柄は", "の麗しく可憐な容姿は"};
    T("　");
    T(kQueenPraise[Rand(5)]);
    C(3);
    T("は、国民に慕われ、");
    // With one princess the praise goes straight to record 4. With two, the elder gets a clause of
    // her own and the younger the praise, so the closing words attach to whoever was named last.
    if (CharaState(5, 0) == CharaEmpty) {
      T(kPrincessPraise[Rand(6)]);
      C(4);
    } else {
      C(4);
      T(kElder[Rand(3)]);
      T("人々を魅了し、");
      T(kPrincessPraise[Rand(5)]);
      C(5);
    }
    T(Rand(2) == 0 ? "は、国中の人気者であった" : "は、国中の者に愛された");
    T("。");
    CrLf();
  }

  void PeaceBelieved() {
    static const char* const kPeace[3] = {"誰しもが、この平和が、永遠に続くものと信じて疑わなかった",
                                          "誰も、この幸せな王国に災難が見舞うなど、想像だにしなかった",
                                          "誰も、この平和な王国に災いが訪れようとは、思いもしなかった"};
    T("　");
    T(kPeace[Rand(3)]);
    T("。");
    CrLf();
  }

  void DisasterLooms(bool hero) {
    T("　だが、");
    if (hero) {
      T("★は感じていた。");
      T(Rand(2) == 0 ? "体中の神経が、彼にそれを告げている。何かが起きようとしている。何か恐ろしい事が・・・・・。"
                     : "何かが迫りつつある事を。そして、自分がそれに立ち向かわなければならないという事を・・・・。");
    } else if (Random() % 2 == 0) {
      T("今まさに惨劇の火蓋は切って落とされようとしていた。");
    } else {
      T("時は、今まさに血塗られた歴史の１ペ－ジをひもとこうとしていた。");
    }
    CrLf();
  }

  void TwoEvils() {
    // Both phrases end in an open clause, so a caller must write the end of the sentence right
    // after this, as CalamitiesBegan and PeopleInFear do.
    T(kFirstEvil[SiteKind5() ? Rand(4) : Rand(3)]);
    T("また、");
    T(kSecondEvil[Rand(4)]);
  }

  void CalamitiesBegan() {
    T("　ところが、");
    if (Rand(100) < 40)
      T("ここ数年来の、異常な悪天候による凶作は、飢えと病をもたらした。一方、森や山には、怪しげな生き物が出没し、旅人を襲うようになり、");
    else
      T("いつの日からか、森や山に、怪しげな生き物が出没し、旅人を襲うようになり、");
    T("人々の暮らしに暗い影を落とし始めた。");
    if (Rand(100) < 70) {
      TwoEvils();
      T("怪しげな霧が人々の不安と恐怖を募らせた。");
    }
    CrLf();
  }

  void KingsTyranny() {
    static const char* const kPeople[3] = {
        "長い間、幸福というぬるま湯に浸ってきた国民は、もはや抵抗する術さえ忘れていた。",
        "人々の、かつての笑顔は疲労にやつれ、喜びを歌った口からは、王への罵りが洩れた。",
        "やがて、国民の間に、王家への恨みと反感を抱く者が、増えたのは言うまでもない。"};
    if (Rand(100) >= 50) {
      T("　そして、国民を襲った災難は、それだけではなかった。");
    } else {
      T("　そして、それに追い打ちをかけたのが、");
      C(2);
      T("の圧制であった。");
    }
    // Both choices are adjective stems without an ending; the "かった" that opens the next text
    // completes them.
    T(Rand(2) == 0 ? "正義感の強" : "温厚で慈悲深");
    T("かったはずの王が、重税を課し、人々を苦しめ始めたのだ。");
    if (Rand(100) < 70) {
      T(Rand(2) == 0 ? "皆、口々に噂した。「王様は、狂ったのだ・・・」と。" : "国民の王に対する信頼は、見事に裏切られたのである。");
      // The people's reaction is left out when the queen's change is to be told next. The second
      // draw is made only if the first test passes, so the number of draws depends on the cast.
      if (CharaSubState(3, 0) != SubDeceased && Rand(100) < 70) T(kPeople[Rand(3)]);
    }
    CrLf();
  }

  void PrincessLeftCastle() {
    T("　");
    C(4);
    // The younger sister joins the departure only under an alias; in any other state the elder
    // leaves alone in the text.
    if (CharaState(5, 0) == CharaAlias) {
      T("と");
      C(5);
    }
    T("は、");
    T(Rand(2) == 0 ? "王家を覆う黒い影に、" : "王家を包む陰謀に、");
    T("ただならぬ気配を感じとり、");
    if (CharaState(6, 0) == CharaEmpty && Rand(100) < 50) {
      // Names whose madness is to be explained: the king's when his record carries SubDeceased,
      // since that variant tells of the queen's death, and otherwise the queen's. The clause
      // appears only when record 6 is empty.
      T(CharaSubState(2, 0) == SubDeceased ? "王の" : "王妃の");
      T("狂気の謎を解くべく、");
    }
    T("密かに、城を出ることを、決意した。");
    CrLf();
  }

  // "{c4}と、{c5}" or "{c4}" alone when there is no younger princess.
  void Daughters() {
    C(4);
    if (CharaState(5, 0) != CharaEmpty) {
      T("と、");
      C(5);
    }
  }

  // `ending` follows "彼女は、" or "二人は、", so it must be a predicate that fits one daughter or two and
  // carries its own full stop.
  void DaughtersParagraph(std::string_view ending) {
    T("　");
    C(2);
    T("には、");
    T(CharaState(5, 0) == CharaEmpty ? "一" : "二");
    T("人の娘があった。");
    Daughters();
    T("である。");
    T(CharaState(5, 0) == CharaEmpty ? "彼女は、" : "二人は、");
    T(ending);
    CrLf();
  }

  void QueenPassedAway() {
    T(Rand(2) == 0 ? "　心優しい" : "　国民を想う");
    C(3);
    T("は、");
    T(CharaState(3, 0) == 6 ? "暴君と化した王を、抑えようと必死になったが、度重なる心労で、"
                    : "なんとか、この狂った政治を止めさせようと努めたが、力及ばず、");
    // A queen who is still present only looks on; in any other state she dies here. The lines
    // below test the same state again, so that the daughters either consult her or act in their
    // dead mother's place.
    T(CharaState(3, 0) == CharaPresent ? "ただ、成す術もなく見守るしかなかった。" : "遂に、病に倒れこの世を去ってしまった。");
    CrLf();
    CrLf();
    DaughtersParagraph("母親ゆずりの優しい娘だった。");
    if (CharaState(3, 0) == CharaPresent && Rand(100) < 50) {
      PrincessLeftCastle();
      return;
    }
    T("　そしてある晩");
    Daughters();
    T("は、");
    T(CharaState(3, 0) == CharaPresent ? "王妃と相談し" : "亡き母に代わって");
    T("国民を助けるべく、密かに城を下ったのである。");
    CrLf();
  }

  void QueenChanged() {
    static const char* const kVices[4] = {"下品な言葉遣い、", "挑発的な振舞い、", "冷酷な目つき、", "横柄な態度、"};
    T("　しかし、");
    T(Rand(2) == 0 ? "元凶は王妃にあった。" : "王には、国民に話せぬ悩みがあった。");
    T("それまでは、「");
    T(kQueenPraise[Rand(5)]);
    C(3);
    T("」として、国民に慕われてきた彼女が、突然、人が変わってしまったのである。");
    const int first = Rand(4);
    int second;
    // Draws again until the two vices differ. With first = 2 and further draws of 2, 2 and 0,
    // second becomes 0, so this step can use any number of draws.
    do {
      second = Rand(4);
    } while (second == first);
    T(kVices[first]);
    T(kVices[second]);
    T("そして何よりも贅沢を好んだ。");
    C(2);
    T("は、王妃を愛するあまり、彼女の言いなりだった。");
    CrLf();
    DaughtersParagraph("以前の王妃同様優しい娘だった。");
    // At 70 in 100 the daughters leave of their own will; otherwise the queen banishes them. The
    // early return keeps the two accounts apart.
    if (Rand(100) < 70) {
      PrincessLeftCastle();
      return;
    }
    T("　だが、何を思ったか");
    C(3);
    T("は、王の知らぬ間に");
    Daughters();
    T("を城から追放してしまったのである。");
    CrLf();
  }

  void StepmotherQueen() {
    static const char* const kBeauty[3] = {"この世の者とは思えぬ程美しい", "恐ろしい程に美麗で魅惑的な",
                                           "溢れんばかりの魅力を湛えた"};
    static const char* const kNature[4] = {"慎ましく淑やかな", "穏やかで優しい", "内気で控え目な", "聡明で和やかな"};
    static const char* const kSpite[3] = {"僻みっぽく陰湿だった", "陰湿で、ずる賢かった", "、とげがあり冷酷だった"};
    static const char* const kCold[3] = {"を冷たくあしらった", "を邪険にあしらった", "と打解けようとはしなかった"};
    const bool younger = CharaState(5, 0) != CharaEmpty;
    T("　");
    C(2);
    T("は、");
    // When the second queen is the younger daughter's parent, the years since the first queen's
    // death are that daughter's age plus one: age 14 gives Digit(5), so "十五年前", and age 9 gives
    // plain "十年前". The wording fits ages 9 to 18. Otherwise two years are told.
    if (Parent(5) == ParentSecondQueen) {
      T("十");
      Digit(w_, Age(5) - 9);
    } else {
      T("二");
    }
    T("年前");
    C(3);
    T("を亡くし、");
    T(kBeauty[Rand(3)]);
    C(6);
    T("を、二度目の王妃に迎えた。そして彼女を溺愛し");
    T(Rand(100) < 60 ? "、わがままな彼女の望みを何でもかなえた。" : "ていた。");
    T("また、");
    C(2);
    T("には、");
    T(younger ? "二" : "一");
    T("人の娘があった。");
    Daughters();
    T("である。");
    CrLf();
    CrLf();
    T("　");
    // Picks who is called the late queen's child: the only daughter, both daughters when the
    // younger's parent is ParentKing, or else just the elder.
    if (!younger) {
      C(4);
      T("は、亡くなった");
    } else if (Parent(5) == ParentKing) {
      T("二人は、亡くなった");
    } else {
      T("姉の");
      C(4);
      T("は、亡くなった");
    }
    C(3);
    T("の忘れ形見で、");
    T(kNature[Rand(4)]);
    T("性格だった。");
    CrLf();
    T("　");
    if (younger && Parent(5) == ParentSecondQueen) {
      T("妹の");
      C(5);
      T("は、");
      C(6);
      T("との間にできた娘で、母親に似てとても美しかったが、性格は");
      // CruelStepmother() accepts two sub-states, and this is where they part: SubCruel makes the
      // half-sister spiteful like the tale's stepmother, while SubDeceased makes her kind to her
      // sister.
      if (CharaSubState(6, 0) == SubCruel) T(kSpite[Rand(3)]);
      else T("素直で姉とも仲が良かった");
    } else {
      C(6);
      if (younger) {
        T("は、そんな二人");
      } else {
        T("は、そんな");
        C(4);
      }
      T(kCold[Rand(3)]);
    }
    T("。");
    CrLf();
    PrincessLeftCastle();
  }

  void LandFallen() {
    static const char* const kFormer[5] = {"壮麗な山々と湖の国", "美しき森と湖の国", "緑豊かな森と山の国",
                                           "光輝く風と草原の国", "きらめく沼と湖の国"};
    static const char* const kNow[4] = {"欲望と汚れの地", "闇に覆われし国", "死と破壊の地", "呪われし王国"};
    T("　かつては、");
    // landCharacter indexes the five phrases unchecked, so the summary has to keep it within 0 to
    // 4.
    T(kFormer[summary_.landCharacter]);
    T("と呼ばれたこの地も、今や");
    Villain();
    T("の到来によって、");
    T(kNow[Rand(4)]);
    T("と化した。");
    CrLf();
  }

  void VillainDescribed() {
    // Each phrase completes "は、" and leaves the full stop to the code below. Template 222 falls in
    // the 221 to 223 group; a missing record 1 gives 0 and takes the last phrase.
    const int t = TemplateOf(1);
    const char* text;
    if (t == 214 || t == 218) text = "色と欲の権化であり、若い娘をさらっては弄んだ";
    else if (t == 217 || (t >= 221 && t <= 223)) text = "人々を冥界へ誘い、運命を弄ぶ邪悪な存在であった";
    else if (t == 219 || t == 224) text = "悪魔に魂を売り、強大な力を手にした野望の塊であった";
    else if (t == 220) text = "妖しげな魅力で人々を惑わし、美しいものに嫉妬した";
    else if (t >= 225 && t <= 227) text = "獣達を操り、この地に自らの王国を築こうとしていた";
    else text = "その邪悪な力と権力で、闇の王国を築こうとしていた";  // 215, 216 and any other
    T("　");
    Villain();
    T("は、");
    T(text);
    T("。");
  }

  void PeopleInFear() {
    T("　");
    TwoEvils();
    T(Rand(2) == 0 ? "人々は恐怖と悲嘆に満ちた日々を送っていた。" : "怪しげな霧が人々の不安と恐怖を募らせた。");
  }

  void HeroesAwaited() {
    T("　時の王");
    // The 1 makes the name give up its title, since "時の王" has just supplied it.
    InsertCharaName(w_, 2, 1);
    T("は、");
    Villain();
    T("を倒し、この地に再び平和をもたら");
    // Drawn before the king's state is looked at, so that state does not change the number of
    // draws. Both endings below complete the unfinished "もたら".
    const bool draw = Rand(100) < 50;  // always made
    if (draw && (CharaState(2, 0) == CharaAway || CharaState(2, 0) == CharaCaptive || CharaSubState(2, 0) == SubFought))
      T("さんと、討伐隊を編成することにした。");
    else
      T("してくれる勇者の現れんことを望んでいた。");
    CrLf();
  }

  // Names records 3 to 5 in ascending order with "と" between them, and writes nothing when none
  // has the sub-state.
  void JoinBySub(int sub) {
    bool first = true;
    for (int id = 3; id <= 5; ++id) {
      if (CharaSubState(id, 0) != sub) continue;
      if (!first) T("と");
      C(id);
      first = false;
    }
  }

  void KingsIllness() {
    static const char* const kFace[3] = {"やつれ、痛々しい程であった。", "、もはや、輝きを失っていた。", "、苦渋に満ちていた。"};
    T("　");
    C(2);
    T("は、国中の医者や祈祷師を呼びよせたが、");
    JoinBySub(SubAfflicted);
    T("の病状は、悪化するばかりだった。");
    JoinBySub(4);
    T("は、日々の看病に疲れはて、美しかった顔は");
    T(kFace[Rand(3)]);
    CrLf();
  }

  static bool Taken(int id) { return CharaState(id, 0) == CharaCaptive || CharaState(id, 0) == CharaAlias; }

  void PrincessList() {
    // A princess counts as taken when captive or under an alias, and only taken ones are named.
    // The elder or younger label needs the other sister to be present; "二人の王女" needs both taken.
    const bool t4 = Taken(4), t5 = Taken(5);
    if (t4 && CharaState(5, 0) == CharaEmpty) {
      T("一人娘である");
    } else if ((t4 && !t5 && CharaState(5, 0) == CharaPresent) || (t5 && !t4 && CharaState(4, 0) == CharaPresent)) {
      T("二人の王女のうち、");
      T(CharaState(5, 0) == CharaPresent ? "姉の" : "妹の");
    } else if (t4 && t5) {
      T("二人の王女");
    }
    if (t4) C(4);
    if (t5) {
      if (t4) T("と");
      C(5);
    }
  }

  void PrincessesFate() {
    T("　しかし、魔の手は、既に王家にまで伸びていた。");
    CrLf();
    T("　");
    // Three cases: the king at sub-state 4 with nobody ill, the king at 4 with someone ill, and a
    // king in any other sub-state, whose own fate and the queen's are then told first.
    if (CharaSubState(2, 0) == 4 && !AnyAfflicted()) {
      PrincessList();
      T("が、悪の手先にさらわれて");
    } else if (CharaSubState(2, 0) == 4) {
      int a = 3;
      for (int id = 3; id <= 5; ++id)
        if (CharaSubState(id, 0) == SubAfflicted) a = id;
      if (CharaSubState(4, 0) == SubAfflicted && CharaState(5, 0) == CharaEmpty) {
        T("一人娘である");
      } else if (CharaSubState(5, 0) == SubAfflicted || (CharaSubState(4, 0) == SubAfflicted && CharaState(5, 0) != CharaEmpty)) {
        T("二人の王女のうち、");
        T(CharaSubState(4, 0) == SubAfflicted ? "姉の" : "妹の");
      }
      C(a);
      T("が、");
      Villain();
      T("の呪いの病魔に侵されて");
    } else {
      C(2);
      T("と");
      C(3);
      // A captive king and queen join the princesses in one abduction. Otherwise the couple's fate
      // closes its own clause, and the princesses are told of as missing.
      if (CharaState(2, 0) == CharaCaptive) {
        T("、それに、");
      } else {
        T("は、");
        Villain();
        T(CharaState(2, 0) == CharaAway ? "が差し向けた悪の刃に倒れ" : "の呪いにより、石に変えられ");
        T("、");
      }
      PrincessList();
      T(CharaState(2, 0) == CharaCaptive ? "が、悪の手先にさらわれて" : "は、行方知れずになって");
    }
    // Every branch above stops on a "て" form, which this text completes. A new branch has to end
    // the same way.
    T("しまったのである。");
    CrLf();
    if (AnyAfflicted()) KingsIllness();
  }

  void NightOfTheEvent() {
    static const char* const kWhen[3] = {"時はまさに、", "おりしも、", "それは、"};
    T("　");
    T(kWhen[Rand(3)]);
    T(Rand(2) == 0 ? "魔獣の不気味な咆哮が、城にまでとどき" : "魔物どもが、不気味な姿を城周辺にまで現し");
    T("始めた頃の事である。");
  }

  void TimeOfTheEvent() {
    T("　");
    T(Rand(2) == 0 ? "おりしも、" : "それは、");
    if (CharaSubState(3, 0) == SubDeceased || CharaSubState(2, 0) == SubDeceased) {
      C(3);
      T(CharaSubState(2, 0) == SubDeceased ? "の、しめやかな葬儀が行なわれた夜" : "が催した、狂宴騒ぎの夜");
    } else {
      int n = 4 + Rand(2);
      // Without this test the loop below would never end if both princesses were missing. With
      // only the younger missing, draws of 5, 5 and 4 settle on 4.
      if (CharaState(4, 0) == CharaEmpty && CharaState(5, 0) == CharaEmpty) n = 4;
      else
        while (CharaState(n, 0) == CharaEmpty) n = 4 + Rand(2);
      C(n);
      T("の、十");
      // The "十" is already written, so only the unit is added: age 14 gives "四" and age 10
      // nothing. The wording fits ages 10 to 19.
      Digit(w_, Age(n) - 10);
      T("の誕生日を祝う、");
      T(CruelStepmother() ? "ささやかな宴が" : "宴が");
      T("催された夜の、未明");
    }
    T("の事であった。");
    CrLf();
  }

  void StoryClosing() {
    if (CharaSubState(2, 0) != SubDeceased && !AnyAfflicted()) {
      // A changed queen or a stepmother lowers the chance of the monsters' night from 70 to 30 in
      // 100, which favours the feast or birthday.
      const int t = (CharaSubState(3, 0) == SubDeceased || CruelStepmother()) ? 30 : 70;
      if (Rand(100) < t) NightOfTheEvent();
      else TimeOfTheEvent();
    } else if (CharaSubState(2, 0) != SubDeceased) {
      NightOfTheEvent();
    } else if (CharaState(3, 0) == 6) {
      // Reached only with SubDeceased on the king's record, so TimeOfTheEvent takes its funeral
      // wording here.
      TimeOfTheEvent();
    } else {
      NightOfTheEvent();
    }
  }

  // Held by reference, so the writer must outlive the composer.
  StoryWriter& w_;
  WorldSummary summary_;
};

}  // namespace

std::string PrologueFilePath(int slot) {
  // The limit keeps the number at two digits: slot 7 gives "orv1" "07" "19c". The nine characters
  // and their zero fit in the 16 bytes.
  if (slot < 0 || slot > 99) return {};
  char name[16];
  std::snprintf(name, sizeof name, "%s%02d%s", "orv1", slot, "19c");
  return std::string(SaveFolder) + name;
}

int ChoosePrologueKind() {
  // The family tragedies come first and override the rest. When every existing member of records 2
  // to 5 has sub-state 4, the morning is certain. In between, draws of 0 to 29 give the morning
  // and 30 to 99 the dark land.
  if (CharaSubState(2, 0) == SubDeceased || CharaSubState(3, 0) == SubDeceased || CharaSubState(6, 0) == SubDeceased || CharaSubState(6, 0) == SubCruel)
    return PrologueFallen;
  if (CharaSubState(2, 0) == 4 && CharaSubState(3, 0) == 4 && CharaSubState(4, 0) == 4 && (CharaState(5, 0) == CharaEmpty || CharaSubState(5, 0) == 4)) return PrologueMorning;
  return Rand(100) >= 30 ? PrologueDark : PrologueMorning;
}

int ComposePrologueText(int kind, StoryWriter& w) {
  PrologueComposer composer(w);
  composer.Compose(kind);
  return static_cast<int>(w.Bytes());
}

namespace {
// The prologue of a game made in this run, until a load replaces the game.
std::vector<std::uint8_t> g_NewGamePrologue;
}  // namespace

int ComposePrologue() {
  // Zero-filled, and the length passed on is one more than the bytes written, so the image takes
  // in a final zero. ParsePrologueFile rejects an image without it.
  char buffer[PrologueBufferSize] = {};
  const int kind = ChoosePrologueKind();
  StoryWriter w(buffer, sizeof buffer);
  const int bytes = ComposePrologueText(kind, w);
  g_NewGamePrologue = PrologueFileImage(kind, bytes + 1, buffer);
  return g_NewGamePrologue.empty() ? 0 : 1;
}

std::vector<std::uint8_t> PrologueFileImage(int kind, int length, const char* text) {
  if (text == nullptr || length <= 0) return {};
  std::vector<std::uint8_t> bytes(PrologueHeaderSize + static_cast<std::size_t>(length));
  const std::int32_t k = kind, n = length;
  // Both numbers are copied in the machine's own byte order, as the parser reads them. A text of
  // 100 bytes and its zero gives length 101 and an image of 109 bytes.
  std::memcpy(bytes.data(), &k, 4);
  std::memcpy(bytes.data() + 4, &n, 4);
  std::memcpy(bytes.data() + PrologueHeaderSize, text, static_cast<std::size_t>(length));
  return bytes;
}

const std::vector<std::uint8_t>& NewGamePrologueImage() { return g_NewGamePrologue; }
// Once the image is empty, the readers turn to the slot's file.
void ForgetNewGamePrologue() { g_NewGamePrologue.clear(); }

int ParsePrologueFile(const std::uint8_t* bytes, std::size_t count, PrologueFile* out) {
  if (bytes == nullptr || count < PrologueHeaderSize) return 0;
  std::int32_t kind, length;
  std::memcpy(&kind, bytes, 4);
  std::memcpy(&length, bytes + 4, 4);
  if (kind < PrologueFallen || kind > PrologueDark) return 0;
  // The count was checked against the header first, so this subtraction cannot wrap. A file of 20
  // bytes allows a length of up to 12; bytes beyond the stated length are ignored.
  if (length <= 0 || static_cast<std::size_t>(length) > count - PrologueHeaderSize) return 0;
  if (bytes[PrologueHeaderSize + static_cast<std::size_t>(length) - 1] != 0) return 0;
  // Filled only after every check has passed, so a failed parse leaves the caller's record
  // untouched. A null `out` just asks whether the bytes are valid.
  if (out != nullptr) {
    out->kind = kind;
    out->length = length;
    out->text.assign(bytes + PrologueHeaderSize, bytes + PrologueHeaderSize + length);
  }
  return 1;
}

namespace {

// The game's prologue: the one made with it in this run, else its slot's
// file, read whole (it is never larger than the text buffer and its header;
// anything longer is not a prologue file).
int ReadSlotPrologue(PrologueFile* out) {
  // The image in memory goes first because the slot may hold no file for this game yet, or an
  // older game's. If it fails the parse, the file is not tried.
  if (!g_NewGamePrologue.empty()) return ParsePrologueFile(g_NewGamePrologue.data(), g_NewGamePrologue.size(), out);
  const std::string path = PrologueFilePath(g_GameHeader.slotNumber);
  if (path.empty()) return 0;
  FileObject f;
  if (!f.Open(path.c_str(), 0)) return 0;
  const std::uint32_t size = f.Size();
  if (size > PrologueHeaderSize + PrologueBufferSize) return 0;
  std::vector<std::uint8_t> bytes(size);
  std::uint32_t got = 0;
  if (!f.Read(bytes.data(), size, &got)) return 0;
  // Passes the bytes actually read, so a short read fails the length check instead of passing
  // zeros off as text.
  return ParsePrologueFile(bytes.data(), got, out);
}

}  // namespace

int ReadPrologueKind(int* kind) {
  PrologueFile file;
  if (kind == nullptr || !ReadSlotPrologue(&file)) return 0;
  *kind = file.kind;
  return 1;
}

int ReadPrologueLength(int* length) {
  PrologueFile file;
  if (length == nullptr || !ReadSlotPrologue(&file)) return 0;
  *length = file.length;
  return 1;
}

// `n` may be less than the stored length, but the copy then lacks the final zero; asking for the
// full length includes it. The buffer must hold n bytes, and n = 0 copies nothing and still
// succeeds.
int ReadPrologueText(int n, char* buffer) {
  PrologueFile file;
  if (buffer == nullptr || n < 0 || !ReadSlotPrologue(&file) || n > file.length) return 0;
  std::memcpy(buffer, file.text.data(), static_cast<std::size_t>(n));
  return 1;
}

// The step's argument is not used; the result is that of ComposePrologue.
int ComposePrologueStep(int) { return ComposePrologue(); }
