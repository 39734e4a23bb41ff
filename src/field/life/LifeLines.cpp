/*
 * Turns field events into one spoken line each: a function chooses the candidate texts and the
 * symbol, and the result goes to Announce for the given party slot. Most go through OneOf, which
 * drops a negative slot and draws among the variants. The two lines that carry a name are filled
 * in by WithName and call Announce directly, so they check the slot themselves. The circled
 * numbers inside the texts are passed on unchanged.
 */
#include "field/life/LifeLines.h"

#include <initializer_list>
#include <string>

#include "field/messages/FieldMessages.h"
#include "world/common/GameRandom.h"

namespace {
// One of the lines at random (the draw is made only when there is a choice).
void OneOf(int slot, std::initializer_list<const char*> choices, const char* symbol) {
  // Leaving before the draw means a call without a speaker uses up no random number.
  if (slot < 0) return;
  const int n = static_cast<int>(choices.size());
  // The list must hold at least one line, since the pick is read without a further check. With
  // three lines a draw of 7 gives 7 % 3 = 1, the second one.
  const int pick = n > 1 ? Random() % n : 0;
  Announce(slot, *(choices.begin() + pick), symbol);
}

// "●" of a line replaced by a name.
std::string WithName(const char* line, const char* name) {
  std::string s(line);
  const std::string mark = "●";
  const auto at = s.find(mark);
  // Only the first mark is replaced, and mark.size() counts bytes, so the whole multi-byte
  // character goes. A null name just removes the mark.
  if (at != std::string::npos) s.replace(at, mark.size(), name != nullptr ? name : "");
  return s;
}

constexpr const char* kSymbolCross = "×";
constexpr const char* kSymbolLeave = "×××××××";
}  // namespace

namespace lifelines {
void PlaceFound(int slot, int kind) {
  static const char* const kLines[5][3] = {
      {"⑬、町を見つけた②！", "⑫！町を発見した②！", "こんな所に町がある②！"},
      {"⑬、迷宮を見つけた②！", "⑫！迷宮を発見した②！", "こんな所に迷宮がある②！"},
      {"⑬、洞窟を見つけた②！", "⑫！洞窟を発見した②！", "こんな所に洞窟がある②！"},
      {"⑬、遺跡を見つけた②！", "⑫！遺跡を発見した②！", "こんな所に遺跡がある②！"},
      {"⑬、塔を見つけた②！", "⑫！塔を発見した②！", "こんな所に塔がある②！"},
  };
  // An unknown kind still gets a line, that of the cave row, whereas UnitNearby and TrapKind stay
  // silent on a bad index.
  if (kind < 0 || kind > 4) kind = 2;
  OneOf(slot, {kLines[kind][0], kLines[kind][1], kLines[kind][2]}, nullptr);
}

void UnitNearby(int slot, int direction) {
  static const char* const kLines[4][4] = {
      {"西に何かいそうだ②。", "西の方で何か動いた②！", "西の方で物音がした②！", "西の方角に何かいるみたい④。"},
      {"北に何かいそうだ②。", "北の方で何か動いた②！", "北の方で物音がした②！", "北の方角に何かいるみたい④。"},
      {"東に何かいそうだ②。", "東の方で何か動いた②！", "東の方で物音がした②！", "東の方角に何かいるみたい④。"},
      {"南に何かいそうだ②。", "南の方で何か動いた②！", "南の方で物音がした②！", "南の方角に何かいるみたい④。"},
  };
  // The arrows and the rows of kLines share one index: 0 west, 1 north, 2 east, 3 south.
  // Reordering one table means reordering the other.
  static const char* const kArrows[4] = {"←", "↑", "→", "↓"};
  if (direction < 0 || direction > 3) return;
  const auto& l = kLines[direction];
  // The row is spelled out element by element because an array does not convert to an
  // initializer_list.
  OneOf(slot, {l[0], l[1], l[2], l[3]}, kArrows[direction]);
}

void Pit(int slot) { OneOf(slot, {"⑪！落とし穴だ②！", "落とし穴を見つけた②。"}, kSymbolCross); }
void Trap(int slot) { OneOf(slot, {"⑫！罠⑩！", "罠を見つけた②。"}, kSymbolCross); }
void LabyrinthEntrance(int slot) { OneOf(slot, {"どうやら迷宮の入口らしい②！"}, nullptr); }
void Chest(int slot) {
  OneOf(slot, {"⑬、宝箱を見つけた②！", "⑫！宝箱だ②！", "こんな所に宝箱がある②！"}, "＄");
}
void PitFall(int slot) { OneOf(slot, {"⑪！落とし穴から落ちた②！", "⑫！落とし穴だった⑭！？"}, kSymbolCross); }
// The text is settled by calm before OneOf sees it, so the list has one entry and no draw is made.
void HoleDescent(int slot, int calm) { OneOf(slot, {calm ? "穴を降りた②。" : "⑪！穴に落ちた②！"}, nullptr); }
void TrapSprung(int slot) { OneOf(slot, {"⑫！罠を踏んだ②！", "⑪！罠にかかってしまった②！"}, kSymbolCross); }
void TrapKind(int slot, int kind) {
  static const char* const kLines[5] = {"仕掛け矢が飛んできた②！", "毒矢が飛んできた②！", "警報が鳴り出した②！",
                                        "爆薬が仕掛けてあった②！", "毒ガスが吹き出した②！"};
  if (kind < 0 || kind > 4) return;
  OneOf(slot, {kLines[kind]}, kSymbolCross);
}
void NoHarm(int slot) { OneOf(slot, {"誰にも被害はなかった②。"}, "♪♪♪♪♪♪♪"); }
void WarpEntered(int slot) { OneOf(slot, {"ワープ・ポイントに踏み込んだ②！"}, "◎"); }
void WarpKind(int slot, int kind) {
  switch (kind) {
    case 1: OneOf(slot, {"このワープを踏めばいい②！"}, nullptr); break;
    case 16: OneOf(slot, {"このワープで先へ行ける②！"}, nullptr); break;
    case 17:
    case 32: OneOf(slot, {"帰りのワープ④！"}, nullptr); break;
    case 255: OneOf(slot, {"このワープを踏んではだめ④！"}, nullptr); break;
    default: break;
  }
}
void ChestEnemy(int slot) { OneOf(slot, {"敵だ②！", "⑫！", "⑪！敵だった②！"}, kSymbolCross); }
void CampAmbush(int slot) { OneOf(slot, {"奇襲④！！", "寝てる場合じゃない②！！奇襲④～！！"}, kSymbolCross); }
void Ambush(int slot) { OneOf(slot, {"奇襲④！！", "⑪！奇襲だ②！！"}, kSymbolCross); }
void Enemy(int slot) { OneOf(slot, {"敵だ②！", "敵が現れた②！"}, kSymbolCross); }
void EnemyAgain(int slot, int memberCount) {
  // A count of 0 or less also takes the singular wording.
  if (memberCount <= 1)
    OneOf(slot, {"さっきの奴だ②。", "⑫、またあいつな⑭。"}, kSymbolCross);
  else
    OneOf(slot, {"さっきの奴らだ②。", "⑫、またあいつらな⑭。"}, kSymbolCross);
}
void Chaser(int slot) { OneOf(slot, {"追いかけて来た②！", "⑪！しつこい敵だ②。"}, kSymbolCross); }
void Meeting(int slot) { OneOf(slot, {"敵じゃないみたいだ②。", "何かに遭遇した②！"}, nullptr); }
void WakeUp(int slot) { OneOf(slot, {"早く起きて③！"}, nullptr); }
void Leaving(int slot) { OneOf(slot, {"①は出ていく②！"}, kSymbolLeave); }
void LeavingBecause(int slot, const char* name) {
  if (slot < 0) return;
  // The string is kept in a local so that the pointer from c_str() stays valid during Announce.
  const std::string line = WithName("もう●とは一緒にいたくないから、①は出ていく②！", name);
  Announce(slot, line.c_str(), kSymbolLeave);
}
void Invite(int slot, const char* name) {
  if (slot < 0) return;
  const std::string line = WithName("①はもう⑳について行けない②。●も①と一緒に来てほしい②。", name);
  Announce(slot, line.c_str(), nullptr);
}
void Agree(int slot) { OneOf(slot, {"それもいい考え⑩。①はついて行く②！"}, nullptr); }
void Refuse(int slot) { OneOf(slot, {"①、いや④！"}, nullptr); }
}  // namespace lifelines
