// One row of the language table: Items[i] is the text for LanguageType value i, Items[0] the key. Rows made by the
// import hold one entry per language (20); a shorter row reads as empty cells past its end.
#pragma once

#include <string>
#include <vector>

namespace ExcelData {

class ExcelItem {
 public:
  std::vector<std::string> Items;

  template <class V>
  void Fields(V& v) {
    v("Items", Items);
  }
  bool operator==(const ExcelItem&) const = default;
};

}  // namespace ExcelData
