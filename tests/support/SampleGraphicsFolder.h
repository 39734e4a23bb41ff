#pragma once
// A folder of sample bitmaps written once for a test program: only the cells
// a screen's tests show, so it is quick to write; rigs link its GRAPHIC
// folder into their working folders. The folder is removed at exit.

#include <filesystem>
#include <string>
#include <vector>

class SampleGraphicsFolder {
 public:
  // `name` tells the folder apart from other programs' (with the process id
  // and the edition); `cells` are the edition's own cell ids.
  SampleGraphicsFolder(const std::string& name, std::vector<int> cells);
  ~SampleGraphicsFolder();
  SampleGraphicsFolder(const SampleGraphicsFolder&) = delete;
  SampleGraphicsFolder& operator=(const SampleGraphicsFolder&) = delete;

  bool Written() const { return written_; }
  std::filesystem::path Graphic() const { return path_ / "GRAPHIC"; }

 private:
  std::filesystem::path path_;
  bool written_ = false;
};
