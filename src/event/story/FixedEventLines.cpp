/*
 * Keeps the wording of the fixed story scenes in constant tables and hands it out through small
 * getters. Whole scenes come back as StoryLines, while the final dialogue's openings, closings and
 * replies are single strings. Getters that take a number map values outside their range to a fixed
 * entry, so the caller still gets a text. Marks such as ★, ○ and ① are returned as they stand, and
 * edits have to keep them.
 */
#include "event/story/FixedEventLines.h"

namespace {

constexpr StoryLine kFerryHorn[] = {
    {LineNarration, "★が角笛を吹くと、海峡を包み込む霧の中から、一隻の小舟が現れた。"},
};
constexpr StoryLine kFerryBoat[] = {
    {LineNarration, "小舟を操るのは、黒いローブをかぶった世にも恐ろしげな骸骨だった。"},
    {LineNarration, "骸骨は、骨ばかりの手を無言のまま★の前に差し出した。"},
    {LineNarration, "★が金貨を一枚その手に乗せると、骸骨はゆっくりと舟の上を指し示した。"},
    {LineNarration, "★○は、伝説に語られる渡し舟へと乗り込んだ。"},
};
constexpr StoryLine kGrailWorks[] = {
    {LineNarration, "★は聖盃を巨石の棚に置いた。"},
    {LineNarration, "二つの月の光が、聖盃の中へと静かに注ぎ込まれていく。"},
    {LineNarration, "やがて聖盃はまばゆい光を放ち、巨石が低い唸りをあげて震え始めた。"},
    {LineNarration, "光が消えた時、入口を塞いでいた巨石は跡形もなく消え失せていた。"},
    {LineNarration, "迷宮への道が、★○の前に口を開けている。"},
};
// Opens with the same line as kGrailWorks, so the outcome shows only from the second line on.
constexpr StoryLine kGrailFails[] = {
    {LineNarration, "★は聖盃を巨石の棚に置いた。"},
    {LineNarration, "月光をうけて聖盃がぼんやりと光っている。"},
    {LineNarration, "しかし、何も起こらなかった。"},
};
// The inscription in the last line is quoted again in StoneLaterLine in the header; a change of
// wording has to be made in both.
constexpr StoryLine kStoneFirst[] = {
    {LineNarration, "入口は、とても動かせそうにないほどの、巨大な石で塞がれていた。"},
    {LineNarration, "巨石の中ほどには、何かを置くための小さな棚が彫り込まれている。"},
    {LineNarration, "棚の下には、古い文字で何かが刻まれていた。"},
    {LineNarration, "『二つの光明そそがれし、清浄なる盃を我におさめん。』"},
};
constexpr StoryLine kBell[] = {
    {LineNarration, "★は黄金の鈴を鳴らした。"},
    {LineNarration, "澄んだ鈴の音が、迷宮の入口にこだました。"},
    {LineNarration, "すると、入口を塞ぐ石像の目に、ゆっくりと光が宿った。"},
};
// One sentence broken over two entries, so neither can be shown or moved alone.
constexpr StoryLine kStatueStone[] = {
    {LineNarration, "迷宮の入口を、背中に翼を持ち上半身が女性の姿をした"},
    {LineNarration, "巨大なライオンの石像が塞いでいる。"},
};
// The last line hints that the question to come is about the moon's course.
constexpr StoryLine kStatueFirst[] = {
    {LineMember1, "愚かな者○よ！ここに何用じゃ。"},
    {LineMember1, "この先へ進みたくば、わらわの問いに答えてみせよ。"},
    {LineMember1, "月の巡りを知らぬ愚か者に、この道を通す訳にはいかぬ。"},
};
constexpr StoryLine kStatueLater0[] = {
    {LineMember1, "懲りずに、またのこのこと。"},
    {LineMember1, "さあ、答えてみなさい。"},
};
constexpr StoryLine kStatueLater1[] = {
    {LineMember1, "今度こそ、まともな返事をもって来たのだろうねぇ？"},
};
constexpr StoryLine kStatueLater2[] = {
    {LineMember1, "おや、またおでましかい？"},
    {LineMember1, "自信のほどは、いかが？"},
};
constexpr StoryLine kFarLord[] = {
    {LineMember1, "ほぉ、この土地でヒトと出会うのは久方ぶりだ。"},
    {LineMember1, "ここまで辿り着いたヒトは、もう何百年もおらぬ。"},
    {LineMember1, "迷い込んだだけの者ではなさそうだな。"},
    {LineMember1, "よかろう、少しばかり楽しませてもらおうか。"},
};

// Openings and closings by the adversary's template 214-227.
constexpr const char* kOpenings[14] = {
    "よくぞここまで来た②。だが、それもここまで⑩。",
    "ふん、虫けらがここまで這い上がってきたか⑩。",
    "待っていた②。この時をずっと待っていた②。",
    "愚かな者達⑩。わざわざ死にに来るとは②。",
    "ようこそ、我が城へ②。歓迎してやろう②。",
    "ここまで来た事だけは褒めてやる②。",
    "邪魔者は全て消す②。それが①のやり方②。",
    "この世界は①のもの②。誰にも渡しはしない②。",
    "来たか⑩。①の計画を邪魔する愚か者ども⑩。",
    "くくく…⑳、貴様の運命もここで終わり②。",
    "よくも①の手下どもを倒してくれた⑩。",
    "なぜ逆らう⑩？この力の前では全てが無意味②。",
    "この扉の先へ進めると思っている⑩？",
    "ついにここまで来てしまった⑩…。",
};
// Entry i closes the speech that entry i of kOpenings begins, so both tables must keep the same
// order. Listing fewer than 14 strings would still compile and leave null pointers at the end.
constexpr const char* kClosings[14] = {
    "さあ、かかってこい②！",
    "二度と逆らえぬよう、思い知らせてやる②！",
    "貴様らの命、ここで貰い受ける②！",
    "死をもって償うがいい②！",
    "存分にもてなしてやろう②！",
    "その愚かさを後悔させてやる②！",
    "消えろ②！",
    "この世界の行く末、その目で見られぬのが残念⑩！",
    "ここが貴様らの墓場②！",
    "絶望の中で果てるがいい②！",
    "①の力、とくと味わえ②！",
    "無駄な足掻きを見せてみろ②！",
    "ならば、力ずくで通ってみせろ②！",
    "もはや後戻りはできない②。来い②！",
};

// Situations 1 to 3 speak of both parents, 4 to 6 of the mother, 7 of the father, and 8 to 10 of
// the one marked △.
constexpr StoryLine kAccuse1[] = {{1, "あなたが、父君と母君に…呪いをかけたのですね。"},
                                  {1, "二人とも、今も苦しんでいます。"},
                                  {1, "決して許しません！"}};
constexpr StoryLine kAccuse2[] = {{1, "あなたが父君と母君は攫ったのですね。"}, {1, "二人を返してもらいます！"}};
constexpr StoryLine kAccuse3[] = {{1, "あなたが、父君と母君を…。"}, {1, "絶対に、絶対に許さない！"}};
constexpr StoryLine kAccuse4[] = {{1, "あなたが、母君を…。"}, {1, "母君の仇、ここで討たせてもらいます！"}};
constexpr StoryLine kAccuse5[] = {{1, "あなたが、母君に呪いをかけたのですね。"}};
constexpr StoryLine kAccuse6[] = {{1, "う、嘘ですよね…お母様…。"}, {1, "どうして、こんな事に…。"}};
constexpr StoryLine kAccuse7[] = {{1, "あなたが、父君を…。"}, {1, "父君の無念、私が晴らします！"}};
constexpr StoryLine kAccuse8[] = {{1, "△をどこへやったのですか！"}, {1, "この迷宮の奥深くに、閉じ込めているのでしょう！"}};
constexpr StoryLine kAccuse9[] = {{1, "△は今どこにいるのですか！"}, {1, "あなたが連れ去ったのでしょう！"}};
constexpr StoryLine kAccuse10[] = {{1, "△に呪いをかけたのは、あなたですね！"}, {1, "今すぐ元に戻しなさい！"}};
// Names no victim, so ChildAccusation can use it for 11 and for any unknown situation.
constexpr StoryLine kAccuse11[] = {{1, "あなたが、この世界を変えた元凶ですね！"}};

// Thirteen replies, two variants each (the second for the proud voice).
constexpr const char* kReplies[13][2] = {
    {"■と▲か⑩。呪いの味はどう⑩？", "■と▲には、永遠に呪いの中で生きてもらう②。"},
    {"■なら、この城の奥で眠っている②。", "■は①の手の中②。返してほしければ力ずくで来い②。"},
    {"■はもういない②。諦める⑩。", "■は①の邪魔をした②。当然の報い②。"},
    {"▲は①がこの手で始末した②。", "▲か⑩。邪魔だったので消えてもらった②。"},
    {"▲には呪いをかけてやった②。", "▲の呪いを解きたければ、①を倒してみる⑩。"},
    {"▲は自ら①に従った②。それが真実②。", "▲は①の忠実な僕②。今も昔も②。"},
    {"■は①が倒した②。▲は①の味方②。", "■はもう戻らない②。▲は①の側にいる②。"},
    {"■は①が始末した②。残りもすぐに後を追う②。", "■の最期は見物だった⑩。"},
    {"△ならこの迷宮の底②。会えるといい⑩。", "△はこの迷宮の底で眠っている②。永遠に⑩。"},
    {"△の居場所など、①が教えると思う⑩？", "△は①のもの②。返すつもりはない②。"},
    {"△の呪いは、①を倒さぬ限り解けない②。", "△か⑩。呪いの中で泣いている②。"},
    {"この国はもう①のもの②。", "王家など、とうに終わっている②。"},
    {"①の邪魔をする者は、誰であろうと許さない②。", "何を言っても無駄②。全ては①の思うまま②。"},
};

}  // namespace

// Only the array is passed, here and in the getters below, so a table can grow or shrink without a
// count to update.
StoryLines FerryHornLines() { return Lines(kFerryHorn); }
StoryLines FerryBoatLines() { return Lines(kFerryBoat); }
StoryLines GrailWorksLines() { return Lines(kGrailWorks); }
StoryLines GrailFailsLines() { return Lines(kGrailFails); }
StoryLines StoneFirstLines() { return Lines(kStoneFirst); }
StoryLines BellLines() { return Lines(kBell); }
StoryLines StatueStoneLines() { return Lines(kStatueStone); }
StoryLines StatueFirstGreeting() { return Lines(kStatueFirst); }
// Any number but 1 and 2, negative ones included, gives the first greeting.
StoryLines StatueLaterGreeting(int which) {
  if (which == 1) return Lines(kStatueLater1);
  if (which == 2) return Lines(kStatueLater2);
  return Lines(kStatueLater0);
}
StoryLines FarLordLines() { return Lines(kFarLord); }
// The index counts from 0, so template 220 is 220 - 214 = 6, the seventh entry; -1 or 14 falls
// back to entry 0.
const char* FinalOpening(int index) { return kOpenings[index >= 0 && index < 14 ? index : 0]; }
// Falls back as FinalOpening does, so a bad index still yields a matching pair.
const char* FinalClosing(int index) { return kClosings[index >= 0 && index < 14 ? index : 0]; }
StoryLines ChildAccusation(int t) {
  switch (t) {
    case 1: return Lines(kAccuse1);
    case 2: return Lines(kAccuse2);
    case 3: return Lines(kAccuse3);
    case 4: return Lines(kAccuse4);
    case 5: return Lines(kAccuse5);
    case 6: return Lines(kAccuse6);
    case 7: return Lines(kAccuse7);
    case 8: return Lines(kAccuse8);
    case 9: return Lines(kAccuse9);
    case 10: return Lines(kAccuse10);
    default: return Lines(kAccuse11);
  }
}
// Situations count from 1: u = 3 with variant 0 reads kReplies[2][0]. An unknown u becomes 13,
// whose row mentions none of ■, ▲ and △ and so fits any accusation. Any variant but 0 picks the
// second wording.
const char* AdversaryReply(int u, int variant) {
  if (u < 1 || u > 13) u = 13;
  return kReplies[u - 1][variant != 0 ? 1 : 0];
}
