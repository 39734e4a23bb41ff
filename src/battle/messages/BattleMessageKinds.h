#pragma once
// The battle message kinds: one posting wrapper per kind and the text each
// kind makes at show time. "●" in a text is the unit's name; a copy made in
// battle (ally slots 10-15 with a copy source) is named "name の分身".

#include <string>

struct BattleMessage;

inline constexpr int MsgAttack = 0;
inline constexpr int MsgCritical = 1;
inline constexpr int MsgDamage = 2;
inline constexpr int MsgDodge = 3;
inline constexpr int MsgStatusInflicted = 4;
inline constexpr int MsgTurnToAttack = 5;
inline constexpr int MsgTurnToDefence = 6;
inline constexpr int MsgFled = 7;
inline constexpr int MsgGone = 8;
inline constexpr int MsgSplit = 9;
inline constexpr int MsgCall = 10;
inline constexpr int MsgCry = 11;
inline constexpr int MsgCannotAct = 16;
inline constexpr int MsgStatusCleared = 17;
inline constexpr int MsgSmoke = 18;
inline constexpr int MsgSmokeCleared = 19;
inline constexpr int MsgEffectEnded = 20;
inline constexpr int MsgUse = 32;
inline constexpr int MsgResist = 33;
inline constexpr int MsgNoEffect = 34;
inline constexpr int MsgSpellDamage = 35;
inline constexpr int MsgMpLoss = 36;
inline constexpr int MsgHpGain = 37;
inline constexpr int MsgMpGain = 38;
inline constexpr int MsgMoraleUp = 40;
inline constexpr int MsgMoraleDown = 41;
inline constexpr int MsgStrengthUp = 42;
inline constexpr int MsgStrengthDown = 43;
inline constexpr int MsgDexterityUp = 44;
inline constexpr int MsgDexterityDown = 45;
inline constexpr int MsgAgilityUp = 46;
inline constexpr int MsgAgilityDown = 47;
inline constexpr int MsgLevitating = 48;
inline constexpr int MsgShieldKoriki = 49;
inline constexpr int MsgShieldMerito = 50;
inline constexpr int MsgShieldLunafa = 51;
inline constexpr int MsgWardMede = 52;
inline constexpr int MsgTransformed = 64;
inline constexpr int MsgDouble = 65;
inline constexpr int MsgMagicSealed = 66;
inline constexpr int MsgTeleported = 67;
inline constexpr int MsgTeleportFailed = 68;
inline constexpr int MsgHarpString = 80;
// A battle nobody could win is broken off.
inline constexpr int MsgBrokenOff = 82;

// Kind 7's "all" flag: the whole party leaves.
inline constexpr int FledAll = 1;
// Kind 8's flag: the unit vanished rather than died.
inline constexpr int GoneVanished = 1;

// 1 when the kind's text names its unit (the unit slot must then be 0-15).
int BattleMessageNamesUnit(int kind);
// Sets the message's text from its kind and parameters; kinds and values
// without a text leave it empty.
void FormatBattleMessage(BattleMessage* m);

void PostAttackMessage(int unit);
void PostCriticalMessage(int unit, int b);
void PostDamageMessage(int unit, int n);
void PostDodgeMessage(int unit);
void PostStatusInflictedMessage(int unit, int status);
void PostTurnToAttackMessage(int unit);
void PostTurnToDefenceMessage(int unit);
void PostFledMessage(int unit, int direction, int all);
void PostGoneMessage(int unit, int vanished);
void PostSplitMessage(int unit);
void PostCallMessage(int unit);
void PostCryMessage(int unit);
void PostCannotActMessage(int unit, int mask);
void PostStatusClearedMessage(int unit, int mask);
void PostSmokeMessage(int unit);
void PostSmokeClearedMessage();
void PostEffectEndedMessage(int unit, int effect);
void PostUseMessage(int unit, const char* object, const char* verb);
void PostResistMessage(int unit);
void PostNoEffectMessage(int unit);
void PostSpellDamageMessage(int unit, int n);
void PostMpLossMessage(int unit, int n);
void PostHpGainMessage(int unit, int n);
void PostMpGainMessage(int unit, int n);
void PostMoraleUpMessage(int unit);
void PostMoraleDownMessage(int unit);
void PostStrengthUpMessage(int unit);
void PostStrengthDownMessage(int unit);
void PostDexterityUpMessage(int unit);
void PostDexterityDownMessage(int unit);
void PostAgilityUpMessage(int unit);
void PostAgilityDownMessage(int unit);
void PostLevitatingMessage(int unit);
void PostShieldKorikiMessage(int unit);
void PostShieldMeritoMessage(int unit);
void PostShieldLunafaMessage(int unit);
void PostWardMedeMessage(int unit);
void PostTransformedMessage(int unit);
void PostDoubleMessage(int unit);
void PostMagicSealedMessage();
void PostTeleportedMessage(int unit);
void PostTeleportFailedMessage(int unit);
void PostHarpStringMessage();
void PostBrokenOffMessage();
