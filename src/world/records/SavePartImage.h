#pragma once
// The contract between the save system and a record group that keeps its own
// part of a saved game: the group writes its part's file image, and reads an
// image into a staged copy that is checked whole before anything live
// changes. Commit moves the staged records in; it cannot fail.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct ScenarioHeader;

struct StagedPartImage {
  virtual ~StagedPartImage() = default;
  virtual void Commit() noexcept = 0;
};

// What a part's reader may check against: the records the earlier parts of
// the same load staged.
struct PartImageContext {
  const ScenarioHeader* scenario = nullptr;  // part 04c
};

using PartImageWriter = std::vector<std::uint8_t> (*)();
// Null when the image is not a valid part.
using PartImageReader = std::unique_ptr<StagedPartImage> (*)(const std::uint8_t* image, std::size_t size,
                                                               PartImageContext& context);
