/*
 * Turns the readable quest sources into event records. ReadSampleQuests parses each .quest file
 * line by line into a SampleQuest, converting text to code page 932 as it goes, and passes the
 * finished quest to CheckSampleQuest before keeping it. The checks follow the script lines that
 * name a next page, so they need all pages loaded and run only once a file has been read to its
 * end. Checkers report a fault as a returned string, empty meaning none, while the reader throws
 * std::runtime_error with file and line. EncodeSampleQuest then flattens a quest into bytes and
 * checks nothing itself.
 */
#include "SampleEvents.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "event/common/script/ScriptParser.h"
#include "platform/TextCodec.h"
#include "AppendBytes.h"

namespace {

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw std::runtime_error(where + ": " + what);
}

// Stops at the first word that is not a number and drops the rest of the line, so the counts
// tested by need() cover only the numbers before it.
std::vector<int> Numbers(std::istringstream& in) {
  std::vector<int> out;
  int v = 0;
  while (in >> v) out.push_back(v);
  return out;
}

using sample_bytes::Append;

// Result arguments of the lines that name a next page.
std::vector<int> ResultsOf(int code, int a, int b, int c) {
  // Which arguments are page numbers depends on the command: the first two for CmdYesNo and
  // CmdBattle, the last two for CmdRecruit. An empty list means the command names no page, which
  // Leads uses as a test.
  switch (code) {
    case CmdYesNo:
    case CmdBattle:
      return {a, b};
    case CmdRecruit:
      return {b, c};
    case CmdResult:
      return {a};
    default:
      return {};
  }
}

// Returns the first fault found, prefixed with the label and the 1-based script line, or an empty
// string. `pages` is the number of pages in the quest and bounds the results its lines may name.
std::string CheckScript(const std::string& script, int pages, std::string_view label) {
  ScriptLines lines;
  ScriptFault fault;
  if (!SplitScriptView(lines, script, &fault)) return std::string(label) + ": " + fault.Reason;
  for (int i = 0; i < lines.Count; ++i) {
    const std::string& line = lines.Lines[static_cast<std::size_t>(i)];
    const std::string at = std::string(label) + " line " + std::to_string(i + 1) + ": ";
    if (!CheckScriptLine(line, &fault)) return at + fault.Reason;
    const int code = LineCommandCode(line);
    if (code == CmdMessage || code == CmdLetter) {
      // One comma passes, two are refused. Counting bytes is exact here: the second byte of a code
      // page 932 character is never below 0x40, so it cannot be mistaken for a comma (0x2C).
      if (std::count(line.begin(), line.end(), ',') > 1) return at + "ASCII comma in a message text";
      continue;
    }
    int a = 0, b = 0, c = 0;
    if (code == CmdWaitKey || code == CmdEnd) continue;
    ParseScriptArgs(std::string_view(line).substr(3), code, &a, &b, &c);
    // Results are 1-based pages, and 0 is accepted too. In a quest of 4 pages, a CmdYesNo line
    // with 2 and 5 is refused for the 5.
    for (int r : ResultsOf(code, a, b, c))
      if (r < 0 || r > pages) return at + "result " + std::to_string(r) + " outside the pages in use";
  }
  return {};
}

// The lines of a script (none when it does not split).
std::vector<std::string> LinesOf(const std::string& script) {
  ScriptLines lines;
  if (script.empty() || !SplitScriptView(lines, script)) return {};
  return lines.Lines;
}

// Whether page `to` (1-based) is a result of a line of `script`.
bool Leads(const std::string& script, int to) {
  for (const std::string& line : LinesOf(script)) {
    int a = 0, b = 0, c = 0;
    const int code = LineCommandCode(line);
    // Called with zeros just to learn whether this command names pages at all; lines that don't
    // are skipped before their arguments are parsed.
    if (ResultsOf(code, 0, 0, 0).empty()) continue;
    if (!ParseScriptArgs(std::string_view(line).substr(3), code, &a, &b, &c)) continue;
    for (int r : ResultsOf(code, a, b, c))
      if (r == to) return true;
  }
  return false;
}

// SceneNever is also the last kind, so PageCanBeLeftAlone, which refuses 0, 18 and 19, ends up
// accepting scenes 1-17.
constexpr int ScenePlaceAsBefore = 18;
constexpr int SceneNever = 19;
constexpr int SceneKindLast = 19;
constexpr int PlaceAsBeforeKind = 7;
// The weapon bound applies to gains of kind 0 and the item bound to gains of kind 1; a number
// equal to the bound already counts as unique.
constexpr int UniqueWeaponFrom = 465;
constexpr int UniqueItemFrom = 290;
constexpr int LentItemLimit = 50;
constexpr int HintTextLimit = 400;
// Template numbers of "Chara.dat" (the writer checks the kinds name one).
constexpr long CharaTemplateCountLimit = 400;

// A page is met by a trigger (its scene kind, or the one of the page that
// leads to it), run at once (an immediate page) or left by its deadline.
bool PageCanBeLeftAlone(const SampleQuest& q, int p) {
  const EventPageHead& head = q.Pages[static_cast<std::size_t>(p)].Head;
  // The immediate page: place 7, scene 18 and no condition. It must be accepted before the search
  // below, which would otherwise demand a page leading to it.
  if (head.PlaceKind == PlaceAsBeforeKind && head.SceneKind == ScenePlaceAsBefore && head.ConditionKind == 0) return true;
  if (head.DeadlineSwitch == 0) return true;
  int scene = head.SceneKind, at = p;
  // Scene 18 borrows the scene of the page leading here, so the search walks back until it finds a
  // scene of its own. If page 3 has scene 18 and page 1, with scene 5, leads to it, the result is
  // scene 5. Only first scripts are searched and the lowest-numbered leading page is taken. The
  // hop limit ends the walk when pages lead to each other in a circle; the scene is then still 18
  // and the page is refused.
  for (int hops = 0; scene == ScenePlaceAsBefore && hops < EventPageCount; ++hops) {
    int from = -1;
    for (int l = 0; l < static_cast<int>(q.Pages.size()) && from < 0; ++l)
      if (l != at && Leads(q.Pages[static_cast<std::size_t>(l)].First, at + 1)) from = l;
    if (from < 0) return false;
    scene = q.Pages[static_cast<std::size_t>(from)].Head.SceneKind;
    at = from;
  }
  return scene != 0 && scene != SceneNever && scene != ScenePlaceAsBefore && scene <= SceneKindLast;
}

int LentItems(const SampleQuest& q) {
  int lent = 0;
  for (const SampleQuestPage& page : q.Pages)
    for (const std::string* script : {&page.First, &page.Second})
      for (const std::string& line : LinesOf(*script)) {
        int kind = 0, n = 0, c = 0;
        if (LineCommandCode(line) != CmdGain ||
            !ParseScriptArgs(std::string_view(line).substr(3), CmdGain, &kind, &n, &c))
          continue;
        // Counts gain lines, not distinct things: the same unique item gained in both scripts of a
        // page adds two.
        if ((kind == 0 && n >= UniqueWeaponFrom) || (kind == 1 && n >= UniqueItemFrom)) ++lent;
      }
  return lent;
}

}  // namespace

// Returns the first fault or an empty string. A page's scripts are checked before its
// reachability, and the second script may be empty while the first may not.
std::string CheckSampleQuest(const SampleQuest& q) {
  const int pages = static_cast<int>(q.Pages.size());
  for (int p = 0; p < pages; ++p) {
    const std::string label = "event " + std::to_string(q.Number) + " page " + std::to_string(p + 1);
    if (q.Pages[p].First.empty()) return label + ": no first script";
    std::string fault = CheckScript(q.Pages[p].First, pages, label + " (first script)");
    if (fault.empty() && !q.Pages[p].Second.empty())
      fault = CheckScript(q.Pages[p].Second, pages, label + " (second script)");
    if (!fault.empty()) return fault;
    if (!PageCanBeLeftAlone(q, p)) return label + ": the page can be neither met, run at once nor left by its deadline";
  }
  if (LentItems(q) > LentItemLimit)
    return "event " + std::to_string(q.Number) + ": more than " + std::to_string(LentItemLimit) + " lent items";
  return {};
}

// A missing quest folder gives an empty list, but any fault in a file throws, so no partial list
// is returned.
std::vector<SampleQuest> ReadSampleQuests(const std::string& sourceDir) {
  std::vector<SampleQuest> quests;
  const std::filesystem::path folder = std::filesystem::path(sourceDir) / "events" / "quests";
  if (!std::filesystem::exists(folder)) return quests;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".quest") files.push_back(entry.path());
  // Directory iteration has no fixed order; sorting keeps the order of the quests, and which of
  // two files with the same event number is reported, the same on every run.
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    std::ifstream in(path);
    if (!in) Fail(path.string(), "cannot read");
    SampleQuest q;
    q.File = path.filename().string();
    std::string text;
    int number = 0;
    std::string* script = nullptr;
    while (std::getline(in, text)) {
      ++number;
      if (!text.empty() && text.back() == '\r') text.pop_back();
      const std::string where = q.File + ":" + std::to_string(number);
      // While `script` is set, lines are taken verbatim, including blank ones and those starting
      // with #, until a line that is exactly "end". No page can be added in that state, so the
      // pointer into q.Pages stays valid.
      if (script != nullptr) {
        if (text == "end") {
          script = nullptr;
        } else {
          *script += plat::Utf8ToCp932(text) + "\r\n";
        }
        continue;
      }
      if (text.empty() || text[0] == '#') continue;
      std::istringstream words(text);
      std::string key;
      words >> key;
      if (key == "hint") {
        // hint N text: the text is the rest of the line.
        int n = -1;
        words >> n;
        std::string rest;
        std::getline(words, rest);
        const std::size_t from = rest.find_first_not_of(' ');
        rest = from == std::string::npos ? std::string() : rest.substr(from);
        // Must precede the store below, since n is used directly as the index into Hints. A
        // repeated hint number replaces the earlier text.
        if (std::find(std::begin(SampleHintTexts), std::end(SampleHintTexts), n) == std::end(SampleHintTexts))
          Fail(where, "hint numbers are 0-7 and 9");
        if (rest.empty()) Fail(where, "a hint without text");
        const std::string cp932 = plat::Utf8ToCp932(rest);
        if (cp932.size() > static_cast<std::size_t>(HintTextLimit)) Fail(where, "a hint over 400 bytes");
        q.Hints[static_cast<std::size_t>(n)] = cp932;
        continue;
      }
      if (key == "footprint") {
        // footprint title|kinds|line text: the text is the rest of the line.
        std::string part, rest;
        words >> part;
        std::getline(words, rest);
        const std::size_t from = rest.find_first_not_of(' ');
        rest = from == std::string::npos ? std::string() : rest.substr(from);
        if (rest.empty()) Fail(where, "a footprint " + part + " without text");
        // Limits are measured after conversion, in bytes: a 32-byte title holds 16 full-width
        // characters.
        const std::string cp932 = plat::Utf8ToCp932(rest);
        if (part == "title") {
          if (!q.FootprintTitle.empty()) Fail(where, "a second footprint title");
          if (cp932.size() > SampleFootprintTitleLimit) Fail(where, "a footprint title over 32 bytes");
          q.FootprintTitle = cp932;
        } else if (part == "kinds") {
          if (rest == "-") continue;
          std::istringstream kinds(rest);
          std::string kind;
          while (std::getline(kinds, kind, ',')) {
            char* end = nullptr;
            const long n = std::strtol(kind.c_str(), &end, 10);
            // Requires the whole piece to be a number from 0 to 399, so "7x" and an empty piece
            // between two commas are refused.
            if (kind.empty() || *end != 0 || n < 0 || n >= CharaTemplateCountLimit)
              Fail(where, "footprint kind \"" + kind + "\" is no template number");
            q.FootprintKinds.push_back(static_cast<int>(n));
          }
          if (q.FootprintKinds.size() > SampleFootprintKindLimit) Fail(where, "more than five footprint kinds");
        } else if (part == "line") {
          if (cp932.size() > SampleFootprintLineLimit) Fail(where, "a footprint line over 76 bytes");
          q.FootprintLines.push_back(cp932);
          if (q.FootprintLines.size() > SampleFootprintLineCount) Fail(where, "more than six footprint lines");
        } else {
          Fail(where, "footprint takes title, kinds or line");
        }
        continue;
      }
      const std::vector<int> v = Numbers(words);
      auto need = [&](std::size_t n) {
        if (v.size() != n) Fail(where, key + " takes " + std::to_string(n) + " numbers");
      };
      // Fetched anew for each line because adding a page can move the vector's storage. needPage()
      // has to run before any use of it.
      SampleQuestPage* page = q.Pages.empty() ? nullptr : &q.Pages.back();
      auto needPage = [&] {
        if (page == nullptr) Fail(where, key + " before the first page");
      };
      if (key == "event") {
        need(1);
        q.Number = v[0];
      } else if (key == "start") {
        need(2);
        q.Head.StartConditionKind = static_cast<std::uint8_t>(v[0]);
        q.Head.StartConditionValue = v[1];
      } else if (key == "chance") {
        need(1);
        q.Head.StartChance = static_cast<std::uint16_t>(v[0]);
      } else if (key == "page") {
        need(1);
        // The number must be one more than the pages read so far: the first is 1, and gaps or
        // repeats are refused.
        if (v[0] != static_cast<int>(q.Pages.size()) + 1) Fail(where, "pages must come in order");
        q.Pages.emplace_back();
      } else if (key == "level") {
        needPage(), need(1);
        page->Head.LevelCode = static_cast<std::uint16_t>(v[0]);
      } else if (key == "place") {
        needPage(), need(1);
        page->Head.PlaceKind = static_cast<std::uint8_t>(v[0]);
      } else if (key == "scene") {
        needPage(), need(1);
        page->Head.SceneKind = static_cast<std::uint8_t>(v[0]);
      } else if (key == "condition") {
        needPage(), need(2);
        page->Head.ConditionKind = static_cast<std::uint8_t>(v[0]);
        page->Head.ConditionValue = v[1];
      } else if (key == "deadline") {
        needPage(), need(2);
        page->Head.DeadlineDays = static_cast<std::uint8_t>(v[0]);
        page->Head.DeadlineSwitch = static_cast<std::uint8_t>(v[1]);
      } else if (key == "role") {
        needPage(), need(2);
        page->Head.RoleKind = static_cast<std::uint8_t>(v[0]);
        page->Head.RoleBits = static_cast<std::uint16_t>(v[1]);
      } else if (key == "entry") {
        needPage(), need(4);
        // The first slot with kind 0 counts as free, so an entry written with kind 0 is
        // overwritten by the next one.
        int e = 0;
        while (e < 5 && page->Head.Entries[e].Kind != 0) ++e;
        if (e == 5) Fail(where, "more than five entries");
        page->Head.Entries[e] = {static_cast<std::uint8_t>(v[0]), static_cast<std::uint16_t>(v[1]),
                                 static_cast<std::uint16_t>(v[2]), static_cast<std::uint8_t>(v[3])};
      } else if (key == "first") {
        needPage(), need(0);
        script = &page->First;
      } else if (key == "second") {
        needPage(), need(0);
        script = &page->Second;
      } else {
        Fail(where, "unknown key \"" + key + "\"");
      }
    }
    // An unclosed script swallows all the lines after it, so the mistake only shows at the end of
    // the file.
    if (script != nullptr) Fail(q.File, "script without \"end\"");
    if (q.Number < 0 || q.Number >= EventCount) Fail(q.File, "event number missing or out of range");
    if (q.Pages.empty() || q.Pages.size() > static_cast<std::size_t>(EventPageCount)) Fail(q.File, "1-16 pages");
    if (q.FootprintTitle.empty() || q.FootprintLines.empty()) Fail(q.File, "a footprint title and line missing");
    for (int n : SampleHintTexts)
      if (q.Hints[static_cast<std::size_t>(n)].empty()) Fail(q.File, "hint " + std::to_string(n) + " missing");
    // Both fields are derived rather than read from the source: the hint message number is the
    // event number itself.
    q.Head.PageCount = static_cast<std::uint8_t>(q.Pages.size());
    q.Head.HintMessage = static_cast<std::uint16_t>(q.Number);
    const std::string fault = CheckSampleQuest(q);
    if (!fault.empty()) Fail(q.File, fault);
    for (const SampleQuest& other : quests)
      if (other.Number == q.Number) Fail(q.File, "event " + std::to_string(q.Number) + " given twice");
    quests.push_back(std::move(q));
  }
  return quests;
}

// Writes EventPageCount page records whatever the quest uses; pages beyond its own are default
// ones with empty scripts. Each record is the head, the first script, the second if there is one,
// then the value block, and a zeroed tail closes the event.
std::string EncodeSampleQuest(const SampleQuest& q) {
  std::string out;
  Append(out, &q.Head, sizeof q.Head);
  for (int p = 0; p < EventPageCount; ++p) {
    SampleQuestPage page;
    if (p < static_cast<int>(q.Pages.size())) page = q.Pages[static_cast<std::size_t>(p)];
    // The flag and lengths are set on a copy, leaving the quest untouched. Lengths are in bytes
    // and include the CR LF of each line, so a script of one 10-byte line has length 12.
    page.Head.HasSecondScript = page.Second.empty() ? 0 : 1;
    page.Head.FirstLength = static_cast<std::uint32_t>(page.First.size());
    page.Head.SecondLength = static_cast<std::uint32_t>(page.Second.size());
    Append(out, &page.Head, sizeof page.Head);
    out += page.First;
    if (page.Head.HasSecondScript) out += page.Second;
    Append(out, &page.Value, sizeof page.Value);
  }
  const std::uint8_t tail[EventTailSize] = {};
  Append(out, tail, sizeof tail);
  return out;
}
