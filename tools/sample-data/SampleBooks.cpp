// The data of the main menu's two books in the sample game folder:
// "Zukan.dat" (the character encyclopedia) and "EvFtMk.dat" (the event
// footprints), compiled from tables/book-entries.tsv and the footprint lines
// of the quest files (events/quests/), and their seen-bitsets as a fresh
// installation has them (nothing seen).
// Rows not listed, or listed for the other edition, stay zero: empty entries
// the books do not count.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "SampleData.h"
#include "SampleEvents.h"
#include "platform/TextCodec.h"
#include "shell/SeenFiles.h"
#include "shell/books/BookData.h"

namespace {

struct Row {
  int number = 0;
  std::vector<std::string> cells;
  [[noreturn]] void Fail(const std::string& file, const std::string& why) const {
    throw std::runtime_error(file + ":" + std::to_string(number) + ": " + why);
  }
};

std::vector<Row> ReadRows(const SampleTarget& target, const std::string& name, std::size_t columns) {
  const std::string path = target.sourceDir + "/tables/" + name;
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot read");
  std::vector<Row> rows;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    Row row{number, {}};
    std::istringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, '\t')) row.cells.push_back(cell);
    if (row.cells.size() != columns) row.Fail(name, "expected " + std::to_string(columns) + " columns");
    rows.push_back(std::move(row));
  }
  return rows;
}

int Number(const Row& row, const std::string& file, const std::string& text, int low, int high) {
  try {
    std::size_t used = 0;
    const int v = std::stoi(text, &used);
    if (used == text.size() && v >= low && v <= high) return v;
  } catch (const std::exception&) {
  }
  row.Fail(file, "\"" + text + "\" is not a number " + std::to_string(low) + "-" + std::to_string(high));
}

// A UTF-8 text as code page 932 into a field, leaving room for the terminator.
void PutBookText(const Row& row, const std::string& file, std::uint8_t* field, std::size_t size, const std::string& utf8) {
  if (utf8 == "-") return;
  const std::string text = plat::Utf8ToCp932(utf8);
  if (text.empty() || text.size() >= size)
    row.Fail(file, "\"" + utf8 + "\" does not fit its " + std::to_string(size - 1) + " bytes");
  std::memcpy(field, text.data(), text.size());
}

void PutWord(std::uint8_t* at, int v) {
  at[0] = static_cast<std::uint8_t>(v & 0xff);
  at[1] = static_cast<std::uint8_t>((v >> 8) & 0xff);
}

// The seen bit an entry of (template, book number) reads.
int SeenBit(int templateNumber, int number) {
  if (templateNumber == SpecialSeenTemplateA) return SpecialSeenBitA;
  if (templateNumber == SpecialSeenTemplateB) return SpecialSeenBitB;
  return number;
}

// Every row names a template of "Chara.dat"; no two rows of one edition's
// file read the same seen bit; and every template's own portrait has a row
// in one edition's file at least, but for the templates whose portraits
// pictures.tsv says the game's rules give (those are the game's to check).
std::string BuildBookEntries(const SampleTarget& target) {
  const std::string file = "book-entries.tsv";
  std::map<int, int> ownPortrait;
  for (const SampleTemplatePortrait& t : SampleTemplatePortraits(target)) ownPortrait[t.templateNumber] = t.portrait;
  std::string out(BookEntrySize * BookEntryCount, '\0');
  std::vector<bool> used(BookEntryCount, false);
  std::set<int> bitsAnyEdition;
  std::map<int, int> bitRow;
  for (const Row& row : ReadRows(target, file, 7 + BookLineCount)) {
    const int index = Number(row, file, row.cells[0], 0, BookEntryCount - 1);
    if (used[static_cast<std::size_t>(index)]) row.Fail(file, "row given twice");
    used[static_cast<std::size_t>(index)] = true;
    const int templ = Number(row, file, row.cells[2], 0, 399);
    const int number = Number(row, file, row.cells[3], 0, 999);
    if (!ownPortrait.count(templ)) row.Fail(file, "template " + row.cells[2] + " has no row in Chara.dat");
    const std::string& edition = row.cells[6 + BookLineCount];
    if (edition != "-" && edition != "deluxe" && edition != "standard")
      row.Fail(file, "edition \"" + edition + "\" is not -, deluxe or standard");
    const int bit = SeenBit(templ, number);
    bitsAnyEdition.insert(bit);
    if (edition != "-" && (edition == "deluxe") != target.deluxe) continue;
    if (!bitRow.emplace(bit, row.number).second)
      row.Fail(file, "reads seen bit " + std::to_string(bit) + " as line " + std::to_string(bitRow[bit]) + " does");
    auto* r = reinterpret_cast<std::uint8_t*>(out.data()) + static_cast<std::size_t>(index) * BookEntrySize;
    PutBookText(row, file, r + BookNameAt, BookNameSize, row.cells[1]);
    PutWord(r + BookTemplateAt, templ);
    PutWord(r + BookNumberAt, number);
    PutBookText(row, file, r + BookFoundAt, BookPlaceSize, row.cells[4]);
    PutBookText(row, file, r + BookHabitsAt, BookPlaceSize, row.cells[5]);
    for (int k = 0; k < BookLineCount; ++k)
      PutBookText(row, file, r + BookLinesAt + static_cast<std::size_t>(k) * BookLineSize, BookLineSize,
              row.cells[6 + static_cast<std::size_t>(k)]);
  }
  std::set<int> byRule;
  for (const Row& row : ReadRows(target, "pictures.tsv", 2)) {
    const std::string given = row.cells[1];
    if (given.rfind("template ", 0) == 0) byRule.insert(std::atoi(given.c_str() + 9));
  }
  for (const auto& [templ, portrait] : ownPortrait)
    if (!byRule.count(templ) && !bitsAnyEdition.count(SeenBit(templ, portrait)))
      throw std::runtime_error(file + ": no row for template " + std::to_string(templ) + " with its portrait " +
                               std::to_string(portrait));
  return out;
}

// One entry per authored quest, from the footprint lines of its file; every
// kind must name a template of "Chara.dat".
std::string BuildFootprints(const SampleTarget& target) {
  std::set<int> named;
  for (const SampleTemplatePortrait& t : SampleTemplatePortraits(target)) named.insert(t.templateNumber);
  std::string out(FootprintEntrySize * FootprintEntryCount, '\0');
  for (const SampleQuest& q : ReadSampleQuests(target.sourceDir)) {
    if (q.Number < 0 || q.Number >= FootprintEntryCount) throw std::runtime_error(q.File + ": no footprint entry");
    auto* r = reinterpret_cast<std::uint8_t*>(out.data()) + static_cast<std::size_t>(q.Number) * FootprintEntrySize;
    if (q.FootprintTitle.size() >= FootprintTitleSize ||
        q.FootprintLines.size() > static_cast<std::size_t>(FootprintLineCount) ||
        q.FootprintKinds.size() > static_cast<std::size_t>(FootprintKindCount))
      throw std::runtime_error(q.File + ": the footprint does not fit its record");
    std::memcpy(r + FootprintTitleAt, q.FootprintTitle.data(), q.FootprintTitle.size());
    for (int k = 0; k < FootprintKindCount; ++k) {
      const std::size_t i = static_cast<std::size_t>(k);
      const int kind = i < q.FootprintKinds.size() ? q.FootprintKinds[i] : -1;
      if (kind != -1 && !named.count(kind))
        throw std::runtime_error(q.File + ": footprint kind " + std::to_string(kind) + " has no row in Chara.dat");
      PutWord(r + FootprintKindsAt + i * 2, kind);
    }
    for (std::size_t k = 0; k < q.FootprintLines.size(); ++k) {
      if (q.FootprintLines[k].size() >= FootprintLineSize)
        throw std::runtime_error(q.File + ": a footprint line does not fit its record");
      std::memcpy(r + FootprintLinesAt + k * FootprintLineSize, q.FootprintLines[k].data(), q.FootprintLines[k].size());
    }
  }
  return out;
}

void WriteBytesOrThrow(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error(path.string() + ": cannot write");
}

}  // namespace

bool WriteSampleBooks(const SampleTarget& target) {
  try {
    const std::filesystem::path folder = std::filesystem::path(target.out) / (target.deluxe ? "Data_p" : "Data");
    std::filesystem::create_directories(folder);
    WriteBytesOrThrow(folder / BookEntryFile, BuildBookEntries(target));
    WriteBytesOrThrow(folder / FootprintEntryFile, BuildFootprints(target));
    // A fresh installation has seen nothing yet; both editions keep these in Data\.
    const std::filesystem::path shared = std::filesystem::path(target.out) / "Data";
    std::filesystem::create_directories(shared);
    WriteBytesOrThrow(shared / CharacterSeenFile, std::string(CharacterSeenBytes, '\0'));
    WriteBytesOrThrow(shared / EventSeenFile, std::string(EventSeenBytes, '\0'));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orv-sample-data: %s\n", e.what());
    return false;
  }
  return true;
}
