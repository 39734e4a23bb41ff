#include "engine/common/FileObject.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/Files.h"
#include "support/TempFolder.h"

namespace {

TEST(FileObject, EdgeCases) {
  TempFolder folder;
  folder.Write("DATA_P/ITEM.DAT", "abcdef");
  folder.Write("DATA_P/other.dat", "xyz");

  FileObject f;
  char buf[16] = {};
  std::uint32_t got = 99;
  // A failed open leaves nothing to read.
  EXPECT_EQ(f.Open(".\\Data_p\\missing.dat", 0), 0);
  EXPECT_NE(f.LastError(), 0);
  EXPECT_EQ(f.Read(buf, 4, &got), 0);
  EXPECT_EQ(got, 99u);

  // Case-insensitive lookup through a Windows path with doubled separators.
  ASSERT_EQ(f.Open(".\\\\Data_p\\\\item.dat", 0), 1);
  EXPECT_EQ(f.Size(), 6u);
  // A read past the end succeeds with a short count.
  EXPECT_EQ(f.Read(buf, sizeof buf, &got), 1);
  EXPECT_EQ(got, 6u);
  EXPECT_EQ(std::string(buf, 6), "abcdef");

  // Opening a second file closes the first.
  ASSERT_EQ(f.Open("data_p\\OTHER.DAT", 0), 1);
  EXPECT_EQ(f.Read(buf, 3, &got), 1);
  EXPECT_EQ(std::string(buf, 3), "xyz");

  // Closing twice is harmless.
  EXPECT_EQ(f.Close(), 1);
  EXPECT_EQ(f.Close(), 1);
  EXPECT_EQ(f.Size(), 0u);
}

TEST(FileObject, WriteCreatesTruncatesAndSeeks) {
  TempFolder folder;
  folder.Write("Save_P/old.bin", "0123456789");
  FileObject f;
  ASSERT_EQ(f.Open("save_p\\OLD.BIN", 1), 1);
  std::uint32_t put = 0;
  EXPECT_EQ(f.Write("ab", 2, &put), 1);
  EXPECT_EQ(put, 2u);
  f.Close();
  EXPECT_EQ(folder.Read("Save_P/old.bin"), "ab");  // truncated, written under the existing spelling

  ASSERT_EQ(f.Open("save_p\\new.bin", 1), 1);
  f.Write("hello", 5);
  ASSERT_EQ(f.Seek(1, 0), 1);
  f.Write("E", 1);
  f.Close();
  EXPECT_EQ(folder.Read("Save_P/new.bin"), "hEllo");

  ASSERT_EQ(f.Open("save_p\\new.bin", 0), 1);
  char c = 0;
  ASSERT_EQ(f.Seek(-1, 2), 1);
  f.Read(&c, 1);
  EXPECT_EQ(c, 'o');
  EXPECT_EQ(f.Write("x", 1), 0);  // opened for reading
}

// A path as the game writes it is found under the spelling on disk; an exact
// spelling wins over another one, and what is missing keeps the spelling
// written. Files and folders are told apart, a dangling link is neither.
TEST(FileObject, GamePathsResolveToTheSpellingOnDisk) {
  TempFolder folder;
  folder.Write("GRAPHIC/A.BMP", "upper");
  folder.Write("GRAPHIC/a.bmp", "lower");
  folder.Write("Sound/Se.wav", "x");
  folder.Write("GRAPHIC/SUB/B.BMP", "y");
  std::filesystem::create_symlink("NOWHERE.BMP", folder.Path() / "GRAPHIC" / "LINK.BMP");
  const std::string absolute = (folder.Path() / "Sound").string() + "/se.WAV";
  struct Case {
    std::string path, resolved;
    bool file, folder;
  };
  const Case cases[] = {
      {"GRAPHIC\\A.BMP", "GRAPHIC/A.BMP", true, false},
      {"GRAPHIC\\a.bmp", "GRAPHIC/a.bmp", true, false},
      {".\\GRAPHIC\\.\\A.BMP", "GRAPHIC/A.BMP", true, false},
      {"sound\\SE.WAV", "Sound/Se.wav", true, false},
      {absolute, (folder.Path() / "Sound" / "Se.wav").string(), true, false},
      {"sound\\missing\\X.WAV", "Sound/missing/X.WAV", false, false},
      {"graphic\\sub\\", "GRAPHIC/SUB", false, true},
      {"GRAPHIC\\SUB\\b.bmp", "GRAPHIC/SUB/B.BMP", true, false},
      {"GRAPHIC\\LINK.BMP", "GRAPHIC/LINK.BMP", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(plat::ResolveGamePath(c.path.c_str()), c.resolved);
    EXPECT_EQ(plat::GameFileExists(c.path.c_str()), c.file);
    EXPECT_EQ(plat::GameFolderExists(c.path.c_str()), c.folder);
  }
}

TEST(FileObject, PathsLeavingTheGameFolderAreRefused) {
  TempFolder folder;
  FileObject f;
  EXPECT_EQ(f.Open("..\\outside.dat", 1), 0);
  EXPECT_EQ(f.Open("Data\\..\\..\\x", 0), 0);
  EXPECT_EQ(plat::ResolveGamePath("a\\..\\b"), "");
  EXPECT_EQ(f.Open("Data_p", 0), 0);  // a folder is not a file
}

}  // namespace
