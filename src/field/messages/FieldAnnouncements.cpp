/*
 * Turns field happenings into spoken lines and narrations. Lines with variants go through
 * SayAnnouncement, which draws one and hands it to Announce with the symbol of its set; lines with
 * a single wording mostly go to Announce directly. The circled numbers in the texts are passed on
 * untouched, while lines holding ● first get a name through TextWithName. Narrations have no
 * speaker and go to ShowNarration.
 */
#include "field/messages/FieldAnnouncements.h"

#include <cstring>
#include <string>

#include "field/messages/FieldMessages.h"
#include "world/common/GameRandom.h"
#include "world/records/CharaRecord.h"
#include "world/tables/CharaTable.h"

namespace {

constexpr const char* kCross = "×";
constexpr const char* kLeaveSymbol = "×××××××";

// Nobody to speak (slot -1): no line, and no draw for its variant.
void SayAnnouncement(int slot, const AnnouncementLines& a) {
  if (slot < 0) return;
  // Only a set of two or more uses up a random number, so a fixed line leaves the random sequence
  // alone. With three variants a draw of 7 picks index 1.
  const int n = a.count > 1 ? Random() % a.count : 0;
  Announce(slot, a.lines[n], a.symbol);
}

// Per place kind: the three families, each line stored whole.
constexpr const char* kPlaceFound[5][3] = {
    {"⑬、町を見つけた②！", "⑫！町を発見した②！", "こんな所に町がある②！"},
    {"⑬、迷宮を見つけた②！", "⑫！迷宮を発見した②！", "こんな所に迷宮がある②！"},
    {"⑬、洞窟を見つけた②！", "⑫！洞窟を発見した②！", "こんな所に洞窟がある②！"},
    {"⑬、遺跡を見つけた②！", "⑫！遺跡を発見した②！", "こんな所に遺跡がある②！"},
    {"⑬、塔を見つけた②！", "⑫！塔を発見した②！", "こんな所に塔がある②！"},
};
// Per direction (west, north, east, south): the four families.
constexpr const char* kUnitNearby[4][4] = {
    {"西に何かいそうだ②。", "西の方で何か動いた②！", "西の方で物音がした②！", "西の方角に何かいるみたい④。"},
    {"北に何かいそうだ②。", "北の方で何か動いた②！", "北の方で物音がした②！", "北の方角に何かいるみたい④。"},
    {"東に何かいそうだ②。", "東の方で何か動いた②！", "東の方で物音がした②！", "東の方角に何かいるみたい④。"},
    {"南に何かいそうだ②。", "南の方で何か動いた②！", "南の方で物音がした②！", "南の方角に何かいるみたい④。"},
};
// In the same west, north, east, south order as kUnitNearby; AnnounceUnitNearby uses one index for
// both.
constexpr const char* kArrowSymbols[4] = {"←", "↑", "→", "↓"};
// Its five entries must agree with the range test in AnnounceTrapKind.
constexpr const char* kTrapKinds[5] = {"仕掛け矢が飛んできた②！", "毒矢が飛んできた②！", "警報が鳴り出した②！",
                                       "爆薬が仕掛けてあった②！", "毒ガスが吹き出した②！"};

// In each set the count must equal the number of lines given: the unused places of the four are
// null, and a higher count could draw one of them.
constexpr AnnouncementLines kPit{{"⑪！落とし穴だ②！", "落とし穴を見つけた②。"}, 2, kCross};
constexpr AnnouncementLines kTrap{{"⑫！罠⑩！", "罠を見つけた②。"}, 2, kCross};
constexpr AnnouncementLines kLabyrinthEntrance{{"どうやら迷宮の入口らしい②！"}, 1, nullptr};
constexpr AnnouncementLines kChest{{"⑬、宝箱を見つけた②！", "⑫！宝箱だ②！", "こんな所に宝箱がある②！"}, 3, "＄"};
constexpr AnnouncementLines kPitFall{{"⑪！落とし穴から落ちた②！", "⑫！落とし穴だった⑭！？"}, 2, kCross};
constexpr AnnouncementLines kTrapSprung{{"⑫！罠を踏んだ②！", "⑪！罠にかかってしまった②！"}, 2, kCross};
constexpr AnnouncementLines kNoHarm{{"誰にも被害はなかった②。"}, 1, "♪♪♪♪♪♪♪"};
constexpr AnnouncementLines kWarpEntered{{"ワープ・ポイントに踏み込んだ②！"}, 1, "◎"};
constexpr AnnouncementLines kChestEnemy{{"敵だ②！", "⑫！", "⑪！敵だった②！"}, 3, kCross};
constexpr AnnouncementLines kCampAmbush{{"奇襲④！！", "寝てる場合じゃない②！！奇襲④～！！"}, 2, kCross};
constexpr AnnouncementLines kAmbush{{"奇襲④！！", "⑪！奇襲だ②！！"}, 2, kCross};
constexpr AnnouncementLines kEnemy{{"敵だ②！", "敵が現れた②！"}, 2, kCross};
constexpr AnnouncementLines kEnemyAgainOne{{"さっきの奴だ②。", "⑫、またあいつな⑭。"}, 2, kCross};
constexpr AnnouncementLines kEnemyAgainMore{{"さっきの奴らだ②。", "⑫、またあいつらな⑭。"}, 2, kCross};
constexpr AnnouncementLines kChaser{{"追いかけて来た②！", "⑪！しつこい敵だ②。"}, 2, kCross};
constexpr AnnouncementLines kMeeting{{"敵じゃないみたいだ②。", "何かに遭遇した②！"}, 2, nullptr};

// The built strings are temporaries that live until ShowNarration returns, so their pointers hold
// for the call.
void NarrateWithHero(const char* line) { ShowNarration(TextWithName(line, ShownUnitName(GetCharaUnit(0)).c_str()).c_str()); }

}  // namespace

void AnnouncePlaceFound(int slot, int kind) {
  // An unknown kind says nothing and makes no draw. Kind 4 picks among the three tower lines.
  if (kind < 0 || kind >= 5) return;
  SayAnnouncement(slot, {{kPlaceFound[kind][0], kPlaceFound[kind][1], kPlaceFound[kind][2]}, 3, nullptr});
}

void AnnounceUnitNearby(int slot, int direction) {
  // One test guards both tables. Direction 2 draws from the four east lines and passes → as the
  // symbol.
  if (direction < 0 || direction >= 4) return;
  const auto& d = kUnitNearby[direction];
  SayAnnouncement(slot, {{d[0], d[1], d[2], d[3]}, 4, kArrowSymbols[direction]});
}

void AnnouncePit(int slot) { SayAnnouncement(slot, kPit); }
void AnnounceTrap(int slot) { SayAnnouncement(slot, kTrap); }
void AnnounceLabyrinthEntrance(int slot) { SayAnnouncement(slot, kLabyrinthEntrance); }
void AnnounceChest(int slot) { SayAnnouncement(slot, kChest); }
void AnnouncePitFall(int slot) { SayAnnouncement(slot, kPitFall); }
// The wording follows calm, not a draw: nonzero gives the line of climbing down, 0 the line of
// falling in.
void AnnounceHoleDescent(int slot, int calm) { Announce(slot, calm ? "穴を降りた②。" : "⑪！穴に落ちた②！", nullptr); }
void AnnounceTrapSprung(int slot) { SayAnnouncement(slot, kTrapSprung); }
void AnnounceTrapKind(int slot, int kind) {
  if (kind < 0 || kind >= 5) return;
  // The kind alone picks the line, so no random number is used; the symbol is the cross for all
  // five.
  Announce(slot, kTrapKinds[kind], kCross);
}
void AnnounceNoHarm(int slot) { SayAnnouncement(slot, kNoHarm); }
void AnnounceWarpEntered(int slot) { SayAnnouncement(slot, kWarpEntered); }
void AnnounceWarpGood(int slot) { Announce(slot, "このワープを踏めばいい②！", nullptr); }
void AnnounceWarpWrong(int slot) { Announce(slot, "このワープを踏んではだめ④！", nullptr); }
void AnnounceWarpOnward(int slot) { Announce(slot, "このワープで先へ行ける②！", nullptr); }
void AnnounceWarpBack(int slot) { Announce(slot, "帰りのワープ④！", nullptr); }
void AnnounceChestEnemy(int slot) { SayAnnouncement(slot, kChestEnemy); }
// A nonzero flag says that a path has appeared, 0 that the wall has crumbled.
void AnnounceWallFell(int slot, int pathFlag) {
  Announce(slot, pathFlag ? "道が現れた②！" : "壁が崩れ落ちた②！", nullptr);
}
void AnnounceCampAmbush(int slot) { SayAnnouncement(slot, kCampAmbush); }
void AnnounceAmbush(int slot) { SayAnnouncement(slot, kAmbush); }
void AnnounceEnemy(int slot) { SayAnnouncement(slot, kEnemy); }
// The count chooses between the wording for one and for several: 1 or less takes the singular set,
// 2 or more the plural. The variant is then drawn within that set.
void AnnounceEnemyAgain(int slot, int memberCount) { SayAnnouncement(slot, memberCount > 1 ? kEnemyAgainMore : kEnemyAgainOne); }
void AnnounceChaser(int slot) { SayAnnouncement(slot, kChaser); }
void AnnounceMeeting(int slot) { SayAnnouncement(slot, kMeeting); }
void AnnounceWakeUp(int slot) { Announce(slot, "早く起きて③！", nullptr); }
void AnnounceLeaving(int slot) { Announce(slot, "①は出ていく②！", kLeaveSymbol); }
void AnnounceLeavingBecause(int slot, const char* name) {
  // The name given is that of the one the speaker no longer wants to be with; the speaker's own
  // place in the line stays as ①, left for Announce.
  Announce(slot, TextWithName("もう●とは一緒にいたくないから、①は出ていく②！", name).c_str(), kLeaveSymbol);
}
void AnnounceInvite(int slot, const char* name) {
  Announce(slot, TextWithName("①はもう⑳について行けない②。●も①と一緒に来てほしい②。", name).c_str(), nullptr);
}
void AnnounceAgree(int slot) { Announce(slot, "それもいい考え⑩。①はついて行く②！", nullptr); }
void AnnounceRefuse(int slot) { Announce(slot, "①、いや④！", nullptr); }

// Opening and closing are separate calls with nothing kept between them, so the caller has to make
// them in that order. Only the opening lines name the hero, character 0.
void NarrateTearOpening() { NarrateWithHero("●が、リネアの涙を放ると、それは地面に溶け込むように消えていった。"); }
void NarrateTearClosing() { ShowNarration("そして、気がつくとそこから対岸までの間に美しい虹の橋が架かっていた。"); }
void NarrateGemOpening() { NarrateWithHero("●が、リオネスの宝石を地面に置くと、宝石はまばゆい光を放ち、辺りを包み込んだ。"); }
void NarrateGemClosing() { ShowNarration("光がおさまり、気がつくとそこには町の門が現れていた。"); }
