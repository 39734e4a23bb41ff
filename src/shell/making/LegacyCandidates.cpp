/*
 * Empties the candidate rows and scenario records before an import, so a failed one leaves no
 * usable row behind, and looks for a usable row.
 */
#include "shell/making/LegacyCandidates.h"

#include "shell/making/LegacyImport.h"

LegacyCandidate g_LegacyCandidates[LegacyCandidateCount] = {};

void PrepareLegacyCandidates() {
  for (LegacyCandidate& c : g_LegacyCandidates) c = LegacyCandidate{};
  for (LegacyScenario& s : g_LegacyScenarios) s = LegacyScenario{};
  ImportLegacyScenarios(g_LegacyCandidates, LegacyCandidateCount);
}

int AnyLegacyUsable() {
  for (const LegacyCandidate& c : g_LegacyCandidates)
    if (c.usable == 1) return 1;
  return 0;
}
