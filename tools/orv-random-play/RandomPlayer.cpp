#include "RandomPlayer.h"

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "battle/input/CommandInput.h"
#include "edition/Edition.h"
#include "event/slots/EventSlot.h"
#include "engine/common/AtomicFile.h"
#include "engine/common/TaskScheduler.h"
#include "field/input/FieldInput.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "shell/PersistentData.h"
#include "shell/dump/StateSummary.h"
#include "shell/save/SaveGame.h"
#include "shell/save/SaveParts.h"
#include "shell/save/ScenarioSlots.h"
#include "shell/save/SlotFileNames.h"
#include "shell/save/SlotSummary.h"
#include "town/frame/FacilityStart.h"
#include "ui/MenuInput.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/message/MessageWindow.h"
#include "world/gen/NewGame.h"
#include "world/gen/town/TownMaps.h"
#include "world/groups/EncounterGroups.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemRegistry.h"
#include "world/records/GameHeader.h"
#include "world/records/FloorRecord.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/state/Party.h"
#include "world/state/PlaceQueries.h"
#include "world/state/SceneWords.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"

namespace {

// Virtual-key codes the player presses.
constexpr int kEnter = 13;
constexpr int kEsc = 27;
constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
constexpr int kF5 = 116, kF12 = 123;
constexpr int Pad(int digit) { return 96 + digit; }
// The field's walking keys: south, west, east, north.
constexpr int kWalkKeys[] = {'K', 'U', 'O', '8'};

// The monster templates a group beside the party is made of (the numbers
// below the empty templates), and a few levels around the hero's.
constexpr int kGroupTemplates = 354;
// Frames on one screen after which the player looks for the way out.
constexpr long kScreenPatience = 400;
// The rows of the item table, and a healing potion's.
constexpr int kItemRows = 400;
constexpr int kHealingPotion = 224;
// The fastest of each speed option.
constexpr std::uint8_t kFastest = 4;

RandomPlayArgs g_args;
RandomPlayFigures g_figures;

// What the player saw at the last frame.
struct Seen {
  std::int32_t scene = SceneNone;
  int facility = 0;  // the facility screen over a town, 0 none
  std::int32_t location = 0;
  int x = -1, y = -1;
  int town = -1, dungeon = -1, floor = -1;
  int party = 0;
  int belongings = 0;
  int registry = 0;
  int gold = 0;
  int groups = 0;
};

struct KeyRelease {
  int vk;
  long frame;
};

class Player {
 public:
  void Start() {
    // What the player first chooses in the settings: the keyboard, the
    // fastest speeds, and (deluxe) the autosave.
    GameOptions& o = g_GameHeader.options;
    o.controlMode = ControlKeyboard;
    o.animationSpeed = o.messageSpeed = o.battleMessageSpeed = o.movementSpeed = kFastest;
    if constexpr (IsDeluxe) g_GameHeader.autoSave = 1;
    random_.seed(g_args.seed);
    nextCheck_ = Draw(g_args.checkEvery / 2, g_args.checkEvery * 3 / 2);
    for (int i = 0; i < kWatched; ++i) watched_[i] = SummaryBytes(WatchedSlot(i));
    seen_ = Look();
  }

  void Frame() {
    ++g_figures.frames;
    ++frame_;
    ReleaseKeys();
    const Seen now = Look();
    Count(now);
    seen_ = now;
    CheckTheGamesSaves();
    if (FieldIdle() && frame_ >= nextCheck_ && CheckMayRun()) {
      nextCheck_ = frame_ + Draw(g_args.checkEvery / 2, g_args.checkEvery * 3 / 2);
      ++g_figures.playerSaves;
      Check(g_GameHeader.slotNumber, true, "where the player could save");
    }
    if (frame_ < busyUntil_ || FollowUp()) return;
    Act();
  }

 private:
  static constexpr int kWatched = 2;

  long Draw(long lo, long hi) { return lo + static_cast<long>(random_() % static_cast<std::uint64_t>(hi - lo + 1)); }
  bool Chance(int percent) { return static_cast<int>(random_() % 100) < percent; }

  // The slot the game saves to, and its checkpoint.
  static int WatchedSlot(int i) {
    const int slot = g_GameHeader.slotNumber % CheckpointSlotOffset;
    return i == 0 ? slot : slot + CheckpointSlotOffset;
  }
  static std::vector<std::uint8_t> SummaryBytes(int slot) {
    std::vector<std::uint8_t> bytes;
    if (!IsSaveSlotNumber(slot)) return bytes;
    ReadGameFile(SlotPartPath(slot, SlotSummarySuffix).c_str(), bytes, SlotSummaryFileLimit + 1);
    return bytes;
  }

  static Seen Look() {
    Seen s;
    s.scene = CurrentScene;
    s.facility = FacilityScreenCode();
    s.location = LocationKind;
    switch (LocationKind) {
      case LocationWorldMap: s.x = g_SceneBlock.worldX, s.y = g_SceneBlock.worldY; break;
      case LocationTown:
        s.town = g_SceneBlock.worldPlaceIndex;
        s.x = g_SceneBlock.townX, s.y = g_SceneBlock.townY;
        break;
      case LocationDungeon:
        s.dungeon = g_SceneBlock.dungeonIndex;
        s.floor = g_SceneBlock.dungeonFloor;
        s.x = g_SceneBlock.dungeonX, s.y = g_SceneBlock.dungeonY;
        break;
      default: break;
    }
    s.party = PartyCount();
    s.belongings = g_ItemContainers.partyItems.Count();
    s.registry = ItemRegistryCount();
    s.gold = g_PartyRecord.gold;
    s.groups = CountEncounterGroups();
    return s;
  }

  void Count(const Seen& now) {
    RandomPlayFigures& f = g_figures;
    const Seen& was = seen_;
    if (now.scene != was.scene || now.facility != was.facility) screenSince_ = frame_;
    if (frame_ - screenSince_ > f.longestStay) {
      f.longestStay = frame_ - screenSince_;
      f.longestStayScene = now.scene;
      f.longestStayFrom = screenSince_;
    }
    if (now.facility != 0 && was.facility == 0) ++f.facilitiesEntered;
    if (IsPlace(now.scene) && now.facility == 0) ++f.fieldFrames;
    else if (now.scene == SceneBattleField) ++f.battleFrames;
    else if (now.scene == SceneMainMenu) ++f.titleFrames;
    else ++f.screenFrames;
    if (now.scene != was.scene) {
      // Players save after a battle: half the time the player saves
      // and checks as soon as the field is back.
      if (was.scene == SceneBattleField && Chance(50)) nextCheck_ = frame_;
      if (now.scene == SceneBattleField) ++f.battles;
      if (now.scene == SceneGameOver) ++f.gameOvers;
      if (was.scene == SceneMainMenu && IsPlace(now.scene)) ++f.titleLoads;
    }
    if (now.location != was.location || now.town != was.town || now.dungeon != was.dungeon) {
      if (now.location == LocationTown) ++f.townsEntered;
      if (now.location == LocationDungeon) ++f.dungeonsEntered;
      if (now.location == LocationWorldMap) ++f.worldMapReturns;
    } else if (now.location == LocationDungeon && now.floor != was.floor) {
      ++f.floorsChanged;
    } else if (now.x != was.x || now.y != was.y) {
      ++f.steps;
    }
    if (now.party > was.party) f.joins += now.party - was.party;
    if (now.party < was.party) f.partings += was.party - now.party;
    if (now.belongings > was.belongings) f.belongingsAdded += now.belongings - was.belongings;
    if (now.belongings < was.belongings) f.belongingsTaken += was.belongings - now.belongings;
    if (now.registry > was.registry) f.itemsMade += now.registry - was.registry;
    if (now.gold < was.gold) ++f.goldSpent;
    if (now.groups > was.groups) f.groupsMade += now.groups - was.groups;
    if (now.groups < was.groups) f.groupsRemoved += was.groups - now.groups;
    if (now.groups > f.mostGroups) f.mostGroups = now.groups;
  }

  static bool IsPlace(std::int32_t scene) {
    return scene == LocationWorldMap || scene == LocationTown || scene == LocationDungeon;
  }
  // The field's own keys reach it: a map is shown, no facility over it.
  static bool OnTheField() {
    return IsPlace(CurrentScene) && CurrentScene == LocationKind && FacilityScreenCode() == 0;
  }

  // On the field with nothing else shown: where the quick save or the camp
  // could save the game as it stands.
  static bool FieldIdle() {
    return OnTheField() && NextScene == SceneNone && GameOverPending == 0 && FieldHeld == 0 &&
           IsMessageWindowOpen() == 0 && IsCaptionWindowOpen() == 0;
  }

  // A save of the game changes its slot's own summary file.
  void CheckTheGamesSaves() {
    for (int i = 0; i < kWatched; ++i) {
      const int slot = WatchedSlot(i);
      std::vector<std::uint8_t> bytes = SummaryBytes(slot);
      if (bytes == watched_[i]) continue;
      watched_[i] = std::move(bytes);
      if (watched_[i].empty()) continue;  // the slot's files went (a new game, a deletion)
      ++g_figures.gameSaves;
      if (!CheckMayRun()) {
        ++g_figures.gameSavesUnchecked;
        continue;
      }
      Check(slot, false, slot >= CheckpointSlotOffset ? "after the game saved its checkpoint" : "after the game saved");
    }
  }

  void Check(int slot, bool saveFirst, const char* when);
  bool CheckMayRun() const { return lastCheck_ < 0 || frame_ - lastCheck_ >= g_args.checkGap; }

  // --- input ---------------------------------------------------------------------

  void Post(plat::EventKind kind, int vk) {
    plat::Event e;
    e.kind = kind;
    e.vk = vk;
    plat::PostEvent(e);
  }
  // Down now, up after `hold` frames.
  void Press(int vk, long hold = 1) {
    Post(plat::EventKind::KeyDown, vk);
    releases_.push_back({vk, frame_ + hold});
  }
  void ReleaseKeys() {
    for (std::size_t i = 0; i < releases_.size();) {
      if (releases_[i].frame > frame_) {
        ++i;
        continue;
      }
      Post(plat::EventKind::KeyUp, releases_[i].vk);
      releases_.erase(releases_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  void Instrument(const std::string& line) {
    plat::Event e;
    e.kind = plat::EventKind::TestCommand;
    e.text = line;
    plat::PostEvent(e);
    ++g_figures.instruments;
  }
  // The next action waits until `frames` have passed.
  void Busy(long frames) { busyUntil_ = frame_ + frames; }

  void Act() {
    if (OnTheField()) return ActOnTheField();
    switch (CurrentScene) {
      case SceneMainMenu: {
        // Scenario selection, slot "1", then the introduction's start; never
        // the making of a new scenario nor the end of the program.
        static constexpr int kTitleKeys[] = {Pad(1), Pad(1), kEnter, Pad(0)};
        Press(kTitleKeys[titleStep_++ % std::size(kTitleKeys)]);
        return Busy(Draw(20, 40));
      }
      case SceneBattleField: {
        // The units act on their own; messages, the meeting's menu and a
        // letter a bird brings still want keys.
        static constexpr int kBattleKeys[] = {kEnter, kEnter, kEnter, Pad(1), Pad(2), Pad(3), Pad(4), Pad(9), kEsc};
        Press(kBattleKeys[random_() % std::size(kBattleKeys)]);
        return Busy(Draw(8, 30));
      }
      default: {
        // The camp, a facility, a screen over the field, a game over, a
        // story scene: digits, Enter and the ways back, more often back;
        // after a while on screens, only the ways back and on.
        static constexpr int kScreenKeys[] = {Pad(1), Pad(1), Pad(2), Pad(3), Pad(4), Pad(5), Pad(6), Pad(7),
                                              Pad(8), Pad(0), Pad(0), Pad(9), Pad(9), Pad(9), kEnter, kEnter,
                                              kEnter, kEsc,   kEsc,   kUp,    kDown,  kLeft,  kRight};
        // (A name's entry is left by Down to its button, then Enter.)
        static constexpr int kWayOut[] = {Pad(9), kEsc, kEnter, Pad(9), kEsc, Pad(1), Pad(0), kDown, kEnter};
        if (frame_ - screenSince_ > kScreenPatience)
          Press(kWayOut[random_() % std::size(kWayOut)]);
        else
          Press(kScreenKeys[random_() % std::size(kScreenKeys)]);
        return Busy(Draw(6, 30));
      }
    }
  }

  void ActOnTheField() {
    // Keys only reach the field in a keyboard mode.
    if (GetControlMode() == ControlMouse) {
      Press(kF12);
      return Busy(4);
    }
    const int roll = static_cast<int>(random_() % 1000);
    if (roll < 500) {
      // On in the same direction while it leads somewhere.
      const bool moved = seen_.x != walkFromX_ || seen_.y != walkFromY_;
      if (!moved || Chance(35)) walk_ = static_cast<int>(random_() % std::size(kWalkKeys));
      walkFromX_ = seen_.x;
      walkFromY_ = seen_.y;
      const long hold = Draw(2, 40);
      Press(kWalkKeys[walk_], hold);
      return Busy(hold + 1);
    }
    if (roll < 550) {
      Press(kEnter);  // into a place under the party, a building, the way out
      return Busy(20);
    }
    if (roll < 580) {
      Press(Chance(50) ? 'M' : '7');  // down or up the stairs, out of a town
      return Busy(20);
    }
    if (roll < 640) {
      Press(Pad(9));  // the camp
      return Busy(30);
    }
    if (roll < 665) {
      if constexpr (HasQuickSave) {
        Press(kF5);
        return Busy(20);
      }
      return InTheCamp(kCampSave);
    }
    if (roll < 680) return InTheCamp(kCampSave);
    if (roll < 685) {
      Press('I');  // the map screen
      return Busy(30);
    }
    if (roll < 705) return InTheCamp(kCampUse);
    if (roll < 950) return UseAnInstrument();
    Busy(Draw(1, 30));
  }

  // The camp ("9") opened on the field, then keys in it, each with the
  // frames it waits, for as long as the camp stands.
  struct KeyStep {
    int vk;
    long wait;
  };
  using CampKeys = std::vector<KeyStep>;
  // Its travel record ("8"), save ("1"), "セーブする" ("1"), Enter after the
  // message, out ("9", "9").
  inline static const CampKeys kCampSave = {{Pad(8), 40}, {Pad(1), 30}, {Pad(1), 60},
                                            {kEnter, 40}, {Pad(9), 30}, {Pad(9), 30}};
  // Its belongings ("3"), items ("3"), the first row ("1"), chosen ("0"),
  // used ("2"), the first member's ("1") on the first member ("1"), then
  // the messages and out.
  inline static const CampKeys kCampUse = {{Pad(3), 60}, {Pad(3), 60}, {Pad(1), 60}, {Pad(0), 60},
                                           {Pad(2), 60}, {Pad(1), 60}, {Pad(1), 60}, {kEnter, 60},
                                           {kEnter, 60}, {Pad(9), 40}, {Pad(9), 40}, {Pad(9), 40}};
  void InTheCamp(const CampKeys& keys) {
    Press(Pad(9));
    Busy(40);
    campKeys_ = &keys;
    campStep_ = 0;
  }

  enum class Use { Group, Join, Recruit, Fall, Item, Gold, Time, Level, Hp, Liking, Wipe, GoIn };

  // One of the headless test instruments, by weight: most often somewhere
  // to go in, a group beside the party, a character joining or left behind.
  Use DrawUse() {
    static constexpr struct {
      Use use;
      int weight;
    } kUses[] = {{Use::GoIn, 32}, {Use::Group, 18}, {Use::Join, 9}, {Use::Recruit, 4}, {Use::Fall, 7},
                 {Use::Item, 9},  {Use::Gold, 6},   {Use::Time, 6}, {Use::Level, 4},   {Use::Hp, 2},
                 {Use::Liking, 2}, {Use::Wipe, 1}};
    int total = 0;
    for (const auto& u : kUses) total += u.weight;
    int roll = static_cast<int>(random_() % static_cast<std::uint64_t>(total));
    for (const auto& u : kUses) {
      if (roll < u.weight) return u.use;
      roll -= u.weight;
    }
    return Use::GoIn;
  }

  void UseAnInstrument() {
    const UnitRecord* hero = GetCharaUnit(0);
    const int level = hero != nullptr ? UnitLevel(*hero) : 1;
    char line[96];
    Use use = DrawUse();
    // Groups stand on the world map and in dungeons.
    if (use == Use::Group && LocationKind == LocationTown) use = Use::GoIn;
    if (use == Use::Fall && PartyCount() < 2) use = Use::Join;
    switch (use) {
      case Use::Group: {
        // One to three groups, each on the first free cell west, north,
        // east or south of the party; the player walks towards one of
        // them, so that a later group of the list is fought too.
        const int groups = static_cast<int>(Draw(1, 3));
        for (int i = 0; i < groups; ++i) {
          std::snprintf(line, sizeof line, "group %d %d", static_cast<int>(random_() % kGroupTemplates),
                        std::max(1, level + static_cast<int>(Draw(0, 5)) - 3));
          Instrument(line);
        }
        static constexpr int kTowards[] = {1, 3, 2};  // west, north, east among the walking keys
        walk_ = kTowards[random_() % static_cast<std::uint64_t>(groups)];
        walkFromX_ = walkFromY_ = -1;
        return Busy(5);
      }
      case Use::Join: std::snprintf(line, sizeof line, "join %d", static_cast<int>(Draw(1, CharaCount - 1))); break;
      case Use::Recruit:
        std::snprintf(line, sizeof line, "recruit %d", static_cast<int>(random_() % kGroupTemplates));
        break;
      case Use::Fall:
        std::snprintf(line, sizeof line, "fall %d", PartyMember(static_cast<int>(Draw(1, PartyCount() - 1))));
        break;
      case Use::Item:
        // Half of them a healing potion, which the camp's use takes.
        std::snprintf(line, sizeof line, "item %d",
                      Chance(50) ? kHealingPotion : static_cast<int>(random_() % kItemRows));
        break;
      case Use::Gold: std::snprintf(line, sizeof line, "gold %d", static_cast<int>(Draw(0, 30000))); break;
      case Use::Time: std::snprintf(line, sizeof line, "time %d", static_cast<int>(Draw(1, 3000))); break;
      case Use::Level:
        std::snprintf(line, sizeof line, "level %d", std::min(99, level + static_cast<int>(Draw(1, 3))));
        break;
      case Use::Hp:
        std::snprintf(line, sizeof line, "hp %d %d", PartyMember(static_cast<int>(Draw(0, PartyCount() - 1))),
                      static_cast<int>(Draw(1, 20)));
        break;
      case Use::Liking:
        std::snprintf(line, sizeof line, "liking %d %d", static_cast<int>(Draw(1, CharaCount - 1)),
                      static_cast<int>(Draw(0, 200)));
        break;
      case Use::Wipe: std::snprintf(line, sizeof line, "wipe"); break;
      case Use::GoIn: {
        // A place's entrance on the world map, a building's door in a
        // town, the stairs of a dungeon's floor; the player then steps in
        // as a player does. Now and then from a town or a dungeon back out
        // to another entrance on the world map.
        const int location = LocationKind != LocationWorldMap && Chance(30) ? LocationWorldMap : LocationKind;
        const bool found = location == LocationTown      ? WarpBelowADoor(line, sizeof line)
                           : location == LocationDungeon ? WarpOntoStairs(line, sizeof line)
                                                         : WarpToAnEntrance(line, sizeof line);
        if (!found) return Busy(1);
        Instrument(line);
        stepInAfterWarp_ = location == LocationTown      ? '8'
                           : location == LocationDungeon ? (Chance(50) ? 'M' : '7')
                                                         : kEnter;
        return Busy(10);
      }
    }
    Instrument(line);
    Busy(10);
  }

  // The cell below a building's door of the town the party is in.
  bool WarpBelowADoor(char* line, std::size_t size) {
    const int t = g_SceneBlock.worldPlaceIndex;
    const TownRecord* town = CurrentTown();
    if (town == nullptr) return false;
    std::vector<std::pair<int, int>> cells;
    for (int y = 0; y + 1 < town->height; ++y)
      for (int x = 0; x < town->width; ++x) {
        const int door = TownTileAt(t, x, y);
        if ((door == TownCellDoor || door == TownCellHallDoor) && IsTownTileWalkable(TownTileAt(t, x, y + 1)))
          cells.push_back({x, y + 1});
      }
    if (cells.empty()) return false;
    const auto [x, y] = cells[random_() % cells.size()];
    std::snprintf(line, size, "warp town %d %d %d", t, x, y);
    return true;
  }

  // The stairs back or onward of the floor the party is on.
  bool WarpOntoStairs(char* line, std::size_t size) {
    const FloorRecord* floor = CurrentFloor();
    if (floor == nullptr) return false;
    std::vector<std::pair<int, int>> cells;
    const FloorRecordImage& h = floor->head;
    for (const auto& [x, y] : {std::pair{h.backX, h.backY}, std::pair{h.onwardX, h.onwardY}})
      if (x >= 0 && y >= 0 && x < h.width && y < h.height) cells.push_back({x, y});
    if (cells.empty()) return false;
    const auto [x, y] = cells[random_() % cells.size()];
    std::snprintf(line, size, "warp dungeon %d %d %d %d", g_SceneBlock.dungeonIndex, g_SceneBlock.dungeonFloor, x, y);
    return true;
  }

  // A town's or dungeon's entrance on the world map the party is on.
  bool WarpToAnEntrance(char* line, std::size_t size) {
    std::vector<std::pair<int, int>> cells;
    const ScenarioHeader& s = g_ScenarioHeader;
    for (const TownRecord& t : s.towns)
      if (t.id != 0 && t.secondWorld == WorkingWorldIndex() && g_World.OnMap(t.x, t.y)) cells.push_back({t.x, t.y});
    for (const DungeonRecord& d : s.dungeons)
      if (d.id != 0 && d.town == 255 && d.secondWorld == WorkingWorldIndex() && g_World.OnMap(d.x, d.y))
        cells.push_back({d.x, d.y});
    if (cells.empty()) return false;
    const auto [x, y] = cells[random_() % cells.size()];
    std::snprintf(line, size, "warp world %d %d", x, y);
    return true;
  }

  // What a started action still has to press; false when none.
  bool FollowUp() {
    if (stepInAfterWarp_ != 0) {
      const int vk = stepInAfterWarp_;
      stepInAfterWarp_ = 0;
      if (OnTheField()) {
        Press(vk);
        Busy(20);
        return true;
      }
    }
    if (campKeys_ != nullptr) {
      if (CurrentScene != SceneCovered || campStep_ >= campKeys_->size()) {
        campKeys_ = nullptr;
        return false;
      }
      const KeyStep& step = (*campKeys_)[campStep_++];
      Press(step.vk);
      Busy(step.wait);
      return true;
    }
    return false;
  }

  std::mt19937_64 random_;
  long frame_ = 0;
  long busyUntil_ = 0;
  long nextCheck_ = 0;
  long lastCheck_ = -1;
  int titleStep_ = 0;
  const CampKeys* campKeys_ = nullptr;  // what the player still presses in the camp
  std::size_t campStep_ = 0;
  int stepInAfterWarp_ = 0;  // the key that steps into the place warped to
  long screenSince_ = 0;  // the frame the scene last changed
  int walk_ = 0;  // the walking key last held
  int walkFromX_ = -1, walkFromY_ = -1;
  std::vector<KeyRelease> releases_;
  std::vector<std::uint8_t> watched_[kWatched];
  Seen seen_;
};

Player g_player;

// --- the check, in a copy of the process -------------------------------------------

// The slot's part files as they stand; an empty one for a file not read.
std::vector<std::vector<std::uint8_t>> SlotPartFiles(int slot) {
  std::vector<std::vector<std::uint8_t>> files;
  for (const SavePartCodec* part : SlotParts) {
    files.emplace_back();
    ReadGameFile(SlotPartPath(slot, part->suffix).c_str(), files.back(), MaxSavePartSize + 1);
  }
  return files;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines of two texts that differ, at most `most` of them.
std::string DifferingLines(const std::string& before, const std::string& after, int most) {
  std::istringstream a(before), b(after);
  std::string la, lb, said;
  int shown = 0;
  for (int line = 1; shown < most; ++line) {
    const bool moreA = static_cast<bool>(std::getline(a, la));
    const bool moreB = static_cast<bool>(std::getline(b, lb));
    if (!moreA && !moreB) break;
    if (moreA && moreB && la == lb) continue;
    said += "    line " + std::to_string(line) + " before: " + (moreA ? la : "(none)") + "\n";
    said += "    line " + std::to_string(line) + " after:  " + (moreB ? lb : "(none)") + "\n";
    ++shown;
  }
  return said;
}

// The child's side: 0 when the slot loads and writes its bytes again. What
// it finds goes to the standard output (the parent's pipe); a line "met
// group index I of N groups" tells the parent what the loaded game holds.
int CheckInChild(int slot, bool saveFirst, const std::string& folder) {
  if (saveFirst && SaveGame(slot, 0) != 1) {
    std::printf("the save failed\n");
    return 1;
  }
  const std::vector<std::vector<std::uint8_t>> disk = SlotPartFiles(slot);
  const std::vector<SlotPartImage> live = EncodeSlotParts();
  bool same = live.size() == disk.size();
  for (std::size_t i = 0; same && i < disk.size(); ++i) same = live[i].bytes == disk[i];
  const std::string before = folder + "/before.txt", after = folder + "/after.txt";
  if (same) plat::WriteStandardOutputTo(before, PrintPlaySummary);
  // As the title loads a slot, and the trip's return its checkpoint.
  FullReset();
  RollScenarioDice();
  g_GameHeader.slotNumber = slot % CheckpointSlotOffset;
  SlotLoadNotice notice;
  if (LoadGame(slot, &notice) != 1) {
    std::printf("the load refused the slot\n");
    return 1;
  }
  int failed = 0;
  if (!notice.unchecked.empty()) {
    std::printf("the slot loaded without its checks: its summary file %s\n", notice.unchecked.c_str());
    failed = 1;
  }
  const std::vector<SlotPartImage> again = EncodeSlotParts();
  for (std::size_t i = 0; i < disk.size(); ++i) {
    const std::vector<std::uint8_t> written = i < again.size() ? again[i].bytes : std::vector<std::uint8_t>();
    if (written == disk[i]) continue;
    std::size_t at = 0;
    while (at < written.size() && at < disk[i].size() && written[at] == disk[i][at]) ++at;
    std::printf("part %s: %zu bytes on disk, %zu written again after the load; they differ from byte %zu\n",
                SlotParts[i]->suffix, disk[i].size(), written.size(), at);
    failed = 1;
  }
  if (same) {
    plat::WriteStandardOutputTo(after, PrintPlaySummary);
    const std::string differ = DifferingLines(ReadText(before), ReadText(after), 8);
    if (!differ.empty()) {
      std::printf("the game after the load is not the one saved:\n%s", differ.c_str());
      failed = 1;
    }
    std::printf("state compared\n");
  }
  std::printf("met group index %d of %d groups\n", g_EncounterGroups.current, CountEncounterGroups());
  int underWay = 0;
  for (const EventSlot& s : g_EventSlots.Slots) underWay += s.State == SlotUnderWay ? 1 : 0;
  std::printf("event slots under way %d\n", underWay);
  std::fflush(stdout);
  return failed;
}

double NowSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Player::Check(int slot, bool saveFirst, const char* when) {
  ++g_figures.checks;
  lastCheck_ = frame_;
  const double start = NowSeconds();
  struct Timer {
    double start;
    ~Timer() { g_figures.checkSeconds += NowSeconds() - start; }
  } timer{start};
  char templ[] = "/tmp/orv-random-play-XXXXXX";
  const char* folder = mkdtemp(templ);
  int out[2];
  if (folder == nullptr || pipe(out) != 0) {
    std::printf("check %ld at frame %ld %s: cannot be made (%s)\n", g_figures.checks, frame_, when,
                std::strerror(errno));
    ++g_figures.failures;
    return;
  }
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    dup2(out[1], STDOUT_FILENO);
    dup2(out[1], STDERR_FILENO);
    close(out[1]);
    const int failed = CheckInChild(slot, saveFirst, folder);
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(failed);
  }
  close(out[1]);
  std::string said;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n > 0) {
      said.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  close(out[0]);
  int status = 0;
  while (child > 0 && waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  for (const char* name : {"/before.txt", "/after.txt"}) unlink((std::string(folder) + name).c_str());
  rmdir(folder);
  // The player's own save is no save of the game's: it is seen before the
  // next frame looks.
  if (saveFirst)
    for (int i = 0; i < kWatched; ++i) watched_[i] = SummaryBytes(WatchedSlot(i));
  if (said.find("state compared\n") != std::string::npos) ++g_figures.statesCompared;
  int current = 0, count = 0;
  if (const std::size_t at = said.find("met group index "); at != std::string::npos &&
      std::sscanf(said.c_str() + at, "met group index %d of %d groups", &current, &count) == 2 && current != 0 &&
      (current < 0 || current >= count))
    ++g_figures.staleGroupIndex;
  int underWay = 0;
  if (const std::size_t at = said.find("event slots under way "); at != std::string::npos &&
      std::sscanf(said.c_str() + at, "event slots under way %d", &underWay) == 1 && underWay > 0)
    ++g_figures.eventsUnderWay;
  const bool passed = child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (passed) return;
  ++g_figures.failures;
  std::printf("check %ld at frame %ld %s (slot %d) failed:\n%s", g_figures.checks, frame_, when, slot,
              said.c_str());
  std::fflush(stdout);
}

StepWait PlayerStep(std::uintptr_t, int step) {
  if (step == 0) g_player.Start();
  else g_player.Frame();
  return StepWait{false, 1};
}

}  // namespace

void SetRandomPlayArgs(const RandomPlayArgs& args) { g_args = args; }

int StartRandomPlayer() {
  // Every battle is fought by the units on their own.
  SetCommandInputAutopilot(1);
  return StartStepTask(PlayerStep, 0);
}

const RandomPlayFigures& RandomPlayResults() { return g_figures; }

void PrintRandomPlayFigures(const RandomPlayFigures& f, std::FILE* out) {
  std::fprintf(out,
               "random play: %ld frames, %ld steps, %ld battles, %ld game overs, %ld starts of play from the title\n",
               f.frames, f.steps, f.battles, f.gameOvers, f.titleLoads);
  std::fprintf(out,
               "  frames: %ld on the field, %ld on the battle field, %ld in screens, %ld at the title; the longest "
               "stay %ld frames (scene %d from frame %ld)\n",
               f.fieldFrames, f.battleFrames, f.screenFrames, f.titleFrames, f.longestStay, f.longestStayScene,
               f.longestStayFrom);
  std::fprintf(out,
               "  places: %ld towns entered, %ld facilities entered, %ld dungeons entered, %ld floors changed, %ld "
               "returns to the world map\n",
               f.townsEntered, f.facilitiesEntered, f.dungeonsEntered, f.floorsChanged, f.worldMapReturns);
  std::fprintf(out,
               "  party: %ld joins, %ld partings; belongings %ld added, %ld taken; %ld items made; gold spent %ld "
               "times; %ld instruments\n",
               f.joins, f.partings, f.belongingsAdded, f.belongingsTaken, f.itemsMade, f.goldSpent, f.instruments);
  std::fprintf(out, "  groups: %ld made, %ld removed, %ld at most at once\n", f.groupsMade, f.groupsRemoved,
               f.mostGroups);
  std::fprintf(out,
               "  saves: %ld by the game (%ld of them within the gap, unchecked), %ld by the player for a check; "
               "checks: %ld, %ld with the state compared, %ld with a met-group index past the groups, %ld with an "
               "event under way; %ld failed (%.1f s in the checks)\n",
               f.gameSaves, f.gameSavesUnchecked, f.playerSaves, f.checks, f.statesCompared, f.staleGroupIndex,
               f.eventsUnderWay, f.failures, f.checkSeconds);
}
