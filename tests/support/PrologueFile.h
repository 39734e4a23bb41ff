#pragma once
// Puts a prologue file in the slot of the game header, as a saved game has
// it, and forgets any prologue made in this run so that the file is read.

#include <string>

#include "edition/Edition.h"
#include "engine/common/AtomicFile.h"
#include "platform/Files.h"
#include "shell/GameHeader.h"
#include "world/story/Prologue.h"

inline int PlantPrologueFile(int kind, int length, const char* text) {
  ForgetNewGamePrologue();
  const std::vector<std::uint8_t> image = PrologueFileImage(kind, length, text);
  const std::string path = PrologueFilePath(g_GameHeader.slotNumber);
  if (image.empty() || path.empty() || !plat::CreateGameFolder(SaveFolder)) return 0;
  return AtomicReplaceFile(path.c_str(), image.data(), image.size());
}
