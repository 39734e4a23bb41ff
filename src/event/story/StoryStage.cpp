/*
 * Stages a story scene from start to end. A caller fills the group of a StoryStage with
 * StageTemplates or StageOne, calls BeginStoryScene, speaks its lines and closes with
 * EndStoryScene, which needs the previous scene stored in the same stage. Lines pass through
 * FillStoryMarkers for names and ShowStoryLine for the speaker's manner of speech. The calls wait
 * for frames and keys, so they belong inside a task.
 */
#include "event/story/StoryStage.h"

#include <cstring>

#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "world/state/SceneWords.h"
#include "engine/sound/SoundSystem.h"
#include "event/screens/ScriptScreens.h"
#include "event/script/EventScript.h"
#include "field/view/FieldView.h"
#include "world/state/SeenBits.h"
#include "ui/SpeechStyle.h"
#include "ui/menu/ChooseFamily.h"
#include "ui/menu/MenuCells.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/MenuTypes.h"
#include "ui/menu/RowDrawers.h"
#include "world/state/Unit.h"

namespace {

constexpr int kEntryPerson = 1;
constexpr int kModeScene = 6;
// A story menu's rows stand side by side below the battle field, where no
// figure of the scene can stand over them, centred as the yes/no answers
// (the first of those two stands at this x).
constexpr int kFirstOfTwoAnswersX = 378;

void Replace(std::string& text, const char* marker, const char* with) {
  // A null name leaves its marker in the text for ExpandNameMarkers to deal with.
  if (with == nullptr) return;
  const std::size_t n = std::strlen(marker);
  // The search goes on behind the inserted text, so a name that contains the marker itself cannot
  // loop forever.
  for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + std::strlen(with)))
    text.replace(at, n, with);
}

}  // namespace

void StageTemplates(StoryStage& stage, std::initializer_list<int> templates) {
  int i = 0;
  for (const int t : templates) {
    // Templates beyond the group's size are dropped without notice.
    if (i >= SceneActorCount) break;
    EventSceneMember& m = stage.group[i++];
    std::memset(&m.Unit, 0, sizeof m.Unit);
    CreateUnit(t, 0, &m.Unit, 0, 0);
    m.Kind = kEntryPerson;
    m.Mode = kModeScene;
  }
}

void StageOne(StoryStage& stage, int templateNumber, const UnitRecord* unit) {
  EventSceneMember& m = stage.group[0];
  if (unit != nullptr) {
    // The unit is copied: later changes to the scene member do not reach the caller's record.
    m.Unit = *unit;
  } else if (templateNumber > 0) {
    std::memset(&m.Unit, 0, sizeof m.Unit);
    CreateUnit(templateNumber, 0, &m.Unit, 0, 0);
  } else {
    return;
  }
  m.Kind = kEntryPerson;
  m.Mode = kModeScene;
}

void BeginStoryScene(StoryStage& stage, int music) {
  HideFieldView();
  // One frame passes between hiding the field view and spawning the group.
  WaitFrames(1);
  SpawnEventGroup(stage.group, &stage.request, 0);
  // Kept for EndStoryScene, which hands it back to EndEventScene.
  stage.previousScene = StartEventScene(&stage.request, SceneCodeNone);
  stage.running = true;
  if (music >= 0) StartSound(EditionSoundId(music), nullptr, MusicKey);
}

void EndStoryScene(StoryStage& stage) {
  if (IsScriptMessageOpen()) CloseScriptMessage();
  // The flag keeps a second call, or one without a begun scene, from ending a scene that this
  // stage did not start; the field view is shown in either case.
  if (stage.running) EndEventScene(stage.previousScene);
  stage.running = false;
  ShowFieldView();
}

std::string FillStoryMarkers(const char* text, const char* square, const char* circle, const char* triangle) {
  std::string s = text != nullptr ? text : "";
  Replace(s, "■", square);
  Replace(s, "●", circle);
  Replace(s, "△", triangle);
  // Runs last, so the names given by the caller win over the general meaning of ● and △.
  ExpandNameMarkers(s);
  return s;
}

void ShowStoryLine(int kind, int speaker, const std::string& text, const UnitRecord* voice) {
  // Without a voice, or when the expansion gives null, the text is shown unchanged.
  const char* shown = voice != nullptr ? ExpandSpeechFor(*voice, text.c_str()) : nullptr;
  ShowScriptMessage(kind, speaker, 0, shown != nullptr ? shown : text.c_str());
}

void SayStory(int kind, int speaker, const std::string& text, const UnitRecord* voice) {
  ShowStoryLine(kind, speaker, text, voice);
  WaitScriptKey();
}

void SayMember(StoryStage& stage, int member, const char* text) {
  // Members count from 1 and the array from 0; a number outside the group speaks without a voice.
  const UnitRecord* voice = member >= 1 && member <= SceneActorCount ? &stage.group[member - 1].Unit : nullptr;
  SayStory(StoryByMember, member, FillStoryMarkers(text), voice);
}

void MarkSeen(const UnitRecord& unit) { MarkCharacterSeen(UnitTemplateNumber(unit), UnitPortrait(unit)); }

int AskStoryMenu(MenuTable menu) {
  const char* keys = menu.Keys();
  const int count = static_cast<int>(std::strlen(keys));
  // Centres the row on the middle of a two-row menu: two rows start at 378, four start one step
  // further left, five start one and a half steps further left.
  int x = kFirstOfTwoAnswersX - OptionRowStep * (count - 2) / 2;
  for (const char* k = keys; *k != 0; ++k) {
    // Each key is a single digit character that doubles as the option number. The positions are
    // set on this function's own copy of the table.
    menu.SetPos(*k - '0', {x, LowOptionRowY});
    x += OptionRowStep;
  }
  const RowPos* rows = menu.Positions();
  const char* const* texts = menu.Texts();
  DrawOptionMenuTexts(keys, rows, texts, AnswerRowPriority);
  int choice = 255;
  for (;;) {
    const int hovered = ChooseOption(keys, rows, texts, nullptr);
    choice = MapKeyToOption(keys, hovered, 0);
    // Only a digit of this menu ends the loop; any other result waits a frame and asks again, so
    // callers get nothing but listed options.
    bool listed = false;
    for (const char* k = keys; *k != 0; ++k) listed = listed || choice == *k - '0';
    if (listed) break;
    WaitFrames(1);
  }
  // Only the rows and the menu window go away here; the line above them stays until the caller
  // closes it.
  ClearOptionRows();
  CloseMenuWindow();
  return choice;
}
