// The art set: with the tile package installed, orv-sample-data draws every
// picture of the folder from its tiles, shapes and words, and the main
// screens played through orv-run show no picture left to the missing-picture
// box. Without the package the test is skipped: every other test plays the
// diagnostic pictures.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/PngWriter.h"
#include "support/ProgramRun.h"
#include "support/StateDump.h"
#include "support/KeyCodes.h"
#include "support/TearBridgeScript.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kTileSheet = "/usr/share/crawl/dat/tiles/floor.png";
using keycode::kEnter;
// A screen that was reached shows at least this many colours.
constexpr std::size_t kSomeColours = 10;

class ArtSetRun : public ::testing::TestWithParam<const char*> {
 protected:
  // Every shot of the run: reached (not one flat colour), no missing-picture pixel.
  void ExpectArtOnly(const OrvRun& run) {
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const auto& [name, file] : run.shots) {
      SCOPED_TRACE(name);
      std::string rgb;
      int w = 0, h = 0;
      ASSERT_TRUE(plat::ReadPngRgb(file.string(), rgb, w, h));
      std::set<unsigned> colours;
      long missing = 0;
      for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
        const unsigned char r = rgb[i], g = rgb[i + 1], b = rgb[i + 2];
        if (r == 255 && g == 0 && b == 255) ++missing;
        if (colours.size() < kSomeColours) colours.insert(r << 16 | g << 8 | b);
      }
      EXPECT_EQ(missing, 0) << "pixels of a missing picture in " << file;
      EXPECT_GE(colours.size(), kSomeColours) << "a blank screen: " << file;
    }
  }
  std::string Edition() const { return GetParam(); }
  bool Deluxe() const { return Edition() == "deluxe"; }
  OrvRun Run(const std::string& name, const std::vector<std::string>& args, const InputScript& script) {
    const fs::path dir = folder_.Path() / name;
    fs::create_directories(dir);
    return RunOrv(Edition(), Game(), dir, args, script);
  }
  fs::path Game() const { return folder_.Path() / "game"; }
  // The art set's folder, written by orv-sample-data from the tile package.
  void WriteArtFolder() {
    written_ = RunBuiltProgram("orv-sample-data", {"--edition", Edition(), "--out", Game().string()});
    ASSERT_EQ(written_.exitCode, 0) << written_.output;
  }
  // Every shot of the runs against its golden frame of the art set.
  void ExpectArtGoldens(const std::vector<OrvRun>& runs) const {
    for (const OrvRun& run : runs) {
      ASSERT_EQ(run.exitCode, 0) << run.output;
      for (const auto& [name, file] : run.shots) ExpectShotMatchesGolden("art-" + Edition() + "-" + name, file);
    }
  }
  // A cell of the floor's grid (from orv-scenario's dump) that holds `mark`.
  std::string CellOf(const std::string& code, int difficulty, int dungeon, char mark) const {
    const ProgramResult dump = RunBuiltProgram(
        "orv-scenario", {"--edition", Edition(), "--game", Game().string(), "--code", code, "--difficulty",
                         std::to_string(difficulty)});
    const std::vector<std::string> rows = FloorGrid(dump.output, dungeon, 0);
    for (std::size_t y = 0; y < rows.size(); ++y)
      if (const std::size_t x = rows[y].find(mark); x != std::string::npos)
        return std::to_string(x) + " " + std::to_string(y);
    return "";
  }

  TempFolder folder_;
  ProgramResult written_;
};

TEST_P(ArtSetRun, TheMainScreensShowOnlyArt) {
  if (!fs::exists(kTileSheet)) GTEST_SKIP() << "the tile package crawl-tiles-data is not installed";
  ASSERT_NO_FATAL_FAILURE(WriteArtFolder());
  EXPECT_NE(written_.output.find("cells from tiles"), std::string::npos) << written_.output;
  EXPECT_NE(written_.output.find(", 0 left diagnostic"), std::string::npos) << written_.output;

  // The title, the slot list and the wizard's pages.
  InputScript making = TitleMakingScript();
  for (const auto& [frame, name] : std::vector<std::pair<int, std::string>>{
           {35, "title"}, {65, "slots"}, {125, "difficulty"}, {200, "code"}, {330, "name"}})
    making.ShotAt(frame, name);
  ExpectArtOnly(Run("making", {"--frames", "400"}, making));

  // The field: the world map, the castle town, a dungeon floor, the camp and its status page.
  const std::string floor = CellOf("1,2,3,4,5", 1, 0, '.');
  ASSERT_NE(floor, "");
  InputScript field(120);
  field.Shot("world");
  field.Tap('K', 20);  // onto the castle
  field.Tap(kEnter, 90);
  field.Shot("town");
  field.Line("test warp dungeon 0 0 " + floor, 60);
  field.Shot("dungeon");
  field.Tap(Pad(9), 40);
  field.Shot("camp");
  field.Tap(Pad(1), 30);
  field.Tap(Pad(1), 40);
  field.Shot("status");
  ExpectArtOnly(Run("field", {"--frames", std::to_string(field.Frame() + 10), "--new-game", kSampleNewGame,
                              "--no-encounters"},
                    field));

  // A town facility: the general store's goods.
  InputScript store;
  store.At(50, "test gold 1000");
  store.At(100, std::string("test warp town 1 ") + (Deluxe() ? "5 11" : "16 20"));
  store.TapAt(130, '8');
  store.TapAt(300, '1');
  store.ShotAt(390, "store");
  ExpectArtOnly(Run("store", {"--frames", "420", "--new-game", kSampleNewGame, "--no-encounters"}, store));

  // A battle on the world map, waiting for the player's orders.
  InputScript battle;
  battle.ShotAt(150, "battle");
  ExpectArtOnly(Run("battle", {"--frames", "200", "--new-game", kSampleNewGame, "--battle", "0,world", "--party",
                               "300,301", "--no-encounters"},
                    battle));

  // The ending: the party put on the final chest of scenario 07-12-34-56-89.
  const std::string chest = CellOf("7,12,34,56,89", 2, 9, 'C');
  ASSERT_NE(chest, "");
  InputScript ending;
  ending.At(200, "test warp dungeon 9 0 " + chest);
  for (int f = 600; f < 1500; f += 100) ending.TapAt(f, kEnter);
  ending.ShotAt(1500, "ending");
  ExpectArtOnly(Run("ending", {"--frames", "1510", "--new-game", "7,12,34,56,89:2", "--no-encounters"}, ending));
}

// Where the art's own sizes decide it, texts and pictures stand apart: the
// facilities' menu column left of the shelf's goods (the inn), the recruit's
// profile frame above its speech (the tavern), the game-over picture above
// its lines, and the slot flash while a scenario is made is a spark, not a
// blank box. Golden frames of the art set.
TEST_P(ArtSetRun, TextsAndPicturesStandApart) {
  if (!fs::exists(kTileSheet)) GTEST_SKIP() << "the tile package crawl-tiles-data is not installed";
  ASSERT_NO_FATAL_FAILURE(WriteArtFolder());
  std::vector<OrvRun> runs;

  InputScript making = TitleMakingScript();
  making.ShotAt(440, "slot-flash");
  runs.push_back(Run("making", {"--frames", "450"}, making));

  InputScript inn;
  inn.At(100, std::string("test warp town 1 ") + (Deluxe() ? "7 20" : "6 29"));
  inn.TapAt(130, '8');
  inn.ShotAt(250, "inn-menu");
  runs.push_back(Run("inn", {"--frames", "260", "--new-game", kSampleNewGame, "--no-encounters"}, inn));

  InputScript tavern;
  tavern.At(50, "test gold 1000");
  tavern.At(60, "test time 400");
  tavern.At(100, std::string("test warp town 0 ") + (Deluxe() ? "12 29" : "14 20"));
  tavern.TapAt(130, '8');
  tavern.TapAt(500, '2');  // recruiting
  tavern.TapAt(600, kEnter);
  tavern.ShotAt(700, "tavern-recruit");
  runs.push_back(Run("tavern", {"--frames", "710", "--new-game", kSampleNewGame, "--no-encounters"}, tavern));

  InputScript over;
  over.At(150, "test wipe");
  over.ShotAt(450, "game-over");
  runs.push_back(Run("over", {"--frames", "460", "--new-game", kSampleNewGame, "--no-encounters"}, over));

  ExpectArtGoldens(runs);
}

// A figure is drawn on the cell it stands on, at a person's height whatever
// its cell size, and in front of what lies behind it: the party one cell south
// of a town (on the world map, beside it), one cell below a door (in the town,
// where Enter opens nothing) and in a corridor of rock; a companion whose
// figure cells are the largest at the height of the others, standing on the
// formation's floor, which ends above the status display, and beside a foe in
// a battle; the party beside and on the rainbow bridge that the tear lays over
// the water (the cell shows the bridge, not the earth of a path). Golden
// frames of the art set.
TEST_P(ArtSetRun, FiguresStandOnTheirCells) {
  if (!fs::exists(kTileSheet)) GTEST_SKIP() << "the tile package crawl-tiles-data is not installed";
  ASSERT_NO_FATAL_FAILURE(WriteArtFolder());
  // A floor cell of the first dungeon with rock above and below it.
  const ProgramResult scenario = RunBuiltProgram(
      "orv-scenario", {"--edition", Edition(), "--game", Game().string(), "--code", "1,2,3,4,5", "--difficulty", "1"});
  const std::vector<std::string> rows = FloorGrid(scenario.output, 0, 0);
  std::string corridor;
  for (std::size_t y = 1; corridor.empty() && y + 1 < rows.size(); ++y)
    for (std::size_t x = 0; corridor.empty() && x < rows[y].size(); ++x)
      if (rows[y][x] == '.' && rows[y - 1][x] == '#' && rows[y + 1][x] == '#')
        corridor = std::to_string(x) + " " + std::to_string(y);
  ASSERT_NE(corridor, "");
  // The character with the largest figure cells (picture 316 or 317) in
  // each edition's sample cast.
  constexpr int kLargeFigureCompanion = 9;
  const std::string belowDoor = Deluxe() ? "12 29" : "14 20";

  InputScript places;
  places.At(100, "test warp world 25 70");  // south of the town at 25,69
  places.At(130, "test dump " + (folder_.Path() / "world.txt").string());
  places.ShotAt(130, "south-of-a-town");
  places.At(150, "test warp town 0 " + belowDoor);
  places.TapAt(180, kEnter);
  places.At(230, "test dump " + (folder_.Path() / "town.txt").string());
  places.ShotAt(230, "below-a-door");
  places.At(250, "test warp dungeon 0 0 " + corridor);
  places.ShotAt(290, "in-a-corridor");
  const OrvRun placesRun = Run("places", {"--frames", "300", "--new-game", kSampleNewGame, "--no-encounters"}, places);
  ASSERT_EQ(placesRun.exitCode, 0) << placesRun.output;
  const std::string world = ReadAll(folder_.Path() / "world.txt");
  EXPECT_NE(LineOf(world, "scene 6000, location 6000, world 25,70"), "") << LineOf(world, "scene ");
  // Enter below the door opened nothing: the party stands in the street.
  const std::string town = LineOf(ReadAll(folder_.Path() / "town.txt"), "scene ");
  EXPECT_EQ(town.rfind("scene 8000, location 8000, ", 0), 0u) << town;
  EXPECT_NE(town.find(", town 0 at " + belowDoor.substr(0, belowDoor.find(' ')) + "," +
                      belowDoor.substr(belowDoor.find(' ') + 1) + ","),
            std::string::npos)
      << town;

  InputScript party;
  party.At(60, "test join 7");
  party.At(70, "test join " + std::to_string(kLargeFigureCompanion));
  party.TapAt(120, Pad(9));
  party.TapAt(160, Pad(6));  // tactics (formation)
  party.TapAt(200, Pad(1));
  party.ShotAt(250, "formation");
  for (int f = 260; f <= 340; f += 40) party.TapAt(f, Pad(9));
  party.At(400, "test group 2");
  party.TapAt(405, 'U');  // west, onto the group
  party.ShotAt(690, "battle");
  const OrvRun partyRun = Run("party", {"--frames", "700", "--new-game", kSampleNewGame, "--no-encounters"}, party);

  InputScript bridge(100);
  AddTearBridge(bridge, [this](const std::string& name) { return "test dump " + (folder_.Path() / name).string(); },
                "tear-bridge", "tear-on-the-bridge");
  const OrvRun bridgeRun =
      Run("bridge", {"--frames", std::to_string(bridge.Frame()), "--new-game", kSampleNewGame, "--no-encounters"}, bridge);
  ASSERT_EQ(bridgeRun.exitCode, 0) << bridgeRun.output;
  const std::string on = LineOf(ReadAll(folder_.Path() / "on.txt"), "scene ");
  EXPECT_EQ(on.rfind(std::string("scene 6000, location 6000, world ") + kTearBridgeCell + " ", 0), 0u) << on;
  ExpectArtGoldens({placesRun, partyRun, bridgeRun});
}

// Whoever speaks and whatever is shown looks like itself: the king at home
// and the court after the king was taken speak in the audience hall under
// their own faces (neither is the hero's); the shop signs hold their names
// clear of the board's rim; the status display's labels read HP, MP and Lv
// at the values' height; a potion, a stone tablet and an amulet in the
// belongings show the goods' and the spells' icons; a dungeon chest opens in
// its window and stays open, emptied, on the floor; a town's chest found
// sits in the middle of its cell. Golden frames of the art set.
TEST_P(ArtSetRun, SpeakersSignsItemsAndChestsShowTheirOwnLook) {
  if (!fs::exists(kTileSheet)) GTEST_SKIP() << "the tile package crawl-tiles-data is not installed";
  ASSERT_NO_FATAL_FAILURE(WriteArtFolder());
  std::vector<OrvRun> runs;
  const fs::path dumps = folder_.Path();

  // The hall's door is north of (15, 6) in the castle town. Scenario
  // 1,1,1,1,1 keeps its king at home; in 27,18,28,18,28 he has been taken
  // (at HARD in the deluxe edition) and the court speaks.
  const struct {
    const char* name;
    std::string code;
  } halls[] = {{"hall-king", "1,1,1,1,1:1"}, {"hall-court", Deluxe() ? "27,18,28,18,28:3" : "27,18,28,18,28:1"}};
  for (const auto& hall : halls) {
    InputScript s;
    s.At(100, "test warp town 0 15 6");
    s.TapAt(130, '8');
    s.TapAt(300, '1');  // talk
    s.At(350, "test dump " + (dumps / (std::string(hall.name) + ".txt")).string());
    s.ShotAt(350, hall.name);
    runs.push_back(Run(hall.name, {"--frames", "360", "--new-game", hall.code, "--no-encounters"}, s));
    const std::string dump = LineOf(ReadAll(dumps / (std::string(hall.name) + ".txt")), "scene ");
    EXPECT_EQ(dump.rfind("scene 8000, location 8000, ", 0), 0u) << hall.name << ": " << dump;
  }

  // The store's and the magic house's signs (town 1), then the belongings'
  // items: a potion, the stone tablet and an amulet.
  InputScript signs;
  signs.At(100, std::string("test warp town 1 ") + (Deluxe() ? "5 11" : "16 20"));
  signs.ShotAt(150, "signs");
  runs.push_back(Run("signs", {"--frames", "160", "--new-game", kSampleNewGame, "--no-encounters"}, signs));
  InputScript items;
  int itemFrame = 60;
  for (const int row : {224, 255, 290}) items.At(itemFrame++, "test item " + std::to_string(row));
  items.TapAt(120, Pad(9));  // the camp
  items.TapAt(170, '4');     // 使う
  items.TapAt(220, '2');     // 道具
  items.TapAt(280, '0');     // the party's belongings
  items.At(350, "test dump " + (dumps / "items.txt").string());
  items.ShotAt(350, "item-icons");
  runs.push_back(Run("items", {"--frames", "360", "--new-game", kSampleNewGame, "--no-encounters"}, items));
  const std::string bag = LineOf(ReadAll(dumps / "items.txt"), "  bag (3):");
  for (const char* row : {" #224 ", " #255 ", " #290 "}) EXPECT_NE(bag.find(row), std::string::npos) << bag;

  // A chest that holds a floor's key (deluxe dungeon 2 floor 2 at (4, 5),
  // standard dungeon 0 floor 3 at (5, 2)), so that its window opens: the
  // party steps onto it, the chest opens in the window, and the step back
  // shows it emptied on the floor.
  struct Spot {
    int dungeon, floor, fromX, fromY, onto, back;
  };
  const Spot spot = Deluxe() ? Spot{2, 2, 4, 4, 'K', '8'} : Spot{0, 3, 5, 3, '8', 'K'};
  const std::string from = std::to_string(spot.fromX) + "," + std::to_string(spot.fromY);
  InputScript chest;
  chest.At(100, "test warp dungeon " + std::to_string(spot.dungeon) + " " + std::to_string(spot.floor) + " " +
                    std::to_string(spot.fromX) + " " + std::to_string(spot.fromY));
  chest.ShotAt(130, "chest-found");
  chest.TapAt(140, spot.onto);
  chest.ShotAt(152, "chest-opening");
  chest.ShotAt(250, "chest-open");
  for (const int frame : {300, 360, 420}) chest.TapAt(frame, kEnter);
  chest.TapAt(480, spot.back);
  chest.At(580, "test dump " + (dumps / "chest.txt").string());
  chest.ShotAt(580, "chest-emptied");
  runs.push_back(Run("chest", {"--frames", "600", "--new-game", kSampleNewGame, "--no-encounters"}, chest));
  const std::string place = LineOf(ReadAll(dumps / "chest.txt"), "scene ");
  EXPECT_NE(place.find("dungeon " + std::to_string(spot.dungeon) + " floor " + std::to_string(spot.floor) + " at " +
                       from),
            std::string::npos)
      << place;

  // Town 7's hidden chest (deluxe at (16, 5), standard (14, 21)), found
  // from beside it: it sits in the middle of its cell, clear of the party's
  // head on the row below (deluxe) or beside the party (standard); the step
  // toward its picture is the step onto it, which opens it.
  const char toward = Deluxe() ? '8' : 'O';
  InputScript townChest;
  townChest.At(100, std::string("test warp town 7 ") + (Deluxe() ? "16 7" : "12 21"));
  townChest.TapAt(130, toward);
  townChest.TapAt(300, kEnter);
  townChest.ShotAt(400, "town-chest-found");
  townChest.TapAt(420, toward);
  townChest.ShotAt(530, "town-chest-open");
  for (const int frame : {580, 640, 700}) townChest.TapAt(frame, kEnter);
  townChest.At(780, "test dump " + (dumps / "town-chest.txt").string());
  runs.push_back(Run("town-chest", {"--frames", "790", "--new-game", kSampleNewGame, "--no-encounters"}, townChest));
  const std::string townChestDump = ReadAll(dumps / "town-chest.txt");
  EXPECT_NE(LineOf(townChestDump, "scene ").find(Deluxe() ? "town 7 at 16,5" : "town 7 at 14,21"), std::string::npos)
      << townChestDump;

  // A woman of a kind that either sex may be, whose picture the game gives
  // whatever sex it draws (deluxe: the apprentice priest, character 18 of the
  // sample scenario; standard: the labyrinth explorer, character 10 of
  // 15,2,3,4,5), met in a town: she speaks as a woman under a picture that
  // shows no man.
  const int woman = Deluxe() ? 18 : 10;
  const std::string womanCode = Deluxe() ? kSampleNewGame : "15,2,3,4,5:1";
  InputScript met;
  met.At(250, "test dump " + (dumps / "met.txt").string());
  met.ShotAt(250, "meeting-either-sex");
  runs.push_back(Run("met", {"--frames", "260", "--new-game", womanCode, "--battle",
                             "meet,town,c" + std::to_string(woman), "--no-encounters"},
                     met));
  const std::string metDump = ReadAll(dumps / "met.txt");
  const std::string who = std::to_string(woman) + " cast template " + (Deluxe() ? "257 " : "206 ");
  const std::size_t at = metDump.find("\n" + who);
  ASSERT_NE(at, std::string::npos) << metDump.substr(0, 2000);
  const std::string record = metDump.substr(at + 1, metDump.find('\n', metDump.find('\n', at + 1) + 1) - at - 1);
  EXPECT_NE(record.find(" sex 3 "), std::string::npos) << record;

  ExpectArtGoldens(runs);
}

// The battle field's band above the grid runs the whole width without a
// seam, a town's houses from edge to edge with nothing standing beside the
// grid (a meeting in the castle town), and a cave's floor holds free
// standing stones and statues (a battle in dungeon 2, a cave); the epilogue's
// movies fill their place beside the texts, and a dead king's or queen's
// shows the dead in grey (deluxe 2,14,6,9,22 at HARD: the queen died of an
// illness; standard 20,7,3,9,11: the king and the queen fell). Golden frames
// of the art set.
TEST_P(ArtSetRun, BattleBandsAndEpilogueMoviesShowWholePictures) {
  if (!fs::exists(kTileSheet)) GTEST_SKIP() << "the tile package crawl-tiles-data is not installed";
  ASSERT_NO_FATAL_FAILURE(WriteArtFolder());
  std::vector<OrvRun> runs;
  const fs::path dumps = folder_.Path();

  InputScript meeting;
  meeting.ShotAt(250, "meeting-in-town");
  runs.push_back(Run("meeting", {"--frames", "260", "--new-game", kSampleNewGame, "--battle", "meet,town,c7",
                                 "--no-encounters"},
                     meeting));

  // A floor cell of the cave's first floor with floor west of it: a group
  // stands there, and a step west meets it.
  constexpr int kCave = 2;
  const ProgramResult scenario = RunBuiltProgram(
      "orv-scenario", {"--edition", Edition(), "--game", Game().string(), "--code", "1,2,3,4,5", "--difficulty", "1"});
  ASSERT_NE(LineOf(scenario.output, "dungeon " + std::to_string(kCave) + " id ").find(" type 2 "), std::string::npos);
  const std::vector<std::string> rows = FloorGrid(scenario.output, kCave, 0);
  std::string cell;
  for (std::size_t y = 1; cell.empty() && y + 1 < rows.size(); ++y)
    for (std::size_t x = 1; cell.empty() && x < rows[y].size(); ++x)
      if (rows[y][x] == '.' && rows[y][x - 1] == '.') cell = std::to_string(x) + " " + std::to_string(y);
  ASSERT_NE(cell, "");
  InputScript cave;
  cave.At(100, "test warp dungeon " + std::to_string(kCave) + " 0 " + cell);
  cave.At(150, "test group 2");
  cave.TapAt(155, 'U');  // west, onto the group
  cave.At(440, "test dump " + (dumps / "cave.txt").string());
  cave.ShotAt(440, "battle-in-a-cave");
  runs.push_back(Run("cave", {"--frames", "450", "--new-game", kSampleNewGame, "--no-encounters"}, cave));
  EXPECT_EQ(LineOf(ReadAll(dumps / "cave.txt"), "scene ").rfind("scene 9000,", 0), 0u)
      << LineOf(ReadAll(dumps / "cave.txt"), "scene ");

  // The ending: the party put on the final chest, Enter through the ending's
  // lines; the dead royals' epilogue pages.
  const std::string code = Deluxe() ? "2,14,6,9,22" : "20,7,3,9,11";
  const int difficulty = Deluxe() ? 3 : 2;
  const std::string chest = CellOf(code, difficulty, 9, 'C');
  ASSERT_NE(chest, "");
  InputScript ending;
  ending.At(200, "test warp dungeon 9 0 " + chest);
  for (int frame = 600; frame < 6400; frame += 100) ending.TapAt(frame, kEnter);
  ending.At(5200, "test dump " + (dumps / "ending.txt").string());
  using Page = std::pair<int, std::string>;
  for (const auto& [frame, name] : Deluxe() ? std::vector<Page>{{6000, "epilogue-dead-queen"}}
                                            : std::vector<Page>{{5200, "epilogue-dead-king"}, {5700, "epilogue-dead-queen"}})
    ending.ShotAt(frame, name);
  runs.push_back(Run("ending", {"--frames", "6210", "--new-game", code + ":" + std::to_string(difficulty),
                                "--no-encounters"},
                     ending));
  EXPECT_EQ(LineOf(ReadAll(dumps / "ending.txt"), "scene ").rfind("scene 2000,", 0), 0u)
      << LineOf(ReadAll(dumps / "ending.txt"), "scene ");

  ExpectArtGoldens(runs);
}

INSTANTIATE_TEST_SUITE_P(Editions, ArtSetRun, ::testing::Values("deluxe", "standard"));

}  // namespace
