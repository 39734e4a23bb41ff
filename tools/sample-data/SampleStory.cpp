// The two story-text files "Orv1035b" and "Orv1036b", compiled from the
// readable sources in story/: one line per fragment,
//   index <TAB> length <TAB> name <TAB> text
// with the text in UTF-8; '#' starts a comment line. The file is a flat run
// of two-byte code page 932 characters; indices no fragment covers hold "　".

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "SampleData.h"
#include "platform/TextCodec.h"

namespace {

// Walks the bytes in pairs and wants a lead byte and a valid second byte in each. An odd size
// fails at once; "AB" has an even size but fails because 0x41 is no lead byte. An empty string
// passes, so the caller must refuse it by its length.
bool IsFullWidth(const std::string& cp932) {
  if (cp932.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < cp932.size(); i += 2) {
    const auto a = static_cast<unsigned char>(cp932[i]);
    const auto b = static_cast<unsigned char>(cp932[i + 1]);
    const bool lead = (a >= 0x81 && a <= 0x9f) || (a >= 0xe0 && a <= 0xfc);
    if (!lead || b < 0x40 || b == 0x7f || b > 0xfc) return false;
  }
  return true;
}

}  // namespace

// Collects the characters of all fragments by index, then lays them out in order. It stops at the
// first fault with `error` set, and `out` is changed only after the whole source has been
// accepted.
bool CompileStorySource(const std::string& source, int maxChars, std::string& out, std::string& error) {
  std::map<int, std::string> chars;  // index -> one two-byte character
  std::istringstream in(source);
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::size_t pos = 0;
    // Only the first three tabs separate fields. A further tab stays in the text, where the
    // full-width check refuses it, so a surplus column cannot slip through.
    for (int f = 0; f < 3; ++f) {
      const std::size_t tab = line.find('\t', pos);
      if (tab == std::string::npos) break;
      fields.push_back(line.substr(pos, tab - pos));
      pos = tab + 1;
    }
    fields.push_back(line.substr(pos));
    const std::string where = "line " + std::to_string(lineNumber);
    if (fields.size() != 4) {
      error = where + ": want index, length, name and text";
      return false;
    }
    int index = -1, length = -1;
    try {
      index = std::stoi(fields[0]);
      length = std::stoi(fields[1]);
    } catch (...) {
      error = where + ": bad index or length";
      return false;
    }
    const std::string text = plat::Utf8ToCp932(fields[3]);
    if (!IsFullWidth(text)) {
      error = where + " (" + fields[2] + "): the text must be full-width characters only";
      return false;
    }
    // Each character takes two bytes, so a text of 10 bytes must declare length 5. Requiring a
    // positive length also refuses an empty text.
    if (index < 0 || length <= 0 || static_cast<int>(text.size() / 2) != length) {
      error = where + " (" + fields[2] + "): the text has " + std::to_string(text.size() / 2) +
              " characters, not " + std::to_string(length);
      return false;
    }
    // A fragment may end exactly at the limit: with 4212 characters, index 4200 takes length 12
    // but not 13.
    if (index + length > maxChars) {
      error = where + " (" + fields[2] + "): past the file's " + std::to_string(maxChars) + " characters";
      return false;
    }
    for (int i = 0; i < length; ++i) {
      const std::string ch = text.substr(static_cast<std::size_t>(i) * 2, 2);
      // Fragments may overlap as long as they agree on every shared character; emplace keeps the
      // first one and reveals a conflict.
      const auto [it, fresh] = chars.emplace(index + i, ch);
      if (!fresh && it->second != ch) {
        error = where + " (" + fields[2] + "): puts other text on index " + std::to_string(index + i);
        return false;
      }
    }
  }
  // The output ends at the highest covered index, not at `maxChars`: a lone fragment at index 10
  // of length 3 gives 13 characters, 26 bytes.
  const int end = chars.empty() ? 0 : chars.rbegin()->first + 1;
  out.clear();
  const std::string space = "\x81\x40";  // "　" in code page 932, whatever the source's charset
  // Filling the gaps keeps character i at byte 2 * i.
  for (int i = 0; i < end; ++i) {
    const auto it = chars.find(i);
    out += it != chars.end() ? it->second : space;
  }
  return true;
}

bool WriteSampleStory(const SampleTarget& target) {
  namespace fs = std::filesystem;
  const int maxChars = 8424 / 2;
  std::vector<fs::path> folders{fs::path(target.out) / (target.deluxe ? "Data_p" : "Data")};
  // The deluxe ending reads "Orv1036b" from the shared data folder.
  if (target.deluxe) folders.push_back(fs::path(target.out) / "Data");
  for (const char* name : {"Orv1035b", "Orv1036b"}) {
    const fs::path sourcePath = fs::path(target.sourceDir) / "story" / (std::string(name) + ".tsv");
    std::ifstream in(sourcePath, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "orv-sample-data: cannot read %s\n", sourcePath.c_str());
      return false;
    }
    std::stringstream source;
    source << in.rdbuf();
    std::string bytes, error;
    // Compiling comes before the output is opened, because opening truncates the file.
    if (!CompileStorySource(source.str(), maxChars, bytes, error)) {
      std::fprintf(stderr, "orv-sample-data: %s: %s\n", sourcePath.c_str(), error.c_str());
      return false;
    }
    for (std::size_t f = 0; f < folders.size(); ++f) {
      // Folder 0 is the edition's own and takes both files; the second folder takes "Orv1036b"
      // alone.
      if (f > 0 && std::string(name) != "Orv1036b") continue;
      std::error_code ec;
      fs::create_directories(folders[f], ec);
      std::ofstream out(folders[f] / name, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      if (!out) {
        std::fprintf(stderr, "orv-sample-data: cannot write %s\n", (folders[f] / name).c_str());
        return false;
      }
    }
  }
  return true;
}
