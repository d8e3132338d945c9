// Layer names: objects carry a layer number 0-31; content and physics masks may name layers instead. The table
// comes from assets/Settings/layers.json ({"Default": 0, "UI": 5, ...}); "Default" is always 0.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

namespace platform {

class Layers {
 public:
  // -1 when the name is unknown.
  static int NameToLayer(std::string_view name);
  // "" when the number has no name.
  static std::string LayerToName(int layer);
  // A mask with the bits of the named layers; unknown names add nothing.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  static void SetNames(std::map<std::string, int, std::less<>> names);
};

}  // namespace platform
