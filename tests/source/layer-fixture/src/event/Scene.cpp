/*
 * Supplies the body of PlayScene, which View.h declares; it is empty.
 */
#include "field/View.h"

void PlayScene() {}
