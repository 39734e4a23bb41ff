// Stand-ins for the world model's parts not built yet: "nothing there".

#include "hooks/WorldHooks.h"

