/*
 * Plays the summoning prologue and the scenes around the trip to the second world: the sage's
 * offer, the departure, and the return by success or defeat. The trip's state is kept elsewhere
 * and changed through calls such as DepartForOtherWorld and ComeHomeFromGoal, which are placed
 * behind a faded screen when a task is running. A return after defeat is only noted by
 * ReturnFromOtherWorld and carried out later by CarryOutTripReturn. Scenes are shown only inside a
 * task, while the goal, the defeat and the summoning flag are settled without one too.
 */
#include "event/story/TripScenes.h"

#include <string>

#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/SpriteHandle.h"
#include "world/state/SceneWords.h"
#include "engine/sound/SoundSystem.h"
#include "event/screens/ScriptScreens.h"
#include "event/story/OtherWorldTrip.h"
#include "event/story/SageQuests.h"
#include "event/story/StoryStage.h"
#include "event/story/TripLines.h"
#include "field/main/FieldAutoSave.h"
#include "field/view/FieldView.h"
#include "event/screens/Notices.h"
#include "event/screens/ScreenFades.h"
#include "platform/Platform.h"
#include "world/records/GameHeader.h"
#include "ui/menu/MenuWaits.h"
#include "world/common/GameRandom.h"
#include "world/gen/NewGameSteps.h"
#include "world/records/OtherWorldBlock.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"

namespace {

constexpr int kAfterMenuFrames = 20;
constexpr int kHomeWaitFrames = 60;
// The blessing.
constexpr int kBlessCell = 3474;
constexpr int kSparkCell = 3368;
constexpr int kSparkCount = 32;
constexpr int kSparkLife = 32;
constexpr int kBlessPriority = 6000;
constexpr int kSparkPriority = 5000;
constexpr int kBlessWait = 35;
constexpr int kBlessSound = 77;
constexpr int kSparkSound = 65;
constexpr int kAfterBlessFrames = 9;
// The three lights that glide down onto the hero before the sparks, all at
// once: from above the screen, left of him, over him and right of him.
constexpr int kLightCount = 3;
constexpr int kLightStartY = -64;
// Sideways distance between the lights' starting points: 192 left of the hero, straight above him
// and 192 right of him.
constexpr int kLightSpread = 192;
constexpr int kLightSpeed = 16;
// More than the longest glide takes: a glide that could not start ends here.
constexpr int kLightFrameLimit = 60;
// The departure's warp.
constexpr int kWarpCell = 3232;
constexpr int kWarpPriority = 6000;
constexpr int kWarpSteps = 4;

const char* HeroName() {
  const UnitRecord* hero = GetCharaUnit(0);
  return hero != nullptr ? hero->name : "";
}

void SayLines(StoryStage& stage, StoryLines lines, std::size_t count, const char* square) {
  // The count is an upper limit, so SayUpToQuestion can hold back the last line.
  for (std::size_t i = 0; i < count && i < lines.count; ++i) {
    const StoryLine& line = lines.lines[i];
    const std::string text = FillStoryMarkers(line.text, square);
    if (line.speaker == LineNarration) SayStory(StoryNarration, 0, text);
    else SayStory(StoryByMember, line.speaker, text, &stage.group[line.speaker - 1].Unit);
  }
}

void SayAll(StoryStage& stage, StoryLines lines, const char* square = nullptr) {
  SayLines(stage, lines, lines.count, square);
}

// All lines but the last, which stays open for the question under it.
void SayUpToQuestion(StoryStage& stage, StoryLines lines, const char* square = nullptr) {
  // Without this an empty set would index the place before its first line.
  if (lines.count == 0) return;
  SayLines(stage, lines, lines.count - 1, square);
  const StoryLine& last = lines.lines[lines.count - 1];
  const std::string text = FillStoryMarkers(last.text, square);
  if (last.speaker == LineNarration) ShowStoryLine(StoryNarration, 0, text);
  else ShowStoryLine(StoryByMember, last.speaker, text, &stage.group[last.speaker - 1].Unit);
}

// A scene with the sage alone, made again from his template over the
// stored unit.
void StageSage(StoryStage& stage) {
#if defined(ORV_EDITION_DELUXE)
  // The record in g_OtherWorldBlock is overwritten for each scene, and the stage then receives a
  // copy of it. In other editions nothing is staged and the group stays as it was.
  UnitRecord* sage = &g_OtherWorldBlock.sage;
  CreateUnit(SageTemplate, 0, sage, 0, 1);
  StageOne(stage, 0, sage);
  MarkSeen(*sage);
#else
  (void)stage;
#endif
}

void RunSageScene(StoryLines lines) {
  StoryStage stage;
  StageSage(stage);
  BeginStoryScene(stage, StorySceneMusic);
  SayAll(stage, lines);
  EndStoryScene(stage);
}

// The warp follows the message speed: its four steps take 16 frames by default, 8 at speed 2 and 4
// at speeds 3 and 4.
int WarpFramesPerStep() {
  switch (g_GameHeader.options.messageSpeed) {
    case 2: return 2;
    case 3:
    case 4: return 1;
    default: return 4;
  }
}

}  // namespace

// --- the summoning ---------------------------------------------------------------------------

void RunLightGlides() {
  SpriteHandle* lights[kLightCount] = {};
  for (int i = 0; i < kLightCount; ++i) {
    // A sprite that could not be made stays null and is passed over by the stepping loop below.
    if (!CreateSprite(&lights[i])) continue;
    PlaceSprite(lights[i], kSparkCell, PartyFigureX + (i - 1) * kLightSpread, kLightStartY, kSparkPriority);
    AnimateSprite(lights[i], 8, 4, AnimLoop, 0, 0);
    StartSpriteGlide(lights[i], PartyFigureX, PartyFigureY, kLightSpeed);
  }
  for (int frame = 0, gliding = 1; gliding && frame < kLightFrameLimit; ++frame) {
    WaitFrames(1);
    // Cleared every frame and set again by any light still under way, so the loop ends when the
    // slowest has arrived or at the frame limit.
    gliding = 0;
    for (SpriteHandle* light : lights)
      if (light != nullptr && StepSpriteGlide(light) == 0) gliding = 1;
  }
  for (SpriteHandle*& light : lights) DestroySprite(&light);
}

void RunBlessingEffect() {
  SpriteHandle* glow = nullptr;
  SpriteHandle* sparks[kSparkCount] = {};
  CreateSprite(&glow);
  PlaceSprite(glow, kBlessCell, PartyFigureX, PartyFigureY, kBlessPriority);
  AnimateSprite(glow, 3, 10, 2, 0, 0);
  // All the sparks are made ahead; the loop below only places and starts them.
  for (SpriteHandle*& s : sparks) CreateSprite(&s);
  WaitFrames(kBlessWait);
  StartSound(EditionSoundId(kBlessSound));
  RunLightGlides();
  int life[kSparkCount] = {};
  int started = 0;
  for (;;) {
    // The first spark starts at once, each later one with a chance of one in three per frame, so
    // the length of the shower varies.
    if (started < kSparkCount && (started == 0 || Random() % 3 == 0)) {
      // Every fourth spark sounds: numbers 0, 4, 8 and so on to 28, eight sounds for 32 sparks.
      if (started % 4 == 0) StartSound(EditionSoundId(kSparkSound));
      PlaceSprite(sparks[started], kSparkCell, Random() % 864, 150 + Random() % 320, kSparkPriority);
      AnimateSprite(sparks[started], 8, 4, 1, 0, 0);
      life[started] = kSparkLife;
      ++started;
    }
    bool burning = false;
    for (int i = 0; i < started; ++i) {
      // A spark is counted down in the same pass that starts it and loses its image on its 32nd
      // pass. The test for life above 0 keeps it from being cleared again.
      if (life[i] > 0 && --life[i] == 0) ClearSpriteImage(sparks[i]);
      burning = burning || life[i] > 0;
    }
    // Both conditions are needed: early on all started sparks may have burnt out while others are
    // still to come.
    if (started == kSparkCount && !burning) break;
    WaitFrames(1);
  }
  // The sprites are removed only after the fade, so the glow does not vanish in plain sight.
  FadeScreenOut();
  SetSummoningDone();
  WaitKeyOrFrames(kAfterBlessFrames);
  for (SpriteHandle*& s : sparks) DestroySprite(&s);
  DestroySprite(&glow);
  // The farewell comes on the scene again, not on a white screen.
  FadeScreenIn();
}

void SummoningPrologue() {
  StoryStage stage;
  BeginStoryScene(stage, StorySceneMusic);
  const char* hero = HeroName();
  SayAll(stage, SummoningGreetingLines(), hero);
  // The question's last line stays open under the menu, so it is closed by hand once the choice is
  // made.
  SayUpToQuestion(stage, SummoningQuestionLines());
  const int option = AskStoryMenu(SummoningGiftMenu);
  CloseScriptMessage();
  WaitFrames(kAfterMenuFrames);
  // The gift is given before its prayer is spoken; the result decides only whether the blessing is
  // played.
  const int gift = GiveSummoningGift(option);
  SayAll(stage, SummoningPrayerLines(option), hero);
  if (gift) RunBlessingEffect();
  SayAll(stage, SummoningFarewellLines(), hero);
  EndStoryScene(stage);
  // Also covers the way without a blessing, where RunBlessingEffect has not set the flag.
  SetSummoningDone();
}


// --- the sage --------------------------------------------------------------------------------

void RunDepartureEffect() {
  int x = PartyFigureX, y = PartyFigureY, below = 0;
  // In a town the warp stands on the party's cell instead of the fixed place of the battle figure.
  if (LocationKind == LocationTown) CellToScreen(0, g_SceneBlock.townX, g_SceneBlock.townY, x, y, below);
  SpriteHandle* warp = nullptr;
  CreateSprite(&warp);
  const int perStep = WarpFramesPerStep();
  PlaceSprite(warp, kWarpCell, x, y, kWarpPriority);
  AnimateSprite(warp, kWarpSteps, perStep, 1, 0, 0);
  // Waits for the whole animation, steps times frames per step, before the sprite is removed.
  WaitFrames(kWarpSteps * perStep);
  DestroySprite(&warp);
}

void RunSageOffer() {
  StoryStage stage;
  StageSage(stage);
  BeginStoryScene(stage, StorySceneMusic);
  const int theme = SageTheme();
  // The first offer explains the trip at length; later visits get only the short question.
  SayUpToQuestion(stage, TakeFirstOffer() ? SageFirstOfferLines(theme) : SageQuestionLines(theme));
  const int yes = AskTwoOptions(0, 0) == 1;
  CloseScriptMessage();
  SayAll(stage, yes ? SageYesLines() : SageNoLines());
  StopAllSounds();
  // A refusal ends the scene here, with the trip's state untouched by this function.
  if (!yes) {
    EndStoryScene(stage);
    return;
  }
  RunDepartureEffect();
  // The fade comes first, so the change of world and the end of the scene happen out of sight.
  FadeScreenOut();
  DepartForOtherWorld();
  RefreshQuestMarkers();
  EndStoryScene(stage);
  // The scene gave back the town's scene word: the party is on the second
  // world's map now.
  CurrentScene = LocationKind;
  CenterFieldView();
  WaitFrames(1);
  FadeScreenIn();
}

void MeetSage() {
  // The offer waits for keys and frames, so outside a task the meeting does not take place and
  // nothing is saved.
  if (!InTask()) return;
  RunSageOffer();
  // Done after a refusal as well as after a departure, followed by a save in both cases.
  RefreshReturnMarker();
  FieldAutoSave();
}

void OtherWorldReturnCheck() {
  if (PartyAtSage()) MeetSage();
}

// --- the way back ----------------------------------------------------------------------------

void OtherWorldGoalReached() {
  // Only a trip under way can reach its goal; any other state makes the call do nothing.
  if (TripState() != TripUnderWay) return;
  if (InTask()) {
    RunDepartureEffect();
    FadeScreenOut();
  }
  // Runs with or without a task: without one the party still comes home and the trip is finished,
  // only unseen.
  ComeHomeFromGoal();
  RefreshQuestMarkers();
  if (InTask()) {
    WaitFrames(1);
    FadeScreenIn();
    WaitKeyOrFrames(kHomeWaitFrames);
    RunSageScene(SageHomecomingLines(SageTheme()));
  }
  // Comes after the sage's homecoming words, which still ask for the trip's theme.
  FinishTrip();
  RefreshReturnMarker();
  FieldAutoSave();
}

namespace {
// Set by ReturnFromOtherWorld, carried out by the field between two steps.
bool g_tripReturnDue = false;
}  // namespace

int ReturnFromOtherWorld() {
  // Answers 0 and notes nothing when no trip is under way, so the caller can tell whether a return
  // will follow.
  if (TripState() != TripUnderWay) return 0;
  g_tripReturnDue = true;
  return 1;
}

// The state is asked again here, so a note left over from a trip that has since ended does not
// count.
int TripReturnDue() { return g_tripReturnDue && TripState() == TripUnderWay ? 1 : 0; }

void DropTripReturn() { g_tripReturnDue = false; }

int CarryOutTripReturn() {
  // Read before the note is cleared, since TripReturnDue depends on it. Clearing it even when
  // nothing is due also drops a stale note.
  const int due = TripReturnDue();
  g_tripReturnDue = false;
  if (!due) return 0;
  FadeScreenOut();
  // The party is moved behind the faded screen; the wake-up scene follows only inside a task, but
  // the markers and the save are done regardless.
  ReturnAfterWipeOut();
  RefreshQuestMarkers();
  if (InTask()) {
    WaitFrames(1);
    FadeScreenIn();
    WaitKeyOrFrames(kHomeWaitFrames);
    RunSageScene(SageWakeUpLines());
  }
  RefreshReturnMarker();
  FieldAutoSave();
  return 1;
}

// --- what the other layers ask -----------------------------------------------------------------

int SummoningPrologueShown() { return SummoningPending() ? 0 : 1; }
void RunSummoning() {
  if (!SummoningPending()) return;
  // Without a task nothing can be shown; the flag keeps it from coming back.
  // A test run's quick-started game skips it unless it asked for it.
  if (InTask() && !plat::HeadlessSkipsPrologue()) SummoningPrologue();
  // Set on every path, so a summoning that was skipped is not offered again.
  SetSummoningDone();
}

int OtherWorldTripState() { return TripState(); }

// The outputs are written only when the answer is 1. The figure may be null; otherwise it points
// at the stored sage himself, not a copy, and so shows later changes to him.
int OtherWorldReturnDue(int* x, int* y, const UnitRecord** figure) {
  if (!SageIsHere()) return 0;
  ReturnPlace(nullptr, x, y, nullptr);
  if (figure != nullptr) *figure = &g_OtherWorldBlock.sage;
  return 1;
}

void SetupSummoningUnitStep(int) { MakeSage(); }
void ChooseReturnTownStep(int) { ChooseOtherWorldReturn(); }
