// The language table as it ships: a data asset ("DataAssets/LanguageConfig.asset.json", type
// "ExcelData.ExcelManager") holding the rows in spreadsheet order. It is written at build time from the source
// spreadsheet (tools/excel-tool) and only read at run time.
#pragma once

#include <vector>

#include "platform/assets/assets.h"
#include "localisation/excel_item.h"

namespace ExcelData {

class ExcelManager : public platform::DataAsset {
 public:
  std::vector<ExcelItem> _dataArray;

  template <class V>
  void Fields(V& v) {
    v("_dataArray", _dataArray);
  }
};

}  // namespace ExcelData
