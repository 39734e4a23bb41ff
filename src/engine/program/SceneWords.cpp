#include "engine/program/SceneWords.h"

SceneBlock g_SceneBlock{};
