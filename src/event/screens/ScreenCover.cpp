/*
 * Sorts a scene type into battle field, field view or facility and calls the matching hide or show
 * steps. Hiding either of the first two also sets CurrentScene to SceneCovered; showing does not
 * restore it, so a caller that needs the old value saves it beforehand.
 */
#include "event/screens/ScreenCover.h"

#include "world/state/SceneWords.h"
#include "battle/scenes/MapScenes.h"
#include "ui/hud/FieldHud.h"
#include "field/view/FieldView.h"
#include "town/frame/FacilityCover.h"

namespace {

bool IsMapSceneType(int type) { return (type >= 1 && type <= 4) || type == 11 || type == SceneTypeItemUse; }

}  // namespace

void HideSceneScreen(int sceneType) {
  if (IsMapSceneType(sceneType)) {
    CurrentScene = SceneCovered;
    SetHudModeB4();
    SetHudModeA1();
    RequestHideField();
  } else if (sceneType == SceneTypeOverField) {
    CurrentScene = SceneCovered;
    SetHudModeB4();
    HideFieldView();
  } else {
    HideFacilityScreen(sceneType);
  }
}

void ShowSceneScreen(int sceneType) {
  if (IsMapSceneType(sceneType)) {
    SetHudModeB3();
    SetHudModeA2();
    RequestShowField();
  } else if (sceneType == SceneTypeOverField) {
    SetHudModeB3();
    ShowFieldView();
  } else {
    ShowFacilityScreen(sceneType);
  }
}
