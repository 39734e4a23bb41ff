/*
 * Holds the spoken text of the summoning and of the sage, and picks the right set for an option or
 * a theme. Each line carries its speaker: narration, or member 1 of the scene group, who is the
 * sage in the scenes that use these lines. The functions only hand out the fixed arrays; filling
 * in the name and showing the text is done by the scenes. Where a set ends in a question, that
 * last line is the one left open above the answers.
 */
#include "event/story/TripLines.h"

#include "event/story/OtherWorldTrip.h"

namespace {

// SummoningPrologue passes the hero's name along with these lines, which is what fills ■.
constexpr StoryLine kGreeting[] = {
    {LineNarration, "■、私の声が聴こえますか？"},
    {LineNarration, "私はこの国を見守る者。貴方をこの世界へと呼び寄せたのは、この私です。"},
    {LineNarration, "今、この国には邪悪な影が忍び寄り、人々は恐れに震えています。"},
    {LineNarration, "このままでは、遠からずこの国は闇に呑まれてしまうでしょう。"},
    {LineNarration, "■、どうか貴方の力を貸して下さい。"},
};

// Shown without the hero's name being passed, unlike the greeting, the prayers and the farewell,
// so a ■ added here would not be filled by the caller. The last line stays open over the gift menu
// and must remain the question.
constexpr StoryLine kQuestion[] = {
    {LineNarration, "今の私にできるのは、邪悪な影に対抗する力が"},
    {LineNarration, "貴方に宿るよう、祈りを捧げることだけです。"},
    {LineNarration, "貴方は、どのような力を望みますか？"},
};

// The number of each prayer matches the key of its gift in SummoningGiftMenu; changing one means
// changing the other.
constexpr StoryLine kPrayer1[] = {{LineNarration, "邪悪な影をも打ち倒す剛健な肉体を、■に授けたまえ…。"}};
constexpr StoryLine kPrayer2[] = {{LineNarration, "邪悪な影をも凌ぐ熟達した技巧を、■に授けたまえ…。"}};
constexpr StoryLine kPrayer3[] = {{LineNarration, "邪悪な影をも凌駕する魔術を操る叡智を、■に授けたまえ…。"}};
constexpr StoryLine kPrayer4[] = {{LineNarration, "共に邪悪な影に挑む勇士を率いる力を、■に授けたまえ…。"}};
constexpr StoryLine kDecline[] = {
    {LineNarration, "貴方自身の力で立ち向かうとおっしゃるのですね。"},
    {LineNarration, "わかりました。貴方のその勇気を信じましょう。"},
};

constexpr StoryLine kFarewell[] = {
    {LineNarration, "■、ダーナ女神はいつも貴方を見守って下さいます。"},
    {LineNarration, "迷った時は、各地の神殿を訪ねて下さい。きっと女神の導きが得られるでしょう。"},
    {LineNarration, "まずはお城へ向かい、王様にお会いになって下さい。"},
};

// The three offers differ in what is sought. Each must end with its question, because the scene
// leaves the last line open and asks yes or no under it.
constexpr StoryLine kOfferMagic[] = {
    {LineMember1, "光の世界の力を秘めし勇者よ。よくぞ参った。"},
    {LineMember1, "遥か昔に失われた古き魔法が、時の狭間にある異なる世界に眠っておる。"},
    {LineMember1, "じゃが、その世界ではいかなる魔法も力を持たぬ。"},
    {LineMember1, "戻る道は二つ。目指す地に辿り着くか、力尽きて倒れるかじゃ。"},
    {LineMember1, "倒れた時は、彼の地で得たものは全て失われよう。"},
    {LineMember1, "それでも、失われた古き魔法を求めて旅立つかな？"},
};
constexpr StoryLine kOfferBox[] = {
    {LineMember1, "光の世界の力を秘めし勇者よ。よくぞ参った。"},
    {LineMember1, "魔法の力を秘めた道具が、鍵のかかった箱に収められ、時の狭間にある異なる世界に眠っておる。"},
    {LineMember1, "じゃが、その世界ではいかなる魔法も力を持たぬ。"},
    {LineMember1, "戻る道は二つ。目指す地に辿り着くか、力尽きて倒れるかじゃ。"},
    {LineMember1, "倒れた時は、彼の地で得たものは全て失われよう。"},
    {LineMember1, "それでも、魔法の力を秘めた道具を求めて旅立つかな？"},
};
constexpr StoryLine kOfferHorn[] = {
    {LineMember1, "光の世界の力を秘めし勇者よ。よくぞ参った。"},
    {LineMember1, "魔法の角笛が、時の狭間にある異なる世界に眠っておる。"},
    {LineMember1, "じゃが、その世界ではいかなる魔法も力を持たぬ。"},
    {LineMember1, "戻る道は二つ。目指す地に辿り着くか、力尽きて倒れるかじゃ。"},
    {LineMember1, "倒れた時は、彼の地で得たものは全て失われよう。"},
    {LineMember1, "それでも、魔法の角笛を求めて旅立つかな？"},
};

// The short form for when TakeFirstOffer answers no; here too the question has to be the last
// line.
constexpr StoryLine kQuestionMagic[] = {
    {LineMember1, "光の世界の力を秘めし勇者よ。"},
    {LineMember1, "失われた古き魔法を求めて、異なる世界へと旅立つ準備はできたかな？"},
};
constexpr StoryLine kQuestionBox[] = {
    {LineMember1, "光の世界の力を秘めし勇者よ。"},
    {LineMember1, "魔法の力を秘めた道具を求めて、異なる世界へと旅立つ準備はできたかな？"},
};
constexpr StoryLine kQuestionHorn[] = {
    {LineMember1, "光の世界の力を秘めし勇者よ。"},
    {LineMember1, "魔法の角笛を求めて、異なる世界へと旅立つ準備はできたかな？"},
};

constexpr StoryLine kYes[] = {
    {LineMember1, "勇敢なる者よ。"},
    {LineMember1, "では、汝らを異なる世界へと送り届けよう。"},
    {LineMember1, "ダーナ女神の御加護があらんことを。"},
};
constexpr StoryLine kNo[] = {
    {LineMember1, "ふむ。"},
    {LineMember1, "無理にとは言わぬ。命を懸ける旅じゃからな。"},
    {LineMember1, "気が変わったら、またここへ来るがよい。"},
};

// Spoken by OtherWorldGoalReached once the party is back and before the trip is finished, with the
// theme still read from SageTheme.
constexpr StoryLine kHomeMagic[] = {
    {LineMember1, "よくぞ戻った、光の世界の力を秘めし勇者よ。"},
    {LineMember1, "ふむ…その巻物には、古き魔法が特別な封印と共に記されておる。"},
    {LineMember1, "封印を解くための物が、この世界のどこかにあるはずじゃ。"},
    {LineMember1, "それを見つけたら、神殿で封印を解いてもらうがよい。"},
};
constexpr StoryLine kHomeBox[] = {
    {LineMember1, "よくぞ戻った、光の世界の力を秘めし勇者よ。"},
    {LineMember1, "ふむ…その箱には鍵がかかり、その上に封印まで施されておる。"},
    {LineMember1, "箱を開く鍵が、この世界のどこかにあるはずじゃ。"},
    {LineMember1, "それを見つけたら、神殿で封印を解いてもらうがよい。"},
};
constexpr StoryLine kHomeHorn[] = {
    {LineMember1, "よくぞ戻った、光の世界の力を秘めし勇者よ。"},
    {LineMember1, "ふむ…その角笛には、欠けている部分があるようじゃ。"},
    {LineMember1, "欠けた欠片が、この世界のどこかにあるはずじゃ。"},
    {LineMember1, "それを見つけたら、神殿で封印を解いてもらうがよい。"},
};

// Spoken after a trip that ended in defeat; it is the same for every theme.
constexpr StoryLine kWakeUp[] = {
    {LineMember1, "目が覚めたかな？光の世界の力を秘めし者よ。"},
    {LineMember1, "残念ながら、此度の探索は叶わなかったようじゃな。"},
    {LineMember1, "彼の地での死は、この世界での死とは違う。それゆえ汝はここへ戻って来られたのじゃ。"},
    {LineMember1, "再び旅立つこともできるが、探索は始めからやり直しとなろう。"},
    {LineMember1, "準備ができたら、またわしの所へ来るがよい。"},
};

}  // namespace

// The keys reach GiveSummoningGift and SummoningPrayerLines as they are. AskStoryMenu reads each
// key as one character, so they must stay single digits; the rows appear from left to right in
// this order.
const MenuTable SummoningGiftMenu{{.key = 1, .text = "剛健"}, {.key = 2, .text = "技巧"}, {.key = 3, .text = "叡智"},
                                  {.key = 4, .text = "秀麗"}, {.key = 9, .text = "望まない"}};

StoryLines SummoningGreetingLines() { return Lines(kGreeting); }
StoryLines SummoningQuestionLines() { return Lines(kQuestion); }
StoryLines SummoningFarewellLines() { return Lines(kFarewell); }

StoryLines SummoningPrayerLines(int option) {
  switch (option) {
    case 1: return Lines(kPrayer1);
    case 2: return Lines(kPrayer2);
    case 3: return Lines(kPrayer3);
    case 4: return Lines(kPrayer4);
    // The menu's 9 lands here, as does any number other than 1 to 4.
    default: return Lines(kDecline);
  }
}

StoryLines SageFirstOfferLines(int theme) {
  // A theme that is neither box nor horn gets the magic lines; the short question and the
  // homecoming fall back in the same way.
  return theme == SageThemeBox ? Lines(kOfferBox) : theme == SageThemeHorn ? Lines(kOfferHorn) : Lines(kOfferMagic);
}
StoryLines SageQuestionLines(int theme) {
  return theme == SageThemeBox    ? Lines(kQuestionBox)
         : theme == SageThemeHorn ? Lines(kQuestionHorn)
                                  : Lines(kQuestionMagic);
}
StoryLines SageYesLines() { return Lines(kYes); }
StoryLines SageNoLines() { return Lines(kNo); }
StoryLines SageHomecomingLines(int theme) {
  return theme == SageThemeBox ? Lines(kHomeBox) : theme == SageThemeHorn ? Lines(kHomeHorn) : Lines(kHomeMagic);
}
StoryLines SageWakeUpLines() { return Lines(kWakeUp); }
