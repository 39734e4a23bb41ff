// An earlier game's save folder for the companion import: seven slots of
// which slot 0 is finished with six members to take over (a member of kind
// 28 and an unnamed one between them, one name of 20 bytes), slot 1 is
// finished with two, slot 2 is not finished and slot 3 has no scenario file.
// Only the fields the import reads are filled; the rest is zero.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SampleData.h"
#include "platform/TextCodec.h"

namespace {

namespace fs = std::filesystem;

struct Member {
  const char* name;  // UTF-8; empty: an unnamed record
  int templ;
  int variant;
  int kind;
};

struct Slot {
  bool finished;
  bool scenarioFile;
  const char* title;
  const char* hero;
  int level;
  std::vector<Member> members;
  int code[5];
};

void Put(std::vector<std::uint8_t>& bytes, std::size_t at, const std::string& text, std::size_t max) {
  std::memcpy(bytes.data() + at, text.data(), text.size() < max ? text.size() : max);
}

void SetWordAt(std::vector<std::uint8_t>& bytes, std::size_t at, int v) {
  bytes[at] = static_cast<std::uint8_t>(v & 0xff);
  bytes[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xff);
}

bool WriteByteVector(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

bool WriteEarlierGame(const std::string& dir) {
  const std::vector<Slot> slots = {
      {true, true, "北の王国", "レオン", 30,
       {{"森の弓手", 7, 1, 0}, {"森の賢者", 25, 0, 0}, {"影", 27, 0, 28}, {"", 32, 0, 0},
        {"流れの傭兵", 27, 0, 0}, {"アルスランベルクの騎", 32, 1, 0}, {"老騎士", 54, 0, 0}, {"吟遊詩人", 83, 1, 0}},
       {1, 2, 3, 4, 5}},
      {true, true, "南の砂漠", "セリア", 12, {{"湖の魔術師", 109, 0, 0}, {"女盗賊", 124, 1, 0}}, {10, 20, 30, 40, 50}},
      {false, true, "西の森", "カイ", 5, {{"山の隠者", 119, 0, 0}}, {7, 7, 7, 7, 7}},
      {true, false, "東の湖", "ミナ", 20, {{"湖の乙女", 125, 1, 0}}, {9, 8, 7, 6, 5}},
  };
  const fs::path save = fs::path(dir) / "save";
  std::error_code ec;
  fs::create_directories(save, ec);
  if (ec) {
    std::fprintf(stderr, "orv-sample-data: cannot create %s\n", save.string().c_str());
    return false;
  }
  bool ok = true;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const Slot& s = slots[i];
    const std::string n = std::to_string(i);
    std::vector<std::uint8_t> code(6, 0);
    for (int k = 0; k < 5; ++k) code[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(s.code[k]);
    code[5] = s.finished ? 1 : 0;
    ok = ok && WriteByteVector(save / ("orv10" + n + "01c"), code);
    if (s.scenarioFile) {
      std::vector<std::uint8_t> scenario(1069537, 0);
      Put(scenario, 4, plat::Utf8ToCp932(s.title), 20);
      ok = ok && WriteByteVector(save / ("Orvscn0" + n + ".dat"), scenario);
    }
    std::vector<std::uint8_t> party(1932, 0);
    Put(party, 0, plat::Utf8ToCp932(s.hero), 20);
    party[49] = static_cast<std::uint8_t>(s.level);
    for (std::size_t m = 0; m < s.members.size(); ++m) {
      const Member& member = s.members[m];
      const std::size_t at = 124 * (m + 1);
      Put(party, at, plat::Utf8ToCp932(member.name), 20);
      SetWordAt(party, at + 20, member.templ);
      party[at + 25] = static_cast<std::uint8_t>(member.variant);
      SetWordAt(party, at + 32, member.kind);
    }
    party[1892] = static_cast<std::uint8_t>(s.members.size() + 1);
    ok = ok && WriteByteVector(save / ("orv10" + n + "20c"), party);
  }
  if (!ok) std::fprintf(stderr, "orv-sample-data: cannot write the earlier game into %s\n", save.string().c_str());
  return ok;
}
