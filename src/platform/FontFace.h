#pragma once
// Finding a face file for a font name through fontconfig. Internal to the
// platform layer.

#include <string>
#include <string_view>

namespace plat {

struct FaceFile {
  std::string path;  // empty when nothing usable was found
  int index = 0;     // face index inside a collection file
};

// Looks up the face for a UTF-8 font name. The two names the game uses,
// "ＭＳ ゴシック" and "ＭＳ 明朝", map to a fixed-pitch Japanese gothic and a
// Japanese mincho face (IPA fonts first); any other name is asked for as it
// stands. Only a face that holds kana and kanji is accepted.
FaceFile FindFaceFile(std::string_view utf8Name);

}  // namespace plat
