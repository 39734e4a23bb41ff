#pragma once
// The i-th scenario code of a sweep over many, spread over the code space.

#include <cstdint>

#include "world/records/GameHeader.h"

namespace gensweep {

inline void SetCode(int i) {
  unsigned v = static_cast<unsigned>(i) * 2654435761u;
  for (int k = 0; k < 5; ++k) {
    g_GameHeader.scenarioCode[k] = static_cast<std::uint8_t>(v % 100);
    v = v / 100 ^ static_cast<unsigned>(i * 7 + k);
  }
}

}  // namespace gensweep
