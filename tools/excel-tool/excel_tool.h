// The build-time import of the language table: spreadsheet rows (the first sheet of an .xlsx workbook, header row
// skipped) become ExcelItem rows, and the rows become the "ExcelData.ExcelManager" data asset that the app loads
// as "DataAssets/LanguageConfig". Not part of the running app.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "localisation/excel_item.h"
#include "tools/excel-tool/xlsx_sheet.h"

namespace Tembrik::ToolUtil {

class ExcelTool {
 public:
  // One ExcelItem per row of the first sheet after the header, in sheet order, each with the texts of the row's
  // first 20 cells (one per LanguageType value; a missing cell is empty). Rows with no text in any cell are left
  // out, and the first row with text is the header. A sheet of only the header yields no rows. Throws ExcelError.
  static std::vector<ExcelData::ExcelItem> CreateItemArrayWithExcel(const std::filesystem::path& filePath);
  // The same, but every row takes every column of the sheet (as many cells as its widest row, header included).
  static std::vector<ExcelData::ExcelItem> CreateItemArrayWithExcel_New(const std::filesystem::path& filePath);

  // Where each row's cell texts are written while reading (the build log); nullptr, the default, writes nothing.
  static void SetBuildLog(std::ostream* log);

  // The data asset's text: {"type": "ExcelData.ExcelManager", "_dataArray": [...]}, one row a line, UTF-8.
  static std::string AssetText(const std::vector<ExcelData::ExcelItem>& rows);
  // Where two asset texts first differ, as "row 12 (key \"Play\")" or "the file's framing"; "" when they are equal.
  static std::string FirstDifference(const std::vector<ExcelData::ExcelItem>& expected,
                                     const std::vector<ExcelData::ExcelItem>& actual);
};

}  // namespace Tembrik::ToolUtil
