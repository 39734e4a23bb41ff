#pragma once
// A game folder with the sample tables as the working folder, the program's
// start-up of the records, and helpers that make a scenario in a slot and
// read a slot's files back.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/TempFolder.h"

class SaveFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Generates a scenario into `slot` with its summary, as scenario making does.
  void MakeScenario(int slot, int difficulty, int codeSeed = 7);
  // The slot's part files (suffix -> bytes) in the working folder: those of
  // a save, and with `withOthers` also the prologue, notes, preset events and
  // the slot's summary.
  std::map<std::string, std::string> SlotFiles(int slot, bool withOthers = false) const;
  // The images of every part of the live records, joined.
  static std::string RecordsImage();
  // Writes the slot's summary file as a build before summary version 4 wrote
  // it: version 3, every hash from the earlier offset basis, over the slot's
  // files as they stand.
  void WriteEarlierSummary(int slot) const;

  TempFolder folder_;
};
