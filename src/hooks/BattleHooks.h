#pragma once
// What the battle uses of its presentation and of the services around it
// that are not built yet: the message queue and its display, the command
// input, sprites, poses, effects and sound cues, party remarks and advice,
// the magic of units acting on their own, the meeting menu, and the story
// and quest services of the field. Each stand-in does the least that keeps a
// battle correct and takes no frames, so a whole battle runs headless with
// every unit acting on its own. The layers that build them take the names
// over.

#include <cstdint>

struct UnitRecord;
struct MeetingBlock;

// --- messages --------------------------------------------------------------------------
// Battle message kinds the turn loop and the rules post.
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
inline constexpr int MsgTransformed = 64;
inline constexpr int MsgDouble = 65;
// Posts a message kind with up to three numbers (the queue counts them).
void PostBattleMessage(int kind, int a, int b, int c);
std::uint64_t PostedBattleMessages();
int IsMessageQueueIdle();
// The display task runs until *running is not 0.
void StartBattleMessageTask(std::int32_t* running);

// --- command input ---------------------------------------------------------------------
// Starts the input; the stand-in lets turns run from its first pass on (as
// after the order to act).
void StartCommandInput();
void StopCommandInput();
// 1 when the input asks the turn loop to pause for orders.
int TakeOrderRequest();
int IsOrderInputOpen();

// --- sprites, poses, effects, sound --------------------------------------------------------
void CreateBattleSprites();
void FreeBattleSprites();
void ShowAllUnitSprites();
void HideAllUnitSprites();
void RefreshUnitSprite(int k);
void HideBattleUnitSprite(int k);
void SortUnitSpriteDepth();
// Poses: 0 walk, 1 attack, 2 cast, 3 down, 4 bound, 5 paralysed, 6 facing;
// 7 asleep, 8 normal.
inline constexpr int PoseAttack = 1;
inline constexpr int PoseCast = 2;
inline constexpr int PoseAsleep = 7;
inline constexpr int PoseNormal = 8;
void SetUnitPose(int k, int pose);
void StartBattleMusic();
void PlayBattleCue(int cue, int k);
// Plays an effect on a unit and waits until it is done (at once here).
void PlayBattleEffect(int effect, int k);
void StopEffectAnimations();
void RestoreEffectSprites();
void HideEffectSprites();
// Shows a damage or recovery number on unit k; the number's task drops the
// unit's order one time in five (rand % 100 < 20) when it is done.
void ShowBattleNumber(int k, int value);

// --- remarks and advice --------------------------------------------------------------------
// Remark kinds.
inline constexpr int RemarkDefend = 1;
inline constexpr int RemarkWithdraw = 2;
inline constexpr int RemarkHitByComrade = 3;
inline constexpr int RemarkDefeatAttacker = 4;
inline constexpr int RemarkCallHelp = 5;
inline constexpr int RemarkRescued = 6;
inline constexpr int RemarkRescuer = 7;
inline constexpr int RemarkStandsInFront = 8;
inline constexpr int RemarkTurn = 9;
void PartyRemark(int kind, int speaker, int about);
// 1 when a party remark is showing.
int IsRemarkShowing();
void SetRemarkStop(int stop);
void PostAdvice(int adviser, int hint, const char* name);
void PostEncouragement(int k);
// The two opening hooks of the advice lines.
void RunAdviceOpeningHooks();
void Type249Speaks(int k);

// --- magic of units acting on their own --------------------------------------------------
// 1 when the fighter can use magic at all.
int CanUseMagicAtAll(const UnitRecord* unit);
// 1 when a spell or scroll was chosen into k's magic order.
int ChooseAutoAction(int k);
// Carries out k's magic order (useItem 0) or item order (1); returns a
// nonzero result when the turn ends with it, else 0 and the style.
int ResolveActionEffect(int k, int useItem, int* outStyle);
// An item effect resolved as a magic order of k with the two targets.
void ResolveActionEffectPlain(int k, int item, int firstTarget, int secondTarget);
void UseTurnItem(int k);

// --- meeting ---------------------------------------------------------------------------------
// The meeting menu: the stand-in chooses to fight.
void StartMeetGroup(MeetingBlock* block);

// --- story and quests of the field -------------------------------------------------------------
// The story scene before the battles of kinds 10 (which 1) and 16 (which 2).
void RunBattleStoryScene(int which);
void AddJoiningCharacter(int id);
void LeaveMemberHere(int id);
void ReturnFromOtherWorld();
int OtherWorldTripState();
inline constexpr int OnOtherWorldTrip = 4;
// The running special quest (0 none) and its battle services.
int ActiveSpecialQuest();
int IsRevivedMember(int partySlot);
void RestoreRevivedMember(int cell, UnitRecord* unit);
void CountQuestBattle();
int IsQuestMember(int partySlot);
void RecordReturnPoint();
void PollBattleOccurrences();
// The field's display state after a scene.
void ResetFieldDisplay();
