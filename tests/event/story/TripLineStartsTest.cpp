// The lines of the summoning and of the other-world sage, wrapped as their
// message window wraps them, never start a line with a closing mark, for a
// hero's name of any length.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "event/story/OtherWorldTrip.h"
#include "event/story/TripLines.h"
#include "support/LineStarts.h"
#include "ui/common/Cp932Text.h"
#include "ui/message/MessageText.h"

namespace {

TEST(TripLineStarts, NoLineOfTheSummoningOrTheSageStartsWithAMark) {
  std::vector<StoryLines> all = {SummoningGreetingLines(), SummoningQuestionLines(), SummoningFarewellLines(),
                                 SageYesLines(), SageNoLines(), SageWakeUpLines()};
  for (int option : {1, 2, 3, 4, 9}) all.push_back(SummoningPrayerLines(option));
  for (int theme : {SageThemeMagic, SageThemeBox, SageThemeHorn}) {
    all.push_back(SageFirstOfferLines(theme));
    all.push_back(SageQuestionLines(theme));
    all.push_back(SageHomecomingLines(theme));
  }
  int shown = 0;
  for (const StoryLines& lines : all)
    for (std::size_t i = 0; i < lines.count; ++i)
      for (int nameChars = 1; nameChars <= 9; ++nameChars) {
        std::string name;
        for (int c = 0; c < nameChars; ++c) name += "ア";
        std::string text = lines.lines[i].text;
        ReplaceMarker(text, "■", name);
        const std::string wrapped = WrapMessageText(text, EffectiveMessageSize(text, 0));
        EXPECT_EQ(LinesStartingWithAMark(wrapped), std::vector<std::string>{}) << wrapped;
        ++shown;
      }
  EXPECT_GT(shown, 0);
}

}  // namespace
