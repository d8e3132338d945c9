// excel_tool: turns the language spreadsheet into the table asset the app ships, and checks the shipped one.
//   excel_tool --sheet content/Language/Excels/LanguageConfig.xlsx --out FILE [--expect SHIPPED] [--quiet]
// writes the asset made from the sheet to FILE; with --expect, fails (and leaves no FILE) when SHIPPED differs
// from it, so a build that runs this step cannot pass with a table that has drifted from its sheet. Each row's
// cells go to standard output (the build log) unless --quiet.
//   excel_tool --sheet content/Language/Excels/LanguageConfig.xlsx --add-rows ROWS.tsv
// writes the rows of a tab-separated file into the sheet (a row with a key the sheet has replaces that row; the
// others are appended); then rewrite the asset with the build target language_table_update.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>

#include "platform/json/json_record.h"
#include "localisation/excel_item.h"
#include "tools/excel-tool/excel_tool.h"
#include "tools/excel-tool/sheet_rows.h"

namespace fs = std::filesystem;
using Tembrik::ToolUtil::ExcelError;
using Tembrik::ToolUtil::ExcelTool;

namespace {

int Usage() {
  std::cerr << "usage: excel_tool --sheet FILE.xlsx --out FILE.asset.json [--expect SHIPPED.asset.json] [--quiet]\n"
               "       excel_tool --sheet FILE.xlsx --add-rows ROWS.tsv\n";
  return 2;
}

bool ReadText(const fs::path& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  text = ss.str();
  return true;
}

// Writes beside the target and renames, so a reader never sees half a table.
bool WriteText(const fs::path& file, const std::string& text, std::string& error) {
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  const fs::path temp = file.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
      error = "cannot be written";
      return false;
    }
  }
  fs::rename(temp, file, ec);
  if (ec) {
    error = "cannot be replaced: " + ec.message();
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

// The asset's rows as a plain record (the asset class itself is read by the engine's loader).
struct ShippedTable {
  std::vector<ExcelData::ExcelItem> _dataArray;
  template <class V>
  void Fields(V& v) {
    v("_dataArray", _dataArray);
  }
};

// Where the shipped asset departs from the sheet's rows, for the error line.
std::string DescribeDrift(const std::string& shippedText, const std::vector<ExcelData::ExcelItem>& rows) {
  ShippedTable shipped;
  std::string error;
  if (!platform::JsonUtility::FromJsonOverwrite(shippedText, shipped, &error)) return "it is no table (" + error + ")";
  const std::string at = ExcelTool::FirstDifference(rows, shipped._dataArray);
  return at.empty() ? "same rows, other layout" : "first difference: " + at;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path sheet;
  fs::path out;
  fs::path expect;
  fs::path addRows;
  bool quiet = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](fs::path& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    if (arg == "--sheet") {
      if (!value(sheet)) return Usage();
    } else if (arg == "--out") {
      if (!value(out)) return Usage();
    } else if (arg == "--expect") {
      if (!value(expect)) return Usage();
    } else if (arg == "--add-rows") {
      if (!value(addRows)) return Usage();
    } else if (arg == "--quiet") {
      quiet = true;
    } else {
      std::cerr << "excel_tool: unknown argument '" << arg << "'\n";
      return Usage();
    }
  }
  if (!addRows.empty()) {
    if (sheet.empty() || !out.empty() || !expect.empty()) return Usage();
    try {
      const auto merge = Tembrik::ToolUtil::SheetRows::AddRows(sheet, Tembrik::ToolUtil::SheetRows::ReadTsv(addRows));
      std::cout << "excel_tool: " << merge.replaced << " rows replaced, " << merge.added << " added in "
                << sheet.string() << "; rewrite the asset with the build target language_table_update\n";
      return 0;
    } catch (const ExcelError& e) {
      std::cerr << "excel_tool: " << e.what() << " (the sheet is unchanged)\n";
      return 1;
    }
  }
  if (sheet.empty() || out.empty()) return Usage();

  std::vector<ExcelData::ExcelItem> rows;
  try {
    if (!quiet) ExcelTool::SetBuildLog(&std::cout);
    rows = ExcelTool::CreateItemArrayWithExcel(sheet);
  } catch (const ExcelError& e) {
    std::cerr << "excel_tool: " << e.what() << '\n';
    return 1;
  }
  const std::string text = ExcelTool::AssetText(rows);

  if (!expect.empty()) {
    std::string shipped;
    if (!ReadText(expect, shipped)) {
      std::cerr << "excel_tool: " << expect.string() << " cannot be read; it must hold the table made from "
                << sheet.string() << '\n';
      std::error_code ec;
      fs::remove(out, ec);
      return 1;
    }
    if (shipped != text) {
      std::cerr << "excel_tool: " << expect.string() << " is not the table that " << sheet.string() << " gives ("
                << DescribeDrift(shipped, rows) << "). The sheet is the source: rewrite the asset with the build "
                << "target language_table_update and commit both.\n";
      std::error_code ec;
      fs::remove(out, ec);
      return 1;
    }
  }

  std::string error;
  if (!WriteText(out, text, error)) {
    std::cerr << "excel_tool: " << out.string() << ": " << error << '\n';
    return 1;
  }
  std::cout << "excel_tool: " << rows.size() << " rows from " << sheet.filename().string() << " -> " << out.string()
            << '\n';
  return 0;
}
