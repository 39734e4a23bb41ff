#pragma once
// The story-text files compiled from the sources in the tree into a
// temporary game folder, and the fragments of those sources by name.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "SampleData.h"
#include "StoryCast.h"
#include "support/TempFolder.h"

struct SourceFragment {
  int index = 0;
  int length = 0;
  std::string text;  // code page 932
};

inline std::string ReadStorySource(const char* file) {
  std::ifstream in(std::string(ORV_TEST_SOURCE_DIR) + "/tools/sample-data/story/" + file + ".tsv", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::map<std::string, SourceFragment> StorySourceFragments(const std::string& source) {
  std::map<std::string, SourceFragment> out;
  std::istringstream in(source);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string index, length, name, text;
    std::getline(fields, index, '\t');
    std::getline(fields, length, '\t');
    std::getline(fields, name, '\t');
    std::getline(fields, text);
    out[name] = {std::stoi(index), std::stoi(length), Sjis(text)};
  }
  return out;
}

inline std::string CompiledStoryFile(const char* file) {
  std::string bytes, error;
  EXPECT_TRUE(CompileStorySource(ReadStorySource(file), 4212, bytes, error)) << error;
  return bytes;
}

// Writes both compiled files where the editions read them.
inline void WriteStoryFiles(const TempFolder& folder) {
  const std::string f35 = CompiledStoryFile("Orv1035b");
  const std::string f36 = CompiledStoryFile("Orv1036b");
  for (const char* dir : {"Data_p", "Data"}) {
    folder.Write(std::string(dir) + "/Orv1035b", f35);
    folder.Write(std::string(dir) + "/Orv1036b", f36);
  }
}
