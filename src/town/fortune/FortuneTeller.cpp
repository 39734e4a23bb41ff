#include "town/fortune/FortuneTeller.h"

#include <string>

#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "event/runtime/EventTriggers.h"
#include "event/screens/ScriptScreens.h"
#include "event/script/ScriptValues.h"
#include "town/fortune/FortuneRules.h"
#include "town/frame/FacilityWindows.h"
#include "town/inn/InnRules.h"
#include "ui/caption/Labels.h"
#include "ui/menu/MenuWaits.h"
#include "world/lists/ItemLists.h"

namespace {
constexpr int kTellerCell = 3087;
// The standard edition's question also ends on a cancel in mouse mode.
constexpr int kAskAllowsCancel = IsStandard ? 1 : 0;
}  // namespace

void FortuneTellerService() {
  const std::int64_t fee = CharmFee();
  PortraitMessage(kTellerCell, FortuneOffer(fee).c_str(), 0);
  const int answer = AskTwoOptions(0, kAskAllowsCancel);
  // The answer's key is not read again by the inn's menu.
  WaitFrames(1);
  if (answer != 1) {
    ClosePortraitMessage();
    return;
  }
  if (PostActionTrigger(ActionFortuneTold)) {
    g_InnVisit.fortune = 1;
    ClosePortraitMessage();
    return;
  }
  ChangePartyGold(-fee);
  const Fortune f = ComposeFortune();
  PortraitMessage(kTellerCell, f.text.c_str(), 1);
  WaitForKey(0, 0, 0, nullptr);
  MemberSaysLine(f.reaction.c_str());
  ClosePortraitMessage();
}
