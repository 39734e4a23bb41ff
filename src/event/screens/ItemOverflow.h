#pragma once
// Room for a gained item: while the party carries more than 98 belongings
// the player is asked to tidy them (the screen of the scene type is hidden
// meanwhile). 1 when there is room again, 0 when the player refused.
int ItemOverflow(int sceneType, int value);
