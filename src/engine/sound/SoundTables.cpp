/*
 * Builds the file name and parameter row of each sound number at compile time from the sound
 * catalog. A number is first turned into a catalog id, because an edition with fewer pieces of
 * music numbers its effects lower. Build then runs the two makers over the whole range, and
 * assertions check a few known entries.
 */
#include "engine/sound/SoundTables.h"

#include "engine/sound/SoundCatalog.h"

namespace {

constexpr int DeluxeIdOf(int soundNumber) {
  if constexpr (IsDeluxe) return soundNumber;
  // Music keeps its number; effects move up by the missing pieces, so number MusicCount, the first
  // effect, becomes CatalogMusicCount.
  return soundNumber < MusicCount ? soundNumber : soundNumber + (CatalogMusicCount - MusicCount);
}

constexpr SoundFileName MakeName(int soundNumber) {
  const SoundPiece piece = CatalogPiece(DeluxeIdOf(soundNumber), IsDeluxe);
  SoundFileName name{};
  std::size_t i = 0;
  for (const char* head : {SoundFolder, piece.music ? "BGM" : "SE"})
    for (const char* c = head; *c != '\0'; ++c) name[i++] = *c;
  // Two digits, so file numbers must stay within 0 to 99: 7 gives "07". The bytes left zero by
  // `name{}` end the string.
  name[i++] = static_cast<char>('0' + piece.fileNumber / 10);
  name[i++] = static_cast<char>('0' + piece.fileNumber % 10);
  for (const char c : {'.', 'W', 'A', 'V'}) name[i++] = c;
  return name;
}

constexpr SoundParamRow MakeRow(int soundNumber) {
  const int deluxeId = DeluxeIdOf(soundNumber);
  const SoundPiece piece = CatalogPiece(deluxeId, IsDeluxe);
  // Tested on the catalog id, so the same pieces are meant in each edition. Ids 18 and 19 get 1
  // and 21 in the two fields below, id 20 gets 1 and 255, the rest 0 and 255.
  const bool special = deluxeId == 18 || deluxeId == 19;
  // The values are positional and must follow the field order of SoundParamRow. StartPlaying loops
  // only when the loop field is exactly 1.
  return SoundParamRow{soundNumber,
                       static_cast<std::int32_t>(piece.rate),
                       static_cast<std::uint8_t>(piece.bits),
                       static_cast<std::uint8_t>(piece.channels),
                       static_cast<std::int32_t>(piece.DataBytes()),
                       piece.loop ? 1 : 0,
                       0,
                       (special || deluxeId == 20) ? 1 : 0,
                       static_cast<std::uint8_t>(special ? 21 : 255),
                       {0, 0, 0}};
}

template <typename T, typename F>
constexpr std::array<T, SoundCount> Build(F make) {
  std::array<T, SoundCount> rows{};
  for (int n = 0; n < SoundCount; ++n) rows[static_cast<std::size_t>(n)] = make(n);
  return rows;
}

}  // namespace

// The assertions below need constexpr arrays; the exported ones are copies of these.
constexpr std::array<SoundFileName, SoundCount> SoundFileNameRows = Build<SoundFileName>(MakeName);
constexpr std::array<SoundParamRow, SoundCount> SoundParamRows = Build<SoundParamRow>(MakeRow);

const std::array<SoundFileName, SoundCount> SoundFileNames = SoundFileNameRows;
const std::array<SoundParamRow, SoundCount> SoundParams = SoundParamRows;

// Holds only while folder and "BGM" together take 11 characters and the first piece is file 01.
static_assert(SoundFileNameRows[0][11] == '0' && SoundFileNameRows[0][12] == '1');
static_assert(SoundParamRows[MusicCount].sampleRate == 22050);
static_assert(SoundParamRows[0].loop == 0 && SoundParamRows[1].loop == 1);
