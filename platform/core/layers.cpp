/*
 * Maps layer names to numbers and back through one table, which holds just Default at 0 until
 * SetNames replaces it whole.
 */
#include "platform/core/layers.h"

#include <cstdint>

namespace platform {
namespace {
std::map<std::string, int, std::less<>>& Table() {
  static std::map<std::string, int, std::less<>> table{{"Default", 0}};
  return table;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  auto it = Table().find(name);
  return it == Table().end() ? -1 : it->second;
}

std::string Layers::LayerToName(int layer) {
  // When names share a number, the first in alphabetical order wins.
  for (auto& [name, number] : Table())
    if (number == layer) return name;
  return {};
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  // With Default at 0 and UI at 5, naming both gives 1 | 32 = 33.
  for (auto name : names)
    if (int l = NameToLayer(name); l >= 0) mask |= 1u << l;
  return mask;
}

void Layers::SetNames(std::map<std::string, int, std::less<>> names) {
  names["Default"] = 0;
  Table() = std::move(names);
}

}  // namespace platform
