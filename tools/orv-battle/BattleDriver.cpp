#include "BattleDriver.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "battle/ai/AiRuleTables.h"
#include "battle/ai/AutoAction.h"
#include "battle/field/BattleGrid.h"
#include "world/groups/EncounterGroups.h"
#include "world/groups/EncounterRules.h"
#include "world/groups/GroupFillers.h"
#include "battle/input/CommandInput.h"
#include "battle/lines/BattleLineRequest.h"
#include "battle/messages/BattleMessages.h"
#include "battle/remarks/PartyRemarks.h"
#include "battle/setup/UnitSetUp.h"
#include "battle/request/BattleRequest.h"
#include "battle/request/BattleTask.h"
#include "battle/state/BattleState.h"
#include "battle/scenes/MapScenes.h"
#include "field/life/AmbushWatch.h"
#include "field/life/MapPlace.h"
#include "field/life/MapUnits.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "engine/input/InputDevice.h"
#include "world/state/SceneWords.h"
#include "event/screens/ScriptScreens.h"
#include "event/story/OtherWorldTrip.h"
#include "platform/Platform.h"
#include "world/state/OptionValues.h"
#include "world/records/GameHeader.h"
#include "shell/save/ScenarioSlots.h"
#include "world/common/GameRandom.h"
#include "world/gen/NewGame.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/lists/ItemLists.h"
#include "world/state/Calendar.h"
#include "world/state/Party.h"
#include "world/state/ScenePosition.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"
#include "world/tables/CharaTemplate.h"
#include "world/tables/GameTables.h"
#include "ui/message/MessageWindow.h"

#include "../common/StoryLineReader.h"

namespace {
constexpr int BattleSpeedOption = 4;
constexpr int MaxFramesPerTurn = 64;
constexpr int FirstCompanion = 2;

std::uint64_t SplitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Whether a window the player reads is up: a battle message, a speech
// bubble, or a party member's line in the message window.
bool WindowIsUp() {
  return g_BattleMessageShow.done == 0 || g_BattleLineBubbleExists != 0 || IsMessageWindowOpen() != 0;
}

// A player reading a story scene (see PostStoryLineAnswer) and, when
// battle lines wait for a key (battle message speed 0), one who presses the
// confirm key every other frame while a window is up, never when nothing is
// shown: a wait that shows nothing would stall the battle. Then the frame's
// input is read, as the frame loop reads it.
void AnswerWaits(bool& pressed, bool battleLinesWait) {
  if (!pressed && battleLinesWait && WindowIsUp()) {
    plat::Event e;
    const bool mouse = OptionControlMode() == 0;
    e.vk = mouse ? 1 : 13;
    e.kind = mouse ? plat::EventKind::MouseDown : plat::EventKind::KeyDown;
    plat::PostEvent(e);
    pressed = true;
  } else {
    PostStoryLineAnswer(pressed);
  }
  plat::Event e;
  while (plat::TakeEvent(e)) {
  }
  PollInput();
}

// Every member but the leader stands guarding the leader.
void GuardTheLeader() {
  for (int s = 1; s < PartySlotCount; ++s)
    if (IsPartySlotUsed(s))
      if (TacticsBlock* block = GetPartyMemberBlock(s)) {
        block->stance = StandingOrderGuard;
        block->protectedChara = PartyMember(0);
      }
}

int UnitTurnsSoFar() {
  int n = 0;
  for (const BattleUnit& u : g_BattleState.units) n += u.turnsTaken;
  return n;
}

// The floors of the first dungeon a chain is fought on.
constexpr int ChainDungeonFloors = 2;

// Draws after which the party's cell is looked for in reading order
// instead: a map with few cells to stand on still gives one at once.
constexpr int MaxStandingDraws = 1024;

// A cell of the current map the party can stand on: one its steps may take
// it onto (IsWalkableForParty: the world's passable tiles, a town's ground
// without its doors and gates, a dungeon floor without rock, closed
// passages or the locked door). Drawn from `pick` until one is; after
// MaxStandingDraws misses the first such cell from the last draw on in
// reading order; on a map with none, the last draw.
MapCell DrawStandingCell(std::uint64_t& pick) {
  int w = 0, h = 0;
  CurrentMapSize(w, h);
  w = std::max(1, w);
  h = std::max(1, h);
  MapCell cell;
  for (int draw = 0; draw < MaxStandingDraws; ++draw) {
    cell.x = static_cast<int>(SplitMix(pick) % static_cast<std::uint64_t>(w));
    cell.y = static_cast<int>(SplitMix(pick) % static_cast<std::uint64_t>(h));
    if (IsWalkableForParty(cell.x, cell.y)) return cell;
  }
  const long cells = static_cast<long>(w) * h;
  const long from = cell.y * static_cast<long>(w) + cell.x;
  for (long i = 1; i < cells; ++i) {
    const long at = (from + i) % cells;
    const MapCell next{static_cast<int>(at % w), static_cast<int>(at / w)};
    if (IsWalkableForParty(next.x, next.y)) return next;
  }
  return cell;
}

// The party stands on a cell of the place that its steps could take it to,
// facing a drawn way. firstFloors: a dungeon place is the first dungeon's
// first floors.
void PutPartyAt(int place, std::uint64_t& pick, bool firstFloors) {
  switch (place) {
    case 1: {
      LocationKind = LocationTown;
      SetSceneWord(scene_pos::TownIndex, static_cast<int>(SplitMix(pick) % g_ScenarioHeader.towns.size()));
      break;
    }
    case 2: {
      const int dungeon = firstFloors ? 0 : static_cast<int>(SplitMix(pick) % g_ScenarioHeader.dungeons.size());
      const DungeonRecord& d = g_ScenarioHeader.dungeons[static_cast<std::size_t>(dungeon)];
      int floors = std::max<int>(1, static_cast<int>(d.floors.size()));
      if (firstFloors) floors = std::min(floors, ChainDungeonFloors);
      LocationKind = LocationDungeon;
      SetSceneWord(scene_pos::DungeonIndex, dungeon);
      SetSceneWord(scene_pos::DungeonFloor, static_cast<int>(SplitMix(pick) % floors));
      break;
    }
    default:
      LocationKind = LocationWorldMap;
      break;
  }
  const MapCell at = DrawStandingCell(pick);
  SetPartyCell(at.x, at.y);
  SetPartyFacing(static_cast<int>(SplitMix(pick) % 4));
}

// Battles without magic: no template and no character keeps a spell.
void TakeAllSpells() {
  for (int n = 0; n < CharaTemplates.Count; ++n)
    for (std::uint16_t& s : CharaTemplates.Records[n].StartingItems) s = 0xffff;
  for (int id = 0; id < CharaCount; ++id)
    if (UnitRecord* u = GetCharaUnit(id))
      for (std::int32_t& s : u->slot16) s = -1;
}

// Five members at the level: the hero and the first companions of the cast.
void MakeBenchParty(int level) {
  for (int s = 0; s < PartySlotCount; ++s) SetPartySlot(s, NoPartySlot);
  PartyAdd(0, 0);
  int slot = 1;
  for (int id = FirstCompanion; id < CharaCount && slot < PartySlotCount; ++id) {
    const UnitRecord* u = GetCharaUnit(id);
    if (u == nullptr || u->serial == 0) continue;
    PartyAdd(slot++, id);
  }
  for (int s = 0; s < PartySlotCount; ++s)
    if (UnitRecord* u = GetPartySlotUnit(s)) {
      SetUnitLevel(1, u, level, 1);
      RestoreFullStats(u);
    }
}

DriverHero HeroNow() {
  DriverHero h;
  if (const UnitRecord* u = GetCharaUnit(0)) {
    h.level = UnitLevel(*u);
    h.hp = u->working[ValHp];
    h.maxHp = u->working[ValMaxHp];
    h.mp = u->working[ValMp];
    h.maxMp = u->working[ValMaxMp];
    h.status = static_cast<int>(u->status);
  }
  h.gold = g_PartyRecord.gold;
  return h;
}

// The frames the field's steps after a battle may take (their lines read at
// once) before the driver gives up on them.
constexpr long MaxAfterBattleFrames = 100000;

// The confirm key (the left button in the mouse-only control mode) goes
// down or up, and the frame's input is read.
void PressConfirmKey(bool down) {
  const bool mouse = OptionControlMode() == 0;
  plat::Event e;
  e.vk = mouse ? 1 : 13;
  e.kind = down ? (mouse ? plat::EventKind::MouseDown : plat::EventKind::KeyDown)
                : (mouse ? plat::EventKind::MouseUp : plat::EventKind::KeyUp);
  plat::PostEvent(e);
  while (plat::TakeEvent(e)) {
  }
  PollInput();
}

// The field's steps after a battle, run as a task (the rewards show their
// lines and wait).
struct AfterBattle {
  const BattleRequest* request = nullptr;
  bool heroFell = false;
  std::int32_t running = 1;
};

void AfterBattleTask(std::uintptr_t argument) {
  AfterBattle& after = *reinterpret_cast<AfterBattle*>(argument);
  const BattleRequest& r = *after.request;
  AdvanceTime(static_cast<std::uint32_t>(r.leaderTurns > 0 ? r.leaderTurns : 0), 0);
  UpdateDate();
  if (ApplyMemberResults(r, r.kind)) {
    after.heroFell = true;
    return;
  }
  RefreshPartyAfterScene();
  AwardBattleRewards(r);
}

// The night's price at the first town's inn for the party as it stands.
int FirstTownInnPrice() {
  const int kind = LocationKind;
  const int town = SceneWord(scene_pos::TownIndex);
  LocationKind = LocationTown;
  SetSceneWord(scene_pos::TownIndex, 0);
  const int price = InnFee();
  LocationKind = kind;
  SetSceneWord(scene_pos::TownIndex, town);
  return price;
}
}  // namespace

BattleDriver::BattleDriver() : input(std::make_unique<InputDevice>()) {
  SetInputDevice(input.get());
  RegisterGameKeys();
}

BattleDriver::~BattleDriver() {
  SetCommandInputAutopilot(0);
  if (!startFolder.empty() && chdir(startFolder.c_str()) != 0)
    std::fprintf(stderr, "cannot go back to %s: %s\n", startFolder.c_str(), std::strerror(errno));
}

int BattleDriver::Start(const BattleDriverArgs& a, std::string* error) {
  args = a;
  // No player: every battle runs on the units' own decisions.
  SetCommandInputAutopilot(1);
  if (!args.game.empty()) {
    char here[4096];
    if (getcwd(here, sizeof here) != nullptr) startFolder = here;
  }
  if (!args.game.empty() && chdir(args.game.c_str()) != 0) {
    *error = "cannot enter " + args.game + ": " + std::strerror(errno);
    return 0;
  }
  ResetGameHeader();
  LoadGameTables();
  if (TableFilesNotRead().Any()) {
    *error = DescribeTableProblems();
    return 0;
  }
  MakeScenario();
  return 1;
}

void BattleDriver::MakeScenario() {
  GameOverPending = 0;
#if defined(ORV_EDITION_DELUXE)
  ResetCurrentWorldIndex();
#endif
  InitPartyState();
  ResetScenarioSlot(0);
  for (int i = 0; i < 5; ++i) {
    g_GameHeader.scenarioCode[i] = static_cast<std::uint8_t>(args.code[i]);
    g_ScenarioSlots[0].scenarioCode[i] = static_cast<std::uint8_t>(args.code[i]);
  }
  g_ScenarioSlots[0].difficulty = args.difficulty;
  g_GameHeader.slotNumber = 0;
  RollScenarioDice();
  StartNewGame(args.difficulty);
  g_GameHeader.options.animationSpeed = BattleSpeedOption;
  g_GameHeader.options.battleMessageSpeed = static_cast<std::uint8_t>(args.messageSpeed);
  // The summoning's choice, as the first field step makes it: a gift draws
  // the hero anew at his level; declining leaves him as he is.
  if (args.gift != NoGiftChosen) {
    GiveSummoningGift(args.gift);
    SetSummoningDone();
  }
  if (args.partyLevel > 0) MakeBenchParty(args.partyLevel);
  if (!args.magic) TakeAllSpells();
  if (args.guard) GuardTheLeader();
  characters_.assign(CharaTableImageSize, 0);
  WriteCharaTableImage(characters_.data());
  party_ = PartyImage();
}

DriverBattle BattleDriver::Run(int n) {
  ReadCharaTableImage(characters_.data());
  ReadPartyImage(party_.data(), party_.size());
  BattleRequest request{};
  return Fight(n, request, false);
}

DriverChain BattleDriver::RunChain(int c) {
  DriverChain chain;
  chain.number = c;
  // Every chain starts from the new game: its party, gold, belongings, clock
  // and the items lying about.
  MakeScenario();
  for (int k = 0; k < args.chain; ++k) {
    BattleRequest request{};
    chain.battles.push_back(Fight(c * args.chain + k, request, true));
    if (chain.battles.back().unfinished) break;
    const CarryResult carried = CarryOver(request);
    // Rewards that never finish showing are the driver's failure, as a
    // battle that never ends is.
    if (carried == CarryResult::Stuck) chain.battles.back().unfinished = 1;
    if (carried != CarryResult::Carried) break;
    chain.after.push_back(HeroNow());
  }
  chain.survived = static_cast<int>(chain.after.size()) == args.chain;
  chain.innPrice = FirstTownInnPrice();
  GameOverPending = 0;
  return chain;
}

CarryResult BattleDriver::CarryOver(const BattleRequest& request) {
  if (GameOverPending || request.outcome == OutcomeLost) return CarryResult::HeroFell;
  AfterBattle after;
  after.request = &request;
  ResetTaskScheduler();
  if (!StartTask(AfterBattleTask, reinterpret_cast<std::uintptr_t>(&after), ClearRunningWord,
                 reinterpret_cast<std::uintptr_t>(&after.running)))
    return CarryResult::Stuck;
  // A player reads the lines of the rewards: the confirm key goes down on
  // one frame and up on the next.
  bool pressed = false;
  for (long frames = 0; after.running != 0 && frames < MaxAfterBattleFrames; ++frames) {
    pressed = !pressed;
    PressConfirmKey(pressed);
    RunTasks();
  }
  if (pressed) PressConfirmKey(false);
  const bool stuck = after.running != 0;
  KillAllTasks();
  if (stuck) return CarryResult::Stuck;
  return after.heroFell || GameOverPending != 0 ? CarryResult::HeroFell : CarryResult::Carried;
}

DriverBattle BattleDriver::Fight(int n, BattleRequest& request, bool firstFloors) {
  DriverBattle b;
  b.number = n;
  b.start = HeroNow();
  std::uint64_t pick = args.seed * 0x100000001B3ull + static_cast<std::uint64_t>(n) * 2 + 1;
  b.seed = static_cast<std::uint32_t>(SplitMix(pick));
  PutPartyAt(args.place, pick, firstFloors);
  SeedRandom(b.seed);
  ResetRandomDrawCount();

  // The group, as the field makes one where the party stands.
  ClearEncounterGroups();
  const MapPosition at = PartyMapPosition();
  const int index = CreateEncounterGroup({MapUnitRandomEncounter, at.x, at.y});
  EncounterGroup* group = nullptr;
  if (index >= 0 && GetEncounterGroup(index, &group)) {
    group->encounterClass = EncounterClass();
    group->level = EncounterLevel();
    group->side = NoGroupSide;
    StartRandomEncounter(group);
    if (args.fullGroups && group->memberCount > 0)
      while (group->memberCount < GroupMemberMax) AddGroupMember(group, &group->members[0]);
    g_EncounterGroups.current = index;
  }

  request = BattleRequest{};
  request.kind = static_cast<std::uint8_t>(args.kind);
  // An ambush starts as the field starts one: one member keeps watch.
  request.awakeSlot = args.kind == BattleKindAmbush ? AmbushAwakeSlot() : NoAwakeSlot;
  ResetBattleState();
  ResetTaskScheduler();
  if (!StartBattle(&request)) {
    b.unfinished = 1;
    return b;
  }
  long frames = 0;
  bool pressed = false;
  while (!request.done) {
    AnswerWaits(pressed, args.messageSpeed == 0);
    RunTasks();
    ++frames;
    // The turns begun bound the turns taken: the sum over the units is
    // asked only once the bound is past the limit.
    const bool tooManyTurns = g_BattleState.turnsBegun > UnfinishedTurns && UnitTurnsSoFar() > UnfinishedTurns;
    if (tooManyTurns || frames > static_cast<long>(UnfinishedTurns) * MaxFramesPerTurn) {
      b.unfinished = 1;
      KillAllTasks();
      break;
    }
  }
  // A key still down is let go: the next battle starts with none.
  if (pressed) AnswerWaits(pressed, false);
  // What the battle leaves running (a timed speech bubble, a message window)
  // ends with it, so the next battle starts with no task of this one.
  KillAllTasks();
  b.frames = frames;
  b.unitTurns = UnitTurnsSoFar();
  b.outcome = request.outcome;
  b.brokenOff = g_BattleState.brokenOff;
  b.leaderTurns = request.leaderTurns;
  std::memcpy(b.memberResults, request.memberResults, 5);
  std::memcpy(b.groupResults, request.groupResults, 5);
  b.expSum = request.expSum;
  b.goldSum = request.goldSum;
  b.specialFlag = request.specialFlag;
  b.bonusFlag = request.bonusFlag;
  b.gameDraws = RandomDrawCount();
  b.gameState = RandomState();
  b.fieldState = g_BattleGrid.randomState;
  ClearEncounterGroups();
  return b;
}

void PrintDriverBattle(const DriverBattle& b, std::FILE* out, bool frames) {
  std::fprintf(out, "battle %d seed %08x: ", b.number, b.seed);
  if (b.unfinished) std::fprintf(out, "unfinished");
  else std::fprintf(out, "outcome %d%s", b.outcome, b.brokenOff ? " broken off" : "");
  std::fprintf(out, ", leader turns %d, unit turns %d, members", b.leaderTurns, b.unitTurns);
  for (int r : b.memberResults) std::fprintf(out, " %d", r);
  std::fprintf(out, ", group");
  for (int r : b.groupResults) std::fprintf(out, " %d", r);
  std::fprintf(out, ", exp %d, gold %d, special %d, bonus %d, draws %llu state %08x field %08x\n", b.expSum,
               b.goldSum, b.specialFlag, b.bonusFlag, static_cast<unsigned long long>(b.gameDraws), b.gameState,
               b.fieldState);
  if (frames) std::fprintf(out, "  frames %ld\n", b.frames);
}

void PrintDriverHero(const DriverHero& h, std::FILE* out) {
  std::fprintf(out, "  after it: hero level %d hp %d/%d mp %d/%d status %d, gold %d\n", h.level, h.hp, h.maxHp, h.mp,
               h.maxMp, h.status, h.gold);
}

void PrintDriverChain(const DriverChain& c, std::FILE* out) {
  std::fprintf(out, "chain %d: ", c.number);
  const DriverBattle& last = c.battles.back();
  if (c.survived)
    std::fprintf(out, "survived %zu battles", c.battles.size());
  else if (last.unfinished)
    std::fprintf(out, "battle %d unfinished", last.number);
  else
    std::fprintf(out, "the hero fell in battle %d (number %zu of the chain)", last.number, c.battles.size());
  const int gold = c.after.empty() ? last.start.gold : c.after.back().gold;
  std::fprintf(out, ", gold %d, a night at the inn %d\n", gold, c.innPrice);
}

int RunBattleDriver(const BattleDriverArgs& args, std::FILE* out) {
  BattleDriver driver;
  std::string error;
  if (!driver.Start(args, &error)) {
    std::fprintf(stderr, "orv-battle: %s\n", error.c_str());
    return 1;
  }
  static const char* const PlaceNames[] = {"world", "town", "dungeon"};
  std::fprintf(out, "orv-battle %s, difficulty %d, place %s, kind %d, seed %llu\n", args.edition.c_str(),
               args.difficulty, PlaceNames[args.place], args.kind, static_cast<unsigned long long>(args.seed));
  int outcomes[256] = {};
  int brokenOff = 0;  // counted apart from the outcome they end with
  std::vector<int> turns;
  std::vector<DriverBattle> unfinished;
  long long exp = 0, gold = 0;
  std::uint64_t chosenBefore[2][AiTableCount];
  for (int side = 0; side < 2; ++side)
    for (int t = 0; t < AiTableCount; ++t) chosenBefore[side][t] = AutoActionsChosen(t, side);
  const std::uint64_t guardsBefore = GuardsSentToFight();
  const auto count = [&](const DriverBattle& b) {
    PrintDriverBattle(b, out, args.frames);
    if (b.unfinished) unfinished.push_back(b);
    else if (b.brokenOff) ++brokenOff;
    else ++outcomes[b.outcome & 255];
    turns.push_back(b.unitTurns);
    exp += b.expSum;
    gold += b.goldSum;
  };
  int survived = 0, paid = 0;
  for (int n = args.first; n < args.first + args.battles; ++n) {
    if (args.chain == 0) {
      count(driver.Run(n));
      continue;
    }
    const DriverChain chain = driver.RunChain(n);
    for (std::size_t k = 0; k < chain.battles.size(); ++k) {
      count(chain.battles[k]);
      if (k < chain.after.size()) PrintDriverHero(chain.after[k], out);
    }
    PrintDriverChain(chain, out);
    if (chain.survived) ++survived;
    if (chain.survived && chain.after.back().gold >= chain.innPrice) ++paid;
  }
  std::sort(turns.begin(), turns.end());
  std::fprintf(out,
               "summary: %zu battles, won %d, fled %d, broken off %d, lost %d, special %d, unfinished %zu, median unit "
               "turns %d, exp %lld, gold %lld",
               turns.size(), outcomes[0], outcomes[16], brokenOff, outcomes[255], outcomes[32] + outcomes[33],
               unfinished.size(),
               turns.empty() ? 0 : turns[turns.size() / 2], exp, gold);
  if (args.chain > 0)
    std::fprintf(out, ", chains survived %d of %d, %d of them with gold for a night at the inn", survived,
                 args.battles, paid);
  std::fprintf(out, "\n");
  // Spells and scrolls the units chose on their own, by rule table 0-7.
  for (int side = 0; side < 2; ++side) {
    std::fprintf(out, "magic chosen on the %s side by rule table:", side == 0 ? "party's" : "other");
    for (int t = 0; t < AiTableCount; ++t)
      std::fprintf(out, " %llu", static_cast<unsigned long long>(AutoActionsChosen(t, side) - chosenBefore[side][t]));
    std::fprintf(out, "\n");
  }
  if (args.guard)
    std::fprintf(out, "guards sent to fight by the guarded: %llu\n",
                 static_cast<unsigned long long>(GuardsSentToFight() - guardsBefore));
  for (const DriverBattle& b : unfinished) std::fprintf(out, "unfinished: battle %d seed %08x\n", b.number, b.seed);
  return unfinished.empty() ? 0 : DriverExitUnfinished;
}
