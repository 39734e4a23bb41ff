/*
 * Finds what place, scene and level a quest page really has when it takes them from the pages
 * before it. ScriptLeadsTo searches one script for a page number, PageLeadingTo tries it on the
 * pages not yet used, and ResolvePage repeats that back towards page 1. It then walks the pages
 * found from the earliest to the one asked for, each overriding what came before.
 */
#include "event/script/PageChain.h"

#include <string_view>

#include "event/common/script/ScriptParser.h"
#include "event/slots/EventSetUp.h"
#include "event/slots/EventSlot.h"
#include "world/tables/EventTable.h"

namespace {

constexpr int SceneAsBefore = 18;
constexpr int RelativeLevelBase = 23;

bool IsResultLine(int code) {
  return code == CmdYesNo || code == CmdBattle || code == CmdRecruit || code == CmdResult;
}

}  // namespace

int ScriptLeadsTo(const char* firstScript, int page) {
  if (firstScript == nullptr) return 0;
  ScriptLines lines;
  if (!SplitScript(lines, firstScript)) return 0;
  for (const std::string& line : lines.Lines) {
    const int code = LineCommandCode(line);
    if (!IsResultLine(code)) continue;
    int a = 0, b = 0, c = 0;
    // The first three characters are the command itself, such as \yn, so parsing starts behind
    // them.
    if (!ParseScriptArgs(std::string_view(line).substr(3), code, &a, &b, &c)) continue;
    const bool leads = code == CmdResult ? a == page : code == CmdRecruit ? (b == page || c == page)
                                                                          : (a == page || b == page);
    if (leads) return 1;
  }
  return 0;
}

int PageLeadingTo(const EventRecord& record, int page, unsigned taken) {
  for (int p = 1; p <= EventPageCount; ++p) {
    if (p == page || (taken >> p & 1u) != 0) continue;
    if (ScriptLeadsTo(record.Pages[p - 1].FirstScript, page)) return p;
  }
  return 0;
}

int ResolvePage(int slot, int page, ResolvedPage* out) {
  const EventRecord* record = g_EventSlotRecords[slot];
  if (record == nullptr || page < 1 || page > EventPageCount) return 0;
  const EventSlot& s = SlotAt(slot);

  // Back from the page to page 1; the way is kept in `way` from page 1 on.
  int way[EventPageCount];
  int length = 0;
  unsigned taken = 1u << page;
  way[length++] = page;
  for (int at = page; at != 1 && length < EventPageCount;) {
    int from = PageLeadingTo(*record, at, taken);
    // With no page leading here and the deadline switch on, a page that leads to the next page
    // number counts as the one before. The test against EventPageCount keeps at + 1 a real page.
    if (from == 0 && record->Pages[at - 1].Head.DeadlineSwitch == 1 && at < EventPageCount)
      from = PageLeadingTo(*record, at + 1, taken);
    if (from == 0) break;
    taken |= 1u << from;
    way[length++] = from;
    at = from;
  }

  ResolvedPage r;
  for (int i = length - 1; i >= 0; --i) {
    const int p = way[i];
    const EventPageHead& head = record->Pages[p - 1].Head;
    if (head.PlaceKind != PlaceAsBefore) {
      r.PlaceKind = head.PlaceKind;
      r.Dungeon = s.PageDungeon[p - 1];
      r.Block = s.PageRegionBlock[p - 1];
    }
    if (head.SceneKind != SceneAsBefore) r.Scene = head.SceneKind;
    // A code that is neither fixed nor drawn shifts the level carried so far: from level 5, a
    // relative code 25 gives 5 + 25 - 23 = 7.
    const int code = head.LevelCode;
    if (code >= 1 && code <= PlaceLevelMax)
      r.Level = code;
    else if (IsDrawnLevelCode(code))
      r.Level = s.PageLevelDrawn[p - 1];
    else
      r.Level += code - RelativeLevelBase;
  }
  if (r.PlaceKind == PlaceMovingTown5 || r.PlaceKind == PlaceMovingTown6) r.Block = s.MovingTownBlock;
  *out = r;
  return 1;
}
