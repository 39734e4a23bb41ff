/*
 * Makes the text of a battle message from its kind, unit and parameters, and gives each kind a
 * function that posts it. The posting functions narrow the numbers and pass them to
 * PostBattleMessage or PostBattleMessageTexts. FormatBattleMessage does the other half: it looks
 * the kind up in the fixed texts, then the number texts, then a switch, and puts the unit's name
 * in place of the mark. Several texts depend on the battle state at the moment they are made, not
 * only on the parameters. Two shared strings hold the work in progress, so formatting must not run
 * on two threads at once.
 */
#include "battle/messages/BattleMessageKinds.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "battle/messages/BattleMessages.h"
#include "battle/state/BattleState.h"
#include "ui/common/Cp932Text.h"
#include "world/records/CharaRecord.h"

namespace {
constexpr const char* UnitNameMarker = "●";
// The copySource of a unit that is not a copy.
constexpr int NoCopySource = 255;

// The status bits in the order the status messages test them, with the
// text of a unit that cannot act and of one that came free.
struct StatusTexts {
  // One single bit; StatusText tests it against both the unit's status and the message's mask.
  int bit;
  const char* cannotAct;
  const char* cleared;
};
// Order matters, since StatusText stops at the first match: a unit both asleep (64) and poisoned
// (2) is reported as asleep.
constexpr StatusTexts StatusOrder[] = {
    {128, "●は動けない。", "●は呪縛を破った。"},
    {64, "●は眠っている。", "●は目を覚ました。"},
    {32, "●は動けない。", "●の麻痺が治った。"},
    {16, "●は恐慌状態である。", "●は正気に戻った。"},
    {8, "●は泥酔している。", "●は正気に戻った。"},
    {4, "●は魅了されている。", "●は魅了から覚めた。"},
    {2, "●は病毒状態である。", "●の毒がぬけた。"},
    {1, "●は呪文が言えない！", "●の呪文封が解けた。"},
};

// The fixed texts of the kinds that carry nothing but their unit.
struct FixedMessageText {
  // Also the index into FixedTextOf, so it must be below KindCount.
  int kind;
  std::string_view text;
};
// These are looked up before the switch in RawText, so a kind listed here never reaches a case
// there. A text without "●" belongs to a kind for which BattleMessageNamesUnit answers 0.
constexpr FixedMessageText FixedTexts[] = {
    {MsgAttack, "●の攻撃！"},
    {MsgDodge, "●は、避けた！"},
    {MsgTurnToAttack, "●は攻撃に転じた！"},
    {MsgTurnToDefence, "●は防御にまわった！"},
    {MsgSplit, "●は分裂した！"},
    {MsgCry, "●は泣き出した！"},
    {MsgSmoke, "●は煙にまかれた。"},
    {MsgSmokeCleared, "煙がはれた。"},
    {MsgResist, "●は魔法を退けた！"},
    {MsgNoEffect, "効果がなかった。"},
    {MsgMoraleUp, "●は士気が上がった！"},
    {MsgMoraleDown, "●は士気が下がった！"},
    {MsgStrengthUp, "●は腕力が上がった！"},
    {MsgStrengthDown, "●は腕力が下がった！"},
    {MsgDexterityUp, "●は器用さが上がった！"},
    {MsgDexterityDown, "●は器用さが下がった！"},
    {MsgAgilityUp, "●は敏捷さが上がった！"},
    {MsgAgilityDown, "●は敏捷さが下がった！"},
    {MsgLevitating, "●は空中に浮かんだ！"},
    {MsgShieldKoriki, "●はコリキアで防御。"},
    {MsgShieldMerito, "●はメリトで防御。"},
    {MsgShieldLunafa, "●はルナファで防御。"},
    {MsgWardMede, "●はメデで呪術遮蔽。"},
    {MsgTransformed, "●は姿を変えた！"},
    {MsgDouble, "●の分身が現れた！"},
    {MsgMagicSealed, "魔法が封じられた！"},
    {MsgTeleported, "●は瞬間移動した！"},
    {MsgTeleportFailed, "●は瞬間移動失敗！"},
    {MsgHarpString, "ミュドルの竪琴の弦が切れた！"},
    {MsgBrokenOff, "決着がつかず、戦いは打ち切られた。"},
};

// The kinds with a number between two pieces of text.
struct NumberText {
  int kind;
  std::string_view before;
  std::string_view after;
};
// A gain of 25 hit points reads "●は体力が25回復！".
constexpr NumberText NumberTexts[] = {
    {MsgDamage, "●は", "のダメージ！"},
    {MsgSpellDamage, "●は", "のダメージ！"},
    {MsgMpLoss, "●は魔力が", "減少！"},
    {MsgHpGain, "●は体力が", "回復！"},
    {MsgMpGain, "●は魔力が", "回復！"},
};

// The two tables by kind, for the look-up every message makes.
constexpr int KindCount = 256;
// Filled at compile time, so a kind outside the array stops the build. An empty view means the
// kind has no fixed text.
constexpr auto FixedTextOf = [] {
  std::array<std::string_view, KindCount> byKind{};
  for (const FixedMessageText& t : FixedTexts) byKind[t.kind] = t.text;
  return byKind;
}();
// Null for a kind without a number text; the pointers refer to the constant table above.
constexpr auto NumberTextOf = [] {
  std::array<const NumberText*, KindCount> byKind{};
  for (const NumberText& t : NumberTexts) byKind[t.kind] = &t;
  return byKind;
}();

// Indexed by direction: 0 north, 1 west, 2 east, 3 south.
const char* const FledTexts[] = {"●は北へ逃げた。", "●は西へ逃げた。", "●は東へ逃げた。", "●は南へ逃げた。"};
// Indexed by effect: 0 the magic shield, 1 Mede, 2 levitation.
const char* const EffectEndedTexts[] = {"●の魔法盾は消えた。", "●のメデは消えた。", "●の空中浮遊の効力が切れた。"};

// Kind 10 by the unit's type byte 0-15.
const char* CallText(int type) {
  switch (type) {
    case 2: case 3: case 7: return "●は警戒音を発した！";
    case 4: case 8: case 9: case 10: return "●は奇声を発した！";
    case 5: case 6: case 12: return "●は遠吠えを放った！";
    case 0: case 1: case 11: case 13: case 14: case 15: return "●は助けを呼んだ！";
    // A type outside 0-15 has no text, and the message comes out empty.
    default: return nullptr;
  }
}

// Counts the slots filled when the text is made; the flight text uses it to choose between one who
// left and several.
int PresentPartyUnits() {
  int n = 0;
  for (int k = 0; k < FirstGroupSlot; ++k)
    if (!IsSlotEmpty(k)) ++n;
  return n;
}

// The mask has opposite uses. For a unit that cannot act it lists statuses to pass over: status 66
// with mask 64 skips sleep and reports poison. For a cleared status it lists those to look for:
// mask 66 with status 2 left reports waking. Only one status is told in a message, even if several
// match.
const char* StatusText(int unit, int mask, bool cleared) {
  const UnitRecord* f = SlotFighter(unit);
  if (f == nullptr) return nullptr;
  for (const StatusTexts& s : StatusOrder) {
    const bool has = (f->status & s.bit) != 0, inMask = (mask & s.bit) != 0;
    if (!cleared && has && !inMask) return s.cannotAct;
    if (cleared && inMask && !has) return s.cleared;
  }
  return nullptr;
}

// The kind's text with its "●" still in it (empty: none): a fixed text, or
// one put together in `made`.
std::string_view RawText(const BattleMessage& m, std::string& made) {
  const int p1 = m.params[0];
  // The kind indexes both tables unchecked, so it must be 0-255.
  if (!FixedTextOf[m.kind].empty()) return FixedTextOf[m.kind];
  if (const NumberText* t = NumberTextOf[m.kind]) {
    // Room enough for a 32-bit number with its sign. to_chars writes no closing zero, so the
    // digits are appended up to `end`.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, p1).ptr;
    made.assign(t->before).append(digits, end).append(t->after);
    return made;
  }
  const char* text = nullptr;
  switch (m.kind) {
    case MsgCritical:
      // Other values give no text, for the party side too. A party member's wound reads the same
      // for 0 and 1.
      if (p1 != 0 && p1 != 1) break;
      if (IsPartySide(m.unit)) text = "●は致命的損傷";
      else text = p1 == 0 ? "●へ会心の一撃" : "●の急所に命中";
      break;
    case MsgStatusInflicted:
      // Only poison, drunkenness and paralysis have an inflicted text; another bit, or several
      // together, leaves the message empty.
      switch (p1) {
        case 2: text = "●は毒がまわった！"; break;
        case 8: text = "●は泥酔した！"; break;
        case 32: text = "●は麻痺した！"; break;
        default: break;
      }
      break;
    case MsgFled:
      // When all have fled the direction is ignored, and the wording depends on how many are still
      // in the party slots.
      if (m.params[1] != 0) text = PresentPartyUnits() == 1 ? "●は立ち去った。" : "●達は立ち去った。";
      else if (p1 >= 0 && p1 < 4) text = FledTexts[p1];
      break;
    case MsgGone: text = p1 != 0 ? "●は消えた！" : "●は死んだ！"; break;
    case MsgCall:
      if (const UnitRecord* f = SlotFighter(m.unit)) text = CallText(TplByte(*f, tpl::Class));
      break;
    case MsgCannotAct: text = StatusText(m.unit, p1, false); break;
    case MsgStatusCleared: text = StatusText(m.unit, p1, true); break;
    case MsgEffectEnded:
      if (p1 >= 0 && p1 < 3) text = EffectEndedTexts[p1];
      break;
    case MsgUse:
      // Without a verb there is no sentence. The object is optional and takes its particle along,
      // so "●は" is followed directly by the verb when it is missing.
      if (m.verb.empty()) break;
      made.assign("●は");
      if (!m.object.empty()) made.append(m.object).append("を");
      made.append(m.verb).append("。");
      return made;
    default: break;
  }
  // The view points at a literal, or at `made` in the branches that returned earlier; the latter
  // holds only until `made` is changed again.
  return text != nullptr ? std::string_view(text) : std::string_view();
}

// Formatting runs for every message of every battle: texts put together and
// the name are made in these strings, which keep their buffers between
// messages.
std::string g_MadeText;
// Separate from g_MadeText, because the raw text may still be a view into that string while the
// name is made.
std::string g_UnitName;

// Leaves the name empty for a missing unit, so the mark is then replaced by nothing.
void UnitNameInto(int unit, std::string& out) {
  out.clear();
  const BattleUnit* u = Unit(unit);
  if (u == nullptr || u->fighter == nullptr) return;
  out.assign(FieldText(u->fighter->name, NameSize));
  // Copies from the ally slots onward are told apart from their source by this suffix.
  if (unit >= FirstAllySlot && u->copySource != NoCopySource) out.append("の分身");
}
}  // namespace

// An unlisted kind counts as naming its unit, so a new kind without a name must be added here.
int BattleMessageNamesUnit(int kind) {
  switch (kind) {
    case MsgSmokeCleared:
    case MsgNoEffect:
    case MsgMagicSealed:
    case MsgHarpString:
    case MsgBrokenOff: return 0;
    default: return 1;
  }
}

// The old text is cleared even when the new one is empty, so a message with no wording does not
// keep an earlier one. Clearing is harmless to `raw`, which never points into the message's text.
void FormatBattleMessage(BattleMessage* m) {
  if (m == nullptr) return;
  const std::string_view raw = RawText(*m, g_MadeText);
  m->text.clear();
  if (raw.empty() || !BattleMessageNamesUnit(m->kind)) {
    m->text.append(raw);
    return;
  }
  UnitNameInto(m->unit, g_UnitName);
  AppendReplacingMarker(m->text, raw, UnitNameMarker, g_UnitName);
}

namespace {
// Keeps the low eight bits: 256 becomes 0 and -1 becomes 255.
int Byte(int v) { return static_cast<std::uint8_t>(v); }
// Keeps the low sixteen bits as a signed number: 32767 is unchanged, while 40000 becomes -25536.
// The eight status bits pass through intact.
int AsInt16(int v) { return static_cast<std::int16_t>(v); }
}  // namespace

void PostAttackMessage(int unit) { PostBattleMessage(MsgAttack, unit); }
// `b` chooses between the two critical texts, 0 or 1.
void PostCriticalMessage(int unit, int b) { PostBattleMessage(MsgCritical, unit, Byte(b)); }
void PostDamageMessage(int unit, int n) { PostBattleMessage(MsgDamage, unit, AsInt16(n)); }
void PostDodgeMessage(int unit) { PostBattleMessage(MsgDodge, unit); }
void PostStatusInflictedMessage(int unit, int status) { PostBattleMessage(MsgStatusInflicted, unit, Byte(status)); }
void PostTurnToAttackMessage(int unit) { PostBattleMessage(MsgTurnToAttack, unit); }
void PostTurnToDefenceMessage(int unit) { PostBattleMessage(MsgTurnToDefence, unit); }
// The direction, 0-3, shows only when `all` is 0.
void PostFledMessage(int unit, int direction, int all) { PostBattleMessage(MsgFled, unit, Byte(direction), Byte(all)); }
// Nonzero says the unit vanished, 0 that it died.
void PostGoneMessage(int unit, int vanished) { PostBattleMessage(MsgGone, unit, Byte(vanished)); }
void PostSplitMessage(int unit) { PostBattleMessage(MsgSplit, unit); }
void PostCallMessage(int unit) { PostBattleMessage(MsgCall, unit); }
void PostCryMessage(int unit) { PostBattleMessage(MsgCry, unit); }
void PostCannotActMessage(int unit, int mask) { PostBattleMessage(MsgCannotAct, unit, AsInt16(mask)); }
// The bits must already be off in the fighter's status when the text is made, or it comes out
// empty.
void PostStatusClearedMessage(int unit, int mask) { PostBattleMessage(MsgStatusCleared, unit, AsInt16(mask)); }
void PostSmokeMessage(int unit) { PostBattleMessage(MsgSmoke, unit); }
// The unit is a filler, as this kind names nobody; the other functions without a unit pass 0 in
// the same way.
void PostSmokeClearedMessage() { PostBattleMessage(MsgSmokeCleared, 0); }
void PostEffectEndedMessage(int unit, int effect) { PostBattleMessage(MsgEffectEnded, unit, Byte(effect)); }
void PostUseMessage(int unit, const char* object, const char* verb) {
  PostBattleMessageTexts(MsgUse, unit, object, verb);
}
void PostResistMessage(int unit) { PostBattleMessage(MsgResist, unit); }
// The unit goes into the message but does not appear in its text.
void PostNoEffectMessage(int unit) { PostBattleMessage(MsgNoEffect, unit); }
// Reads the same as ordinary damage, but keeps a kind of its own.
void PostSpellDamageMessage(int unit, int n) { PostBattleMessage(MsgSpellDamage, unit, AsInt16(n)); }
void PostMpLossMessage(int unit, int n) { PostBattleMessage(MsgMpLoss, unit, AsInt16(n)); }
void PostHpGainMessage(int unit, int n) { PostBattleMessage(MsgHpGain, unit, AsInt16(n)); }
void PostMpGainMessage(int unit, int n) { PostBattleMessage(MsgMpGain, unit, AsInt16(n)); }
// The morale and ability messages carry no amount, just the unit; their whole wording is in
// FixedTexts.
void PostMoraleUpMessage(int unit) { PostBattleMessage(MsgMoraleUp, unit); }
void PostMoraleDownMessage(int unit) { PostBattleMessage(MsgMoraleDown, unit); }
void PostStrengthUpMessage(int unit) { PostBattleMessage(MsgStrengthUp, unit); }
void PostStrengthDownMessage(int unit) { PostBattleMessage(MsgStrengthDown, unit); }
void PostDexterityUpMessage(int unit) { PostBattleMessage(MsgDexterityUp, unit); }
void PostDexterityDownMessage(int unit) { PostBattleMessage(MsgDexterityDown, unit); }
void PostAgilityUpMessage(int unit) { PostBattleMessage(MsgAgilityUp, unit); }
void PostAgilityDownMessage(int unit) { PostBattleMessage(MsgAgilityDown, unit); }
void PostLevitatingMessage(int unit) { PostBattleMessage(MsgLevitating, unit); }
void PostShieldKorikiMessage(int unit) { PostBattleMessage(MsgShieldKoriki, unit); }
void PostShieldMeritoMessage(int unit) { PostBattleMessage(MsgShieldMerito, unit); }
void PostShieldLunafaMessage(int unit) { PostBattleMessage(MsgShieldLunafa, unit); }
void PostWardMedeMessage(int unit) { PostBattleMessage(MsgWardMede, unit); }
void PostTransformedMessage(int unit) { PostBattleMessage(MsgTransformed, unit); }
void PostDoubleMessage(int unit) { PostBattleMessage(MsgDouble, unit); }
void PostMagicSealedMessage() { PostBattleMessage(MsgMagicSealed, 0); }
void PostTeleportedMessage(int unit) { PostBattleMessage(MsgTeleported, unit); }
void PostTeleportFailedMessage(int unit) { PostBattleMessage(MsgTeleportFailed, unit); }
void PostHarpStringMessage() { PostBattleMessage(MsgHarpString, 0); }
void PostBrokenOffMessage() { PostBattleMessage(MsgBrokenOff, 0); }
