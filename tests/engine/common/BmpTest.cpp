#include "engine/common/Bmp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/common/Dib.h"
#include "support/TempFolder.h"

namespace {

struct Rgb {
  unsigned r, g, b;
};

// Channel values that every way of reducing 8 bits to 5 or 6 (dropping
// bits, scaling, rounding) brings to the same value.
const unsigned kLevels[3] = {0, 134, 255};

std::vector<Rgb> Picture(int width, int height, int colours) {
  std::vector<Rgb> px;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int i = (x + y * 3) % colours;
      px.push_back({kLevels[i % 3], kLevels[(i / 3) % 3], kLevels[(i / 9) % 3]});
    }
  return px;
}

std::string Ppm(int width, int height, const std::vector<Rgb>& px) {
  std::string s = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  for (const Rgb& c : px) {
    s += static_cast<char>(c.r);
    s += static_cast<char>(c.g);
    s += static_cast<char>(c.b);
  }
  return s;
}

std::vector<std::uint16_t> Expected(const std::vector<Rgb>& px) {
  std::vector<std::uint16_t> out;
  for (const Rgb& c : px) out.push_back(Pack565(c.r, c.g, c.b));
  return out;
}

std::uint32_t Get32(const std::string& s, std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}
void Set32(std::string& s, std::size_t at, std::uint32_t v) { std::memcpy(s.data() + at, &v, 4); }
void Set16(std::string& s, std::size_t at, std::uint16_t v) { std::memcpy(s.data() + at, &v, 2); }

int Decode(const std::string& file, Bitmap565& out) {
  return DecodeBmp(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), out);
}

// The same 24-bit picture stored top-down.
std::string TopDown(std::string file) {
  const int w = static_cast<int>(Get32(file, 18));
  const int h = static_cast<int>(Get32(file, 22));
  const std::size_t offset = Get32(file, 10);
  const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) & ~std::size_t{3};
  std::string flipped = file;
  for (int y = 0; y < h; ++y)
    flipped.replace(offset + y * stride, stride, file, offset + (h - 1 - y) * stride, stride);
  Set32(flipped, 22, static_cast<std::uint32_t>(-h));
  return flipped;
}

// A 16-bit bit-field file with 5-5-5 masks rewritten as a plain 16-bit file.
std::string Plain16(std::string file) {
  EXPECT_EQ(Get32(file, 14), 40u);
  EXPECT_EQ(Get32(file, 30), 3u);
  if (Get32(file, 10) >= 54 + 12) {
    file.erase(54, 12);
    Set32(file, 10, Get32(file, 10) - 12);
  }
  Set32(file, 30, 0);
  return file;
}

// A 4-bit run-length file by hand: runs, a literal run, a move and line ends.
std::string Rle4(std::vector<Rgb>& px) {
  const Rgb palette[3] = {{0, 0, 0}, {255, 0, 0}, {0, 134, 255}};
  // 6 x 3, bottom row first: "1 2 1 2 1 2" / literal "2 1 1" then move 2 right / "1 1 1 1 1 1"
  const unsigned char runs[] = {6,    0x12, 0, 0,    0, 3, 0x21, 0x10, 0, 2, 2, 0,
                                0,    0,    6, 0x11, 0, 1};
  std::string s = "BM";
  s.resize(14 + 40);
  Set32(s, 10, 14 + 40 + 16 * 4);
  Set32(s, 14, 40);
  Set32(s, 18, 6);
  Set32(s, 22, 3);
  Set16(s, 26, 1);
  Set16(s, 28, 4);
  Set32(s, 30, 2);
  Set32(s, 46, 16);
  for (int i = 0; i < 16; ++i) {
    const Rgb c = i < 3 ? palette[i] : Rgb{0, 0, 0};
    s += static_cast<char>(c.b);
    s += static_cast<char>(c.g);
    s += static_cast<char>(c.r);
    s += '\0';
  }
  s.append(reinterpret_cast<const char*>(runs), sizeof runs);
  const int rows[3][6] = {{1, 1, 1, 1, 1, 1}, {2, 1, 1, 0, 0, 0}, {1, 2, 1, 2, 1, 2}};  // top row first
  px.clear();
  for (auto& row : rows)
    for (int i : row) px.push_back(palette[i]);
  return s;
}

class BmpFixtures : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick convert is missing";
  }
  // Writes the picture and converts it; returns the file's bytes.
  std::string Convert(const std::vector<Rgb>& px, int w, int h, const std::string& args, const std::string& format) {
    folder_.Write("src.ppm", Ppm(w, h, px));
    const std::string cmd = "convert src.ppm " + args + " " + format + ":out.bmp";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return folder_.Read("out.bmp");
  }
  TempFolder folder_;
};

TEST_F(BmpFixtures, EveryDepthAndForm) {
  struct Case {
    const char* what;
    int colours, w, h;
    const char* args;
    const char* format;
    int bpp, compression;
  } cases[] = {
      {"1-bit", 2, 5, 3, "-type Palette", "BMP3", 1, 0},
      {"4-bit", 6, 5, 3, "-type Palette", "BMP3", 4, 0},
      {"4-bit, core header", 6, 5, 3, "-type Palette", "BMP2", 4, -1},
      {"8-bit", 20, 7, 5, "-type Palette -compress None", "BMP3", 8, 0},
      {"8-bit run-length", 20, 7, 5, "-type Palette -compress RLE", "BMP3", 8, 1},
      {"16-bit 5-6-5 bit fields", 20, 7, 5, "-define bmp:subtype=RGB565", "BMP", 16, 3},
      {"16-bit 5-5-5 bit fields", 20, 7, 5, "-define bmp:subtype=RGB555", "BMP3", 16, 3},
      {"24-bit", 20, 7, 5, "-type TrueColor", "BMP3", 24, 0},
      {"32-bit", 20, 7, 5, "-type TrueColorAlpha", "BMP", 32, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto px = Picture(c.w, c.h, c.colours);
    const std::string file = Convert(px, c.w, c.h, c.args, c.format);
    ASSERT_GT(file.size(), 26u);
    // The fixture is what it claims to be.
    if (c.compression < 0) {
      EXPECT_EQ(Get32(file, 14), 12u);
      EXPECT_EQ(static_cast<unsigned char>(file[24]), c.bpp);
    } else {
      EXPECT_EQ(static_cast<unsigned char>(file[28]), c.bpp);
      EXPECT_EQ(Get32(file, 30), static_cast<std::uint32_t>(c.compression));
    }
    Bitmap565 out;
    folder_.Write("GRAPHIC/X.BMP", file);
    ASSERT_EQ(LoadBmpFile(".\\GRAPHIC\\x.bmp", out), 1);
    EXPECT_EQ(out.width, c.w);
    EXPECT_EQ(out.height, c.h);
    EXPECT_EQ(out.pixels, Expected(px));
    if (c.bpp == 24) {
      Bitmap565 flipped;
      ASSERT_EQ(Decode(TopDown(file), flipped), 1) << "top-down";
      EXPECT_EQ(flipped.pixels, Expected(px)) << "top-down";
    }
    if (c.bpp == 16 && c.format == std::string("BMP3")) {
      Bitmap565 plain;
      ASSERT_EQ(Decode(Plain16(file), plain), 1) << "plain 16-bit";
      EXPECT_EQ(plain.pixels, Expected(px)) << "plain 16-bit";
    }
  }
  std::vector<Rgb> px;
  const std::string rle4 = Rle4(px);
  Bitmap565 out;
  ASSERT_EQ(Decode(rle4, out), 1);
  EXPECT_EQ(out.pixels, Expected(px));
}

TEST_F(BmpFixtures, CorruptFilesAreRefused) {
  const auto px8 = Picture(7, 5, 20);
  const std::string good8 = Convert(px8, 7, 5, "-type Palette -compress None", "BMP3");
  const auto px24 = Picture(7, 5, 20);
  const std::string good24 = Convert(px24, 7, 5, "-type TrueColor", "BMP3");
  const std::string rle8 = Convert(px8, 7, 5, "-type Palette -compress RLE", "BMP3");
  struct Case {
    const char* what;
    std::string file;
  };
  std::vector<Case> cases;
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
  mutate("smallest height", good24, [](std::string& f) { Set32(f, 22, 0x80000000u); });
  mutate("large picture, few bytes", good24, [](std::string& f) {
    Set32(f, 18, 4000);
    Set32(f, 22, 4000);
  });
  mutate("pixels cut short", good24, [](std::string& f) { f.resize(f.size() - 10); });
  mutate("pixel offset past the end", good24, [](std::string& f) { Set32(f, 10, static_cast<std::uint32_t>(f.size())); });
  mutate("7 bits per pixel", good24, [](std::string& f) { Set16(f, 28, 7); });
  mutate("unknown compression", good24, [](std::string& f) { Set32(f, 30, 4); });
  mutate("run-length on 24 bits", good24, [](std::string& f) { Set32(f, 30, 1); });
  mutate("palette index beyond the palette", good8, [](std::string& f) { Set32(f, 46, 2); });
  mutate("palette larger than the bits allow", good8, [](std::string& f) { Set32(f, 46, 300); });
  mutate("palette past the end", good8, [](std::string& f) { f.resize(54 + 40); });
  mutate("run-length index beyond the palette", rle8, [](std::string& f) { Set32(f, 46, 2); });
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
  EXPECT_EQ(LoadBmpFile(".\\GRAPHIC\\none.bmp", out), 0);
}

}  // namespace
