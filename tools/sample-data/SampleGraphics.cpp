#include "SampleData.h"

bool WriteSampleGraphics(const SampleTarget&) { return true; }
