/*
 * Lets party members comment on the battle, with some remarks also changing relations, targets,
 * spell orders or commands. Each remark applies its own tests of traits, health, relation or
 * chance and then goes through SayRemark, which fills the single shared g_BattleLineRequest.
 * RunTurnRemarks may make several remarks in one turn, while RunActionRemarks stops after the
 * first it picks. A unit's remarkState is set by RemarkCallForHelp, keeps comrades from stepping
 * in while it is set, and is cleared by ThankRescuer or SettleSupportCall.
 */
#include "battle/remarks/PartyRemarks.h"

#include "battle/lines/BattleLines.h"
#include "battle/spells/SpellRules.h"
#include "battle/state/BattleState.h"
#include "battle/state/FighterValues.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "world/records/GameHeader.h"
#include "world/common/GameRandom.h"
#include "world/records/UnitStatus.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"
#include "world/tables/ItemTable.h"
#include "world/tables/TableRowQueries.h"
#include "world/tables/TargetClasses.h"

namespace {
std::uint64_t g_GuardsSent = 0;
// Bound, asleep, in panic, drunk or charmed.
constexpr int LoyalBit = 1;         // trait byte 47
constexpr int ProudBit = 2;         // trait byte 46
constexpr int ShyBit = 8;           // trait byte 46
constexpr int MagicMindedBit = 16;  // trait byte 46
constexpr int BubbleFrames = 40;
constexpr int RemarkLowMorale = 30;
constexpr int FirstSpellSlot = 16;
constexpr int SlotGroupSize = 8;
constexpr int SpellSlotCount = 3;
// The remarks the standard edition leaves out: withdrawing, holding back and
// the guard exchange.
constexpr bool OrderRemarks = IsDeluxe;

bool PartySlot(int k) { return k >= 0 && k < FirstGroupSlot; }
// A missing fighter has no trait bits, so a test that a trait is absent succeeds for it.
int T46(int k) { return SlotFighter(k) != nullptr ? FighterPersonalityTraits(*SlotFighter(k)) : 0; }
int T47(int k) { return SlotFighter(k) != nullptr ? FighterFightingTraits(*SlotFighter(k)) : 0; }
// A missing fighter counts as 0 percent and would pass for badly hurt, so callers have to rule
// that case out first.
int HpPercentOrZero(int k) { return SlotFighter(k) != nullptr ? HpPercent(SlotFighter(k)) : 0; }
bool IsSlotPresent(int k) { return Unit(k) != nullptr && !IsSlotEmpty(k); }

// Relations between the characters of two party units.
int RelationToward(int from, int toward) {
  const UnitRecord* f = SlotFighter(from);
  // The result 0 also covers a missing fighter, a slot outside the party and a character number
  // out of range.
  if (f == nullptr || !PartySlot(toward)) return 0;
  const int c = PartyCharaInSlot(toward);
  return c >= 0 && c < CharaCount ? f->relation[c] : 0;
}
void Relate(int from, int toward, int n) {
  if (PartySlot(from) && PartySlot(toward)) AddRelation(PartyCharaInSlot(from), PartyCharaInSlot(toward), n);
}

// The first present, active foe in slots 5-9 that targets k.
int FoeTargeting(int k, bool mustBeOpponent) {
  for (int g = FirstGroupSlot; g < FirstAllySlot; ++g) {
    const BattleUnit* u = Unit(g);
    if (!IsSlotPresent(g) || !IsUnitActive(g) || u->target != k) continue;
    // The strict form asks IsOpponent; the loose form accepts whoever is not on the party's side.
    if (mustBeOpponent ? IsOpponent(g, k) : u->side != SideParty) return g;
  }
  return NoSlot;
}

void WaitForBubble() {
  while (InTask() && g_BattleLineRequest.running) WaitFrames(1);
}
}  // namespace

// A result of 1 also proves that Unit(k) and SlotFighter(k) are not null, which many callers rely
// on when they dereference them.
int CanSpeakInBattle(int k) {
  if (!PartySlot(k) || !IsSlotPresent(k) || SlotFighter(k) == nullptr) return 0;
  return HasStatus(*SlotFighter(k), SilencingStatus) ? 0 : 1;
}

int PartyListPosition(int k) {
  for (int p = 0; p < FirstGroupSlot; ++p)
    if (g_BattleState.presentSlots[p] == k) return p;
  return 0;
}

int SayRemark(int code, int speaker, int other) {
  if (!CanSpeakInBattle(speaker)) return 0;
  BattleLineRequest& r = g_BattleLineRequest;
  // This wipes the previous line's request, a pending closeRequest included. A caller that needs
  // the earlier bubble to finish must wait first, as RemarkGuardExchange does between its two
  // lines.
  r = BattleLineRequest{};
  r.code = code;
  r.speaker = SlotFighter(speaker);
  r.position = PartyListPosition(speaker);
  r.windowWord = 1;
  r.displayTime = g_GameHeader.options.battleMessageSpeed != 0 ? BubbleFrames : 0;
  r.other = IsValidSlot(other) ? SlotFighter(other) : nullptr;
  // The flag is raised before the line is started and taken back below on failure; left set, it
  // would make a request without a bubble look busy.
  r.running = 1;
  if (SayBattleLine(&r)) return 1;
  r.running = 0;
  return 0;
}

namespace {
void LowMoraleRemark(int k, int code) {
  if (!OrderRemarks || !PartySlot(k) || SlotFighter(k) == nullptr) return;
  // The draw happens only when morale is below 30; then 0 to 3 out of 0 to 9 lets the unit speak.
  if (SlotFighter(k)->morale >= RemarkLowMorale || Random() % 10 > 3) return;
  SayRemark(code, k, NoSlot);
}
}  // namespace

void RemarkWithdraw(int k) { LowMoraleRemark(k, RemarkWithdrawCode); }
void RemarkDefend(int k) { LowMoraleRemark(k, RemarkDefendCode); }

// Looks for the lowest party slot that guards a and lets the pair talk on a draw of 0 out of 0 to
// 9. The guard must have the guard command, either chosen or in force.
void RemarkGuardExchange(int a) {
  if (!OrderRemarks || !PartySlot(a) || Random() % 10 != 0) return;
  int g = NoSlot;
  for (int s = 0; s < FirstGroupSlot && g == NoSlot; ++s)
    if (s != a && IsSlotPresent(s) && Unit(s)->guarded == a) g = s;
  if (g == NoSlot || SlotFighter(g) == nullptr) return;
  if (Unit(g)->command != CommandGuard && Unit(g)->commandInForce != CommandGuard) return;
  if (!CanSpeakInBattle(a)) return;
  bool underAttack = false;
  for (int e = FirstGroupSlot; e < FirstAllySlot; ++e)
    if (IsSlotPresent(e) && Unit(e)->guardWord2 == a) underAttack = true;
  const bool shy = (T46(a) & ShyBit) != 0;
  int code;
  // Only two of the four combinations speak: unthreatened and not shy sends the guard off,
  // threatened and shy calls it. The mixed cases end silently.
  if (!underAttack && !shy) code = RemarkGuardSentCode;
  else if (underAttack && shy) code = RemarkGuardCalledCode;
  else return;
  if (FighterSpeaks(*SlotFighter(a)) != 1 || FighterSpeaks(*SlotFighter(g)) != 1) return;
  // Waiting here keeps the guard's answer from overwriting the request while the first bubble
  // still runs.
  if (SayRemark(code, a, g)) WaitForBubble();
  if (code != RemarkGuardSentCode) return;
  if (SayRemark(RemarkGuardAnswerCode, g, a)) WaitForBubble();
  // The order changes even if neither line could be shown.
  SetUnitCommands(g, CommandAttack);
  ++g_GuardsSent;
}

std::uint64_t GuardsSentToFight() { return g_GuardsSent; }

void RemarkAvenge(int speaker, int fallen) {
  // Only the fallen unit is checked here; SayRemark turns away a speaker who cannot talk.
  if (speaker == fallen || !PartySlot(fallen)) return;
  SayRemark(RemarkAvengeCode, speaker, fallen);
}

void RemarkGrief(int speaker, int fallen) {
  if (speaker == fallen || !PartySlot(fallen)) return;
  SayRemark(RemarkGriefCode, speaker, fallen);
}

void RemarkThanksHealed(int k) {
  if (CanSpeakInBattle(k) && RandomChance(20)) SayRemark(RemarkThanksHealedCode, k, NoSlot);
}

void RemarkNotTheEnemy(int k) { SayRemark(RemarkNotTheEnemyCode, k, NoSlot); }

void RemarkDefeatThisToo(int speaker, int actor) {
  // An actor outside the party has relation 0 and so passes the limit of 50.
  if (CanSpeakInBattle(speaker) && RelationToward(speaker, actor) <= 50) SayRemark(RemarkDefeatThisTooCode, speaker, actor);
}

void RemarkHealMeToo(int speaker, int caster) {
  if (CanSpeakInBattle(speaker) && RelationToward(speaker, caster) <= 50) SayRemark(RemarkHealMeTooCode, speaker, caster);
}

int WantsHelp(int k) {
  // The limit is inclusive: 32 percent may call for help, 33 may not. The chance is drawn last, so
  // units that fail the tests use up no random number.
  if (!CanSpeakInBattle(k) || (T47(k) & LoyalBit) || HpPercentOrZero(k) > 32) return 0;
  return RandomChance(5) ? 1 : 0;
}

// Makes the call and then splits by trait. A magic-minded caller only marks itself in remarkState;
// for others, each present comrade decides at once whether to turn on the foe that targets the
// caller.
void RemarkCallForHelp(int k) {
  if (!CanSpeakInBattle(k) || (T47(k) & LoyalBit)) return;
  if (T46(k) & MagicMindedBit) {
    SayRemark(RemarkCallForHelpCode, k, NoSlot);
    Unit(k)->remarkState = 1;
    return;
  }
  SayRemark(RemarkCallForHelpCode, k, NoSlot);
  const int foe = FoeTargeting(k, true);
  if (foe == NoSlot) return;
  for (int j = 0; j < FirstGroupSlot; ++j) {
    if (j == k || !IsSlotPresent(j)) continue;
    const int r = RelationToward(j, k);
    // A relation of 80 joins on draws 0 to 29 out of 0 to 99; at 50 or less the comrade never
    // does. Joining raises the caller's relation toward that comrade by 1, staying out lowers it
    // by 1.
    if (r > 50 && Random() % 100 < r - 50) {
      Unit(j)->target = foe;
      Relate(k, j, 1);
    } else {
      Relate(k, j, -1);
    }
  }
}

int ThankRescuer(int healed, int caster) {
  BattleUnit* c = Unit(caster);
  if (c == nullptr || !PartySlot(healed)) return 0;
  // With nobody left in the slot to give thanks, the caster's mark is dropped so that it does not
  // linger.
  if (IsSlotEmpty(healed)) {
    c->remarkState = 0;
    return 0;
  }
  // Thanks are spoken only by a unit with neither trait, and only while the caster's mark is set;
  // clearing it below prevents a second thanks.
  if ((T47(healed) & LoyalBit) || (T46(healed) & ProudBit) || c->remarkState == 0) return 0;
  SayRemark(RemarkThanksCode, healed, caster);
  Relate(healed, caster, 1);
  c->remarkState = 0;
  return 1;
}

// The unit helped is the one the foe targets. A proud unit without the loyal bit raises its
// relation toward the caster without a word, while other trait mixes leave the mark set.
void SettleSupportCall(int caster, int foe) {
  BattleUnit* c = Unit(caster);
  const BattleUnit* f = Unit(foe);
  if (c == nullptr || f == nullptr) return;
  const int i = f->target;
  if (!PartySlot(i)) return;
  if (IsSlotEmpty(i)) {
    c->remarkState = 0;
  } else if (!(T47(i) & LoyalBit) && (T46(i) & ProudBit) && c->remarkState != 0) {
    Relate(i, caster, 1);
    c->remarkState = 0;
  }
}

int WasRescued(int j, int fallenFoe) {
  if (!CanSpeakInBattle(j) || fallenFoe < FirstGroupSlot || fallenFoe >= FirstAllySlot) return 0;
  // The fallen foe's target is read after its fall, so that field must still hold the unit it was
  // attacking.
  if (!(T46(j) & MagicMindedBit) || HpPercentOrZero(j) >= 33 || Unit(fallenFoe)->target != j) return 0;
  return RandomChance(10) ? 1 : 0;
}

int RemarkThanksForRescue(int actor, int fallenFoe) {
  // Only a member of the party is thanked, and never by itself.
  if (!PartySlot(actor)) return 0;
  int thanker = NoSlot;
  // Each candidate makes its own draw and a later success replaces an earlier one, so the highest
  // slot that passes speaks.
  for (int j = 0; j < FirstGroupSlot; ++j)
    if (j != actor && IsSlotPresent(j) && WasRescued(j, fallenFoe)) thanker = j;
  if (thanker == NoSlot) return 0;
  SayRemark(RemarkThanksCode, thanker, actor);
  Relate(actor, thanker, 1);
  return 1;
}

int WillIntervene(int j, int comrade) {
  // A comrade whose remarkState is set is passed over. Unit(comrade) is dereferenced unchecked, so
  // the comrade must be a real unit; FindRescuer makes sure of that.
  if (!CanSpeakInBattle(j) || Unit(comrade)->remarkState != 0 || (T46(j) & ShyBit) || HpPercentOrZero(comrade) >= 33) return 0;
  return RandomChance(5) ? 1 : 0;
}

int FindRescuer(int comrade, int* outRescuer) {
  if (!PartySlot(comrade) || SlotFighter(comrade) == nullptr) return 0;
  int rescuer = NoSlot;
  for (int j = 0; j < FirstGroupSlot; ++j)
    if (j != comrade && WillIntervene(j, comrade)) rescuer = j;
  if (rescuer == NoSlot) return 0;
  if (outRescuer != nullptr) *outRescuer = rescuer;
  return 1;
}

// Walks the eight entries of slot16 in order, 0 to 2 as spells and 3 to 7 as scrolls, and takes
// the first that is usable, matches toByte and has a TargetValue of 0. The outputs stay untouched
// when nothing fits.
int SelectSupportSpell(int k, int toByte, int* outSlot, int* outCode) {
  const UnitRecord* f = SlotFighter(k);
  if (f == nullptr) return 0;
  for (int slot = 0; slot < SlotGroupSize; ++slot) {
    const std::int32_t id = f->slot16[slot];
    const bool spell = slot < SpellSlotCount;
    const int usable = spell ? CanCastSpell(id, f) : CanUseScroll(id, f);
    if (!usable) continue;
    const ItemRecord* row = SpellRow(id, spell ? 1 : 0);
    if (!ItemClassIs(row, toByte) || row->TargetValue != 0) continue;
    if (outSlot != nullptr) *outSlot = slot;
    if (outCode != nullptr) *outCode = ItemCategoryCode(row);
    return 1;
  }
  return 0;
}

// Tries up to three ways to help. A loyal rescuer turns on the foe targeting the comrade; if there
// is none, it goes on to magic. A magic-minded one casts on the comrade, and the rest cast on the
// foe. Where no way works out, nothing is said or ordered.
void RemarkIntervene(int rescuer, int comrade) {
  if (!CanSpeakInBattle(rescuer) || (T46(rescuer) & ShyBit) || !PartySlot(comrade)) return;
  BattleUnit* j = Unit(rescuer);
  if (T47(rescuer) & LoyalBit) {
    const int foe = FoeTargeting(comrade, false);
    if (foe != NoSlot) {
      j->target = foe;
      Relate(rescuer, comrade, 1);
      SayRemark(RemarkInterveneCode, rescuer, comrade);
      return;
    }
  }
  auto order = [&](int code, int slot, int to) {
    j->magic.category = static_cast<std::uint8_t>(code);
    // The number is the index 0 to 7 within slot16, as SelectSupportSpell returned it.
    j->magic.number = slot;
    j->magic.firstTarget = to;
    j->magic.secondTarget = NoSlot;
  };
  int slot = 0, code = 0;
  if (T46(rescuer) & MagicMindedBit) {
    if (!SelectSupportSpell(rescuer, TargetOneMember, &slot, &code)) return;
    order(code, slot, comrade);
    SayRemark(RemarkInterveneCode, rescuer, comrade);
    return;
  }
  const int found = SelectSupportSpell(rescuer, TargetOneFoe, &slot, &code);
  const int foe = FoeTargeting(comrade, false);
  // The spell and the foe are both needed before anything is written, so a failed attempt leaves
  // the rescuer's earlier target and magic order alone.
  if (!found || foe == NoSlot || !IsUnitActive(foe)) return;
  j->target = foe;
  order(code, slot, foe);
  SayRemark(RemarkInterveneCode, rescuer, comrade);
}

void RemarkUrgeToFight(int a) {
  if (!CanSpeakInBattle(a) || !(T46(a) & ProudBit) || !(T47(a) & LoyalBit)) return;
  bool urged = false;
  for (int i = 0; i < FirstGroupSlot; ++i) {
    if (i == a || !IsSlotPresent(i) || SlotFighter(i) == nullptr) continue;
    // Only a defending member above 80 percent health and without a status can be urged, and the
    // chance is drawn after those tests.
    if (Unit(i)->command != CommandDefend || HpPercentOrZero(i) <= 80 || SlotFighter(i)->status != 0 || !RandomChance(5)) continue;
    urged = true;
    // Draws 30 to 99 mean the member refuses and a's relation toward it falls by 1; draws 0 to 29
    // put it on stand-by.
    if (Random() % 100 >= 30) {
      Relate(a, i, -1);
    } else {
      SetUnitCommands(i, CommandStandBy);
      if (T46(i) & ShyBit) Relate(i, a, -1);
    }
  }
  // One line covers all the members urged, so it is said once after the loop.
  if (urged) SayRemark(RemarkUrgeFightCode, a, NoSlot);
}

void RemarkUrgeToFlee(int a) {
  if (!CanSpeakInBattle(a) || !(T46(a) & ProudBit) || !(T46(a) & MagicMindedBit)) return;
  bool urged = false;
  for (int i = 0; i < FirstGroupSlot; ++i) {
    // Same pattern as RemarkUrgeToFight, but for members in critical state who are attacking.
    if (i == a || !IsSlotPresent(i) || SlotFighter(i) == nullptr || !HasStatus(*SlotFighter(i), StatusCritical)) continue;
    const int c = Unit(i)->command;
    if ((c != CommandAttack && c != CommandAttackOrdered) || !RandomChance(10)) continue;
    urged = true;
    if (Random() % 100 >= 30) {
      Relate(a, i, -1);
    } else {
      SetUnitCommands(i, CommandStandBy);
      if (T47(i) & LoyalBit) Relate(i, a, -1);
    }
  }
  if (urged) SayRemark(RemarkUrgeFleeCode, a, NoSlot);
}

// Tries a call for help, then thanks, then stepping in, and returns after the first that is
// picked. The result is 1 even if the chosen remark ended up showing no line.
int RunActionRemarks(int k) {
  // The tests below only read the lists (and draw); a remark is made only
  // just before returning, so the lists are walked where they are.
  const std::vector<HitRecord>& hits = g_BattleState.hits;
  for (const HitRecord& h : hits)
    if (WantsHelp(h.unit)) {
      RemarkCallForHelp(h.unit);
      return 1;
    }
  if (IsSlotPresent(k)) {
    const std::vector<UnitRecordEntry>& fallen = g_BattleState.fallen;
    for (const UnitRecordEntry& f : fallen)
      if (RemarkThanksForRescue(k, f.unit)) return 1;
  }
  for (const HitRecord& h : hits) {
    int rescuer = NoSlot;
    if (FindRescuer(h.unit, &rescuer)) {
      RemarkIntervene(rescuer, h.unit);
      return 1;
    }
  }
  return 0;
}

void RunTurnRemarks(int k) {
  if (!PartySlot(k)) return;
  RemarkUrgeToFight(k);
  RemarkUrgeToFlee(k);
  RemarkGuardExchange(k);
}

int IsRemarkShowing() { return g_BattleLineBubbleExists != 0 ? 1 : 0; }

void SetRemarkStop(int stop) {
  if (stop) RequestBubbleClose();
  else g_BattleLineRequest.closeRequest = 0;
}
