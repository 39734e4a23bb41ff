/*
 * Holds the zero-initialised scene block whose first word RunProgram sets at start.
 */
#include "engine/SceneWords.h"

SceneBlock g_SceneBlock{};
