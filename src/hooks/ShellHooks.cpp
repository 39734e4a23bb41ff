// Stand-ins for the title, scenarios, saves and records.

#include "hooks/ShellHooks.h"
