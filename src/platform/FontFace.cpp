#include "platform/FontFace.h"

#include <fontconfig/fontconfig.h>

#include <initializer_list>

namespace plat {

namespace {

struct FaceAlias {
  std::string_view name;
  std::initializer_list<const char*> families;  // tried in this order
  bool monospace;
};

// The gothic face must be fixed pitch: the game measures text as so many
// pixels per byte. The mincho face is only used for large titles.
constexpr FaceAlias kAliases[] = {
    {"ＭＳ ゴシック", {"IPAGothic", "IPAゴシック", "monospace"}, true},
    {"ＭＳ 明朝", {"IPAMincho", "IPA明朝", "serif"}, false},
};

bool CoversJapanese(FcPattern* font) {
  FcCharSet* chars = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch || !chars) return false;
  // Hiragana, katakana and a common kanji.
  return FcCharSetHasChar(chars, 0x3042) && FcCharSetHasChar(chars, 0x30A2) && FcCharSetHasChar(chars, 0x6F22);
}

}  // namespace

#ifdef ORV_SANITIZE
// fontconfig loses a few bytes while it parses its configuration files, and
// D-Bus (which SDL's video opens for the input method and the screen saver)
// keeps a buffer of its connection, once per process; the leak checker is
// told so that it reports only our own.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }
#endif

FaceFile FindFaceFile(std::string_view utf8Name) {
  FaceFile result;
  if (!FcInit()) return result;

  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return result;
  bool monospace = true;
  bool aliased = false;
  for (const FaceAlias& alias : kAliases) {
    if (alias.name != utf8Name) continue;
    for (const char* family : alias.families)
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    monospace = alias.monospace;
    aliased = true;
  }
  if (!aliased) {
    const std::string name(utf8Name);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("monospace"));
  }
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  if (monospace) FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);

  FcResult matched = FcResultNoMatch;
  FcPattern* font = FcFontMatch(nullptr, pattern, &matched);
  if (font && matched == FcResultMatch && CoversJapanese(font)) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch && file) {
      result.path = reinterpret_cast<const char*>(file);
      if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) result.index = index;
    }
  }
  if (font) FcPatternDestroy(font);
  FcPatternDestroy(pattern);
  return result;
}

}  // namespace plat
