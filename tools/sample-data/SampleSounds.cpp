#include "SampleData.h"

bool WriteSampleSounds(const SampleTarget&) { return true; }
