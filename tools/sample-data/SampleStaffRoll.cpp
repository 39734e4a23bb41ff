// "Stuff.dat", the staff roll the ending shows, compiled from
// story/staff-roll.txt: each line in code page 932, ended by CR LF.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "SampleData.h"
#include "platform/TextCodec.h"

// Converts the roll's UTF-8 source line by line in memory and writes it to the edition's data
// folder only once every line has converted, so a bad line leaves an existing file untouched.
// Comment lines are dropped, while blank lines stay and become a bare CR LF.
bool WriteSampleStaffRoll(const SampleTarget& target) {
  namespace fs = std::filesystem;
  const fs::path sourcePath = fs::path(target.sourceDir) / "story" / "staff-roll.txt";
  std::ifstream in(sourcePath, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "orv-sample-data: cannot read %s\n", sourcePath.c_str());
    return false;
  }
  std::string bytes, line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '#') continue;
    const std::string text = plat::Utf8ToCp932(line);
    // An empty result for a non-empty line counts as a failed conversion; a blank line is empty on
    // both sides and passes.
    if (text.empty() != line.empty()) {
      std::fprintf(stderr, "orv-sample-data: %s: a line has no code page 932 form\n", sourcePath.c_str());
      return false;
    }
    bytes += text + "\r\n";
  }
  const fs::path folder = fs::path(target.out) / (target.deluxe ? "Data_p" : "Data");
  std::error_code ec;
  fs::create_directories(folder, ec);
  std::ofstream out(folder / "Stuff.dat", std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "orv-sample-data: cannot write %s\n", (folder / "Stuff.dat").c_str());
    return false;
  }
  return true;
}
