// Placeholder until the FreeType renderer lands: no face is ever available.
#include "platform/Font.h"

namespace plat {
std::unique_ptr<Font> Font::Create(const FontSpec&) { return nullptr; }
}  // namespace plat
