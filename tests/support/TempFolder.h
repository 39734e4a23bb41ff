#pragma once
// A fresh temporary folder made the working folder for the life of the
// object; the previous working folder is restored and the folder removed.

#include <filesystem>
#include <string>

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Writes a file (creating folders) relative to the folder.
  void Write(const std::string& relative, const std::string& bytes) const;
  // Reads a file relative to the folder; empty when missing.
  std::string Read(const std::string& relative) const;
  bool Exists(const std::string& relative) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};
