#include "SampleData.h"

bool WriteSampleTables(const SampleTarget&) { return true; }
