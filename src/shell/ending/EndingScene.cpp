/*
 * Plays the ending as a chain of states held in EndingState. EndingTask watches that word and
 * starts the tasks of each new state once; the task carrying the state then writes the next one.
 * The way leads from the opening movie through the scrolling text and the epilogues to the save
 * question, then either through confirmation and saving or directly to the closing movie. A
 * negative state ends the scene and returns to the main menu. Since tasks share the word, each one
 * checks it again after waiting, before it writes to it.
 */
#include "shell/ending/EndingScene.h"

#include <string_view>
#include <vector>

#include "edition/Edition.h"
#include "edition/MovieRates.h"
#include "engine/common/FrameClock.h"
#include "engine/common/TaskScheduler.h"
#include "engine/common/WorkingState.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "engine/input/InputDevice.h"
#include "engine/input/KeyCodes.h"
#include "world/state/SceneWords.h"
#include "engine/sound/SoundSystem.h"
#include "engine/text/FontTable.h"
#include "world/records/GameHeader.h"
#include "platform/Platform.h"
#include "shell/ScrollBacking.h"
#include "shell/ending/EndingQuestion.h"
#include "shell/ending/Epilogue.h"
#include "shell/ending/StaffRoll.h"
#include "shell/intro/NewGameIntro.h"
#include "shell/save/SaveGame.h"
#include "shell/save/ScenarioSlots.h"
#include "ui/common/Cp932Text.h"
#include "world/story/Ending.h"

std::int16_t EndingState = 0;
std::int16_t EndingStartedState = 0;

namespace {

constexpr std::uint32_t kEndingMoviePriority = 5000;
constexpr std::uint32_t kWordsPriority = 5000;
constexpr std::uint32_t kScrollPriority = 5999;
constexpr int kBlinkFont = 10;
constexpr int kEndingQuestionY = 448;
constexpr int kConfirmX = 352, kConfirmY1 = 448, kConfirmY2 = 464;
constexpr int kSavingX = 424, kSavingY = 448;
constexpr int kFadeFrames = 3;
constexpr int kFadeLowest = 50;
constexpr int kFailureWaitMs = 5000;
// A scroll moves 0.2 pixel a frame: positions are kept in fifths.
constexpr int kScrollSteps = 5;
// While a text scrolls, the picture area is backed just in front of it.
constexpr std::uint32_t kScrollBackingPriority = kScrollPriority - 1;
static_assert(EndingRollBandBottom == ScrollBackingBottom);

// The sound id of the piece now playing, -1 for none.
int g_endingMusicId = -1;
// Bumped by RestoreMusicVolume: a fade that sees it change stops.
int g_volumeGeneration = 0;


// A sprite removed when the task that owns it ends or is ended.
struct OwnedSprite {
  SpriteHandle* sprite = nullptr;
  OwnedSprite() { CreateSprite(&sprite); }
  ~OwnedSprite() { DestroySprite(&sprite); }
  // Copying is ruled out because two owners would destroy the same sprite.
  OwnedSprite(const OwnedSprite&) = delete;
  OwnedSprite& operator=(const OwnedSprite&) = delete;
  void Text(int font, std::string_view text, int x, int y, std::uint32_t priority) {
    SetSpritePriority(sprite, priority);
    SetSpriteTextAt(sprite, font, text.data(), static_cast<int>(text.size()), x, y);
  }
};

// Counts each byte as 8 pixels wide, so half the text is 4 pixels a byte: a text of 20 bytes
// starts 80 pixels left of the middle.
int Centred(std::string_view text) { return plat::ScreenWidth / 2 - 4 * static_cast<int>(text.size()); }

void PlayMusic(int piece) {
  // The old piece is stopped before its id is overwritten, since nothing else here remembers it.
  if (g_endingMusicId >= 0) StopSound(g_endingMusicId);
  g_endingMusicId = -1;
  StartSound(EditionSoundId(piece), &g_endingMusicId);
}

void StopEndingMusic() {
  if (g_endingMusicId >= 0) StopSound(g_endingMusicId);
  g_endingMusicId = -1;
}

void StartFade() { StartTask(FadeMusicToHalf, 0); }

// Waits ms by the millisecond clock, or until the state is no longer `state`.
void WaitEndingMillis(int ms, int state) {
  // The unsigned difference stays right when the millisecond clock wraps round between start and
  // now.
  const std::uint32_t start = MilliClock();
  while (EndingState == state && MilliClock() - start < static_cast<std::uint32_t>(ms)) WaitFrames(1);
}

// Moves a text up from y 704 by 0.2 pixel a frame while the state is
// `state`, until it is above the band's bottom by its line count; 1 when
// it got there.
int Scroll(OwnedSprite& s, int x, int lines, int state) {
  OwnedSprite backing;
  PlaceScrollBacking(backing.sprite, kScrollBackingPriority);
  // Counting whole fifths avoids rounding drift. From y 704 the count starts at 3520; one frame
  // later 3519 / 5 gives 703, and the text then moves one pixel every five frames.
  int fifths = kScrollSteps * EndingRollStartY;
  // The text has to rise by its full height past the band's bottom, so more lines mean a smaller
  // end value, which may be negative for a long text.
  const int end = EndingRollBandBottom - EndingLineHeight * lines;
  while (EndingState == state) {
    if (fifths / kScrollSteps < end) return 1;
    WaitFrames(1);
    --fifths;
    SetSpriteTextOffset(s.sprite, x, fifths / kScrollSteps);
  }
  // 0 tells the caller that the state changed during the scroll; it must then leave EndingState
  // alone.
  return 0;
}

// Lives through all states, not just the one that starts it, and drops its pieces when the state
// turns negative.
void EndingLetterboxTask(std::uintptr_t) {
  OwnedSprite pieces[3];
  for (int i = 0; i < 3; ++i)
    PlaceSprite(pieces[i].sprite, EditionCell(EndingLetterboxCells[i]), LetterboxPos[i][0], LetterboxPos[i][1],
                LetterboxPriority[i]);
  while (EndingState >= 0) WaitFrames(1);
}

void PlayMovie(OwnedSprite& movie, const char* path) {
  SetSpriteMovie(movie.sprite, MovieRate(MovieId::Epilogue), path, 0, 0, 1, 0, -1);
  SetSpriteMovieOffset(movie.sprite, EndingMovieX, EndingMovieY);
  SetSpritePriority(movie.sprite, kEndingMoviePriority);
}

// A movie that cannot be opened counts as ended at once (the display marks
// it ended when it first tries to draw it).
void EndingOpeningMovieTask(std::uintptr_t) {
  OwnedSprite movie;
  PlayMovie(movie, EndingOpeningMoviePath);
  while (EndingState == EndingOpeningMovie) {
    WaitFrames(1);
    // The state is tested again because another task may have changed it during the wait; without
    // this a finished scene could be set back to the scrolling text.
    if (EndingState == EndingOpeningMovie && IsSpriteMovieEnded(movie.sprite)) EndingState = EndingScrollingText;
  }
  // Its last picture stays until the closing movie.
  while (EndingState >= 0 && EndingState != EndingClosingMovie) WaitFrames(1);
}

void EndingTextTask(std::uintptr_t) {
  const std::string text = EndingScreenText();
  const int lines = CountCrLfAligned(text);
  OwnedSprite s;
  s.Text(FontWhite, text, EndingTextX, EndingRollStartY, kScrollPriority);
  if (!Scroll(s, EndingTextX, lines, EndingScrollingText)) return;
  // The fade runs as its own task, so this one can move the state on at once.
  StartFade();
  EndingState = EndingEpilogues;
}

// Shows the closing words, scrolls the staff roll and then asks whether to save, all within one
// state. Each wait can end because the state changed, so each is followed by a check that leaves
// without writing the state.
void StaffRollTask(std::uintptr_t) {
  constexpr int state = EndingSaveQuestion;
  WaitEndingMillis(EndingWaitMs, state);
  if (EndingState != state) return;
  {
    // The inner block removes this sprite before the question is shown, which uses the same y
    // position.
    OwnedSprite s;
    const std::string_view words = EndingPeaceWords;
    s.Text(FontWhite, words, Centred(words), kEndingQuestionY, kWordsPriority);
    WaitEndingMillis(EndingWaitMs, state);
    if (EndingState != state) return;
    // Without a readable roll the words simply give way to the question.
    std::vector<std::uint8_t> bytes;
    std::string roll;
    if (AllocStaffRoll(bytes) > 0 && ReadStaffRoll(bytes, roll)) {
      bytes.clear();
      const int x = StaffRollX(roll);
      // The same sprite is reused, so the roll takes the place of the words.
      s.Text(FontWhite, roll, x, EndingRollStartY, kScrollPriority);
      if (!Scroll(s, x, CountCrLfAligned(roll), state)) return;
    }
  }
  OwnedSprite q;
  const std::string_view question = EndingSaveQuestionText;
  q.Text(FontWhite, question, Centred(question), kEndingQuestionY, kWordsPriority);
  // QuestionNone matches neither branch: the state has already moved on and is kept as it is.
  const int answer = AskEndingQuestion(state);
  if (answer == QuestionYes) {
    EndingState = EndingConfirmation;
  } else if (answer == QuestionNo) {
    StartFade();
    EndingState = EndingClosingMovie;
  }
}

// The second question before the save. Yes leads to saving; no skips it and goes to the closing
// movie, just as no to the first question does.
void ConfirmationTask(std::uintptr_t) {
  OwnedSprite line1, line2;
  line1.Text(FontWhite, EndingConfirmLine1, kConfirmX, kConfirmY1, kWordsPriority);
  line2.Text(FontWhite, EndingConfirmLine2, kConfirmX, kConfirmY2, kWordsPriority);
  const int answer = AskEndingQuestion(EndingConfirmation);
  if (answer == QuestionYes) {
    EndingState = EndingSaving;
  } else if (answer == QuestionNo) {
    StartFade();
    EndingState = EndingClosingMovie;
  }
}

// Blinks the saving text for EndingWaitMs before the save itself is made, so the message is seen
// however quick the writing is. A failed save only adds a message; the closing movie follows in
// both cases.
void SavingTask(std::uintptr_t) {
  constexpr int state = EndingSaving;
  const std::string_view text = EndingSavingText;
  {
    OwnedSprite s;
    const std::uint32_t start = MilliClock();
    for (int frame = 0; EndingState == state && MilliClock() - start < static_cast<std::uint32_t>(EndingWaitMs);
         ++frame) {
      // The text is set again only when the font changes: even periods of EndingBlinkFrames are
      // white, odd ones use the blink font.
      if (frame % EndingBlinkFrames == 0)
        s.Text((frame / EndingBlinkFrames) % 2 == 0 ? FontWhite : kBlinkFont, text, kSavingX, kSavingY, kWordsPriority);
      WaitFrames(1);
    }
  }
  if (EndingState != state) return;
  if (!SaveClearedScenario()) {
    // Told before the closing movie; the player's confirm or a while ends it.
    OwnedSprite s;
    const std::string_view failed = SaveFailedText;
    s.Text(FontWhite, failed, Centred(failed), kEndingQuestionY, kWordsPriority);
    const std::uint32_t start = MilliClock();
    // One frame passes before the keys are read, so a key triggered in the frame the message
    // appears does not dismiss it.
    WaitFrames(1);
    while (EndingState == state && MilliClock() - start < static_cast<std::uint32_t>(kFailureWaitMs) &&
           !KeyTriggered(Enter) && !KeyTriggered(LeftButton))
      WaitFrames(1);
    if (EndingState != state) return;
  }
  StartFade();
  EndingState = EndingClosingMovie;
}

void ClosingMovieTask(std::uintptr_t) {
  OwnedSprite movie;
  PlayMovie(movie, EndingClosingMoviePath);
  while (EndingState == EndingClosingMovie) {
    WaitFrames(1);
    if (EndingState == EndingClosingMovie &&
        (KeyTriggered(LeftButton) || KeyTriggered(Enter) || IsSpriteMovieEnded(movie.sprite)))
      EndingState = -1;
  }
}

// Starts a state's tasks; a state whose carrying task cannot start ends the
// scene rather than waiting for ever.
void StartEndingStateTasks(int state) {
  // Used for the task that moves its state on. The letterbox is started without it, because the
  // scene can go on without the bars.
  auto carried = [](TaskBody body) {
    if (!StartTask(body, 0)) EndingState = -1;
  };
  switch (state) {
    case EndingOpeningMovie:
      PlayMusic(EndingMusicText);
      StartTask(EndingLetterboxTask, 0);
      carried(EndingOpeningMovieTask);
      break;
    case EndingScrollingText:
      carried(EndingTextTask);
      break;
    case EndingEpilogues:
      // The story states are settled before EpilogueTask is started, so the epilogues find them
      // settled.
      SettleStoryStates();
      // Cancels a fade begun by the previous state and brings back full volume before the new
      // piece starts.
      RestoreMusicVolume(0);
      PlayMusic(EndingMusicEpilogues);
      carried(EpilogueTask);
      break;
    case EndingSaveQuestion:
      RestoreMusicVolume(0);
      PlayMusic(EndingMusicRoll);
      carried(StaffRollTask);
      break;
    case EndingConfirmation:
      carried(ConfirmationTask);
      break;
    case EndingSaving:
      carried(SavingTask);
      break;
    case EndingClosingMovie:
      // No volume is restored here, so a fade started on leaving the previous state goes on under
      // the closing music.
      PlayMusic(EndingMusicClosing);
      carried(ClosingMovieTask);
      break;
    default:
      EndingState = -1;
      break;
  }
}

}  // namespace

std::string EndingScreenText() {
  EndingText text;
  if (!AllocEndingText(&text, -1)) return {};
  const int bytes = ComposeEpilogue(text.text, static_cast<std::size_t>(text.size));
  // The text is copied out before the buffer is freed, and a byte count of zero or less gives an
  // empty string.
  std::string composed(text.text, static_cast<std::size_t>(bytes > 0 ? bytes : 0));
  FreeEndingText(&text);
  return PrologueScreenText(composed);
}

// Returns 1 only when the slot, the system file and the clear flags were all written, and 0 for a
// slot that is not a summary slot.
int SaveClearedScenario() {
  const int slot = g_GameHeader.slotNumber;
  if (!IsSummarySlot(slot)) return 0;
  // The cleared mark is saved with the slot, in the same set.
  const ScenarioSlot before = g_ScenarioSlots[slot];
  g_ScenarioSlots[slot].cleared = 1;
  if (!SaveGame(slot, 0)) {
    // The mark was set in memory before saving, so a failed save has to put the old entry back;
    // otherwise the slot would count as cleared without being saved so.
    g_ScenarioSlots[slot] = before;
    return 0;
  }
  // Both files are tried even if the first fails. A failure here returns 0, but the slot stays
  // marked, as its save has already succeeded.
  const int system = WriteSystemFile();
  const int flags = WriteClearFlags();
  return system && flags ? 1 : 0;
}

void FadeMusicToHalf(std::uintptr_t) {
  // Taking a new generation also stops a fade already running, so two fades never set the volume
  // in turn.
  const int generation = ++g_volumeGeneration;
  SetMusicVolume(100);
  // Fifty steps from 99 down to 50, three frames each, take 150 frames.
  for (int volume = 99; volume >= kFadeLowest; --volume) {
    WaitFrames(kFadeFrames);
    if (generation != g_volumeGeneration) return;
    SetMusicVolume(volume);
  }
}

void RestoreMusicVolume(std::uintptr_t) {
  ++g_volumeGeneration;
  SetMusicVolume(100);
}

void EndingTask(std::uintptr_t) {
  // The ending's tune stops and the volume comes back, however its task ends.
  ScopeExit stopMusic([] {
    RestoreMusicVolume(0);
    StopEndingMusic();
  });
  while (EndingState >= 0) {
    if (EndingState != EndingStartedState) {
      // The state is copied because starting its tasks may change EndingState. Recording the copy
      // lets the next pass see such a change as a new state.
      const int state = EndingState;
      StartEndingStateTasks(state);
      EndingStartedState = static_cast<std::int16_t>(state);
    }
    WaitFrames(1);
  }
  NextScene = SceneMainMenu;
}

void StartEndingScene(std::int32_t* running) {
  EndingState = EndingOpeningMovie;
  // 0 has to differ from the opening state, or the first pass would start nothing.
  EndingStartedState = 0;
  EpilogueSide = 0;
  StopAllSounds();
  // After all sounds are stopped the old id is stale; resetting it keeps PlayMusic from stopping a
  // sound by that number.
  g_endingMusicId = -1;
  // If the task cannot start, no loop would ever lead out of the scene, so the running word is
  // cleared and the main menu chosen here.
  if (!StartTask(EndingTask, 0, ClearRunningWord, reinterpret_cast<std::uintptr_t>(running))) {
    *running = 0;
    NextScene = SceneMainMenu;
  }
}
