#pragma once
// Hiding the screen a quest page is shown over while a full screen (the
// tidy screen, the dismissal screen) opens, and showing it again. Scene
// types: 1-4, 11 and 106 the battle field of a map scene; 5-10, 12-17, 19
// and 20 a facility's screen; 21 the field view.

inline constexpr int SceneTypeBattleField = 1;
inline constexpr int SceneTypeTavern = 7;
inline constexpr int SceneTypeItemUse = 106;
inline constexpr int SceneTypeOverField = 21;

void HideSceneScreen(int sceneType);
void ShowSceneScreen(int sceneType);
