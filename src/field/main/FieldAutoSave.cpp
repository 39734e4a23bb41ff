#include "field/main/FieldAutoSave.h"

#include "edition/Edition.h"
#include "shell/save/SaveGame.h"

void FieldAutoSave() {
  if constexpr (HasAutoSave) AutoSave();
}
