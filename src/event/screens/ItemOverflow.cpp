/*
 * Keeps asking and reopening the tidy screen until a place is free or the player refuses.
 */
#include "event/screens/ItemOverflow.h"

#include "engine/program/SceneWords.h"
#include "event/screens/ScreenCover.h"
#include "camp/dismiss/ScriptScreens.h"
#include "world/items/ItemContainers.h"

int ItemOverflow(int sceneType, int) {
  while (g_ItemContainers.partyItems.Count() > PartyItemCapacity - 1) {
    if (AskTidyBelongings() == 0) return 0;
    // Kept because the screens run in between may change CurrentScene.
    const int scene = CurrentScene;
    HideSceneScreen(sceneType);
    RunTidyScreen();
    ShowSceneScreen(sceneType);
    CurrentScene = scene;
  }
  return 1;
}
