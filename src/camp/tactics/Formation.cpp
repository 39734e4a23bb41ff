/*
 * Lets the player place party members on a grid and choose their stances, and keeps the stored
 * places valid. FormationPage runs a small state machine over SubScreenInnerState: pick a member,
 * then its stance page, which leads on to moving, guarding or back to picking. The pages share one
 * FormationScreen, reached through Page(), whose occupancy grid mirrors the places in the
 * TacticsBlocks. The blocks are the lasting record: DrawFormationFigures validates them and
 * rebuilds grid and figures from them, so it has to run before a page reads the grid and again
 * after a move.
 */
#include "camp/tactics/Formation.h"

#include <algorithm>
#include <cstring>

#include "battle/grid/GridGeometry.h"
#include "camp/screen/CampWords.h"
#include "engine/common/PathFinder.h"
#include "engine/common/TaskScheduler.h"
#include "engine/common/WorkingState.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "engine/input/InputDevice.h"
#include "engine/input/KeyCodes.h"
#include "engine/sound/SoundSystem.h"
#include "edition/Edition.h"
#include "engine/text/PolygonStyles.h"
#include "ui/menu/PartyMemberMenu.h"
#include "ui/hud/FieldHud.h"
#include "world/state/OptionValues.h"
#include "ui/room/FigureLook.h"
#include "ui/room/RoomFigures.h"
#include "ui/GridCellPicture.h"
#include "ui/SoundEffects.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/common/KeyString.h"
#include "ui/menu/ChooseFamily.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/RowDrawers.h"
#include "world/lists/ItemLists.h"
#include "world/records/CharaRecord.h"
#include "world/state/Party.h"

namespace {

constexpr int FramePriority = 5500;
constexpr int CursorPriority = 5400;
constexpr int FigureFacing = FacingDown;
constexpr int WalkSpeed = 2;

constexpr int MemberListX = 24;
constexpr int SideMenuX = 824;

// The page's working state, made as it opens and gone however its task ends.
struct FormationScreen {
  SpriteHandle* frame = nullptr;
  // Each member is drawn as two sprites, a figure and its base, which must be placed, animated and
  // moved together. Both stay null until ShowFigure first needs them.
  SpriteHandle* memberFigures[PartySlotCount] = {};
  SpriteHandle* bases[PartySlotCount] = {};
  // The occupancy grid: bit s of a cell for the member in party slot s.
  std::uint8_t grid[kGridCells] = {};
  GridPath path;  // one route finder for every walk of the page
  ~FormationScreen() {
    for (int slot = 0; slot < PartySlotCount; ++slot) {
      DestroySprite(&memberFigures[slot]);
      DestroySprite(&bases[slot]);
    }
    // The grid cursor the page lends from the menus.
    DestroySprite(&FormationCellCursor);
    DestroySprite(&frame);
  }
};
using OpenFormation = WorkingState<FormationScreen>;
// The helpers take the page state from here instead of a parameter, so they may run only while
// FormationPage holds its OpenFormation object.
FormationScreen& Page() { return *OpenFormation::Open(); }

void StartSoundForPick() { StartSound(EditionSoundId(ChoiceSound)); }

// The range is tested first, so any integer may be passed, including -1 for no slot.
bool Used(int slot) { return slot >= 0 && slot < PartySlotCount && IsPartySlotUsed(slot); }
// Slot 0 gives 1 and slot 4 gives 16; a grid cell is one byte, so this layout has room for at most
// eight slots.
std::uint8_t Bit(int slot) { return static_cast<std::uint8_t>(1u << slot); }
bool InArea(int column, int row) {
  return column >= 0 && column < FormationPlaces && row >= 0 && row < FormationPlaces;
}
// Takes a cell of the whole battle grid, not a formation place: 68 (column 4, row 4) is the first
// cell inside and 187 (column 11, row 11) the last.
bool CellInArea(int cell) {
  return cell >= 0 && cell < kGridCells && InArea(CellColumn(cell) - FormationOrigin, CellRow(cell) - FormationOrigin);
}

// A missing block or a place outside the area yields the default place without storing it; storing
// is left to ValidateFormation. Place (3, 3) becomes (3 + 4) * 16 + 3 + 4 = 119.
int MemberCell(int slot) {
  const TacticsBlock* t = GetPartyMemberBlock(slot);
  if (t == nullptr || !InArea(t->column, t->row)) return FormationCell(FormationDefaultPlace, FormationDefaultPlace);
  return FormationCell(t->column, t->row);
}

void Animate(SpriteHandle* s, const FigureLoop& loop) { AnimateSprite(s, loop.frames, loop.delay, loop.mode, 0, 0); }

// Can be called again for a member already shown: existing sprites are reused and only placed
// anew. A slot without a figure look is left untouched. The pictures of one facing lie three cells
// from those of the next, hence facing * 3.
void ShowFigure(int slot, int cell, int facing) {
  FormationScreen& page = Page();
  int first = 0, base = 0, size = 0;
  if (!MemberFigureLook(slot, &first, &base, &size)) return;
  if (page.memberFigures[slot] == nullptr) CreateSprite(&page.memberFigures[slot]);
  if (page.bases[slot] == nullptr) CreateSprite(&page.bases[slot]);
  int x = 0, y = 0;
  FigurePoint(cell, size, &x, &y);
  PlaceSprite(page.memberFigures[slot], EditionCell(first + facing * 3), x, y, FigurePicturePriority);
  PlaceSprite(page.bases[slot], EditionCell(base + facing * 3), x, y, FigureBasePriority);
  Animate(page.memberFigures[slot], RoomWalkingLoop);
  Animate(page.bases[slot], RoomWalkingLoop);
}

// Figures further down the grid are drawn over those above.
void RenewFormationOrder() {
  FormationScreen& page = Page();
  // All figures get the same priority, so the order of these calls is what decides who is in
  // front. Cells are numbered row by row, which means members in lower rows are set last. A member
  // whose bit is not in the grid is passed over.
  for (int cell = 0; cell < kGridCells; ++cell)
    for (int slot = 0; slot < PartySlotCount; ++slot) {
      if (!(page.grid[cell] & Bit(slot))) continue;
      if (page.memberFigures[slot] != nullptr) SetSpritePriority(page.memberFigures[slot], FigurePicturePriority);
      if (page.bases[slot] != nullptr) SetSpritePriority(page.bases[slot], FigureBasePriority);
    }
}

// The figures on the grid, the occupancy grid rebuilt.
void DrawFormationFigures() {
  FormationScreen& page = Page();
  std::memset(page.grid, 0, sizeof page.grid);
  // Must come before the places are read below, since it can move members that share a cell.
  ValidateFormation();
  for (int slot = 0; slot < PartySlotCount; ++slot) {
    // The party may have changed since the last drawing, so the sprites of a slot now empty are
    // removed.
    if (!Used(slot)) {
      DestroySprite(&page.memberFigures[slot]);
      DestroySprite(&page.bases[slot]);
      continue;
    }
    const int cell = MemberCell(slot);
    ShowFigure(slot, cell, FigureFacing);
    page.grid[cell] |= Bit(slot);
  }
  RenewFormationOrder();
}

// The grid cell under the mouse (the formation grid stands higher on screen
// than the battle grid), -1 none.
int GridCellUnderMouse() {
  int cell = -1;
  // The top edge of the raised grid is subtracted from the mouse's y only; x needs no change
  // because the grid is shifted vertically.
  if (!HitTestLayoutGrid(GetMouseX(), GetMouseY() - (kGridTop - FormationLift), &cell)) return -1;
  return cell;
}

// The member standing in the cell (not `except`), -1 none.
int MemberAt(int cell, int except) {
  FormationScreen& page = Page();
  // Also keeps the -1 of GridCellUnderMouse from being used as an index. If several members share
  // the cell, the lowest slot is returned.
  if (!CellInArea(cell)) return -1;
  for (int slot = 0; slot < PartySlotCount; ++slot)
    if (slot != except && (page.grid[cell] & Bit(slot))) return slot;
  return -1;
}

// A member picked by its row or its figure (1-5), or 9.
int PickMemberOnGrid(const char* caption, const char* cancelText) {
  FormationScreen& page = Page();
  const MenuTable menu = PartyMemberMenu(cancelText, MemberListX, MemberListX);
  const char* keys = menu.Keys();
  const RowPos* rows = menu.Positions();
  const RowText* texts = menu.FixedTexts();
  if (caption != nullptr) CaptionWindow(caption, 0, 0);
  DrawOptionMenuWithHints(keys, "", rows, texts);
  int pick = PickNone;
  for (;;) {
    const int hovered = ChooseOnLayoutGrid(keys, rows, texts, 46, 6, page.grid);
    pick = MapKeyToOption(keys, hovered, 0);
    // The result is an option number, so callers subtract one to get the slot. Anything else,
    // PickNone included, waits a frame and asks again.
    if (pick == 9 || (pick >= 1 && pick <= PartySlotCount)) break;
    WaitFrames(1);
  }
  ClearOptionRows();
  CloseMenuWindow();
  if (caption != nullptr) CloseCaptionWindow();
  WaitFrames(1);
  return pick;
}

// ---- Stance menu ---------------------------------------------------------------

constexpr int InnerMember = 0;
constexpr int InnerStance = 1;
constexpr int InnerMove = 2;
constexpr int InnerGuard = 3;

// Returns the inner state to enter next and may change *slot, when the player clicks another
// member. The stance picked is held in a local and stored only on the way out, so trying several
// stances writes just the last one.
int StancePage(int* slot) {
  FormationScreen& page = Page();
  const TacticsBlock* t = GetPartyMemberBlock(*slot);
  // Without a block this is 0, which matches no stance, so nothing is highlighted at first.
  const int before = t != nullptr ? t->stance : 0;
  int stance = before;
  const MenuTable menu{{.key = 0, .pos = {SideMenuX, 122}, .text = "隊形変更"},
                       {.key = 1, .pos = {SideMenuX, 154}, .text = "攻撃"},
                       {.key = 2, .pos = {SideMenuX, 186}, .text = "警戒"},
                       {.key = 3, .pos = {SideMenuX, 218}, .text = "防御"},
                       {.key = 4, .pos = {SideMenuX, 250}, .text = "防衛"},
                       {.key = 9, .pos = {SideMenuX, 410}, .text = "戻る"}};
  const char* keys = menu.Keys();
  const RowPos* rows = menu.Positions();
  const char* const* texts = menu.Texts();
  DrawOptionMenu(keys, "", rows, texts);
  if (stance >= StanceAttack && stance <= StanceGuard) ShowOptionHighlightText(stance, rows, texts);
  ShowFormationMarker(PolygonStyleGreen, *slot);
  ShowMemberFigure(*slot + 1, page.grid);
  int next = InnerMember;
  for (;;) {
    // A click on another member's figure switches to that member.
    if (MouseMode(OptionControlMode()) && KeyTriggered(LeftButton)) {
      // The current member is excluded, so a click on its own figure does not restart the page.
      const int other = MemberAt(GridCellUnderMouse(), *slot);
      if (other >= 0) {
        StartSoundForPick();
        next = InnerStance;
        // Has to come before *slot changes, or the stance would be stored for the member just
        // clicked. Guard is not stored here because it also needs a member to protect, which
        // GuardPage asks for.
        if (stance != before && stance != StanceGuard) SetTactics(*slot, stance, 0, 0);
        *slot = other;
        break;
      }
    }
    const int hovered = ChooseOption(keys, rows, texts, nullptr);
    const int pick = MapKeyToOption(keys, hovered, 0);
    // Only 1 to 3 are settled on this page; guard, 4, leaves the loop below.
    if (pick >= StanceAttack && pick <= StanceDefence) {
      stance = pick;
      ShowOptionHighlightText(stance, rows, texts);
    } else if (pick == 0 || pick == StanceGuard || pick == 9) {
      next = pick == 0 ? InnerMove : pick == StanceGuard ? InnerGuard : InnerMember;
      // Also stores a stance chosen before going on to guard: picking 2, then 4, then cancelling
      // the guard question leaves the member at 2.
      if (stance != before && stance != StanceGuard) SetTactics(*slot, stance, 0, 0);
      break;
    }
    WaitFrames(1);
  }
  ClearOptionRows();
  HideOptionHighlight();
  CloseMenuWindow();
  HideFormationMarker();
  WaitFrames(1);
  return next;
}

void GuardPage(int slot) {
  ShowFormationMarker(PolygonStyleGreen, slot);
  const int m = PickMemberOnGrid(GuardQuestionText, "戻る");
  HideFormationMarker();
  // A cancel returns 9 and fails this test, so the stance and the protected character stay as they
  // were.
  if (m >= 1 && m <= PartySlotCount) SetTactics(slot, StanceGuard, m - 1, 1);
}

// ---- Moving on the grid --------------------------------------------------------

void ShowCursor(int cell, bool blocked) {
  if (FormationCellCursor == nullptr) CreateSprite(&FormationCellCursor);
  if (blocked) ShowFacingSet0(FormationCellCursor, cell);
  else ShowFacingSet1(FormationCellCursor, cell);
  // The cursor has just been placed for the battle grid, so it is raised to the formation grid
  // after every placement. A cell change without this step would show it 96 pixels too low.
  int x = 0, y = 0;
  GetSpritePos(FormationCellCursor, &x, &y);
  MoveSprite(FormationCellCursor, x, y - FormationLift);
  SetSpritePriority(FormationCellCursor, CursorPriority);
}

// Moves only the picture and the occupancy bits; MovePage writes the new place to the
// TacticsBlock. On the early return the grid is left alone, and the redraw at the end of MovePage
// brings it up to date.
void WalkMember(int slot, int from, int to) {
  FormationScreen& page = Page();
  int first = 0, base = 0, size = 0;
  if (!MemberFigureLook(slot, &first, &base, &size) || page.memberFigures[slot] == nullptr || page.bases[slot] == nullptr) return;
  page.grid[from] &= static_cast<std::uint8_t>(~Bit(slot));
  int steps = 0, reached = 0;
  // If the setup fails, steps stays 0 and no walk is shown, but the bit still moves to the
  // destination below.
  if (SetupGridPath(page.path, kGridSize, kGridSize, nullptr, 0, nullptr, nullptr))
    steps = FindGridPath(page.path, CellColumn(from), CellRow(from), CellColumn(to), CellRow(to), 0, &reached, 0);
  // Begins at 1, so a route of a single step produces no movement.
  for (int i = 1; i < steps; ++i) {
    int direction = 0;
    const int cell = GetPathStepDirection(page.path, i, &direction);
    // Tested before the cell is used as a grid index; a bad step ends the walk early.
    if (cell < 0 || cell >= kGridCells) break;
    direction &= 3;
    SetSpriteCell(page.memberFigures[slot], EditionCell(first + direction * 3));
    SetSpriteCell(page.bases[slot], EditionCell(base + direction * 3));
    Animate(page.memberFigures[slot], RoomWalkingLoop);
    Animate(page.bases[slot], RoomWalkingLoop);
    int x = 0, y = 0;
    FigurePoint(cell, size, &x, &y);
    StartSpriteGlide(page.memberFigures[slot], x, y, WalkSpeed);
    StartSpriteGlide(page.bases[slot], x, y, WalkSpeed);
    // The walker is entered in each cell it crosses so that RenewFormationOrder can sort it among
    // the others on the way. The bit is taken out again after the step, otherwise the whole route
    // would look occupied.
    page.grid[cell] |= Bit(slot);
    RenewFormationOrder();
    for (;;) {
      // Both glides are advanced in every frame before either result is tested, so figure and base
      // stay together; the step ends when both report nonzero.
      const int a = StepSpriteGlide(page.memberFigures[slot]);
      const int b = StepSpriteGlide(page.bases[slot]);
      if (a != 0 && b != 0) break;
      WaitFrames(1);
    }
    page.grid[cell] &= static_cast<std::uint8_t>(~Bit(slot));
  }
  page.grid[to] |= Bit(slot);
}

void MovePage(int slot) {
  FormationScreen& page = Page();
  const int mode = OptionControlMode();
  // Read from the block rather than the grid, and kept so that confirming the same cell can skip
  // the walk.
  const int start = MemberCell(slot);
  int cursor = start;
  // The arrows are the keyboard's.
  const bool keyboard = KeyboardMode(mode);
  const MenuTable menu{{.key = 0, .pos = {SideMenuX, 314}, .text = "決定"},
                       {.key = 2, .pos = {SideMenuX, 186}, .text = "下", .shown = keyboard},
                       {.key = 4, .pos = {SideMenuX, 218}, .text = "左", .shown = keyboard},
                       {.key = 6, .pos = {SideMenuX, 250}, .text = "右", .shown = keyboard},
                       {.key = 8, .pos = {SideMenuX, 154}, .text = "上", .shown = keyboard},
                       {.key = 9, .pos = {SideMenuX, 410}, .text = "取消"}};
  const char* shown = menu.Shown();
  const RowPos* rows = menu.Positions();
  const char* const* texts = menu.Texts();
  CaptionWindow(MoveQuestionText, 0, 0);
  int lastFree = -1;
  int chosen = -1;
  for (;;) {
    // The member's own bit is masked out, so its present cell counts as free and can be confirmed.
    const bool free = (page.grid[cursor] & ~Bit(slot)) == 0;
    char keys[KeyStringCapacity] = {};
    // The key string is rebuilt on each pass because 0, confirm, is allowed only over a free cell.
    // Without the keyboard only cancel remains, and the place is chosen by clicking.
    std::strcpy(keys, keyboard ? "24689" : "9");
    if (free && keyboard) KeyStringAdd(keys, 0, KeyStringCapacity);
    // Starts at -1, which equals neither 0 nor 1, so the first pass always draws the menu; later
    // it is redrawn only when the cursor passes between free and occupied cells.
    if (static_cast<int>(free) != lastFree) {
      DrawOptionMenu(shown, free && keyboard ? "" : "0", rows, texts);
      lastFree = free ? 1 : 0;
    }
    ShowCursor(cursor, !free);
    bool clicked = false;
    if (MouseMode(mode)) {
      const int cell = GridCellUnderMouse();
      const int c = cell % kGridSize, r = cell / kGridSize;
      // The first test rejects -1, no cell. The range 1 to 13 is wider than the area's 4 to 11, so
      // the pointer may stray a little outside and still steer the cursor.
      if (cell >= 0 && c >= 1 && c <= 13 && r >= 1 && r <= 13) {
        const int low = FormationOrigin, high = FormationOrigin + FormationPlaces - 1;
        // In mode 0 the cursor sticks to the nearest edge: a pointer at column 2, row 6 gives
        // column 4, row 6, cell 100. In other modes the cursor moves only while the pointer is
        // inside the area.
        if (mode == 0)
          cursor = std::clamp(r, low, high) * kGridSize + std::clamp(c, low, high);
        else if (CellInArea(cell))
          cursor = cell;
        // A click in the margin is not accepted, even though the cursor may have been drawn to the
        // edge.
        clicked = KeyTriggered(LeftButton) && CellInArea(cell) && cell == cursor;
      }
    }
    const int hovered = ChooseOption(keys, rows, texts, nullptr);
    const int pick = MapKeyToOption(keys, hovered, 0);
    // Read after the mouse has moved the cursor, so that the limits below apply to where it stands
    // now.
    const int column = CellColumn(cursor), row = CellRow(cursor);
    const int low = FormationOrigin, high = FormationOrigin + FormationPlaces - 1;
    if (pick == 9) break;
    if (pick == 8 && row > low) cursor -= kGridSize;
    if (pick == 2 && row < high) cursor += kGridSize;
    if (pick == 4 && column > low) cursor -= 1;
    if (pick == 6 && column < high) cursor += 1;
    // The earlier test was made before the mouse moved the cursor. A click that jumps from a free
    // cell to an occupied one must therefore be tested again here.
    const bool freeNow = (page.grid[cursor] & ~Bit(slot)) == 0;
    if ((pick == 0 && free) || (pick == PickNone && clicked && freeNow)) {
      if (clicked) StartSoundForPick();
      chosen = cursor;
      break;
    }
    WaitFrames(1);
  }
  ClearOptionRows();
  CloseMenuWindow();
  CloseCaptionWindow();
  DestroySprite(&FormationCellCursor);
  if (chosen >= 0) {
    // The walk needs the old cell, and it runs before the new place is stored.
    if (chosen != start) WalkMember(slot, start, chosen);
    TacticsBlock* t = GetPartyMemberBlock(slot);
    if (t != nullptr) {
      // Back from grid cell to formation place: cell 119 is column 7, row 7, which is stored as
      // (3, 3).
      t->column = CellColumn(chosen) - FormationOrigin;
      t->row = CellRow(chosen) - FormationOrigin;
    }
  }
  // Runs after a cancel too. It turns the walker to face down again and rebuilds the grid from the
  // stored places.
  DrawFormationFigures();
  WaitFrames(1);
}

}  // namespace

// ---- The rules -------------------------------------------------------------------

void FindFreeFormationCell(int slot, const int* columns, const int* rows, int count, int* column, int* row) {
  // Left, right, up and down come before the diagonals, and all eight are tried at distance 1
  // before distance 2. At distance 2 only cells in these eight directions are candidates, so (1,
  // 3) is reachable from (3, 3) but (1, 2) is not.
  static constexpr int kOffsets[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, 1}, {1, -1}, {-1, 1}};
  for (int distance = 1; distance <= 2; ++distance)
    for (const auto& o : kOffsets) {
      // Measured from the original place each time, since *column and *row are not written until a
      // free cell is found.
      const int c = *column + o[0] * distance, r = *row + o[1] * distance;
      if (!InArea(c, r)) continue;
      bool taken = false;
      for (int i = 0; i < count && !taken; ++i) taken = i != slot && columns[i] == c && rows[i] == r;
      if (taken) continue;
      *column = c;
      *row = r;
      return;
    }
}

// Works on copies of all places, so each member moved is seen at its new cell by those handled
// after it. Blocks are written only where a place was invalid or shared.
void ValidateFormation() {
  int columns[PartySlotCount], rows[PartySlotCount];
  for (int s = 0; s < PartySlotCount; ++s) {
    columns[s] = rows[s] = -100;  // far from every candidate
    TacticsBlock* t = Used(s) ? GetPartyMemberBlock(s) : nullptr;
    if (t == nullptr) continue;
    // Not set, or a place outside the area: the default place.
    if (!InArea(t->column, t->row)) {
      t->column = FormationDefaultPlace;
      t->row = FormationDefaultPlace;
    }
    columns[s] = t->column;
    rows[s] = t->row;
  }
  // From the highest slot down, so the lower slot keeps its cell. Five members all at (3, 3) end
  // with slot 4 at (2, 3), slot 3 at (4, 3), slot 2 at (3, 2), slot 1 at (3, 4) and slot 0
  // unmoved.
  for (int s = PartySlotCount - 1; s >= 1; --s) {
    TacticsBlock* t = Used(s) ? GetPartyMemberBlock(s) : nullptr;
    if (t == nullptr) continue;
    bool shared = false;
    for (int lower = 0; lower < s && !shared; ++lower) shared = columns[lower] == columns[s] && rows[lower] == rows[s];
    if (!shared) continue;
    // The outputs point into the arrays being searched; this works because the search skips slot s
    // itself and writes only when it is done.
    FindFreeFormationCell(s, columns, rows, PartySlotCount, &columns[s], &rows[s]);
    t->column = columns[s];
    t->row = rows[s];
  }
}

void SetTactics(int slot, int stance, int protectedSlot, int guard) {
  TacticsBlock* t = Used(slot) ? GetPartyMemberBlock(slot) : nullptr;
  if (t == nullptr) return;
  t->stance = static_cast<std::uint8_t>(stance);
  // The character is stored, not the slot. A protected character set earlier stays when the stance
  // changes to something else, because the second branch replaces only FormationUnset.
  if (guard && stance == StanceGuard && Used(protectedSlot))
    t->protectedChara = PartyMember(protectedSlot);
  else if (t->protectedChara == FormationUnset)
    t->protectedChara = PartyMember(slot);
}

// ---- The page ----------------------------------------------------------------------

void FormationPage() {
  // The page's sprites go with it, also when its task is ended.
  OpenFormation page;
  CreateSprite(&page->frame);
  PlaceSprite(page->frame, EditionCell(FormationFrameCell), FormationFrameX, FormationFrameY, FramePriority);
  DrawFormationFigures();
  SubScreenInnerState = InnerMember;
  int slot = 0;
  // Each page finishes before the next state is read, so only one menu is open at a time. The page
  // is left only by 9 in the member list; 9 on the stance page leads back to that list.
  for (;;) {
    if (SubScreenInnerState == InnerMember) {
      const int m = PickMemberOnGrid(nullptr, "戻る");
      if (m == 9) break;
      slot = m - 1;
      SubScreenInnerState = InnerStance;
    } else if (SubScreenInnerState == InnerStance) {
      // The slot is passed by address because a click there can switch members; the stance page is
      // then entered again for the new one.
      SubScreenInnerState = StancePage(&slot);
    } else if (SubScreenInnerState == InnerMove) {
      MovePage(slot);
      SubScreenInnerState = InnerMember;
    } else if (SubScreenInnerState == InnerGuard) {
      GuardPage(slot);
      SubScreenInnerState = InnerMember;
    } else {
      // Any other value in the shared state falls back to picking a member.
      SubScreenInnerState = InnerMember;
    }
  }
  SubScreenState = 0;
  SubScreenInnerState = 0;
}
