#pragma once
// A test screen of the list pieces, run as a shop runs them: a caption with
// the next cursor, a label, and either a priced paged item list (a choice
// shows the row's detail panel; a row the party cannot pay for makes a
// member say so) or a paged character name column. A task loops once a
// frame on the hover search, MapKeyToOption and the paged-list controller
// until row 9 cancels.

#include <cstdint>
#include <vector>

#include "ui/common/KeyString.h"
#include "ui/menu/MenuTypes.h"
#include "world/lists/ListEntry.h"

struct SpriteHandle;

namespace liststest {

enum class ListScreenMode { Items, Characters };

// Rows 1 to 8 beside the list's icons, row 9 below.
extern const RowPos kListRows[MenuRowCount];

struct ListTestScreen {
  ListScreenMode mode = ListScreenMode::Items;
  int captionStyle = 1;
  bool largeLabel = true;
  long long gold = 100;  // what the party can pay
  int running = 0;
  int hovered = 255;
  std::vector<int> picks;
  std::vector<int> chosen;  // list indexes chosen
  int refusals = 0;         // choices the party could not pay for
  char keys[KeyStringCapacity] = {};
  std::vector<ListEntry> entries;
  std::vector<std::int16_t> ids;
  PagedList list;
  CharaPagedList charaList;
  SpriteHandle* label = nullptr;
};

void SetUpListTestScreen(ListTestScreen& screen);
int StepListTestScreen(ListTestScreen& screen);
void CloseListTestScreen(ListTestScreen& screen);
int StartListTestScreen(ListTestScreen& screen);

}  // namespace liststest
