#pragma once
// The folder of the saves under the game folder, with its slash.

#include <string>

#include "edition/Edition.h"

namespace savetest {

inline const std::string kSave = IsDeluxe ? "save_p/" : "save/";

}  // namespace savetest
