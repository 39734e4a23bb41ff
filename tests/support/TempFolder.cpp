/*
 * Makes a uniquely named folder, moves the process into it and undoes both at the end. The working
 * folder belongs to the whole process, so objects that overlap must end in reverse order.
 */
#include "support/TempFolder.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>

TempFolder::TempFolder() {
  previous_ = std::filesystem::current_path();
  std::string tmpl = (std::filesystem::temp_directory_path() / "orv-test-XXXXXX").string();
  // mkdtemp fills in the X's in place, so tmpl then holds the real name.
  if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
  std::filesystem::current_path(path_);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // Leaves the folder before deleting it; the error codes keep the destructor from throwing.
  std::filesystem::current_path(previous_, ec);
  std::filesystem::remove_all(path_, ec);
}

void TempFolder::Write(const std::string& relative, const std::string& bytes) const {
  const auto full = path_ / relative;
  std::filesystem::create_directories(full.parent_path());
  std::ofstream out(full, std::ios::binary);
  out << bytes;
}

std::string TempFolder::Read(const std::string& relative) const {
  std::ifstream in(path_ / relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempFolder::Exists(const std::string& relative) const { return std::filesystem::exists(path_ / relative); }
