/*
 * Turns the first sheet of a workbook into rows of one width, and prints such rows as the asset's
 * JSON text. Both public readers go through ReadRows and differ just in the width they pass. The
 * log pointer is shared state, so it has to be set before a read for that read to be logged.
 */
#include "tools/excel-tool/excel_tool.h"

#include <algorithm>

#include "platform/core/type_name.h"
#include "platform/json/json_record.h"
#include "localisation/excel_manager.h"
#include "localisation/language_type.h"

namespace Tembrik::ToolUtil {

namespace {

std::ostream* gBuildLog = nullptr;

// A negative width means "measure it": the highest column index of the rows, header included, plus
// one. If the widest row ends at column index 2, each item gets 3 cells.
std::vector<ExcelData::ExcelItem> ReadRows(const std::filesystem::path& filePath, int width) {
  std::vector<XlsxRow> rows = XlsxSheet::ReadFirstSheet(filePath);
  std::erase_if(rows, [](const XlsxRow& r) { return r.cells.empty(); });
  if (width < 0) {
    width = 0;
    // rbegin() needs a row with at least one cell, which the erase above ensures.
    for (const XlsxRow& r : rows) width = std::max(width, r.cells.rbegin()->first + 1);
  }
  std::vector<ExcelData::ExcelItem> items;
  // Without this return, rows.size() - 1 would wrap around to a huge reserve.
  if (rows.empty()) return items;
  items.reserve(rows.size() - 1);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    ExcelData::ExcelItem item;
    // Cells start out empty, so gaps in a row stay as "" and later columns keep their index.
    item.Items.resize(static_cast<std::size_t>(width));
    for (const auto& [column, text] : rows[i].cells)
      if (column < width) item.Items[static_cast<std::size_t>(column)] = text;
    if (gBuildLog) {
      *gBuildLog << filePath.filename().string() << " row " << rows[i].number << ":";
      for (const std::string& text : item.Items) *gBuildLog << " [" << text << "]";
      *gBuildLog << '\n';
    }
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace

std::vector<ExcelData::ExcelItem> ExcelTool::CreateItemArrayWithExcel(const std::filesystem::path& filePath) {
  return ReadRows(filePath, kLanguageTypeCount);
}

std::vector<ExcelData::ExcelItem> ExcelTool::CreateItemArrayWithExcel_New(const std::filesystem::path& filePath) {
  return ReadRows(filePath, -1);
}

// The stream is not owned and must outlive the reads that log to it.
void ExcelTool::SetBuildLog(std::ostream* log) {
  gBuildLog = log;
}

std::string ExcelTool::AssetText(const std::vector<ExcelData::ExcelItem>& rows) {
  std::string text = "{\n  \"type\": \"";
  text += platform::TypeNameOf<ExcelData::ExcelManager>();
  text += "\",\n  \"_dataArray\": [";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    text += i == 0 ? "\n    " : ",\n    ";
    text += platform::JsonUtility::ToJson(rows[i]);
  }
  text += rows.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return text;
}

std::string ExcelTool::FirstDifference(const std::vector<ExcelData::ExcelItem>& expected,
                                       const std::vector<ExcelData::ExcelItem>& actual) {
  const std::size_t common = std::min(expected.size(), actual.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (expected[i] == actual[i]) continue;
    const std::string key = expected[i].Items.empty() ? "" : expected[i].Items[0];
    return "_dataArray[" + std::to_string(i) + "] (key \"" + key + "\")";
  }
  // Reached when the shared leading rows are equal: 5 against 7 rows gives "5 rows expected, 7
  // found".
  if (expected.size() != actual.size()) {
    return std::to_string(expected.size()) + " rows expected, " + std::to_string(actual.size()) + " found";
  }
  return "";
}

}  // namespace Tembrik::ToolUtil
