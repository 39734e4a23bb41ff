/*
 * Holds the special quests' one record and moves it to and from its file image. Writing and
 * reading follow the same order: state bytes, reserved bytes, the sage's cell, the sage's unit
 * through the unit image converters, then the run of 32-bit words through EachWord. Reading fills
 * a local record and repairs it before the caller's copy changes. A record whose words do not fit
 * keeps its sage and becomes a finished quest. A change to the order on one side needs the same
 * change on the other.
 */
#include "event/story/SageQuestState.h"

#include <cstddef>
#include <cstring>

#include "edition/Edition.h"
#include "world/records/ByteCursor.h"
#include "world/records/UnitImage.h"

SpecialQuestState g_SpecialQuestState{};

namespace {

constexpr int kCharaLimit = 35;
constexpr int kLastStage = 11;
constexpr int kFirstSpirit = 230;
constexpr int kLastSpirit = 233;

// The none value is a parameter because the fairy bearer uses 0xffff where the other ids use -1;
// real ids run from 0 to 34.
bool CharaOrNone(std::int32_t id, std::int32_t none) { return id == none || (id >= 0 && id < kCharaLimit); }

// Every field after the unit is a 32-bit word, in file order; the standard
// edition's words end before the fairy quest's.
constexpr std::size_t kWordsAt = offsetof(SpecialQuestState, companion);
constexpr std::size_t kWordsEnd = IsDeluxe ? sizeof(SpecialQuestState) : offsetof(SpecialQuestState, fairyBearer);
// Deluxe: (498 - 354) / 4 = 36 words. Standard: (466 - 354) / 4 = 28.
constexpr std::size_t kWordCount = (kWordsEnd - kWordsAt) / 4;
static_assert(kWordsAt + 4 * kWordCount == kWordsEnd);
static_assert(kWordsAt - (sizeof(UnitRecord) - UnitRecordSize) + 4 * kWordCount ==
              static_cast<std::size_t>(SpecialQuestStateSize));

// The sage is the record's one unit, at the head of its field.
constexpr std::size_t kUnitAt[] = {0};

// Goes through a local because the packed record gives its words no alignment. The copy back lets
// one loop serve both the reader, which fills v, and the writer, which leaves it as it was.
template <class F>
void EachWord(SpecialQuestState& s, F f) {
  auto* base = reinterpret_cast<std::uint8_t*>(&s) + kWordsAt;
  for (std::size_t i = 0; i < kWordCount; ++i) {
    std::int32_t v;
    std::memcpy(&v, base + 4 * i, 4);
    f(v);
    std::memcpy(base + 4 * i, &v, 4);
  }
}

// Tests ids, stages, towns and the return place against their ranges; levels, counters, the
// deadline and the letter serial pass unchecked.
bool QuestWordsFit(const SpecialQuestState& s) {
  if (s.type > LastSpecialQuestType || s.active > QuestCompanionAway || s.done > 1) return false;
  if (!CharaOrNone(s.companion, -1) || s.stage < 0 || s.stage > kLastStage) return false;
  if (s.meetingTown < -1 || s.meetingTown >= MeetingTownCount) return false;
  for (int i = 0; i < SpiritsWonCount; ++i) {
    const std::int32_t w = s.spiritsWon[i];
    if (w != -1 && (w < kFirstSpirit || w > kLastSpirit)) return false;
  }
  if (!CharaOrNone(s.spiritBearer, NoBearer) || !CharaOrNone(s.scytheBearer, NoBearer) ||
      !CharaOrNone(s.dragonBearer, NoBearer))
    return false;
#if defined(ORV_EDITION_DELUXE)
  if (!CharaOrNone(s.fairyBearer, NoFairyBearer) || s.fairyStage < -1 || s.fairyStage > 2) return false;
  if (s.returnKind != -1 && s.returnKind != 6000 && s.returnKind != 7000 && s.returnKind != 8000) return false;
  if (s.returnPlace < -1 || s.returnPlace > 255 || s.returnFloor < -1 || s.returnFloor > 255) return false;
  if (s.returnX < -1 || s.returnX > 255 || s.returnY < -1 || s.returnY > 255) return false;
#endif
  return true;
}

}  // namespace

void ResetSpecialQuestState(SpecialQuestState* s) {
  std::memset(s, 0, sizeof *s);
  s->companion = -1;
  s->letterSerial = -1;
  s->meetingTown = -1;
  // By index: the record is packed, so no reference may bind to its words.
  for (int i = 0; i < SpiritsWonCount; ++i) s->spiritsWon[i] = -1;
  s->spiritBearer = NoBearer;
  s->scytheBearer = NoBearer;
  s->dragonBearer = NoBearer;
#if defined(ORV_EDITION_DELUXE)
  s->fairyBearer = NoFairyBearer;
  s->returnKind = -1;
  s->returnPlace = -1;
  s->returnX = -1;
  s->returnY = -1;
  s->returnMark = -1;
#endif
}

void WriteSpecialQuestImage(const SpecialQuestState& state, std::vector<std::uint8_t>& out) {
  // EachWord needs a record it may write to, so a copy is walked and the caller's state stays
  // const.
  SpecialQuestState s = state;
  std::uint8_t image[sizeof(SpecialQuestState)];
  std::size_t at = 0;
  auto put = [&](const void* p, std::size_t n) {
    std::memcpy(image + at, p, n);
    at += n;
  };
  put(&s.active, 1);
  put(&s.type, 1);
  put(&s.done, 1);
  put(s.reserved3, sizeof s.reserved3);
  put(&s.sageX, 4);
  put(&s.sageY, 4);
  WriteUnitsImage(&s.sage, sizeof s.sage, std::span<const std::size_t>(kUnitAt), image + at);
  at += UnitImageSize();
  EachWord(s, [&](std::int32_t& v) { put(&v, 4); });
  out.insert(out.end(), image, image + at);
}

bool ReadSpecialQuestImage(const std::uint8_t* image, std::size_t size, SpecialQuestState* out) {
  if (size != static_cast<std::size_t>(SpecialQuestStateSize)) return false;
  ByteReader in(image, size);
  SpecialQuestState s{};
  in.Value(s.active);
  in.Value(s.type);
  in.Value(s.done);
  in.Raw(s.reserved3, sizeof s.reserved3);
  in.I32(s.sageX);
  in.I32(s.sageY);
  if (const std::uint8_t* sage = in.Take(UnitImageSize()))
    ReadUnitsImage(sage, sizeof s.sage, std::span<const std::size_t>(kUnitAt), &s.sage);
  EachWord(s, [&in](std::int32_t& v) { in.I32(v); });
  if (!in.AtEnd()) return false;
  // Repaired before the copy out, so the caller ends with a record that fits or, on false, with
  // its old one.
  SanitizeSpecialQuestState(&s);
  *out = s;
  return true;
}

void SanitizeSpecialQuestState(SpecialQuestState* s) {
  // One bad word, such as a stage of 12, discards the progress of the whole quest and not just
  // that word.
  if (QuestWordsFit(*s)) return;
  // A quest the record cannot be running counts as over: keep the sage and
  // forget every quest word.
  const std::int32_t x = s->sageX, y = s->sageY;
  const UnitRecord sage = s->sage;
  ResetSpecialQuestState(s);
  s->sageX = x;
  s->sageY = y;
  s->sage = sage;
  s->done = 1;
}
