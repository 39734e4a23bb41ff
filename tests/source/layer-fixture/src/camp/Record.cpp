/*
 * Defines OpenCamp with an empty body, so calling it does nothing.
 */
#include "shell/Saves.h"

void OpenCamp() {}
