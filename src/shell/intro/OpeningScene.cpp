#include "shell/intro/OpeningScene.h"

#include "edition/Edition.h"
#include "edition/MovieRates.h"
#include "engine/common/TaskScheduler.h"
#include "engine/common/WorkingState.h"
#include "engine/display/SpriteHandle.h"
#include "engine/input/InputDevice.h"
#include "engine/input/KeyCodes.h"
#include "world/state/SceneWords.h"
#include "engine/sound/SoundSystem.h"
#include "platform/Platform.h"
#include "shell/title/MainMenu.h"

std::int16_t OpeningState = 0;
std::int16_t OpeningStartedState = 0;

namespace {

constexpr std::uint32_t kOpeningMoviePriority = 5000;
// The deluxe movie calls pass a speed in percent, the standard ones the
// movie's frames per second.
constexpr int kOpeningMovieRate = MovieRate(MovieId::Opening);


}  // namespace

void OpeningMovieTask(std::uintptr_t) {
  SpriteHandle* movie = nullptr;
  int music = -1;
  // The movie and its tune end with the task, however it ends.
  ScopeExit endMovie([&movie, &music] {
    DestroySprite(&movie);
    if (music >= 0) StopSound(music);
  });
  CreateSprite(&movie);
  SetSpriteMovie(movie, kOpeningMovieRate, OpeningMoviePath, OpeningMovieWidth, OpeningMovieHeight, 1, 0, -1);
  SetSpriteMovieOffset(movie, OpeningMovieX, OpeningMovieY);
  SetSpritePriority(movie, kOpeningMoviePriority);
  StartSound(EditionSoundId(OpeningMusic), &music);
  while (OpeningState >= 0) {
    WaitFrames(1);
    if (KeyTriggered(LeftButton) || KeyTriggered(Enter) || IsSpriteMovieEnded(movie)) OpeningState = -1;
  }
}

void OpeningTask(std::uintptr_t) {
  while (OpeningState >= 0) {
    if (OpeningState != OpeningStartedState) {
      OpeningStartedState = OpeningState;
      // Without a task for the movie there is nothing to wait for.
      if (OpeningState == OpeningStatePlaying && !StartTask(OpeningMovieTask, 0)) OpeningState = -1;
    }
    if (OpeningState >= 0) WaitFrames(1);
  }
  NextScene = SceneMainMenu;
}

void StartOpeningScene(std::int32_t* running) {
  // A headless new game (orv-run --new-game) goes straight to play.
  int code[ScenarioCodeNumbers];
  int difficulty = 0;
  OpeningState = HeadlessNewGameRequested(code, difficulty) ? -1 : OpeningStatePlaying;
  OpeningStartedState = 0;
  if (!StartTask(OpeningTask, 0, ClearRunningWord, reinterpret_cast<std::uintptr_t>(running))) {
    *running = 0;
    NextScene = SceneMainMenu;
  }
}
