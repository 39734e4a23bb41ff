#pragma once
// The field's automatic save after anything that changed the world; the
// standard edition has none.

void FieldAutoSave();
