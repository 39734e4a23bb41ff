#include "field/view/FieldView.h"

#include "engine/common/TaskScheduler.h"
#include "engine/program/SceneWords.h"
#include "engine/sound/SoundSystem.h"
#include "edition/Edition.h"
#include "field/main/FieldAction.h"
#include "field/nav/Navigation.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"

std::int32_t FieldViewState = ViewStop;

namespace {
inline constexpr int kStepSound = 94;
ViewOrigin g_origin{};

void ViewTask(std::uintptr_t) {
  while (FieldViewState != ViewStop) WaitFrames(1);
}

int ClampOrigin(int party, int half, int size, int span) {
  int o = party - half;
  if (o > size - span) o = size - span;
  if (o < 0) o = 0;
  return o;
}
}  // namespace

void StartFieldViewTask() {
  FieldViewState = ViewRunning;
  if (StartTask(ViewTask, 0) == 0) FieldViewState = ViewStop;
}

void HideFieldView() {
  if (FieldViewState != ViewStop) FieldViewState = ViewHidden;
}
void ShowFieldView() {
  if (FieldViewState != ViewStop) FieldViewState = ViewRunning;
}
int IsFieldViewShown() { return FieldViewState == ViewRunning ? 1 : 0; }

void CenterFieldView() {
  int x = 0, y = 0, w = 0, h = 0;
  switch (LocationKind) {
    case LocationTown: {
      const TownRecord* t = CurrentTown();
      x = g_SceneBlock.townX;
      y = g_SceneBlock.townY;
      w = t != nullptr ? t->width : 0;
      h = t != nullptr ? t->height : 0;
      break;
    }
    case LocationDungeon: {
      const FloorRecord* f = CurrentFloor();
      x = g_SceneBlock.dungeonX;
      y = g_SceneBlock.dungeonY;
      w = f != nullptr ? f->head.width : 0;
      h = f != nullptr ? f->head.height : 0;
      break;
    }
    default:
      x = g_SceneBlock.worldX;
      y = g_SceneBlock.worldY;
      w = g_World.width;
      h = g_World.height;
      break;
  }
  const int columns = IsWideView() ? ViewColumnsWide : ViewColumnsTown;
  g_origin = {ClampOrigin(x, columns / 2, w, columns), ClampOrigin(y, ViewRows / 2, h, ViewRows)};
}

void AfterStepViewUpdate() {
  if (g_FieldAction.moved) StartSound(EditionSoundId(kStepSound));
  CenterFieldView();
  RefreshQuestMarkers();
}

void RefreshQuestMarkers() {}

ViewOrigin FieldViewOrigin() { return g_origin; }

bool IsWideView() { return LocationKind != LocationTown; }

void CellToScreen(int cellX, int cellY, int& px, int& py) {
  const int shift = IsWideView() ? 1 : 0;
  px = ViewLeft + (cellX - g_origin.x - shift) * ViewCellSize;
  py = ViewTop + (cellY - g_origin.y) * ViewCellSize;
}
