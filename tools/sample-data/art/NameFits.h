#pragma once
// Which pictures fit which names: the pick list a picture kind is drawn with
// (from the being that carries it), the cells each edition paints for a
// kind, and the test of a name against a pick list's words (the table's
// "fits" lines). The painters and the checks of the sample set share them.

#include <map>
#include <string>
#include <vector>

#include "SampleData.h"
#include "art/ArtSources.h"
#include "cells/PictureKinds.h"

namespace art {

// The kinds of being drawn as people (template-presets.tsv): their pictures
// come from the "being.<preset>" lists, never from a monster's.
bool IsPeoplePreset(const std::string& preset);

// True when the name holds one of the words the table fits the pick list to
// (or the list fits any name).
bool FitsName(const Picks& picks, const std::string& list, const std::string& name);

// The "monster." pick list whose word the name holds, the longest word
// winning (the earlier line of the table on a tie); "" when none does.
std::string MonsterListOf(const Picks& picks, const std::string& name);

// The "being." pick list whose word the name holds (a person the table
// draws from a list of its own: the king, the queens, the court), the
// longest word winning; "" when none does.
std::string PersonListOf(const Picks& picks, const std::string& name);

// The pick list the painters draw a being with: a person from the "being."
// list its name fits, else from its kind of being ("being.<preset>", ".f"
// for women, ".any" for a picture either sex wears (sex 1), when the table
// has them), any other being from the monster list
// its name fits (else its kind of being); "being.person" for a kind no being
// carries.
std::string SpriteListOf(const Picks& picks, const SamplePictureBeing* being);

// The picture kind whose being each cell shows in the edition (deluxe ids:
// the portraits, the first cells of the figure sets, the kind pictures): a
// kind's own cells, and in the standard edition the cells that stand in for
// a kind's deluxe-only ones.
std::map<int, int> PaintedKindOfCells(const std::vector<PictureKind>& kinds, bool deluxe);

}  // namespace art
