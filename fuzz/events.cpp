// "Event.dat": 300 quests of pages with length-prefixed scripts, and the
// scripts themselves through the script parser, line by line.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <string>

#include "event/common/script/ScriptParser.h"
#include "world/tables/DataTableFile.h"
#include "world/tables/EventTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ClearDataFileBytes();
  SetDataFileBytes(EventFile, data, size);
  AllocEvents(300);
  ReadEvents(&Events, 300);
  for (int n = 0; n < 300; ++n) {
    const EventRecord* e = GetEvent(n);
    if (e == nullptr) continue;
    if (e->Head.PageCount > EventPageCount) __builtin_trap();
    for (const EventPage& page : e->Pages) {
      // Every script is terminated within its length.
      if (page.FirstScript != nullptr && std::strlen(page.FirstScript) > page.Head.FirstLength) __builtin_trap();
      if (page.SecondScript != nullptr && std::strlen(page.SecondScript) > page.Head.SecondLength) __builtin_trap();
      for (const char* script : {page.FirstScript, page.SecondScript}) {
        ScriptLines lines;
        if (SplitScript(lines, script) != 1) continue;
        for (const std::string& line : lines.Lines) {
          ScriptFault fault;
          CheckScriptLine(line, &fault);
        }
      }
    }
  }
  FreeEvents();
  ClearDataFileBytes();
  return 0;
}
