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

TEST(FileObject, PathsLeavingTheGameFolderAreRefused) {
  TempFolder folder;
  FileObject f;
  EXPECT_EQ(f.Open("..\\outside.dat", 1), 0);
  EXPECT_EQ(f.Open("Data\\..\\..\\x", 0), 0);
  EXPECT_EQ(plat::ResolveGamePath("a\\..\\b"), "");
  EXPECT_EQ(f.Open("Data_p", 0), 0);  // a folder is not a file
}

}  // namespace
