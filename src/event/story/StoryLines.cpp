/*
 * Holds the spoken and narrated texts of the special quests as constant arrays and hands them out
 * by scene. A scene function returns a view of its array with the count taken from the array's
 * length, so adding or removing a line needs no other change here; the views stay valid for the
 * whole run. The two functions that take a number bring it into range and return one string.
 * Circled digits and signs such as ●, ■ and ★ inside the texts are markers, so an edit must keep
 * them.
 */
#include "event/story/StoryLines.h"

namespace {

constexpr StoryLine kOffer[] = {
    {LineMember1, "光の世界の力を秘めし勇者よ。"},
    {LineMember1, "汝の旅の手助けとなるものを授けよう。"},
    {LineMember1, "汝の求めしは何れか？"},
};

// The order matters: entries 0 to 4 answer the choices 1 to 5, and the last one is the answer for
// declining.
constexpr const char* kOfferAnswers[6] = {
    "剣の道を求めるか。この剣を携えし者は、やがて自らの道を求めて旅立つであろう。",
    "精霊の声を求めるか。この剣は、精霊を呼ぶほどに持ち主と精霊を結び付けよう。",
    "死神の鎌を求めるか。戦いに倒れるほどに、この鎌は持ち主を闇へと誘うであろう。",
    "竜の王冠を求めるか。幼き竜がこれを戴き、八つの竜石を集めし時、竜の王が生まれよう。",
    "妖精の鎧を求めるか。この鎧を纏いし者は、いつか妖精達の国へ招かれるであろう。",
    "何も求めぬか。それもまた汝の選んだ道なり。",
};

constexpr StoryLine kSwordDeparture[] = {
    {LineQuestMember, "⑳⑥。①、修行に出る事にした②。"},
    {LineQuestMember, "この剣を手にしてから、もっと強くなれる気がしてならない②。"},
    {LineQuestMember, "いつか必ず戻ってくる②。それまで元気で⑩。"},
};

// The last letter is the invitation and states the ten days in words, so a change of that limit
// must be made here too.
constexpr const char* kSwordLetters[4] = {
    "⑳⑥、元気にしている⑩？①は今、山奥で剣の修行をしている②。",
    "⑳⑥、①は少しずつだが、剣の極意が見えてきた気がする②。",
    "⑳⑥、修行もいよいよ大詰め②。もうすぐ①の剣が完成する②。",
    "⑳⑥、修行を終えた②。●の酒場で待っている②。十日のうちに来てほしい②。",
};

constexpr StoryLine kSwordReunion[] = {
    {LineMember1, "⑳⑥！①④！①、●④。"},
    {LineMember1, "修行の末に、①はこの剣を手に入れた②。"},
    {LineMember1, "また一緒に旅をさせてもらえない⑩？"},
};

constexpr StoryLine kSwordRefusal[] = {
    {LineMember1, "そう⑩…。それなら①は、一人で旅を続ける②。"},
};

constexpr StoryLine kSpirits[] = {
    {LineMember1, "私達の力をあなたに貸し与えましょう。私達は常にあなたと共に…。"},
    {2, "呼び続けてくれたあなたの声は、確かに私達に届きました。"},
    {3, "これからは、私達の力があなたの剣となるでしょう。"},
    {LineQuestMember, "……感じる②…精霊達の息吹…新しい力を！"},
};

constexpr StoryLine kReaper[] = {
    {LineNarration, "死神の鎌から怪しい煙が溢れ出した。"},
    {LineNarration, "●はアンデッドとして蘇った！"},
};

constexpr StoryLine kDragon[] = {
    {LineNarration, "王となる資格を持ちし幼き竜よ…。"},
    {LineNarration, "汝は八つの竜石を集め、その力を示した。"},
    {LineNarration, "今こそ、竜の王として目覚める時…。"},
    {LineNarration, "８個の竜石が幼竜の王冠に吸い寄せられ、辺りを眩い光が包み込んだ。"},
    {LineNarration, "光が収まると、８個の竜石と幼竜の王冠は音も無く崩れ去った。"},
    {LineNarration, "若き竜王よ。"},
    {LineNarration, "その力は、汝の仲間を守るためにこそ使うがよい。"},
    {LineNarration, "竜の一族は、いつでも汝と共にある。"},
};

// Speakers 1 to 5 are scene members, so their order has to match FairyCourtTemplates in the
// header.
constexpr StoryLine kFairyCourt[] = {
    {LineNarration, "森の奥から、小さな光がいくつも舞い降りてきた。"},
    {LineMember1, "人間さん○、ちょっと待って！"},
    {2, "妖精の鎧を着ていた、あの人の仲間でしょ？"},
    {3, "あの人は今、わたし達の国で女王様にお仕えしているの。"},
    {4, "でも、そろそろ人間の世界に帰りたいって言ってるのよ。"},
    {5, "だから、わたし達が送り届けてあげることにしたの。"},
    {LineMember1, "あの人が倒れた場所、■で待っていてあげて。"},
    {2, "きっと、見違えるほど立派になって戻ってくるわ。"},
    {LineNarration, "妖精達は、くすくすと笑いながら森の奥へと消えていった。"},
};

constexpr StoryLine kFairyReturn[] = {
    {LineNarration, "どこからか、澄んだ鈴の音が聞こえてきた。"},
    {LineNarration, "光の粒が集まり、ひとつの人影を形作っていく。"},
    {LineMember1, "★さん、お久しぶりです。"},
    {LineMember1, "私です。■です。"},
    {LineQuestMember, "■！　今までどこに行っていたんだ⑩？"},
    {LineMember1, "倒れた私を、妖精達が助けてくれたんです。"},
    {LineMember1, "妖精の国で、女王様にいろいろな事を教わりました。"},
    {LineMember1, "おかげで、妖精達の力を借りられるようになったんですよ。"},
    {LineQuestMember, "すっかり雰囲気が変わった②…。"},
    {LineMember1, "ふふっ、そうですか？"},
    {LineMember1, "女王様は、人間の世界で学んできなさいとおっしゃいました。"},
    {LineNarration, "■の背中には、透き通った小さな羽が光っていた。"},
    {LineMember1, "★さん、私をもう一度仲間に入れてもらえませんか？"},
    {LineMember1, "今度こそ、皆さんのお役に立ってみせます。"},
};

constexpr StoryLine kFairyRefusal[] = {
    {LineMember1, "そうですか。"},
    {LineMember1, "残念ですけど、仕方ありませんね…。"},
};

}  // namespace

StoryLines SpecialOfferLines() { return Lines(kOffer); }
// Choice 3 returns entry 2; anything outside 1 to 5, such as 0 or 9, returns the declining answer.
const char* SpecialOfferAnswer(int choice) {
  if (choice >= 1 && choice <= 5) return kOfferAnswers[choice - 1];
  return kOfferAnswers[5];
}
StoryLines SwordDepartureLines() { return Lines(kSwordDeparture); }
// The index is the quest's stage halved, so stage 6 gives 3 and with it entry 2. Clamping makes 0
// read the first letter and 7 the last.
const char* SwordLetterText(int index) {
  if (index < 1) index = 1;
  if (index > 4) index = 4;
  return kSwordLetters[index - 1];
}
StoryLines SwordReunionLines() { return Lines(kSwordReunion); }
StoryLines SwordRefusalLines() { return Lines(kSwordRefusal); }
StoryLines SpiritLines() { return Lines(kSpirits); }
StoryLines ReaperLines() { return Lines(kReaper); }
StoryLines DragonLines() { return Lines(kDragon); }
StoryLines FairyCourtLines() { return Lines(kFairyCourt); }
StoryLines FairyReturnLines() { return Lines(kFairyReturn); }
StoryLines FairyRefusalLines() { return Lines(kFairyRefusal); }
