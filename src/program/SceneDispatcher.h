#pragma once
// Once a frame: turns the scene request word into the start of the tasks that
// make up a scene, then runs one pass of all tasks.

#include <cstdint>

void SceneDispatcher();

// The running words the dispatcher hands to the scene starters (the scene's
// completion clears its word). Nothing else reads them.
extern std::int32_t g_OpeningRunning;
extern std::int32_t g_EndingRunning;
extern std::int32_t g_MainMenuRunning;
