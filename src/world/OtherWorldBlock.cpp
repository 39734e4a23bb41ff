/*
 * Holds the single second-world block, value-initialised before any code fills it.
 */
#include "world/OtherWorldBlock.h"

OtherWorldBlock g_OtherWorldBlock{};
