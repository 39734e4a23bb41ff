/*
 * Runs a small state loop: the answer declines, joins at once while the party has a free slot, or
 * opens the dismissal screen, whose cancelling leads back to the question. The scene behind is
 * hidden during the dismissal and shown again after it.
 */
#include "event/screens/RecruitPrompt.h"

#include "engine/common/TaskScheduler.h"
#include "engine/program/SceneWords.h"
#include "event/screens/ProfilePanel.h"
#include "event/screens/ScreenCover.h"
#include "event/screens/ScriptScreens.h"
#include "event/script/SceneRequest.h"
#include "camp/dismiss/ScriptScreens.h"
#include "ui/caption/CaptionWindow.h"
#include "world/state/Party.h"

namespace {

constexpr const char* RecruitQuestion = "仲間に加えますか？";

enum PromptState { Ask = 0, MakeRoom = 1, Joins = 2, Declined = 3 };

}  // namespace

int RecruitPrompt(int sceneType, int mapScene, int low, const ScriptMessageBlock* block, int* out1, int* out2) {
  const int scene = CurrentScene;
  int state = Ask;
  while (state != Joins && state != Declined) {
    if (state == Ask) {
      CaptionWindow(RecruitQuestion, low != 0 ? CaptionStyleLow : 0, CaptionTextX);
      const int answer = AskTwoOptions(low, 0);
      CloseCaptionWindow();
      state = answer != 1 ? Declined : PartyCount() < PartySlotCount ? Joins : MakeRoom;
      continue;
    }
    // The block lives in this stack frame while the dismissal screen uses it, so the loop below
    // must not leave before Running is 0.
    DismissBlock dismiss{1, 0, {-1, -1}};
    StartDismissCompanion(&dismiss);
    HideSceneScreen(sceneType);
    if (mapScene == 0) HideProfilePanel();
    CloseScriptMessage();
    while (dismiss.Running != 0) WaitFrames(1);
    ShowSceneScreen(sceneType);
    // HideSceneScreen may have set CurrentScene to SceneCovered, and ShowSceneScreen does not put
    // it back.
    CurrentScene = scene;
    if (dismiss.Result == 0) {
      ReshowScriptMessage();
      if (mapScene == 0 && block != nullptr) ShowProfilePanel(&block->Unit, block->PanelFlag, 0);
      state = Ask;
      continue;
    }
    if (out1 != nullptr && out2 != nullptr) {
      *out1 = dismiss.Words[0];
      *out2 = dismiss.Words[1];
    }
    state = Joins;
  }
  CurrentScene = scene;
  return state == Joins ? 1 : 0;
}
