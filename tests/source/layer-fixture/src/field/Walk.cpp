/*
 * Supplies an empty body for ShowView, declared in the included View.h.
 */
#include "shell/Saves.h"
#include "field/View.h"

void ShowView() {}
