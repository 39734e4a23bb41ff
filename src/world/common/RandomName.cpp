#include "world/common/RandomName.h"

#include <cstring>

#include "world/common/GameRandom.h"

namespace {

// Each table row holds 16 two-byte characters; column 0 comes first. Row 0
// has only 15 real columns and row 5 only its column 3 (ン); the masks below
// never select the filler places.
const char* const kRows[6] = {
    "クギキガカオォエェウゥイィアァ　",
    "タゾソゼセズスジシザサゴコゲケグ",
    "ハノネヌニナドトデテヅツッヂチダ",
    "ミマポボホペベヘプブフピビヒパバ",
    "ワヮロレルリラヨョユュヤャモメム",
    "　　　ン　　　　　　　　　　　　",
};

const char* const kSyllables = "ファフォフォフィディトゥドゥヴェシェジェキャシャリャリュキュシュ";

// Allowed characters by row for style 0, style 1 (not the last character)
// and style 1 (the last character).
const char* const kAllowed[3][6] = {
    {"クギキガカオエウイ", "ゼセスコ", "ニドトデテダ", "ミマペプビパ", "ロレルリラム", "ン"},
    {"ア", "", "ニナ", "ミマビ", "ロレルリラム", "ン"},
    {"ア", "", "ニナ", "ミマ", "ラム", "ン"},
};

struct Masks {
  std::uint16_t bits[3][6];
};

bool SameChar(const char* a, const char* b) { return a[0] == b[0] && a[1] == b[1]; }

Masks BuildMasks() {
  Masks m{};
  for (int s = 0; s < 3; ++s) {
    for (int row = 0; row < 6; ++row) {
      const char* allowed = kAllowed[s][row];
      const std::size_t len = std::strlen(allowed);
      for (std::size_t a = 0; a + 1 < len; a += 2) {
        for (int c = 0; c < 16; ++c) {
          if (SameChar(kRows[row] + 2 * c, allowed + a)) m.bits[s][row] |= static_cast<std::uint16_t>(1u << c);
        }
      }
    }
  }
  return m;
}

const Masks& GetMasks() {
  static const Masks masks = BuildMasks();
  return masks;
}

// Characters met in the rules, spelled in the build's character set.
const char* const kLong = "ー";
const char* const kN = "ン";
const char* const kU = "ウ";
const char* const kMa = "マ";

}  // namespace

void RandomName(char* buffer, int style, int n) {
  if (style != 1) style = 0;
  const Masks& masks = GetMasks();
  int i = 0;
  while (i < n) {
    char* at = buffer + 2 * i;
    const char* previous = i > 0 ? at - 2 : nullptr;

    if (i < n - 1 && Random() % 100 > (n == 2 ? 95 : 75)) {
      const int a = style == 1 ? Random() % 5 : Random() % 16;
      std::memcpy(at, kSyllables + 4 * a, 4);
      i += 2;
      continue;
    }
    if (i > 0 && Random() % 10 >= 8 && !SameChar(previous, kLong) && !SameChar(previous, kN)) {
      std::memcpy(at, kLong, 2);
      ++i;
      continue;
    }

    const int row = Random() % 6;
    const int maskSet = style == 0 ? 0 : (i == n - 1 ? 2 : 1);
    const std::uint16_t mask = masks.bits[maskSet][row];
    int column = -1;
    for (int tries = 0; tries < 30; ++tries) {
      const int c = Random() % 16;
      if (mask & (1u << c)) {
        column = c;
        break;
      }
    }
    if (column < 0) continue;
    const char* ch = kRows[row] + 2 * column;
    if (i == 0 && SameChar(ch, kN)) continue;
    if (previous != nullptr && SameChar(ch, previous)) continue;
    if (previous != nullptr && SameChar(ch, kN) && (SameChar(previous, kU) || SameChar(previous, kMa))) continue;
    std::memcpy(at, ch, 2);
    ++i;
  }
}
