/*
 * Reads the table of picks line by line into its structures and loads PNG sheets on first use.
 * ReadPicks takes in the whole file and passes it to ParsePicks, which splits each line into words
 * and stops at the first bad one with its place and reason. Small helpers turn words into numbers,
 * ranges and attributes, and IntList offers the same range syntax for attribute values. Sheets
 * keeps the outcome of every load, failures included, so a file is tried once.
 */
#include "art/ArtSources.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/PngWriter.h"

namespace art {

namespace {

// The sheets the table picks from; the art set needs all of them.
constexpr const char* kSheets[] = {"floor", "wall", "feat", "main", "player"};
// A sheet file larger than this is not a tile sheet.
constexpr std::uintmax_t kMaxSheetBytes = 64u << 20;

// The limit of nine characters keeps the value within an int, and comparing used with the length
// refuses trailing text such as "12x". A leading sign is accepted, so callers that need
// non-negative numbers must check.
bool ParseInt(const std::string& text, int& value) {
  if (text.empty() || text.size() > 9) return false;
  std::size_t used = 0;
  try {
    value = std::stoi(text, &used);
  } catch (...) {
    return false;
  }
  return used == text.size();
}

// Empty items in the middle are kept but one after a final separator is not: "a,,b" gives three
// items, "a,b," gives two and an empty text none.
std::vector<std::string> SplitOn(const std::string& text, char c) {
  std::vector<std::string> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, c)) out.push_back(item);
  return out;
}

// "a" or "a-b" into the range.
bool ParseRange(const std::string& text, int& first, int& last) {
  // Splits at the first dash, so a negative number fails because nothing stands before its dash.
  // "10-14" gives 10 and 14, "7" gives 7 twice, and "14-10" is refused.
  const auto dash = text.find('-');
  if (dash == std::string::npos) {
    if (!ParseInt(text, first)) return false;
    last = first;
    return true;
  }
  return ParseInt(text.substr(0, dash), first) && ParseInt(text.substr(dash + 1), last) && first <= last;
}

// Reads the rest of the line. The first equals sign divides key from value, so a value may be
// empty or hold further equals signs but no spaces; a repeated key keeps its last value.
bool ParseAttributes(std::istringstream& in, Attributes& out, std::string& why) {
  std::string word;
  while (in >> word) {
    const auto eq = word.find('=');
    if (eq == std::string::npos || eq == 0) {
      why = "key=value expected: \"" + word + "\"";
      return false;
    }
    out[word.substr(0, eq)] = word.substr(eq + 1);
  }
  return true;
}

}  // namespace

// The sheet belongs to loaded_ and is not replaced once stored, so the pointer stays good as long
// as this object lives.
const Image* Sheets::Get(const std::string& name) {
  auto it = loaded_.find(name);
  if (it != loaded_.end()) return it->second.get();
  const std::string file = folder_ + "/" + (name.find('.') == std::string::npos ? name + ".png" : name);
  std::unique_ptr<Image> image;
  std::ifstream in(file, std::ios::binary);
  std::string bytes;
  if (in) {
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // A failed tellg gives -1 and is turned away here together with empty and oversized files.
    // bytes then stays empty, which leads to the same message as a file that can't be opened or
    // decoded.
    if (size > 0 && static_cast<std::uintmax_t>(size) <= kMaxSheetBytes) {
      bytes.resize(static_cast<std::size_t>(size));
      in.seekg(0);
      in.read(bytes.data(), size);
    }
  }
  std::string rgba;
  int w = 0, h = 0;
  if (!bytes.empty() && plat::DecodePngRgba(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), rgba, w, h)) {
    image = std::make_unique<Image>(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // The decoded text holds four bytes per pixel, row by row: in a sheet 100 wide, pixel (2,
        // 1) starts at byte 408.
        const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
        image->Ref(x, y) = {static_cast<std::uint8_t>(rgba[i]), static_cast<std::uint8_t>(rgba[i + 1]),
                            static_cast<std::uint8_t>(rgba[i + 2]), static_cast<std::uint8_t>(rgba[i + 3])};
      }
  } else {
    std::fprintf(stderr, "orv-sample-data: cannot read the picture %s\n", file.c_str());
  }
  // A null is stored as well, so a failed sheet is neither read nor reported again.
  return (loaded_[name] = std::move(image)).get();
}

// Tests only that each sheet can be opened; a damaged one is noticed later, when Get decodes it.
bool Sheets::Complete() {
  for (const char* sheet : kSheets) {
    std::ifstream in(folder_ + "/" + sheet + ".png", std::ios::binary);
    if (!in) return false;
  }
  return true;
}

// Adds to what picks already holds, and on failure leaves the entries of earlier lines in it, so a
// caller should drop picks when this returns false.
bool ParsePicks(const std::string& text, const std::string& name, Picks& picks, std::string& error) {
  std::istringstream lines(text);
  std::string raw;
  int number = 0;
  auto fail = [&](const std::string& why) {
    error = name + ":" + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(lines, raw)) {
    ++number;
    // A # starts a comment anywhere in a line, so no name or value can contain one. Lines left
    // blank are skipped but still counted, which keeps the numbers in messages right.
    const std::string line = raw.substr(0, raw.find('#'));
    std::istringstream in(line);
    std::string kind;
    if (!(in >> kind)) continue;
    std::string why;
    if (kind == "pick") {
      std::string pickName, where;
      Pick p;
      if (!(in >> pickName >> p.sheet >> where)) return fail("pick <name> <sheet> <where> expected");
      const auto n = SplitOn(where, ',');
      std::vector<int> v;
      for (const std::string& s : n) {
        int x = 0;
        if (!ParseInt(s, x) || x < 0) return fail("bad place \"" + where + "\"");
        v.push_back(x);
      }
      // Two numbers are a column and row of the tile grid, four are pixels: "3,2" becomes the 32 x
      // 32 square at (96, 64).
      if (v.size() == 2) p.rect = {v[0] * 32, v[1] * 32, 32, 32};
      else if (v.size() == 4 && v[2] > 0 && v[3] > 0) p.rect = {v[0], v[1], v[2], v[3]};
      else return fail("a place is c,r (a 32-pixel tile) or x,y,w,h");
      std::string option;
      while (in >> option) {
        if (option == "flip") p.flip = true;
        else if (option == "exact") p.exact = true;
        else return fail("unknown option \"" + option + "\"");
      }
      // Lines that repeat a name add pictures to its list, and their order in the table is the
      // order by which pictures are numbered.
      picks.picks[pickName].push_back(p);
    } else if (kind == "cells") {
      CellRun run;
      std::string range;
      if (!(in >> range >> run.painter)) return fail("cells <first>-<last> <painter> expected");
      if (!ParseRange(range, run.first, run.last)) return fail("bad cell range \"" + range + "\"");
      if (!ParseAttributes(in, run.args, why)) return fail(why);
      run.line = number;
      picks.runs.push_back(run);
    } else if (kind == "look") {
      std::string group, range;
      int first = 0, last = 0;
      Attributes attributes;
      if (!(in >> group >> range) || !ParseRange(range, first, last)) return fail("look <group> <index> expected");
      if (!ParseAttributes(in, attributes, why)) return fail(why);
      // Every index of the range gets its own copy of the attributes, so a mistyped range could
      // otherwise fill the map with a huge number of entries.
      if (last - first > 4096) return fail("look range too long");
      // A later line for the same index replaces the earlier attributes as a whole; the two are
      // not merged.
      for (int i = first; i <= last; ++i) picks.looks[group][i] = attributes;
    } else if (kind == "fits") {
      NameFit fit;
      std::string words, rest;
      // Any further text fails the line, so the words must be joined by commas without spaces.
      if (!(in >> fit.list >> words) || in >> rest) return fail("fits <pick list> <word>[,<word>...] expected");
      fit.words = SplitOn(words, ',');
      for (const std::string& w : fit.words)
        if (w.empty()) return fail("an empty word");
      fit.line = number;
      picks.fits.push_back(fit);
    } else {
      return fail("unknown line \"" + kind + "\"");
    }
  }
  return true;
}

// The path also serves as the name in ParsePicks's messages.
bool ReadPicks(const std::string& file, Picks& picks, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return ParsePicks(text.str(), file, picks, error);
}

// Parts that don't parse, or whose range is too long, are left out without a message: "1,x,10-12"
// gives 1, 10, 11, 12. Order and duplicates are kept.
std::vector<int> IntList(const std::string& text) {
  std::vector<int> out;
  for (const std::string& part : SplitOn(text, ',')) {
    int first = 0, last = 0;
    if (ParseRange(part, first, last) && last - first <= 4096)
      for (int i = first; i <= last; ++i) out.push_back(i);
  }
  return out;
}

}  // namespace art
