#include "shell/Saves.h"
