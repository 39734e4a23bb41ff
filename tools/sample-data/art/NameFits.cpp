#include "art/NameFits.h"

#include <algorithm>

namespace art {

bool IsPeoplePreset(const std::string& preset) {
  static const char* const kPeople[] = {"human", "hero", "royal", "mage", "elf", "dwarf"};
  return std::any_of(std::begin(kPeople), std::end(kPeople), [&](const char* p) { return preset == p; });
}

bool FitsName(const Picks& picks, const std::string& list, const std::string& name) {
  for (const NameFit& fit : picks.fits) {
    if (fit.list != list) continue;
    for (const std::string& w : fit.words)
      if (w == "*" || name.find(w) != std::string::npos) return true;
  }
  return false;
}

namespace {

// The pick list of the family (its name's prefix) whose word the name holds,
// the longest word winning (the earlier line of the table on a tie).
std::string ListFittingName(const Picks& picks, const std::string& family, const std::string& name) {
  std::string best;
  std::size_t bestLength = 0;
  for (const NameFit& fit : picks.fits) {
    if (fit.list.rfind(family, 0) != 0) continue;
    for (const std::string& w : fit.words)
      if (w != "*" && w.size() > bestLength && name.find(w) != std::string::npos) {
        best = fit.list;
        bestLength = w.size();
      }
  }
  return best;
}

}  // namespace

std::string MonsterListOf(const Picks& picks, const std::string& name) { return ListFittingName(picks, "monster.", name); }

std::string PersonListOf(const Picks& picks, const std::string& name) { return ListFittingName(picks, "being.", name); }

std::string SpriteListOf(const Picks& picks, const SamplePictureBeing* being) {
  auto has = [&picks](const std::string& list) {
    const auto it = picks.picks.find(list);
    return it != picks.picks.end() && !it->second.empty();
  };
  if (being == nullptr) return "being.person";
  const bool person = IsPeoplePreset(being->preset);
  const std::string named = person ? PersonListOf(picks, being->name) : MonsterListOf(picks, being->name);
  if (!named.empty() && has(named)) return named;
  const std::string kind = "being." + being->preset;
  if (being->sex == 3 && has(kind + ".f")) return kind + ".f";
  // A picture that a woman or a man may wear (the game draws the sex of a
  // template of sex 1 and picks no other picture by it) shows nobody's sex.
  if (being->sex == 1 && person) {
    if (has(kind + ".any")) return kind + ".any";
    if (has("being.human.any")) return "being.human.any";
  }
  if (has(kind)) return kind;
  return "being.person";
}

std::map<int, int> PaintedKindOfCells(const std::vector<PictureKind>& kinds, bool deluxe) {
  std::map<int, int> out;
  for (int k = 0; k < static_cast<int>(kinds.size()); ++k) {
    for (const auto* list : {&kinds[k].portraits, &kinds[k].figures})
      for (const PictureCell& c : *list)
        if (c.cell >= 0) out.emplace(c.cell, k);
    if (kinds[k].picture >= 0) out.emplace(kinds[k].picture, k);
  }
  if (!deluxe) {
    // A stand-in shows the kind it stands in for.
    for (int k = 0; k < static_cast<int>(kinds.size()); ++k)
      for (const auto* list : {&kinds[k].portraits, &kinds[k].figures})
        for (const PictureCell& c : *list)
          if (c.cell >= 0 && c.standardCell >= 0) out[c.standardCell] = k;
  }
  return out;
}

}  // namespace art
