/*
 * Feeds the BMP decoder pictures whose colours are known and compares the 16-bit pixels it
 * returns, top row first, with values packed directly from those colours. The decoder asks a
 * callback for the picture's memory, and Decode and LoadWithStrayMemory supply it from a vector,
 * for files in memory and on disk. Well-formed files come from WriteBmp or are put together byte
 * by byte with Set16 and Set32, while the corrupt ones are made by changing a good file in one
 * respect and must be refused.
 */
#include "engine/common/Bmp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/common/Dib.h"
#include "support/BmpWriter.h"
#include "support/TempFolder.h"

namespace {

// Channels run from 0 to 255; Colours narrows them to bytes for the writer.
struct PixelRgb {
  unsigned r, g, b;
};

// Channel values that every way of reducing 8 bits to 5 or 6 (dropping
// bits, scaling, rounding) brings to the same value.
const unsigned kLevels[3] = {0, 134, 255};

// `stretch` pixels of a row share a colour.
std::vector<PixelRgb> Picture(int width, int height, int colours, int stretch = 1) {
  std::vector<PixelRgb> px;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The index grows by one per stretch of pixels and by three per row, and its base-3 digits
      // choose the levels: 19 gives digits 1, 0, 2 and so the colour 134, 0, 255. Up to 27 colours
      // stay distinct.
      const int i = (x / stretch + y * 3) % colours;
      px.push_back({kLevels[i % 3], kLevels[(i / 3) % 3], kLevels[(i / 9) % 3]});
    }
  return px;
}

std::vector<std::uint16_t> Expected(const std::vector<PixelRgb>& px) {
  std::vector<std::uint16_t> out;
  for (const PixelRgb& c : px) out.push_back(Pack565(c.r, c.g, c.b));
  return out;
}

// Copies the bytes because header fields sit at offsets such as 10 and 14, which are not multiples
// of four. The value is in host byte order, which must be little-endian to match the format.
std::uint32_t Get32(const std::string& s, std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}
// Overwrites in place and does not grow the string, so the builders resize it to cover the header
// before setting fields.
void Set32(std::string& s, std::size_t at, std::uint32_t v) { std::memcpy(s.data() + at, &v, 4); }
void Set16(std::string& s, std::size_t at, std::uint16_t v) { std::memcpy(s.data() + at, &v, 2); }

// A decoded picture: width * height pixels, top row first.
struct Bitmap565 {
  int width = 0;
  int height = 0;
  std::vector<std::uint16_t> pixels;
};

// Decodes into `out`: 1, or 0 and an empty `out`.
int Decode(const std::string& file, Bitmap565& out) {
  out = Bitmap565{};
  const int ok = DecodeBmpInto(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), [&out](int width, int height) {
    out.width = width;
    out.height = height;
    // Widening before the multiplication keeps a large width times height from overflowing int.
    // The decoder writes through the returned pointer, so the vector must keep its size until
    // decoding ends.
    out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return out.pixels.data();
  });
  // The callback may have stored a size before a later part of the file is found to be bad, so a
  // refusal clears the result again.
  if (!ok) out = Bitmap565{};
  return ok;
}

// Reads a game path as the display does, into memory that holds a stray
// value beforehand, so that a pixel the decoder leaves unwritten shows.
int LoadWithStrayMemory(const char* path, Bitmap565& out) {
  out = Bitmap565{};
  // Unlike Decode, this leaves whatever the callback stored in place when loading fails.
  return LoadBmpFile(path, [&out](int width, int height) {
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xA5A5);
    return out.pixels.data();
  });
}

// A 4-bit run-length file by hand: runs, a literal run, a move and line ends.
std::string Rle4(std::vector<PixelRgb>& px) {
  const PixelRgb palette[3] = {{0, 0, 0}, {255, 0, 0}, {0, 134, 255}};
  // 6 x 3, bottom row first: "1 2 1 2 1 2" / literal "2 1 1" then move 2 right / "1 1 1 1 1 1"
  const unsigned char runs[] = {6,    0x12, 0, 0,    0, 3, 0x21, 0x10, 0, 2, 2, 0,
                                0,    0,    6, 0x11, 0, 1};
  std::string s = "BM";
  s.resize(14 + 40);
  // The pixel data starts after the file header, the info header and 16 palette entries of four
  // bytes: 14 + 40 + 64 = 118.
  Set32(s, 10, 14 + 40 + 16 * 4);
  Set32(s, 14, 40);
  Set32(s, 18, 6);
  Set32(s, 22, 3);
  Set16(s, 26, 1);
  Set16(s, 28, 4);
  // Compression 2 is the 4-bit run-length form; the field at 46 holds the number of palette
  // entries.
  Set32(s, 30, 2);
  Set32(s, 46, 16);
  for (int i = 0; i < 16; ++i) {
    // Palette entries are stored blue, green, red and a spare byte. The 13 entries without a
    // colour here are filled with black.
    const PixelRgb c = i < 3 ? palette[i] : PixelRgb{0, 0, 0};
    s += static_cast<char>(c.b);
    s += static_cast<char>(c.g);
    s += static_cast<char>(c.r);
    s += '\0';
  }
  s.append(reinterpret_cast<const char*>(runs), sizeof runs);
  // In the middle row three literals and a move of two reach column 5, and the line then ends, so
  // the last three pixels are expected as colour 0.
  const int rows[3][6] = {{1, 1, 1, 1, 1, 1}, {2, 1, 1, 0, 0, 0}, {1, 2, 1, 2, 1, 2}};  // top row first
  px.clear();
  for (auto& row : rows)
    for (int i : row) px.push_back(palette[i]);
  return s;
}

std::vector<BmpColour> Colours(const std::vector<PixelRgb>& px) {
  std::vector<BmpColour> out;
  for (const PixelRgb& c : px)
    out.push_back({static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g), static_cast<std::uint8_t>(c.b)});
  return out;
}

std::string Write(const std::vector<PixelRgb>& px, int w, int h, const BmpForm& form) {
  return WriteBmp(w, h, Colours(px), form);
}

const BmpForm kPalette8{8};
const BmpForm kRunLength8{8, 40, true};
const BmpForm kTrueColour{24};

// The test framework builds a new fixture object for each test, so files written by one test are
// not seen by the next.
class BmpFixtures : public ::testing::Test {
 protected:
  TempFolder folder_;
};

TEST_F(BmpFixtures, EveryDepthAndForm) {
  struct Case {
    const char* what;
    int colours, w, h;
    BmpForm form;
    int compression;  // as stored; -1 for the core header, which has none
    // With 280, a row of 600 splits into stretches of 280, 280 and 40; the first two exceed the
    // 255 that one count byte can hold.
    int stretch = 1;
  } cases[] = {
      {"1-bit", 2, 5, 3, {1}, 0},
      {"4-bit", 6, 5, 3, {4}, 0},
      {"4-bit, core header", 6, 5, 3, {4, 12}, -1},
      {"8-bit", 20, 7, 5, {8}, 0},
      {"8-bit, top-down", 20, 7, 5, {8, 40, false, {}, true}, 0},
      {"8-bit run-length", 20, 7, 5, {8, 40, true}, 1},
      {"8-bit run-length, long runs", 3, 300, 4, {8, 40, true}, 1, 100},
      {"4-bit run-length, long runs", 3, 600, 2, {4, 40, true}, 2, 280},
      {"8-bit run-length, top-down", 20, 7, 5, {8, 40, true, {}, true}, 1},
      {"4-bit run-length", 9, 11, 4, {4, 40, true}, 2},
      {"16-bit 5-5-5", 20, 7, 5, {16}, 0},
      {"16-bit 5-6-5 bit fields in the header", 20, 7, 5, {16, 124, false, {0xF800, 0x07E0, 0x001F, 0}}, 3},
      {"16-bit 5-5-5 bit fields after the header", 20, 7, 5, {16, 40, false, {0x7C00, 0x03E0, 0x001F, 0}}, 3},
      {"24-bit", 20, 7, 5, {24}, 0},
      {"24-bit, top-down", 20, 7, 5, {24, 40, false, {}, true}, 0},
      {"32-bit", 20, 7, 5, {32}, 0},
      {"32-bit bit fields with alpha", 20, 7, 5, {32, 124, false, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}}, 3},
      {"32-bit bit fields, v4 header", 20, 7, 5, {32, 108, false, {0xFF, 0xFF00, 0xFF0000, 0}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto px = Picture(c.w, c.h, c.colours, c.stretch);
    const std::string file = Write(px, c.w, c.h, c.form);
    // 26 is the file header plus the 12-byte core header, so the field reads at 14 and 24 below
    // stay inside the file.
    ASSERT_GT(file.size(), 26u);
    // The fixture is what it claims to be.
    EXPECT_EQ(Get32(file, 14), static_cast<std::uint32_t>(c.form.headerSize));
    // The core header stores width and height in two bytes each, which puts the bit depth at 24
    // instead of 28.
    if (c.compression < 0) {
      EXPECT_EQ(static_cast<unsigned char>(file[24]), c.form.bpp);
    } else {
      EXPECT_EQ(static_cast<unsigned char>(file[28]), c.form.bpp);
      EXPECT_EQ(Get32(file, 30), static_cast<std::uint32_t>(c.compression));
    }
    Bitmap565 out;
    // Written in capitals and read back through a backslash path in mixed case, so the lookup has
    // to ignore case as well.
    folder_.Write("GRAPHIC/X.BMP", file);
    ASSERT_EQ(LoadWithStrayMemory(".\\GRAPHIC\\x.bmp", out), 1);
    EXPECT_EQ(out.width, c.w);
    EXPECT_EQ(out.height, c.h);
    EXPECT_EQ(out.pixels, Expected(px));
  }
  std::vector<PixelRgb> px;
  const std::string rle4 = Rle4(px);
  Bitmap565 out;
  ASSERT_EQ(Decode(rle4, out), 1);
  EXPECT_EQ(out.pixels, Expected(px));
}

TEST_F(BmpFixtures, CorruptFilesAreRefused) {
  const auto px8 = Picture(7, 5, 20);
  const std::string good8 = Write(px8, 7, 5, kPalette8);
  const auto px24 = Picture(7, 5, 20);
  const std::string good24 = Write(px24, 7, 5, kTrueColour);
  const std::string rle8 = Write(px8, 7, 5, kRunLength8);
  struct Case {
    const char* what;
    std::string file;
  };
  std::vector<Case> cases;
  // Takes the file by value, so each change starts from an intact copy.
  auto mutate = [&](const char* what, std::string file, auto&& change) {
    change(file);
    cases.push_back({what, std::move(file)});
  };
  mutate("bad magic", good24, [](std::string& f) { f[0] = 'X'; });
  mutate("too short", good24, [](std::string& f) { f.resize(20); });
  mutate("header size 0", good24, [](std::string& f) { Set32(f, 14, 0); });
  mutate("header larger than the file", good24, [](std::string& f) { Set32(f, 14, 1u << 30); });
  mutate("zero width", good24, [](std::string& f) { Set32(f, 18, 0); });
  mutate("zero height", good24, [](std::string& f) { Set32(f, 22, 0); });
  mutate("negative width", good24, [](std::string& f) { Set32(f, 18, static_cast<std::uint32_t>(-7)); });
  mutate("huge width", good24, [](std::string& f) { Set32(f, 18, 1u << 30); });
  // This is -2^31 as a signed number, whose positive counterpart does not fit in 32 bits, so it
  // cannot simply be negated as a top-down height.
  mutate("smallest height", good24, [](std::string& f) { Set32(f, 22, 0x80000000u); });
  // 4000 x 4000 pixels of three bytes claim 48,000,000 bytes that the small file does not have.
  mutate("large picture, few bytes", good24, [](std::string& f) {
    Set32(f, 18, 4000);
    Set32(f, 22, 4000);
  });
  mutate("pixels cut short", good24, [](std::string& f) { f.resize(f.size() - 10); });
  mutate("pixel offset past the end", good24, [](std::string& f) { Set32(f, 10, static_cast<std::uint32_t>(f.size())); });
  mutate("7 bits per pixel", good24, [](std::string& f) { Set16(f, 28, 7); });
  mutate("unknown compression", good24, [](std::string& f) { Set32(f, 30, 4); });
  mutate("run-length on 24 bits", good24, [](std::string& f) { Set32(f, 30, 1); });
  // The pixels use far more than two colours, so cutting the palette count to 2 leaves indexes
  // without an entry.
  mutate("palette index beyond the palette", good8, [](std::string& f) { Set32(f, 46, 2); });
  mutate("palette larger than the bits allow", good8, [](std::string& f) { Set32(f, 46, 300); });
  // Keeps the headers and only ten palette entries of four bytes.
  mutate("palette past the end", good8, [](std::string& f) { f.resize(54 + 40); });
  mutate("run-length index beyond the palette", rle8, [](std::string& f) { Set32(f, 46, 2); });
  // Leaves four bytes of run data: a literal command for 200 pixels with just two bytes after it.
  mutate("run-length literal past the end", rle8, [](std::string& f) {
    const std::size_t at = Get32(f, 10);
    f.resize(at + 4);
    f[at] = 0;
    f[at + 1] = static_cast<char>(200);
  });
  for (const Case& c : cases) {
    Bitmap565 out;
    out.width = 99;
    EXPECT_EQ(Decode(c.file, out), 0) << c.what;
    EXPECT_EQ(out.width, 0) << c.what;
    EXPECT_TRUE(out.pixels.empty()) << c.what;
  }
  Bitmap565 out;
  EXPECT_EQ(LoadWithStrayMemory(".\\GRAPHIC\\none.bmp", out), 0);
  // A place that has no memory for the picture refuses it.
  folder_.Write("GRAPHIC/X.BMP", good8);
  EXPECT_EQ(LoadBmpFile(".\\GRAPHIC\\x.bmp", [](int, int) -> std::uint16_t* { return nullptr; }), 0);
  // The same file loads once memory is supplied, which shows that the refusal above came from the
  // null pointer.
  EXPECT_EQ(LoadWithStrayMemory(".\\GRAPHIC\\x.bmp", out), 1);
}

// A 256 x 256 picture holding every 16-bit value once, stored as 16-bit
// pixels without bit fields, or as 32-bit pixels with the 5-5-5 masks after
// the header (which the reader takes apart field by field).
std::string EverySixteenBitValue(bool asBitFields32) {
  const int bpp = asBitFields32 ? 32 : 16;
  // The three masks take 12 bytes after the 40-byte header, at 54, 58 and 62, which moves the
  // pixels from 54 to 66.
  const std::uint32_t pixelOffset = 14 + 40 + (asBitFields32 ? 12 : 0);
  std::string s = "BM";
  s.resize(pixelOffset);
  Set32(s, 10, pixelOffset);
  Set32(s, 14, 40);
  Set32(s, 18, 256);
  Set32(s, 22, 256);
  Set16(s, 26, 1);
  Set16(s, 28, static_cast<std::uint16_t>(bpp));
  if (asBitFields32) {
    Set32(s, 30, 3);
    Set32(s, 54, 0x7C00);
    Set32(s, 58, 0x03E0);
    Set32(s, 62, 0x001F);
  }
  // Rows are 512 or 1024 bytes long, both multiples of four, so no row padding is needed. In the
  // 32-bit form the upper two bytes of a pixel are zero.
  for (std::uint32_t v = 0; v < 65536; ++v)  // bottom row first
    for (int b = 0; b < bpp / 8; ++b) s += static_cast<char>(b < 2 ? (v >> (8 * b)) & 0xFF : 0);
  Set32(s, 2, static_cast<std::uint32_t>(s.size()));
  return s;
}

TEST(BmpSixteenBits, EveryValueKeepsItsColour) {
  // A 5-bit channel fills 8 bits by repeating its top bits; the top bit of
  // the pixel is no colour.
  const auto widen = [](std::uint32_t c) { return (c << 3) | (c >> 2); };
  Bitmap565 plain, fields;
  ASSERT_EQ(Decode(EverySixteenBitValue(false), plain), 1);
  ASSERT_EQ(Decode(EverySixteenBitValue(true), fields), 1);
  ASSERT_EQ(plain.pixels.size(), 65536u);
  int wrong = 0;
  // Stops after five wrong values so that a broken decoder does not flood the log.
  for (std::uint32_t v = 0; v < 65536 && wrong < 5; ++v) {
    // Value 0 is the first pixel of the bottom row, at index 65280, and value 65535 the last of
    // the top row, at 255.
    const std::size_t at = (255 - v / 256) * 256 + v % 256;  // stored bottom-up
    // Masking with 31 drops the top bit of the pixel, so 0x7FFF and 0xFFFF both give white; widen
    // turns 31 into 255 and 16 into 132.
    const std::uint16_t expected = Pack565(widen((v >> 10) & 31), widen((v >> 5) & 31), widen(v & 31));
    if (plain.pixels[at] != expected || fields.pixels[at] != expected) {
      ++wrong;
      ADD_FAILURE() << "value " << v << ": " << plain.pixels[at] << " and " << fields.pixels[at] << ", not "
                    << expected;
    }
  }
}

// An 8-bit run-length file of two colours (black, white) with the given runs.
std::string Rle8(int width, int height, const std::string& runs) {
  std::string s = "BM";
  s.resize(14 + 40);
  Set32(s, 10, 14 + 40 + 2 * 4);
  Set32(s, 14, 40);
  Set32(s, 18, static_cast<std::uint32_t>(width));
  Set32(s, 22, static_cast<std::uint32_t>(height));
  Set16(s, 26, 1);
  Set16(s, 28, 8);
  Set32(s, 30, 1);
  Set32(s, 46, 2);
  // The explicit length is needed because the text holds zero bytes, at which a plain literal
  // would end. Index 0 is black and index 1 white.
  s += std::string("\0\0\0\0\xFF\xFF\xFF\0", 8);
  s += runs;
  Set32(s, 2, static_cast<std::uint32_t>(s.size()));
  return s;
}

std::string Repeat(const std::string& unit, std::size_t times) {
  std::string s;
  // The repeated runs below reach 36,000,000 bytes, so the memory is taken once up front.
  s.reserve(unit.size() * times);
  for (std::size_t i = 0; i < times; ++i) s += unit;
  return s;
}

// Pixels past the end of a line are dropped, not carried into the next line, and the file still
// decodes.
TEST(BmpRunLength, RunsStayInsideTheirLine) {
  const std::uint16_t black = Pack565(0, 0, 0);
  const std::uint16_t white = Pack565(255, 255, 255);
  struct Case {
    const char* what;
    int width, height;
    std::string runs;
    // For the literal case, five pixels 1 0 1 1 1 meet a width of 3, so white, black, white
    // remain. The odd count is followed by a padding byte, which must be skipped to find the end
    // command.
    std::vector<std::uint16_t> pixels;  // top row first
  } cases[] = {
      // 8,421,506 runs of 255 take a column counter past 2^31.
      {"a line of runs far past its end", 1, 1, Repeat(std::string("\xFF\x01", 2), 8421506) + std::string("\0\1", 2),
       {white}},
      {"moves right far past the end", 2, 1, Repeat(std::string("\0\2\xFF\0", 4), 9000000) + std::string("\1\1", 2),
       {black, black}},
      {"a literal run past the end", 3, 1, std::string("\0\5\1\0\1\1\1\0\0\1", 10), {white, black, white}},
      {"a run past the end, then the next line", 2, 2, std::string("\5\1\0\0\1\0\0\1", 8),
       {black, black, white, white}},
      {"a move down to the last line's end", 2, 2, std::string("\0\2\xFF\1\1\1\0\1", 8), {black, black, black, black}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bitmap565 out;
    ASSERT_EQ(Decode(Rle8(c.width, c.height, c.runs), out), 1);
    EXPECT_EQ(out.pixels, c.pixels);
  }
  // Lines past the picture's height are refused.
  Bitmap565 out;
  // The first line end leaves the only row, so the second run has no line to land on.
  EXPECT_EQ(Decode(Rle8(1, 1, std::string("\1\1\0\0\1\1\0\0\1\1\0\1", 12)), out), 0);
  // A tiny file claiming the largest picture decodes to colour 0.
  ASSERT_EQ(Decode(Rle8(4096, 4096, std::string("\0\1", 2)), out), 1);
  // 16,777,216 pixels come from a file of just 64 bytes, so the size of the file says nothing
  // about the size of a run-length picture.
  EXPECT_EQ(out.pixels.size(), 4096u * 4096u);
  EXPECT_EQ(out.pixels.front(), black);
}

}  // namespace
