// The sample set's pictures against the names shown beside them: a monster's
// portrait, figure and kind picture show the creature its name says and a
// person is drawn as a person, in this edition's tables, for every template
// and for every character of a few new games; an item's icon fits the item,
// and a spell a member knows looks like no item.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "CellManifest.h"
#include "PictureKinds.h"
#include "SampleData.h"
#include "art/ArtSources.h"
#include "art/NameFits.h"
#include "edition/Edition.h"
#include "support/TempFolder.h"
#include "ui/common/Cp932Text.h"
#include "ui/items/ItemDetail.h"
#include "ui/lists/ListDrawers.h"
#include "ui/lists/ListRows.h"
#include "platform/TextCodec.h"
#include "ui/pictures/PictureIds.h"
#include "world/lists/ListEntry.h"
#include "support/SampleScenarioFixture.h"
#include "world/records/CharaRecord.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"
#include "world/tables/ItemTable.h"

namespace {

const std::string kSampleSources = std::string(ORV_TEST_SOURCE_DIR) + "/tools/sample-data";

SampleTarget SampleSources() {
  SampleTarget target;
  target.deluxe = IsDeluxe;
  target.sourceDir = kSampleSources;
  return target;
}

// What the art set paints into each cell of this edition, and who carries
// which picture kind.
class SamplePictures {
 public:
  void Load() {
    std::string error;
    ASSERT_TRUE(art::ReadPicks(kSampleSources + "/cells/ArtPicks.txt", picks_, error)) << error;
    CellManifest manifest;
    ASSERT_TRUE(ReadCellManifest(kSampleSources + "/cells/CellManifest.txt", manifest, error)) << error;
    std::vector<PictureKind> kinds;
    ASSERT_TRUE(ReadPictureKinds(kSampleSources + "/cells/PictureKinds.txt", manifest, kinds, error)) << error;
    painted_ = art::PaintedKindOfCells(kinds, IsDeluxe);
    for (const SamplePictureBeing& b : SamplePictureBeings(SampleSources())) beings_[b.picture] = b;
    for (const SampleTemplatePortrait& t : SampleTemplatePortraits(SampleSources())) templates_[t.templateNumber] = t;
  }

  const art::Picks& Picks() const { return picks_; }
  const std::map<int, SampleTemplatePortrait>& Templates() const { return templates_; }
  const std::map<int, SamplePictureBeing>& Beings() const { return beings_; }

  // The pick list the art set paints the cell (a deluxe id) with; "" for a
  // cell no picture kind shows.
  std::string ListOfCell(int cell) const {
    const auto it = painted_.find(cell);
    if (it == painted_.end()) return "";
    const auto being = beings_.find(it->second);
    return art::SpriteListOf(picks_, being != beings_.end() ? &being->second : nullptr);
  }

  // The cell shows a being of that kind and name: a person from a list of
  // people, any other being from a monster list its name fits.
  void ExpectFits(int cell, const std::string& preset, const std::string& name) const {
    const std::string list = ListOfCell(cell);
    SCOPED_TRACE("cell " + std::to_string(cell) + " drawn from \"" + list + "\" for " + name + " (" + preset + ")");
    ASSERT_FALSE(list.empty());
    if (art::IsPeoplePreset(preset)) {
      EXPECT_EQ(list.rfind("being.", 0), 0u);
    } else {
      EXPECT_EQ(list.rfind("monster.", 0), 0u);
      EXPECT_TRUE(art::FitsName(picks_, list, name));
    }
  }

  // A person's picture shows no other sex than the one the character has
  // (the sex its speech and its words follow): a woman is not drawn from the
  // men's list of her kind of being, a man not from the women's; a picture
  // either may wear shows none.
  void ExpectSexShown(int cell, const std::string& preset, int sex) const {
    if (!art::IsPeoplePreset(preset)) return;
    const std::string list = ListOfCell(cell);
    SCOPED_TRACE("cell " + std::to_string(cell) + " drawn from \"" + list + "\" for sex " + std::to_string(sex));
    const std::string men = "being." + preset;
    if (sex == 3) EXPECT_NE(list, men);
    else EXPECT_FALSE(list.size() >= 2 && list.compare(list.size() - 2, 2, ".f") == 0);
  }

  // Every cell of the kind's entry in this edition's tables.
  void ExpectKindFits(int kind, const std::string& preset, const std::string& name) const {
    SCOPED_TRACE("kind " + std::to_string(kind));
    ASSERT_GE(kind, 0);
    ASSERT_LT(kind, PictureKindCount);
    const PictureEntry& e = CharacterPictureIds[kind];
    ASSERT_NE(e.figures, nullptr) << name << " walks without a figure";
    ASSERT_NE(e.portraits, nullptr) << name << " has no portrait";
    for (const std::int32_t* list : {e.portraits, e.figures})
      for (int n = 0; n < PictureListSize; ++n)
        if (list[n] != -1) ExpectFits(list[n], preset, name);
    if (KindPictures[kind] != -1) ExpectFits(KindPictures[kind], preset, name);
  }

 private:
  art::Picks picks_;
  std::map<int, int> painted_;
  std::map<int, SamplePictureBeing> beings_;
  std::map<int, SampleTemplatePortrait> templates_;
};

// Every named template's own picture kind, and every kind the game hands out
// by rule to the template it is given to.
TEST(SamplePictureFits, EveryTemplatesPicturesShowWhatItsNameSays) {
  SamplePictures p;
  ASSERT_NO_FATAL_FAILURE(p.Load());
  for (const auto& [number, t] : p.Templates()) {
    SCOPED_TRACE("template " + std::to_string(number));
    p.ExpectKindFits(t.portrait, t.preset, t.name);
  }
  for (const auto& [kind, b] : p.Beings()) {
    if (CharacterPictureIds[kind].figures == nullptr) continue;  // not handed out in this edition
    p.ExpectKindFits(kind, b.preset, b.name);
  }
}

// A monster no line of the table fits would be drawn as somebody else.
TEST(SamplePictureFits, EveryMonsterNameHasItsPictures) {
  SamplePictures p;
  ASSERT_NO_FATAL_FAILURE(p.Load());
  for (const auto& [number, t] : p.Templates()) {
    if (art::IsPeoplePreset(t.preset)) continue;
    const std::string list = art::MonsterListOf(p.Picks(), t.name);
    EXPECT_FALSE(list.empty()) << "template " << number << " " << t.name;
    const auto it = p.Picks().picks.find(list);
    EXPECT_TRUE(it != p.Picks().picks.end() && !it->second.empty()) << list;
  }
}

// A picture of the table: its sheet, rectangle and mirroring.
std::string PickKey(const art::Pick& p) {
  return p.sheet + ":" + std::to_string(p.rect.x) + "," + std::to_string(p.rect.y) + "," + std::to_string(p.rect.w) +
         "," + std::to_string(p.rect.h) + (p.flip ? ":flip" : "");
}

// Whoever speaks to the party shows a face of their own: the facility
// keepers' pictures and the hero's are in no other list a character is
// drawn from, and the rulers of the audience hall show the being of the
// speaker the hall makes (the king at home, the court after the disaster,
// the queen of a type-5 town's castle), the face their own portraits show
// and not the hero's.
TEST(SamplePictureFits, SpeakersWearTheirOwnFaces) {
  SamplePictures p;
  ASSERT_NO_FATAL_FAILURE(p.Load());
  std::map<std::string, std::set<std::string>> listsOf;  // picture -> the lists that hold it
  for (const auto& [list, picks] : p.Picks().picks)
    if (list == "keeper" || list.rfind("being.", 0) == 0 || list.rfind("monster.", 0) == 0)
      for (const art::Pick& pick : picks) listsOf[PickKey(pick)].insert(list);
  for (const char* own : {"keeper", "being.hero"}) {
    const auto it = p.Picks().picks.find(own);
    ASSERT_NE(it, p.Picks().picks.end()) << own;
    for (const art::Pick& pick : it->second) {
      const std::set<std::string>& lists = listsOf[PickKey(pick)];
      EXPECT_EQ(lists, std::set<std::string>{own}) << own << " " << PickKey(pick) << " is also drawn from another list";
    }
  }

  struct Ruler {
    int cell, speakerTemplate;
  };
  const Ruler rulers[] = {{3093, 240}, {3094, 248}, {3095, 241}};
  const art::CellRun* run = nullptr;
  for (const art::CellRun& r : p.Picks().runs)
    if (r.first <= 3093 && 3095 <= r.last && r.painter == "keeper") run = &r;
  ASSERT_NE(run, nullptr) << "the rulers have no run of the keeper painter";
  const auto kinds = run->args.find("kinds");
  ASSERT_NE(kinds, run->args.end());
  const std::vector<int> shown = art::IntList(kinds->second);
  const std::string heroList = p.ListOfCell(CharacterPictureIds[p.Templates().at(237).portrait].portraits[0]);
  for (const Ruler& ruler : rulers) {
    SCOPED_TRACE("cell " + std::to_string(ruler.cell));
    const std::size_t index = static_cast<std::size_t>(ruler.cell - run->first);
    ASSERT_LT(index, shown.size());
    const int speakerKind = p.Templates().at(ruler.speakerTemplate).portrait;
    EXPECT_EQ(shown[index], speakerKind);
    // The speaker's own portrait is drawn from that kind's list, and it is
    // not the hero's.
    const std::string list = p.ListOfCell(CharacterPictureIds[speakerKind].portraits[0]);
    EXPECT_FALSE(list.empty());
    EXPECT_NE(list, heroList);
  }
}

class SampleScenarioPictures : public SampleScenarioFixture {};

// The characters of a few new games (their portraits given by rule, a
// weapon in the hand picking the variant) as the screens show them.
TEST_F(SampleScenarioPictures, EveryCharacterLooksLikeWhatItIs) {
  SamplePictures p;
  ASSERT_NO_FATAL_FAILURE(p.Load());
  for (int i = 0; i < SampleSweepCodes(3); ++i) {
    Make(i, 1 + i % 3);
    for (int id = 0; id < EditionCharaCount(); ++id) {
      const UnitRecord* u = GetCharaUnit(id);
      if (u == nullptr || u->name[0] == 0) continue;
      const auto t = p.Templates().find(UnitTemplateNumber(*u));
      ASSERT_NE(t, p.Templates().end()) << "character " << id;
      SCOPED_TRACE("code " + std::to_string(i) + " character " + std::to_string(id) + " " + t->second.name);
      int figure = -1, portrait = -1;
      ASSERT_EQ(GetUnitPictureId(u, &figure, 1), 1);
      ASSERT_EQ(GetPortraitId(u, &portrait, 1), 1);
      p.ExpectFits(figure, t->second.preset, t->second.name);
      p.ExpectFits(portrait, t->second.preset, t->second.name);
      p.ExpectSexShown(portrait, t->second.preset, UnitSex(*u));
      p.ExpectSexShown(figure, t->second.preset, UnitSex(*u));
    }
  }
}

// An item's icon where the lists, the detail panel and a found chest show
// it: a scroll shows the scrolls' picture, any other item a picture its name
// fits; a spell the member knows shows the spells' picture, which neither a
// scroll nor an ordinary item shows.
TEST(SamplePictureFits, ItemIconsFitTheirItemsAndASpellLooksLikeNoItem) {
  SamplePictures p;
  ASSERT_NO_FATAL_FAILURE(p.Load());
  auto listOfIcon = [&p](int cell) -> std::string {
    for (const art::CellRun& run : p.Picks().runs)
      if (run.first <= cell && cell <= run.last && run.painter == "icon") {
        const auto it = run.args.find("pick");
        return it != run.args.end() ? it->second : "";
      }
    return "";
  };
  const std::string spell = listOfIcon(SpellRowIcon);
  EXPECT_EQ(spell, "icon.spell");
  EXPECT_NE(spell, listOfIcon(ItemKindIcon(0)));
  EXPECT_NE(spell, listOfIcon(ItemKindIcon(1)));

  TempFolder folder;
  SampleTarget target = SampleSources();
  target.out = folder.Path().string();
  ASSERT_TRUE(WriteSampleTables(target));
  struct ItemTableGuard {
    ItemTableGuard() { AllocItemTable(&Items, ItemCount); }
    ~ItemTableGuard() { FreeItemTable(&Items); }
  } guard;
  ASSERT_TRUE(ReadItems(&Items, ItemCount, 0));
  int scrolls = 0, items = 0;
  for (int n = 0; n < ItemCount; ++n) {
    const ItemRecord& r = Items.Rows[n];
    if (r.Name[0] == 0) continue;
    const std::string name = plat::Cp932ToUtf8(FieldText(r.Name, sizeof r.Name));
    SCOPED_TRACE(std::to_string(n) + " " + name);
    const int listed = LookOfEntry(r.ScrollFlag == 1 ? RowKindScroll : RowKindItem, n).icon;
    ItemDetailTexts detail;
    ASSERT_TRUE(GetItemDetailTexts(n, r.ScrollFlag == 1 ? RowKindScroll : RowKindItem, &detail));
    for (const int icon : {listed, detail.icon}) {
      const std::string list = listOfIcon(icon);
      if (r.ScrollFlag == 1) {
        EXPECT_EQ(list, "icon.scroll");
        ++scrolls;
      } else {
        EXPECT_TRUE(art::FitsName(p.Picks(), list, name)) << list;
        ++items;
      }
    }
    if (r.ScrollFlag == 1) {
      // Known as a spell: the spells' picture in the lists and the panel.
      ASSERT_TRUE(GetItemDetailTexts(n, RowKindInnateSpell, &detail));
      EXPECT_EQ(listOfIcon(detail.icon), spell);
    }
  }
  EXPECT_GT(scrolls, 0);
  EXPECT_GT(items, 0);
}

}  // namespace
