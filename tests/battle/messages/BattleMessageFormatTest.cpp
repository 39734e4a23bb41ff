// The texts of the battle message kinds: names and copies, numbers, the
// status masks, and the values that have no text.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "battle/BattleFixture.h"
#include "battle/messages/BattleMessageKinds.h"
#include "battle/messages/BattleMessages.h"

namespace {

// Checks the text that FormatBattleMessage builds for a message, and what the posting functions
// store before that. Most cases fill a message by hand through Text and compare the finished
// sentence, so the queue plays no part in them; the last two tests post to the queue and read its
// oldest entry back. The formatter takes names, status, type byte and copy source from the units
// as they stand when it runs, so a test must set those up before it formats. An empty text is a
// valid result and means there is nothing to say.
class BattleMessageFormatTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    Put(0, 2, 2);
    std::strcpy(Fighter(0)->name, "アルス");
    Put(5, 10, 2);
    std::strcpy(Fighter(5)->name, "オーク");
    Put(12, 3, 3);
    std::strcpy(Fighter(12)->name, "スライム");
    // Makes slot 12 a copy of the unit in slot 5; its name then gets the suffix 分身 in the
    // messages.
    Unit(12)->copySource = 5;
  }
  // The queue is reached through free functions and is not part of the fixture, so messages left
  // in it could reach the next test.
  void TearDown() override {
    ClearBattleMessages();
    BattleFixture::TearDown();
  }
  // Parameters a kind does not use stay -1. Filling the message directly also bypasses the range
  // checks and narrowing of posting, so kinds without a text can be tried too.
  static std::string Text(int kind, int unit, int p1 = -1, int p2 = -1) {
    BattleMessage m;
    m.kind = static_cast<std::uint8_t>(kind);
    m.unit = unit;
    m.params[0] = p1;
    m.params[1] = p2;
    FormatBattleMessage(&m);
    return m.text;
  }
};

// What p1 and p2 mean depends on the kind: a number for damage, a status bit for an inflicted
// status, a direction for fleeing. A critical hit also depends on the unit: slot 0 gets one text
// for both 0 and 1, slot 5 a different one for each.
TEST_F(BattleMessageFormatTest, EveryKindWithItsText) {
  struct Case {
    int kind, unit, p1, p2;
    const char* text;
  } cases[] = {
      {MsgAttack, 5, -1, -1, "オークの攻撃！"},
      {MsgAttack, 12, -1, -1, "スライムの分身の攻撃！"},
      {MsgCritical, 0, 0, -1, "アルスは致命的損傷"},
      {MsgCritical, 0, 1, -1, "アルスは致命的損傷"},
      {MsgCritical, 5, 0, -1, "オークへ会心の一撃"},
      {MsgCritical, 5, 1, -1, "オークの急所に命中"},
      {MsgCritical, 5, 2, -1, ""},
      {MsgDamage, 5, 123, -1, "オークは123のダメージ！"},
      {MsgDamage, 12, 0, -1, "スライムの分身は0のダメージ！"},
      {MsgDodge, 5, -1, -1, "オークは、避けた！"},
      {MsgStatusInflicted, 5, 2, -1, "オークは毒がまわった！"},
      {MsgStatusInflicted, 5, 8, -1, "オークは泥酔した！"},
      {MsgStatusInflicted, 5, 32, -1, "オークは麻痺した！"},
      {MsgStatusInflicted, 5, 4, -1, ""},
      {MsgTurnToAttack, 5, -1, -1, "オークは攻撃に転じた！"},
      {MsgTurnToDefence, 5, -1, -1, "オークは防御にまわった！"},
      {MsgFled, 5, 0, 0, "オークは北へ逃げた。"},
      {MsgFled, 5, 1, 0, "オークは西へ逃げた。"},
      {MsgFled, 5, 2, 0, "オークは東へ逃げた。"},
      {MsgFled, 5, 3, 0, "オークは南へ逃げた。"},
      {MsgFled, 5, 4, 0, ""},
      {MsgFled, 0, 0, FledAll, "アルスは立ち去った。"},
      {MsgGone, 5, 1, -1, "オークは消えた！"},
      {MsgGone, 5, 0, -1, "オークは死んだ！"},
      {MsgSplit, 5, -1, -1, "オークは分裂した！"},
      {MsgCry, 5, -1, -1, "オークは泣き出した！"},
      {MsgSmoke, 5, -1, -1, "オークは煙にまかれた。"},
      {MsgSmokeCleared, 0, -1, -1, "煙がはれた。"},
      {MsgEffectEnded, 5, 0, -1, "オークの魔法盾は消えた。"},
      {MsgEffectEnded, 5, 1, -1, "オークのメデは消えた。"},
      {MsgEffectEnded, 5, 2, -1, "オークの空中浮遊の効力が切れた。"},
      {MsgEffectEnded, 5, 3, -1, ""},
      {MsgResist, 5, -1, -1, "オークは魔法を退けた！"},
      {MsgNoEffect, 5, -1, -1, "効果がなかった。"},
      {MsgSpellDamage, 5, 45, -1, "オークは45のダメージ！"},
      {MsgMpLoss, 5, 7, -1, "オークは魔力が7減少！"},
      {MsgHpGain, 0, 30, -1, "アルスは体力が30回復！"},
      {MsgMpGain, 0, 12, -1, "アルスは魔力が12回復！"},
      {MsgMoraleUp, 0, -1, -1, "アルスは士気が上がった！"},
      {MsgMoraleDown, 0, -1, -1, "アルスは士気が下がった！"},
      {MsgStrengthUp, 0, -1, -1, "アルスは腕力が上がった！"},
      {MsgStrengthDown, 0, -1, -1, "アルスは腕力が下がった！"},
      {MsgDexterityUp, 0, -1, -1, "アルスは器用さが上がった！"},
      {MsgDexterityDown, 0, -1, -1, "アルスは器用さが下がった！"},
      {MsgAgilityUp, 0, -1, -1, "アルスは敏捷さが上がった！"},
      {MsgAgilityDown, 0, -1, -1, "アルスは敏捷さが下がった！"},
      {MsgLevitating, 0, -1, -1, "アルスは空中に浮かんだ！"},
      {MsgShieldKoriki, 0, -1, -1, "アルスはコリキアで防御。"},
      {MsgShieldMerito, 0, -1, -1, "アルスはメリトで防御。"},
      {MsgShieldLunafa, 0, -1, -1, "アルスはルナファで防御。"},
      {MsgWardMede, 0, -1, -1, "アルスはメデで呪術遮蔽。"},
      {MsgTransformed, 5, -1, -1, "オークは姿を変えた！"},
      {MsgDouble, 5, -1, -1, "オークの分身が現れた！"},
      {MsgMagicSealed, 0, -1, -1, "魔法が封じられた！"},
      {MsgTeleported, 0, -1, -1, "アルスは瞬間移動した！"},
      {MsgTeleportFailed, 0, -1, -1, "アルスは瞬間移動失敗！"},
      {MsgHarpString, 0, -1, -1, "ミュドルの竪琴の弦が切れた！"},
      // Kinds without a text.
      {12, 5, -1, -1, ""},
      {15, 5, -1, -1, ""},
      {21, 5, -1, -1, ""},
      {53, 5, -1, -1, ""},
      {69, 5, -1, -1, ""},
      {81, 5, -1, -1, ""},
      {255, 5, -1, -1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.kind, c.unit, c.p1, c.p2), c.text) << "kind " << c.kind;
}

TEST_F(BattleMessageFormatTest, CopiesAreOnlyTheAlliesMadeFromAnother) {
  // 255 stands for no source, so the suffix goes away.
  Unit(12)->copySource = 255;
  EXPECT_EQ(Text(MsgAttack, 12), "スライムの攻撃！");
  // A split group member keeps its own name.
  Unit(5)->copySource = 6;
  EXPECT_EQ(Text(MsgAttack, 5), "オークの攻撃！");
  // A name that fills its whole field is read within it.
  std::memset(Fighter(5)->name, 'A', NameSize);
  // The memset leaves no terminating zero in the field, so the expected name is exactly NameSize
  // letters long.
  EXPECT_EQ(Text(MsgDodge, 5), std::string(NameSize, 'A') + "は、避けた！");
}

// FledAll in the second parameter replaces the direction text. Slots 5 and 12 are occupied from
// the start but do not count as party members, so 達 appears only once slot 3 joins slot 0.
TEST_F(BattleMessageFormatTest, TheWholePartyLeavingCountsThePresentMembers) {
  EXPECT_EQ(Text(MsgFled, 0, 0, FledAll), "アルスは立ち去った。");
  Put(3, 4, 4);
  EXPECT_EQ(Text(MsgFled, 0, 0, FledAll), "アルス達は立ち去った。");
}

TEST_F(BattleMessageFormatTest, CallsFollowTheTypeByte) {
  struct Case {
    int type;
    const char* text;
  } cases[] = {{2, "オークは警戒音を発した！"}, {7, "オークは警戒音を発した！"}, {4, "オークは奇声を発した！"},
               {10, "オークは奇声を発した！"},  {5, "オークは遠吠えを放った！"}, {12, "オークは遠吠えを放った！"},
               {0, "オークは助けを呼んだ！"},   {15, "オークは助けを呼んだ！"},  {16, ""}};
  for (const Case& c : cases) {
    // The message itself carries no type; the formatter reads this byte from the caller's fighter.
    SetTplByte(*Fighter(5), tpl::Class, static_cast<std::uint8_t>(c.type));
    EXPECT_EQ(Text(MsgCall, 5), c.text) << c.type;
  }
}

// Cannot-act looks at status bits outside the mask: status 66 with mask 64 leaves 2, the poison
// text. Status-cleared looks at mask bits no longer set in the status: mask 129 with status 128
// leaves 1, the spell-seal text. If no bit remains, the text is empty.
TEST_F(BattleMessageFormatTest, StatusMessagesTakeTheHighestBitOutsideOrInsideTheMask) {
  struct Case {
    int kind, status, mask;
    const char* text;
  } cases[] = {
      {MsgCannotAct, 64 | 2, 0, "オークは眠っている。"},  // the higher bit first
      {MsgCannotAct, 64 | 2, 64, "オークは病毒状態である。"},
      {MsgCannotAct, 128, 0, "オークは動けない。"},
      {MsgCannotAct, 32, 0, "オークは動けない。"},
      {MsgCannotAct, 16, 0, "オークは恐慌状態である。"},
      {MsgCannotAct, 8, 0, "オークは泥酔している。"},
      {MsgCannotAct, 4, 0, "オークは魅了されている。"},
      {MsgCannotAct, 1, 0, "オークは呪文が言えない！"},
      {MsgCannotAct, 256, 0, ""},  // low HP alone
      {MsgCannotAct, 0, 0, ""},
      {MsgStatusCleared, 0, 8, "オークは正気に戻った。"},
      {MsgStatusCleared, 8, 8, ""},  // still drunk
      {MsgStatusCleared, 0, 16, "オークは正気に戻った。"},
      {MsgStatusCleared, 0, 128 | 1, "オークは呪縛を破った。"},
      {MsgStatusCleared, 128, 128 | 1, "オークの呪文封が解けた。"},
      {MsgStatusCleared, 0, 64, "オークは目を覚ました。"},
      {MsgStatusCleared, 0, 32, "オークの麻痺が治った。"},
      {MsgStatusCleared, 0, 4, "オークは魅了から覚めた。"},
      {MsgStatusCleared, 0, 2, "オークの毒がぬけた。"},
      {MsgStatusCleared, 0, 0, ""},
  };
  for (const Case& c : cases) {
    // Only the mask travels in the message, so the status has to be on the fighter before Text
    // runs. The field is 16 bits wide, which the case with 256 needs.
    Fighter(5)->status = static_cast<std::uint16_t>(c.status);
    EXPECT_EQ(Text(c.kind, 5, c.mask), c.text) << c.kind << " status " << c.status << " mask " << c.mask;
  }
}

TEST_F(BattleMessageFormatTest, UseMessagesCarryTheirOwnCopiesOfTheTexts) {
  std::string object = "薬草", verb = "使った";
  PostUseMessage(0, object.c_str(), verb.c_str());
  PostUseMessage(5, nullptr, "呪文を唱えた");
  // Changed before anything is formatted, so a message that kept only the pointers could not give
  // the expected text.
  object.assign("xx");  // the caller's buffers may change after posting
  verb.assign("yy");
  BattleMessage first = *OldestBattleMessage();
  FormatBattleMessage(&first);
  EXPECT_EQ(first.text, "アルスは薬草を使った。");
  ClearBattleMessages();
  // Posted again after clearing: with a null object the sentence goes straight to the verb text,
  // and nothing of the earlier 薬草 may show up.
  PostUseMessage(5, nullptr, "呪文を唱えた");
  BattleMessage second = *OldestBattleMessage();
  FormatBattleMessage(&second);
  EXPECT_EQ(second.text, "オークは呪文を唱えた。");
}

TEST_F(BattleMessageFormatTest, PostingDropsKindsAndSlotsOutOfRangeAndNarrowsNumbers) {
  PostAttackMessage(16);
  PostAttackMessage(-1);
  // 256 would become kind 0 if cut to a byte, so the range has to be tested on the full int.
  PostBattleMessage(256, 0);
  PostBattleMessage(-3, 0);
  EXPECT_EQ(BattleMessageCount(), 0);
  // These two take no unit, yet each still counts as a queued message.
  PostSmokeClearedMessage();
  PostMagicSealedMessage();
  PostDamageMessage(5, 65536 + 12);  // a 16-bit number
  PostStatusInflictedMessage(5, 256 + 2);  // a byte
  EXPECT_EQ(BattleMessageCount(), 4);
  ClearBattleMessages();
  // Posted alone so that it is the oldest entry; 65548 keeps its low 16 bits, which is 12.
  PostDamageMessage(5, 65536 + 12);
  EXPECT_EQ(OldestBattleMessage()->params[0], 12);
  ClearBattleMessages();
  EXPECT_EQ(BattleMessageCount(), 0);
  // An empty queue gives a null pointer, so callers must check it or the count before reading the
  // message.
  EXPECT_EQ(OldestBattleMessage(), nullptr);
}

}  // namespace
