#pragma once
// Shift-JIS bytes of a UTF-8 literal, as the game stores its texts.

#include <string>

#include "platform/TextCodec.h"

namespace testtext {

inline std::string Sjis(const char8_t* utf8) { return plat::Utf8ToCp932(reinterpret_cast<const char*>(utf8)); }

}  // namespace testtext
