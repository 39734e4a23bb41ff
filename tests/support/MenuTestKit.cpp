#include "support/MenuTestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "edition/Edition.h"
#include "program/AppWindow.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "engine/display/Display.h"
#include "support/GoldenFrame.h"
#include "engine/display/SpriteHandle.h"
#include "platform/Platform.h"
#include "world/records/GameHeader.h"
#include "ui/menu/MenuCells.h"
#include "ui/menu/MenuSprites.h"
#include "ui/menu/PageButtons.h"
#include "support/SampleGraphicsFolder.h"
#include "ui/pictures/PictureIds.h"
#include "support/ToolkitTestKit.h"

namespace menutest {

namespace {

void Deliver(const plat::Event& e) {
  plat::PostEvent(e);
  plat::Event taken;
  if (plat::TakeEvent(taken)) MainWindowProc(taken);
}

// The sample bitmaps of the menu cells are written once per test program and
// linked into each rig's working folder.
std::vector<int> MenuScreenCells() {
  std::vector<int> cells;
  // The frames, marks and page buttons of menus, and the message window the
  // screen opens for a choice, are all it shows.
  for (int cell = PlainFrameCell; cell <= NextPagePressedCell; ++cell) cells.push_back(MenuCell(cell));
  for (int cell : toolkit::MessageWindowCells()) cells.push_back(EditionCell(cell));
  // The list screen's caption tiles, labels and icons.
  for (int cell = 2925; cell <= 2927; ++cell) cells.push_back(EditionCell(cell));
  for (int cell = 2932; cell <= 2957; ++cell) cells.push_back(EditionCell(cell));
  // The map screen's colours and markers.
  for (int cell = 53; cell <= 61; ++cell) cells.push_back(EditionCell(cell));
  for (int cell = 3006; cell <= 3014; ++cell) cells.push_back(EditionCell(cell));
  // The facilities' backgrounds and keepers.
  for (int cell = 3066; cell <= 3095; ++cell)
    if (EditionCell(cell) >= 0) cells.push_back(EditionCell(cell));
  return cells;
}

const SampleGraphicsFolder& SampleGraphics() {
  static const SampleGraphicsFolder folder("menu-graphics", MenuScreenCells());
  return folder;
}

// The camp's screens also show their titles and panels, the letter paper,
// the note and formation frames, the status icons, compare marks and chart
// markers, the map's title and the figure sets the formation stands.
const SampleGraphicsFolder& CampGraphics() {
  static const SampleGraphicsFolder folder("camp-graphics", [] {
    std::vector<int> cells = MenuScreenCells();
    for (int cell : {2916, 2917, 2919, 2920, 2930, 2931, 3594}) cells.push_back(EditionCell(cell));
    for (int cell = 3024; cell <= 3065; ++cell) cells.push_back(EditionCell(cell));
    // The picture kind of a blank unit: its portrait and its first figure set
    // (39 cells) over the shadows.
    const PictureEntry& blank = CharacterPictureIds[0];
    if (blank.portraits != nullptr) cells.push_back(EditionCell(blank.portraits[0]));
    if (blank.figures != nullptr)
      for (int cell = blank.figures[0]; cell < blank.figures[0] + 39; ++cell) cells.push_back(EditionCell(cell));
    for (int cell = ShadowCells[0]; cell < ShadowCells[0] + 117; ++cell) cells.push_back(EditionCell(cell));
    return cells;
  }());
  return folder;
}

}  // namespace

MenuInputRig::MenuInputRig(int controlMode) : savedMode_(g_GameHeader.options.controlMode) {
  g_GameHeader.options.controlMode = static_cast<std::uint8_t>(controlMode);
  // The page buttons' pressed look outlives a menu; each test starts without it.
  PageButtonCells = {PreviousPageCell, NextPageCell, 0};
  SetInputDevice(&device_);
  RegisterGameKeys();
  SetSoundSystem(&sound_);
}

MenuInputRig::~MenuInputRig() {
  // Leave no key or button down for the next test.
  for (int vk = 1; vk < 256; ++vk) Deliver(vk <= 6 ? Release(vk, 0, 0) : KeyUp(vk));
  PollInput();
  ReleaseSoundSystem();
  ClearKeys();
  ClearInputDevice();
  g_GameHeader.options.controlMode = static_cast<std::uint8_t>(savedMode_);
}

void MenuInputRig::Poll(const Messages& messages) {
  for (const plat::Event& e : messages) Deliver(e);
  PollInput();
}

int MenuInputRig::TakeChoiceSounds() {
  int count = 0;
  for (PtrListNode* n = sound_.playing.head; n != nullptr; n = n->next)
    count += static_cast<PlayingSound*>(n->item)->soundNumber == EditionSoundId(97) ? 1 : 0;
  StopAllSounds();
  return count;
}

MenuScreenRig::MenuScreenRig(int controlMode, bool campArt) : MenuInputRig(controlMode) {
  const SampleGraphicsFolder& graphics = campArt ? CampGraphics() : SampleGraphics();
  EXPECT_TRUE(graphics.Written());
  std::filesystem::create_directory_symlink(graphics.Graphic(), folder_.Path() / "GRAPHIC");
  setenv("ORV_BACKEND", "headless", 1);
  EXPECT_TRUE(plat::OpenWindow("menu", plat::ScreenWidth, plat::ScreenHeight));
  plat::SetFrameHook([this](int, const std::uint16_t* pixels, int pitch) { lastFrame_.Take(pixels, pitch); });
  screen_ = std::make_unique<Screen>();
  StartUpDisplay(*screen_);
  ResetTaskScheduler();
}

MenuScreenRig::~MenuScreenRig() {
  KillAllTasks();
  ShutDownDisplay();
  screen_.reset();
  plat::SetFrameHook(nullptr);
  plat::CloseWindow();
}

void MenuScreenRig::Frame(const Messages& messages) {
  Poll(messages);
  RunTasks();
  PresentFrame();
}

SpriteLook LookOf(const SpriteHandle* sprite) {
  SpriteLook look;
  const SpriteNode* node = SpriteNodeOf(sprite);
  if (node == nullptr) return look;
  look.exists = true;
  look.image = node->imageState == 0;
  look.cell = node->cell;
  look.x = node->x;
  look.y = node->y;
  look.priority = node->priority;
  if (node->text.on) {
    look.text = node->text.bytes;
    look.textX = node->text.x;
    look.textY = node->text.y;
    look.font = node->text.fontId;
  }
  return look;
}

}  // namespace menutest
