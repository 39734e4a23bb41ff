/*
 * Shows the epilogue pages one after another with three tasks that talk through the four globals
 * below. EpilogueTask walks the entry list and starts EpilogueMovieTask for an entry; once the
 * movie has slid in, the step EpilogueStepText makes it start EpilogueTextTask. That one waits for
 * EpilogueStepMovieEnded, types the sentence and hands back EpilogueStepNext. The waiting loops
 * also test EndingState, so a change of it ends the tasks, and destructors free their sprites.
 */
#include "shell/ending/Epilogue.h"

#include <cstdio>
#include <string>
#include <vector>

#include "edition/Edition.h"
#include "edition/MovieRates.h"
#include "engine/common/FrameClock.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/SpriteHandle.h"
#include "engine/text/FontTable.h"
#include "shell/ending/EndingScene.h"
#include "ui/common/Cp932Text.h"

std::int16_t EpilogueEntry = 0;
std::int8_t EpilogueStep = 0;
// Flipped when a movie reaches its stop position, so that the pages alternate sides; EpilogueTask
// does not reset it.
std::int8_t EpilogueSide = 0;
std::uint8_t EpilogueTextDone = 0;

namespace {

constexpr int kRightStartX = 1224, kRightStopX = 176;
constexpr int kLeftStartX = -200, kLeftStopX = 648;
constexpr int kMaxMovieNumber = 999;
constexpr std::uint32_t kEpiloguePriority = 5000;
constexpr int kNameX = 440, kEpilogueNameY = 512, kKindY = 528, kAgeY = 544;
constexpr int kSentenceX = 408, kSentenceY = 576;

void PutText(SpriteHandle*& sprite, const std::string& text, int count, int x, int y) {
  if (sprite == nullptr) CreateSprite(&sprite);
  SetSpritePriority(sprite, kEpiloguePriority);
  SetSpriteTextAt(sprite, FontWhite, text.data(), count, x, y);
}

struct Sprites {
  SpriteHandle* s[4] = {};
  ~Sprites() {
    for (SpriteHandle*& h : s) DestroySprite(&h);
  }
};

void WaitMillis(int ms) {
  const std::uint32_t start = MilliClock();
  while (EndingState == EndingEpilogues && MilliClock() - start < static_cast<std::uint32_t>(ms)) WaitFrames(1);
}

}  // namespace

// Recounts from the start on each call, so no position is kept between steps. For a two-byte
// character, a CR LF and a single-byte character, step 1 gives 4 bytes and step 2 gives 5.
std::size_t EpilogueShownBytes(const std::string& text, int steps) {
  std::size_t at = 0;
  for (int k = 0; k < steps && at < text.size(); ++k) {
    at += Cp932CharLength(text, at);
    while (at < text.size() && (text[at] == '\r' || text[at] == '\n')) ++at;
  }
  return at;
}

void EpilogueMovieTask(std::uintptr_t) {
  EpilogueTextDone = 0;
  const int entry = EpilogueEntry;
  const int number = EpilogueMovieNumber(entry);
  SpriteHandle* movie = nullptr;
  // Holds a reference to the pointer, so it frees the sprite created after it, on the early
  // returns as well as at the end.
  struct Owned {
    SpriteHandle*& h;
    ~Owned() { DestroySprite(&h); }
  } owned{movie};
  CreateSprite(&movie);
  // A number no file can have plays nothing: the movie counts as ended.
  const bool playable = number >= 0 && number <= kMaxMovieNumber;
  if (playable) {
    char path[64];
    std::snprintf(path, sizeof path, EpilogueMovieFormat, number);
    SetSpriteMovie(movie, MovieRate(MovieId::Epilogue), path, 0, 0, 0, 0, EpilogueIsDeath(entry) ? 0 : 1);
    SetSpritePriority(movie, kEpiloguePriority);
  }
  const bool fromRight = EpilogueSide == 0;
  int x = fromRight ? kRightStartX : kLeftStartX;
  SetSpriteMovieOffset(movie, x, EpilogueMovieY);
  for (;;) {
    if (EndingState != EndingEpilogues) return;
    x += fromRight ? -EpilogueSlideStep : EpilogueSlideStep;
    // From the right, 52 moves reach 184 and the next, 164, would overshoot 176; the loop leaves
    // before showing it and the exact stop position is set below.
    if (fromRight ? x <= kRightStopX : x >= kLeftStopX) break;
    SetSpriteMovieOffset(movie, x, EpilogueMovieY);
    WaitFrames(1);
  }
  x = fromRight ? kRightStopX : kLeftStopX;
  SetSpriteMovieOffset(movie, x, EpilogueMovieY);
  EpilogueSide = fromRight ? 1 : 0;
  EpilogueStep = EpilogueStepText;
  if (playable) PlaySpriteMovie(movie, 0);
  // This frame lets EpilogueTask see EpilogueStepText. Without it an unplayable movie would put
  // EpilogueStepMovieEnded over it at once and the text would not be started.
  WaitFrames(1);
  while (EndingState == EndingEpilogues && playable && !IsSpriteMovieEnded(movie)) WaitFrames(1);
  if (EndingState != EndingEpilogues) return;
  EpilogueStep = EpilogueStepMovieEnded;
  while (EndingState == EndingEpilogues && !EpilogueTextDone) WaitFrames(1);
}

void EpilogueTextTask(std::uintptr_t) {
  // Composed once and kept, since composing draws random numbers and a second call could give
  // another sentence.
  const EpiloguePage page = ComposeEpiloguePage(EpilogueEntry);
  Sprites s;
  PutText(s.s[0], page.name, static_cast<int>(page.name.size()), kNameX, kEpilogueNameY);
  PutText(s.s[1], page.kind, static_cast<int>(page.kind.size()), kNameX, kKindY);
  if (!page.age.empty()) PutText(s.s[2], page.age, static_cast<int>(page.age.size()), kNameX, kAgeY);
  PutText(s.s[3], page.sentence, 0, kSentenceX, kSentenceY);
  while (EndingState == EndingEpilogues && EpilogueStep != EpilogueStepMovieEnded) WaitFrames(1);
  for (int steps = 1; EndingState == EndingEpilogues; ++steps) {
    const std::size_t shown = EpilogueShownBytes(page.sentence, steps);
    PutText(s.s[3], page.sentence, static_cast<int>(shown), kSentenceX, kSentenceY);
    if (shown >= page.sentence.size()) break;
    WaitFrames(EpilogueTypingFrames);
  }
  WaitMillis(EndingWaitMs);
  EpilogueTextDone = 1;
  if (EndingState == EndingEpilogues) EpilogueStep = EpilogueStepNext;
}

void EpilogueTask(std::uintptr_t) {
  SettleEpilogueTables();
  const std::vector<int> list = BuildEpilogueList();
  std::size_t next = 0;
  EpilogueStep = EpilogueStepNext;
  while (EndingState == EndingEpilogues && EpilogueStep != EpilogueStepDone) {
    if (EpilogueStep == EpilogueStepNext) {
      const int entry = next < list.size() ? list[next++] : EpilogueListEnd;
      if (entry == EpilogueListEnd) {
        EpilogueStep = EpilogueStepDone;
        StartTask(FadeMusicToHalf, 0);
        EndingState = EndingSaveQuestion;
        break;
      }
      EpilogueEntry = static_cast<std::int16_t>(entry);
      // next has already moved on, so an entry whose movie task cannot be started is skipped, not
      // tried again.
      EpilogueStep = StartTask(EpilogueMovieTask, 0) ? EpilogueStepSliding : EpilogueStepNext;
    } else if (EpilogueStep == EpilogueStepText) {
      if (StartTask(EpilogueTextTask, 0)) {
        EpilogueStep = EpilogueStepWaiting;
      } else {
        EpilogueTextDone = 1;
        EpilogueStep = EpilogueStepNext;
      }
    }
    WaitFrames(1);
  }
}
