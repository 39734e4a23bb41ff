#pragma once
// The text of the title screen's caption line, as the player reads it.

#include <string>

#include "engine/display/SpriteHandle.h"
#include "engine/display/SpriteNode.h"
#include "shell/title/TitleMenu.h"

namespace titletest {

inline std::string CaptionText() {
  SpriteNode* node = SpriteNodeOf(g_TitleSprites.caption);
  return node != nullptr ? node->text.bytes : std::string();
}

}  // namespace titletest
