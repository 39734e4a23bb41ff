/*
 * Words a script fault and writes it to standard error once per place. A set keyed by event, page,
 * script and line holds back repeats; the reason is not in the key, so a second reason at the same
 * place stays silent until the set is cleared.
 */
#include "event/common/script/ScriptReport.h"

#include <cstdio>
#include <set>
#include <tuple>

namespace {
std::set<std::tuple<int, int, bool, int>>& Reported() {
  static std::set<std::tuple<int, int, bool, int>> reported;
  return reported;
}
}  // namespace

std::string FormatScriptFault(int event, int page, bool second, int line, const char* reason) {
  char head[128];
  if (line > 0)
    std::snprintf(head, sizeof head, "Event.dat: event %d page %d (%s script) line %d: ", event, page,
                  second ? "second" : "first", line);
  else
    std::snprintf(head, sizeof head, "Event.dat: event %d page %d (%s script): ", event, page,
                  second ? "second" : "first");
  // A null reason still gives a whole message, ending in "fault".
  return std::string(head) + (reason != nullptr ? reason : "fault");
}

int ReportScriptFault(int event, int page, bool second, int line, const char* reason) {
  if (!Reported().insert({event, page, second, line}).second) return 0;
  std::fprintf(stderr, "%s\n", FormatScriptFault(event, page, second, line, reason).c_str());
  return 1;
}

void ForgetReportedScriptFaults() { Reported().clear(); }
