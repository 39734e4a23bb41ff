// The companions taken over from a completed scenario of the earlier game:
// filled by the scenario set-up, read and freed by the roster.

#include <cstring>
#include <new>
#include <string_view>

#include "ui/common/Cp932Text.h"
#include "world/gen/roster/Roster.h"

namespace {
ImportedCompanion* g_entries = nullptr;
int g_count = 0;
}  // namespace

int AllocImportedCompanions(int n) {
  if (n < 0) n = 0;
  auto* entries = n > 0 ? new (std::nothrow) ImportedCompanion[static_cast<std::size_t>(n)]() : nullptr;
  if (n > 0 && entries == nullptr) return 0;
  // A table allocated before and never read is replaced, not leaked.
  delete[] g_entries;
  g_entries = entries;
  g_count = n;
  return 1;
}

void SetImportedCompanion(int i, int templateNumber, int sex, const char* name) {
  if (g_entries == nullptr || i < 0 || i >= g_count) return;
  ImportedCompanion& e = g_entries[i];
  e.templateNumber = static_cast<std::uint16_t>(templateNumber);
  e.sex = static_cast<std::uint8_t>(sex);
  std::memset(e.name, 0, sizeof e.name);
  const std::string_view text = name != nullptr ? std::string_view(name) : std::string_view{};
  std::size_t n = 0;
  while (n < text.size()) {
    const std::size_t len = Cp932CharLength(text, n);
    if (n + len > sizeof e.name - 1) break;
    n += len;
  }
  std::memcpy(e.name, text.data(), n);
}

int ImportedCompanionCount() { return g_entries != nullptr ? g_count : 0; }

int GetImportedCompanion(int i, int* templateNumber, int* sex, const char** name) {
  if (g_entries == nullptr || i < 0 || i >= g_count) return 0;
  const ImportedCompanion& e = g_entries[i];
  if (templateNumber != nullptr) *templateNumber = e.templateNumber;
  if (sex != nullptr) *sex = e.sex;
  if (name != nullptr) *name = e.name;
  return 1;
}

void FreeImportedCompanions() {
  delete[] g_entries;
  g_entries = nullptr;
  g_count = 0;
}
