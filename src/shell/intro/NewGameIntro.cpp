/*
 * Plays the sequence before a game starts as a set of small tasks that talk through IntroState.
 * IntroTask watches that word and, on a change, starts the tasks of the new state; those test it
 * as they wait and drop their sprites once it has moved past them. State 1 scrolls the prologue
 * while its movie plays, then gives way to 3 or 4 by the current slot's save count. The greeting
 * of either state finally writes a negative value, which ends IntroTask.
 */
#include "shell/intro/NewGameIntro.h"

#include <algorithm>
#include <vector>

#include "edition/Edition.h"
#include "edition/MovieRates.h"
#include "engine/common/FrameClock.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "engine/common/WorkingState.h"
#include "engine/display/SpriteHandle.h"
#include "engine/input/InputDevice.h"
#include "engine/input/KeyCodes.h"
#include "engine/sound/SoundSystem.h"
#include "engine/text/FontTable.h"
#include "world/records/GameHeader.h"
#include "shell/ScrollBacking.h"
#include "shell/save/ScenarioSlots.h"
#include "ui/MenuInput.h"
#include "ui/MouseCursor.h"
#include "ui/SpeechStyle.h"
#include "engine/text/LineBreaks.h"
#include "ui/common/Cp932Text.h"
#include "world/state/Calendar.h"
#include "world/story/Prologue.h"
#include "world/tables/CharaTable.h"

std::int16_t IntroState = 0;
// The last state whose tasks were started; while it equals IntroState, IntroTask starts nothing.
std::int16_t IntroStartedState = 0;
// One half of the condition for leaving state 1 by itself; the other is the end of the movie. It
// stays 0 when the scroll was cut short.
std::uint8_t IntroTextDone = 0;

namespace {

constexpr int kPicturePos[3][2] = {{128, 208}, {352, 312}, {352, 432}};
constexpr std::uint32_t kPicturePriority = 5000;
constexpr int kPictureWipeSpeed = 4;
constexpr int kPrologueTextX = 320;
constexpr int kTextStartY = 704;
constexpr int kTextBandBottom = 448;
// Lower priorities are drawn in front. At 5999 the text lies behind the first and third letterbox
// pieces (5998) but in front of the second (6000), which covers the band it scrolls through.
constexpr std::uint32_t kPrologueTextPriority = 5999;
// While the text scrolls, the picture area is backed just in front of it.
constexpr std::uint32_t kPrologueBackingPriority = kPrologueTextPriority - 1;
static_assert(kTextBandBottom == ScrollBackingBottom);
// In front of the text: the text passes behind the movie as it scrolls up.
constexpr std::uint32_t kPrologueMoviePriority = 5997;
constexpr int kPrologueMovieX = 212;
constexpr int kPrologueMovieY = 112;
constexpr int kPrologueMovieRate = MovieRate(MovieId::Prologue);
constexpr int kNameFont = 13;
constexpr int kHeroNameY = 544;
constexpr int kNameStartFrames = 60;
constexpr int kLetterFrames = 30;
constexpr int kElapsedY = 448;
constexpr std::uint32_t kStartButtonPriority = 1000;
constexpr int kButtonX = 732, kButtonY = 698, kButtonRight = 850, kButtonBottom = 726;
constexpr int kButtonTextX = 770, kButtonTextY = 704;
constexpr const char* kButtonText = "ゲーム開始";
constexpr int kButtonFont = 0;
constexpr int kButtonHighlightFont = 1;
constexpr int kDigitZero = 0;
// Indexed by prologue kind, not by the number in the file name: kind 1 plays pro_2.avi and kind 2
// plays pro_1.avi.
const char* const kPrologueMovies[3] = {".\\GRAPHIC\\MOVE\\pro_0.avi", ".\\GRAPHIC\\MOVE\\pro_2.avi",
                                        ".\\GRAPHIC\\MOVE\\pro_1.avi"};


// Creates the sprite on first use and reuses it afterwards. The pointer is a reference so that the
// caller's cleanup guard sees the new sprite.
void PutText(SpriteHandle*& sprite, int font, const std::string& text, int x, int y, std::uint32_t priority) {
  if (sprite == nullptr) CreateSprite(&sprite);
  SetSpritePriority(sprite, priority);
  SetSpriteTextAt(sprite, font, text.data(), static_cast<int>(text.size()), x, y);
}

// Waits ms by the millisecond clock, or until the state is no longer `state`.
void WaitIntroMillis(int ms, int state) {
  // The unsigned difference stays right when the 32-bit clock wraps: from 0xFFFFFFF0 to 0x10 it
  // gives 32 ms.
  const std::uint32_t start = MilliClock();
  while (IntroState == state && MilliClock() - start < static_cast<std::uint32_t>(ms)) WaitFrames(1);
}

// Started in state 1 but kept until the state turns negative, so the frame stands through the
// greeting too.
void IntroLetterboxTask(std::uintptr_t) {
  SpriteHandle* pieces[3] = {};
  // Set up before the sprites exist, so they are dropped however the task ends. On the normal way
  // out it repeats the destruction below, so DestroySprite must accept that.
  ScopeExit dropPieces([&pieces] {
    for (SpriteHandle*& s : pieces) DestroySprite(&s);
  });
  for (int i = 0; i < 3; ++i) {
    CreateSprite(&pieces[i]);
    PlaceSprite(pieces[i], EditionCell(IntroLetterboxCells[i]), LetterboxPos[i][0], LetterboxPos[i][1],
                LetterboxPriority[i]);
  }
  while (IntroState >= 0) WaitFrames(1);
  for (SpriteHandle*& s : pieces) DestroySprite(&s);
}

bool MouseOverButton() {
  const int x = GetMouseX(), y = GetMouseY();
  return x >= kButtonX && x < kButtonRight && y >= kButtonY && y < kButtonBottom;
}

// Cuts the prologue short on a click or the 0 key. It is started only for a slot with saves, which
// is why it can go straight to IntroContinued.
void StartButtonTask(std::uintptr_t) {
  SpriteHandle* button = nullptr;
  SpriteHandle* text = nullptr;
  ScopeExit dropButton([&button, &text] {
    DestroySprite(&text);
    DestroySprite(&button);
  });
  CreateSprite(&button);
  // The -1 matches neither look, so the first pass draws the button; later passes redraw it just
  // when the highlight changes.
  int shown = -1;  // 0 plain, 1 highlighted
  while (IntroState == IntroTextAndMovie) {
    const bool over = MouseOverButton();
    const bool held = NumberKeyHeld(kDigitZero) != 0;
    const int highlight = over || held ? 1 : 0;
    if (highlight != shown) {
      PlaceSprite(button, EditionCell(highlight ? IntroButtonHoverCell : IntroButtonCell), kButtonX, kButtonY,
                  kStartButtonPriority);
      PutText(text, highlight ? kButtonHighlightFont : kButtonFont, kButtonText, kButtonTextX, kButtonTextY,
              kStartButtonPriority - 1);
      shown = highlight;
    }
    if ((over && KeyTriggered(LeftButton)) || NumberKeyTriggered(kDigitZero)) {
      StartSound(EditionSoundId(IntroButtonEffect));
      IntroState = IntroContinued;
      break;
    }
    WaitFrames(1);
  }
  DestroySprite(&text);
  DestroySprite(&button);
}

std::string ReadPrologue() {
  int length = 0;
  if (!ReadPrologueLength(&length) || length <= 0) return {};
  length = std::min(length, static_cast<int>(PrologueBufferSize));
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
  if (!ReadPrologueText(length, buffer.data())) return {};
  return std::string(FieldText(buffer.data(), static_cast<std::size_t>(length)));
}

void PrologueTextTask(std::uintptr_t) {
  IntroTextDone = 0;
  const std::string text = PrologueScreenText(ReadPrologue());
  const int lines = PrologueLineCount(text);
  if (lines == 0) {
    // Nothing to scroll: the movie alone decides.
    IntroTextDone = 1;
    return;
  }
  SpriteHandle* sprite = nullptr;
  SpriteHandle* backing = nullptr;
  ScopeExit dropText([&sprite, &backing] {
    DestroySprite(&backing);
    DestroySprite(&sprite);
  });
  PutText(sprite, FontWhite, text, kPrologueTextX, kTextStartY, kPrologueTextPriority);
  WaitIntroMillis(IntroTextWaitMs, IntroTextAndMovie);
  if (CreateSprite(&backing)) PlaceScrollBacking(backing, kPrologueBackingPriority);
  // A quarter of a pixel a frame, until the text's top is below the band's
  // bottom less 16 pixels a line.
  int quarters = 4 * kTextStartY;
  // Ten lines give 448 - 160 = 288: the loop runs until quarters / 4 is 287, so quarters falls
  // from 2816 to 1151 in 1665 frames.
  const int end = kTextBandBottom - PrologueScrollLineStep * lines;
  while (IntroState == IntroTextAndMovie && quarters / 4 >= end) {
    WaitFrames(1);
    --quarters;
    SetSpriteTextOffset(sprite, kPrologueTextX, quarters / 4);
  }
  if (quarters / 4 < end) IntroTextDone = 1;
  DestroySprite(&backing);
  DestroySprite(&sprite);
}

// Owns the normal way out of state 1: the movie must have ended and the text must be done,
// whichever comes last.
void PrologueMovieTask(std::uintptr_t) {
  int kind = 0;
  if (!ReadPrologueKind(&kind)) kind = 0;
  SpriteHandle* movie = nullptr;
  ScopeExit dropMovie([&movie] { DestroySprite(&movie); });
  CreateSprite(&movie);
  SetSpriteMovie(movie, kPrologueMovieRate, PrologueMoviePath(kind), 0, 0, 1, 0, -1);
  SetSpriteMovieOffset(movie, kPrologueMovieX, kPrologueMovieY);
  SetSpritePriority(movie, kPrologueMoviePriority);
  while (IntroState == IntroTextAndMovie) {
    WaitFrames(1);
    // The state is tested again because another task may have changed it during WaitFrames, and
    // this write would replace that change.
    if (IntroState == IntroTextAndMovie && IntroTextDone == 1 && IsSpriteMovieEnded(movie))
      IntroState = static_cast<std::int16_t>(CurrentSlotSaveCount() != 0 ? IntroContinued : IntroNewScenario);
  }
  // Held on its last frame while the greeting runs.
  while (IntroState > 2) WaitFrames(1);
  DestroySprite(&movie);
}

void PictureTask(std::uintptr_t) {
  SpriteHandle* pictures[3] = {};
  ScopeExit dropPictures([&pictures] {
    for (SpriteHandle*& s : pictures) DestroySprite(&s);
  });
  for (int i = 0; i < 3; ++i) {
    CreateSprite(&pictures[i]);
    PlaceSprite(pictures[i], EditionCell(IntroPictureCells[i]), kPicturePos[i][0], kPicturePos[i][1], kPicturePriority);
    StartSpriteWipe(pictures[i], kPictureWipeSpeed);
  }
  while (IntroState > 2) WaitFrames(1);
  for (SpriteHandle*& s : pictures) DestroySprite(&s);
}

// A missing hero or an empty name shows no letters, but the waits still run and the introduction
// still ends.
void HeroNameTask(std::uintptr_t) {
  std::string name;
  if (const CharaRecord* hero = GetCharaRecord(0); hero != nullptr)
    name = std::string(FieldText(hero->unit.name, sizeof hero->unit.name));
  std::vector<std::string> letters;
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t n = Cp932CharLength(name, i);
    letters.push_back(name.substr(i, n));
    i += n;
  }
  std::vector<SpriteHandle*> sprites(letters.size(), nullptr);
  ScopeExit dropLetters([&sprites] {
    for (SpriteHandle*& s : sprites) DestroySprite(&s);
  });
  WaitFrames(kNameStartFrames);
  const int n = static_cast<int>(letters.size());
  // The letters stand 96 pixels apart around x 512: three of them start at 368, 464 and 560,
  // spanning 368 to 656.
  for (int i = 0; i < n && IntroState == IntroNewScenario; ++i) {
    PutText(sprites[static_cast<std::size_t>(i)], kNameFont, letters[static_cast<std::size_t>(i)], 512 - 48 * n + 96 * i,
            kHeroNameY, kPicturePriority);
    WaitFrames(kLetterFrames);
  }
  WaitIntroMillis(IntroEndWaitMs, IntroNewScenario);
  IntroState = -1;
  for (SpriteHandle*& s : sprites) DestroySprite(&s);
}

// The pointer shows the busy shape while the last wait of a continued
// scenario runs, and the arrow again however the wait ends.
struct BusyPointer {
  BusyPointer() { SetCursorShape5(); }
  ~BusyPointer() { SetCursorShape0(); }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;
};

// When no whole day has passed the line is left out, but the wait with the busy pointer still
// runs.
void ElapsedTimeTask(std::uintptr_t) {
  const GameHeader& h = g_GameHeader;
  const std::string text = ElapsedTimeText(h.clock, UnitsPerDay, h.daysPerMonth, h.monthsPerYear);
  SpriteHandle* sprite = nullptr;
  ScopeExit dropLine([&sprite] { DestroySprite(&sprite); });
  if (!text.empty())
    PutText(sprite, FontWhite, text, 8 * (64 - static_cast<int>(text.size()) / 2), kElapsedY, kPicturePriority);
  {
    // This inner scope ends before IntroState turns negative, so the arrow is back before the
    // introduction is over.
    const BusyPointer busy;
    WaitIntroMillis(IntroEndWaitMs, IntroContinued);
  }
  IntroState = -1;
  DestroySprite(&sprite);
}

// The letterbox, button and pictures may fail to start without holding anything up. The other
// tasks move the state on, so a failure there does their part at once; otherwise the introduction
// would hang.
void StartIntroStateTasks(int state) {
  switch (state) {
    case IntroTextAndMovie:
      StartTask(IntroLetterboxTask, 0);
      if (CurrentSlotSaveCount() != 0) StartTask(StartButtonTask, 0);
      // Without the text's task nothing would ever end the state.
      if (!StartTask(PrologueTextTask, 0)) IntroTextDone = 1;
      if (!StartTask(PrologueMovieTask, 0)) IntroState = -1;
      break;
    case IntroNewScenario:
      StartTask(PictureTask, 0);
      if (!StartTask(HeroNameTask, 0)) IntroState = -1;
      break;
    case IntroContinued:
      if (!StartTask(ElapsedTimeTask, 0)) IntroState = -1;
      break;
    default:
      break;
  }
}

}  // namespace

// Markers are expanded before wrapping because a name changes the length of its line.
std::string PrologueScreenText(std::string_view source) {
  std::string text(source);
  ExpandNameMarkers(text);
  return WrapOnCharacters(text, PrologueLineBytes);
}

// A CR LF at the very end opens no further line: A, CR LF, B, CR LF counts as 2. The scroll's
// length depends on this number.
int PrologueLineCount(std::string_view wrapped) {
  if (wrapped.empty()) return 0;
  int lines = 1;
  for (std::size_t i = 0; i + 1 < wrapped.size(); ++i)
    if (wrapped[i] == '\r' && wrapped[i + 1] == '\n') {
      if (i + 2 < wrapped.size()) ++lines;
      ++i;
    }
  return lines;
}

const char* PrologueMoviePath(int kind) { return kPrologueMovies[kind >= 0 && kind <= 2 ? kind : 0]; }

std::string ElapsedTimeText(std::uint32_t units, std::uint32_t unitsPerDay, std::uint32_t daysPerMonth,
                            std::uint32_t monthsPerYear) {
  const std::uint64_t day = unitsPerDay;
  const std::uint64_t month = day * daysPerMonth;
  const std::uint64_t year = month * monthsPerYear;
  // A damaged calendar (a zero length) gives no line rather than a division by zero.
  if (day == 0 || month == 0 || year == 0) return {};
  std::uint64_t count = 0;
  const char* unit = nullptr;
  // The largest unit with a whole count wins and the rest is dropped: with 100 units a day, 30
  // days and 12 months, 7000 units make no year but two months of 3000.
  if ((count = units / year) != 0) unit = "年が過ぎた。";
  else if ((count = units / month) != 0) unit = "ヶ月が過ぎた。";
  else if ((count = units / day) != 0) unit = "日が過ぎた。";
  if (unit == nullptr) return {};
  return std::string("あれから、") + ToFullWidthNumber(static_cast<int>(std::min<std::uint64_t>(count, 32767)), true) + unit;
}

// The slot number is checked before it is used as an index. Both the start button and the choice
// of greeting rest on this count, so they agree.
int CurrentSlotSaveCount() {
  const int slot = g_GameHeader.slotNumber;
  if (!IsSummarySlot(slot)) return 0;
  return g_ScenarioSlots[slot].saveCount;
}

void IntroTask(std::uintptr_t) {
  while (IntroState >= 0) {
    if (IntroState != IntroStartedState) {
      IntroStartedState = IntroState;
      StartIntroStateTasks(IntroState);
    }
    if (IntroState >= 0) WaitFrames(1);
  }
}

// The started state of 0 differs from state 1, so IntroTask's first pass starts the prologue
// tasks. The word at done must stay valid until the introduction ends, when it is cleared.
int StartNewGameIntro(std::int32_t* done) {
  IntroState = IntroTextAndMovie;
  IntroStartedState = 0;
  IntroTextDone = 0;
  return StartTask(IntroTask, 0, ClearRunningWord, reinterpret_cast<std::uintptr_t>(done));
}
