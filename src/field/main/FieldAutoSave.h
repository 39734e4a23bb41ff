#pragma once
// The field's automatic save after anything that changed the world; the
// standard edition has none.

#include "edition/Edition.h"
#include "shell/save/SaveGame.h"

inline void FieldAutoSave() {
#if defined(ORV_EDITION_DELUXE)
  AutoSave();
#endif
}
