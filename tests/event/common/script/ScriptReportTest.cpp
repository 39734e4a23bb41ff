/*
 * Checks the wording of script fault messages and that repeating an identical report returns 0.
 */
#include "event/common/script/ScriptReport.h"

#include <gtest/gtest.h>

TEST(ScriptReport, AFaultIsNamedAndReportedOnce) {
  EXPECT_EQ(FormatScriptFault(12, 3, true, 7, "speaker out of range"),
            "Event.dat: event 12 page 3 (second script) line 7: speaker out of range");
  EXPECT_EQ(FormatScriptFault(0, 1, false, 0, "script over 255 lines"),
            "Event.dat: event 0 page 1 (first script): script over 255 lines");
  ForgetReportedScriptFaults();
  EXPECT_EQ(ReportScriptFault(12, 3, true, 7, "x"), 1);
  EXPECT_EQ(ReportScriptFault(12, 3, true, 7, "x"), 0);
  // Differing only in the script flag is enough to count as a new fault.
  EXPECT_EQ(ReportScriptFault(12, 3, false, 7, "x"), 1);
  ForgetReportedScriptFaults();
}
