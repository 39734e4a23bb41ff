/*
 * Runs the game over scene as one task: it shows the picture, types the notice with music playing,
 * and goes to the main menu when Enter or the left button is pressed. GameOverNotice builds the
 * whole text beforehand from the hero's and the world's names; the loop then only asks
 * GameOverShownBytes how many bytes to show.
 */
#include "shell/gameover/GameOver.h"

#include <cstring>
#include <string_view>

#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "engine/input/InputDevice.h"
#include "engine/input/KeyCodes.h"
#include "world/state/SceneWords.h"
#include "engine/sound/SoundSystem.h"
#include "engine/text/FontTable.h"
#include "ui/common/Cp932Text.h"
#include "world/records/CharaRecord.h"
#include "world/records/WorldRecord.h"
#include "world/tables/CharaTable.h"

namespace {

constexpr const char* kNotice = "●が死に、\r\n\r\nオルラヴェーヌ　”■”との\r\n\r\n接触は、絶たれました･･････。";
constexpr std::uint32_t kGameOverPriority = 1000;
constexpr int kGameOverTextX = 336, kGameOverTextY = 592;
constexpr std::size_t kWorldNameBuffer = 32;
constexpr int kWorldNameDroppedChars = 2;

// The text of a field up to its terminator, cut to whole characters.
std::string WholeChars(const char* field, std::size_t size) {
  const std::string_view text = FieldText(field, size);
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t n = Cp932CharLength(text, end);
    // A two-byte character cut by the end of the field is dropped whole, so no lone lead byte gets
    // into the notice.
    if (end + n > text.size()) break;
    end += n;
  }
  return std::string(text.substr(0, end));
}

}  // namespace

std::string GameOverNotice(const char* heroName, std::size_t heroSize, const char* worldName, std::size_t worldSize) {
  std::string notice = kNotice;
  // The world's name without its last two characters (its ending word).
  std::string world = WholeChars(worldName, worldSize < kWorldNameBuffer ? worldSize : kWorldNameBuffer - 1);
  // The last character is found by walking from the start, since in code page 932 a byte at the
  // end does not tell by itself whether it is half of a character. A name of one or two characters
  // becomes empty.
  for (int k = 0; k < kWorldNameDroppedChars && !world.empty(); ++k) {
    std::size_t last = 0, at = 0;
    while (at < world.size()) {
      last = at;
      at += Cp932CharLength(world, at);
    }
    world.resize(last);
  }
  ReplaceMarker(notice, "●", WholeChars(heroName, heroSize));
  ReplaceMarker(notice, "■", world);
  return notice;
}

// CR and LF take a step each, unlike in the epilogues, so the typing pauses for four steps at each
// blank line.
std::size_t GameOverShownBytes(const std::string& notice, int steps) {
  std::size_t at = 0;
  for (int k = 0; k < steps && at < notice.size(); ++k) {
    at += Cp932CharLength(notice, at);
    if (at > notice.size()) at = notice.size();
  }
  return at;
}

int ConfirmKeyPressed() { return KeyTriggered(Enter) || KeyTriggered(LeftButton) ? 1 : 0; }

void StartGameOverScene() { StartTask(GameOverTask, 0); }

void GameOverTask(std::uintptr_t) {
  SpriteHandle* picture = nullptr;
  SpriteHandle* text = nullptr;
  CreateSprite(&picture);
  PlaceSprite(picture, EditionCell(GameOverPictureCell), 0, 0, kGameOverPriority);
  const UnitRecord* hero = GetCharaUnit(0);
  const std::string notice = hero != nullptr ? GameOverNotice(hero->name, sizeof hero->name, g_World.name,
                                                              sizeof g_World.name)
                                             : GameOverNotice("", 0, g_World.name, sizeof g_World.name);
  CreateSprite(&text);
  SetSpritePriority(text, kGameOverPriority);
  SetSpriteTextAt(text, FontWhite, "", 0, kGameOverTextX, kGameOverTextY);
  // Comes before StartSound, or it would silence the new music as well.
  StopAllSounds();
  int music = -1;
  StartSound(EditionSoundId(GameOverMusic), &music);
  int steps = 0;
  for (int frame = 1; !ConfirmKeyPressed(); ++frame) {
    // Counting starts at 1, so the first character appears on frame GameOverTypingFrames, not at
    // once; a key press leaves the loop even with the notice half typed.
    if (frame % GameOverTypingFrames == 0 && GameOverShownBytes(notice, steps) < notice.size()) {
      ++steps;
      SetSpriteTextAt(text, FontWhite, notice.data(), static_cast<int>(GameOverShownBytes(notice, steps)), kGameOverTextX,
                      kGameOverTextY);
    }
    WaitFrames(1);
  }
  if (music >= 0) StopSound(music);
  DestroySprite(&text);
  DestroySprite(&picture);
  NextScene = SceneMainMenu;
}
