/*
 * Sets the ending's per-character bytes to EpilogueNone at program start and at each reset.
 */
#include "world/state/EpilogueTables.h"

#include <cstring>

EpilogueTables g_Epilogue = [] {
  EpilogueTables t;
  std::memset(&t, EpilogueNone, sizeof t);
  return t;
}();

void ResetEpilogueTables() { std::memset(&g_Epilogue, EpilogueNone, sizeof g_Epilogue); }
