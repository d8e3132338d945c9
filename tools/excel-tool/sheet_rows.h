// Writing rows into the language workbook: rows come from a tab-separated file (one row a line: the key, then the
// texts in the sheet's language columns En, PT, JP, Thai, Ru, My, Vi, Ar, Tr, Phi, CN, De, IDN, Es, Fr, TW, Kr, Br,
// MX), replace the sheet's rows with the same key where they stand and are appended otherwise. The workbook is
// written again whole, as one sheet of inline strings, which is all the import reads. Build-time only.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/excel-tool/xlsx_sheet.h"

namespace Tembrik::ToolUtil {

// A row as cell texts from column A on.
using SheetRow = std::vector<std::string>;

class SheetRows {
 public:
  // The rows of a tab-separated file, each with exactly 20 cells. Blank lines are skipped; in a cell "\n" stands for
  // a line break, "\t" for a tab and "\\" for a backslash. Throws ExcelError naming the file and line of a row with
  // another number of cells, an empty key, a key given twice, text that is not UTF-8 or holds a control character.
  static std::vector<SheetRow> ReadTsv(const std::filesystem::path& file);

  // Puts `rows` into the workbook `sheet` (its first sheet's rows, header first, are kept otherwise) and writes it
  // back in place. Returns how many rows of the sheet were replaced and how many rows were appended.
  struct Merge {
    int replaced = 0;
    int added = 0;
  };
  static Merge AddRows(const std::filesystem::path& sheet, const std::vector<SheetRow>& rows);

  // Writes a workbook of one sheet holding `rows` (the first is the header). Written beside `file` and renamed, so a
  // failure leaves the old workbook whole. Throws ExcelError.
  static void WriteWorkbook(const std::filesystem::path& file, const std::vector<SheetRow>& rows);
};

}  // namespace Tembrik::ToolUtil
