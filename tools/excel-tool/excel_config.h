// Where the language table's sources and its asset live, relative to the repository root. The build passes
// these paths to excel_tool (tools/excel-tool/CMakeLists.txt); they are kept here so the tool and the build agree.
#pragma once

#include <string_view>

namespace Tembrik::ToolUtil {

struct ExcelConfig {
  // The spreadsheets, the source of truth for the table's texts (LanguageConfig.xlsx).
  static constexpr std::string_view excelsFolderPath = "content/Language/Excels/";
  // Sources of the per-language pictures; they ship as they are under assets/Imgs/<language>/, no tool reads them.
  static constexpr std::string_view imgFolderPath = "content/Language/Imgs/";
  // Where the table asset is written ("DataAssets/LanguageConfig" in the content root).
  static constexpr std::string_view assetPath = "assets/DataAssets/";
};

}  // namespace Tembrik::ToolUtil
