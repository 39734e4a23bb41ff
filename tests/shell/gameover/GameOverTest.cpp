// The game-over notice (names of any length and width), its typing one
// character every 15 frames, Enter or a click ending it at once, and its
// golden frames.

#include "shell/gameover/GameOver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "support/GoldenFrame.h"
#include "world/state/SceneWords.h"
#include "world/records/WorldRecord.h"
#include "support/ToolkitTestKit.h"

using namespace toolkit;

namespace {

std::string Notice(const std::string& hero, const std::string& world) {
  char h[21] = {}, w[21] = {};
  std::memcpy(h, hero.data(), hero.size() < 20 ? hero.size() : 20);
  std::memcpy(w, world.data(), world.size() < 20 ? world.size() : 20);
  return GameOverNotice(h, sizeof h, w, sizeof w);
}

TEST(GameOver, NoticeNamesTheHeroAndTheWorldWithoutItsLastTwoCharacters) {
  const std::string tail = "\r\n\r\nオルラヴェーヌ　”";
  const struct {
    const char* hero;
    const char* world;
    const char* heroShown;
    const char* worldShown;
  } cases[] = {
      {"ア", "ガルディア大陸", "ア", "ガルディア"},
      {"アル", "大陸", "アル", ""},             // nothing left of a two-character name
      {"アルス", "陸", "アルス", ""},           // shorter than the ending word
      {"アルスランベルクの王", "ノルン王国", "アルスランベルクの王", "ノルン"},
      {"Ａbc", "Ｘ大陸z", "Ａbc", "Ｘ大"},     // a half-width character counts as one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hero);
    const std::string n = Notice(c.hero, c.world);
    EXPECT_EQ(n, std::string(c.heroShown) + "が死に、" + tail + c.worldShown + "”との\r\n\r\n接触は、絶たれました･･････。");
  }
  // A name filling its field without a terminator is read within the field.
  char full[20];
  std::memset(full, 'A', sizeof full);
  EXPECT_EQ(GameOverNotice(full, sizeof full, "", 0).rfind(std::string(20, 'A') + "が死に、", 0), 0u);
}

TEST(GameOver, TypingStepsByCharacters) {
  const std::string text = "Aア\r\nB";
  EXPECT_EQ(GameOverShownBytes(text, 0), 0u);
  EXPECT_EQ(GameOverShownBytes(text, 1), 1u);
  EXPECT_EQ(GameOverShownBytes(text, 2), 3u);  // never half of "ア"
  EXPECT_EQ(GameOverShownBytes(text, 3), 4u);
  EXPECT_EQ(GameOverShownBytes(text, 99), text.size());
}

struct GameOverRun {
  GameOverRun() : display({GameOverPictureCell}) {
    std::strcpy(g_World.name, "ガルディア大陸");
    NextScene = SceneNone;
    StartGameOverScene();
  }
  ~GameOverRun() {
    KillAllTasks();
    g_World.name[0] = '\0';
  }
  ToolkitDisplay display;
  ToolkitFrames frames;
};

TEST(GameOver, EnterOrAClickEndsTheSceneAtOnce) {
  for (int key : {VkEnter, VkLeftButton}) {
    GameOverRun run;
    run.frames.Frames(20);
    EXPECT_EQ(NextScene, SceneNone);
    run.frames.Tap(key);
    run.frames.Frames(1);
    EXPECT_EQ(NextScene, SceneMainMenu);
  }
}

TEST(GameOverGolden, NoticeHalfTypedAndWhole) {
  const std::string edition = IsDeluxe ? "deluxe" : "standard";
  GameOverRun run;
  run.frames.Frames(15 * 6);
  ExpectGolden("tests/shell/gameover/golden", edition + "-typing", run.display.RenderRgb());
  run.frames.Frames(15 * 40);
  ExpectGolden("tests/shell/gameover/golden", edition + "-whole", run.display.RenderRgb());
  EXPECT_EQ(NextScene, SceneNone);
}

}  // namespace
