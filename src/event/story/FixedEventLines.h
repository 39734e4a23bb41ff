#pragma once
// The lines of the fixed story scenes: the castle gate, the ferry, the
// sealed stone, the riddle statue, the trapped chest, the far lord and the
// dialogue before the final battle.

#include "event/story/StoryLines.h"

inline constexpr const char* GateEmptyLine = "城門には、誰もいない。";
inline constexpr const char* GuardSeeksHeroLine = "王様が勇者を捜しておられる。";
inline constexpr const char* GuardQueenOrderLine = "お妃様のご命令で通せません。";
inline constexpr const char* GuardNoAudienceLine = "王様は今、誰にもお会いしません。";
inline constexpr const char* GuardKingOrderLine = "王様のご命令で通すわけにいかん。";

StoryLines FerryHornLines();      // before the boat comes
StoryLines FerryBoatLines();      // the first is skipped once the ferry was seen
StoryLines GrailWorksLines();
StoryLines GrailFailsLines();
StoryLines StoneFirstLines();
inline constexpr const char* StoneLaterLine =
    "そこには、相変らず『二つの光明そそがれし、清浄なる盃を我におさめん。』という文句を刻んだ巨石があるだけだった。";
StoryLines BellLines();
StoryLines StatueStoneLines();
StoryLines StatueFirstGreeting();
StoryLines StatueLaterGreeting(int which);  // 0-2
inline constexpr const char* RiddleFirstQuestion = "%sの次は%s。その次は%s。\r\nそれでは、%sの次は%sか？";
inline constexpr const char* RiddleQuestion = "それでは、%sの次は%sか？";
inline constexpr const char* RiddlePassedLine = "賢き者よ。通るがよい。";
inline constexpr const char* RiddleFailedLine = "愚か者よ。立ち去れい！";
inline constexpr const char* TrappedChestLine =
    "宝箱を開けようとした瞬間、宝箱の中から、怪しげな煙が漏れ出し、辺りを包み込んだ。";
StoryLines FarLordLines();

// The final dialogue: by the adversary's template (214-227 in order), the
// child's accusation by situation t (1-11), the reply by situation u (1-13)
// in two variants.
const char* FinalOpening(int index);
const char* FinalClosing(int index);
StoryLines ChildAccusation(int t);
const char* AdversaryReply(int u, int variant);
